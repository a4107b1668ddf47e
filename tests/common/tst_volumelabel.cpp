/*
 * Checks which volume labels are refused for FAT32 and for NTFS, and whose rules a pen's label is
 * judged by. Qt Test runs the refusal check once per table row and looks only at whether the
 * returned reason is empty, while a separate case pins the exact wording for labels that are too
 * long. The cases share no state, so each can run alone.
 */
#include "common/volumelabel.h"

#include <QTest>

class TestVolumeLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusal_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<FileSystem>("fileSystem");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain FAT") << "PHOTOS 2024" << FileSystem::Fat32 << false;
        QTest::newRow("plain NTFS") << "Summer photos, 2024" << FileSystem::Ntfs << false;
        QTest::newRow("Latin-1 on FAT") << QStringLiteral("AÇÃO") << FileSystem::Fat32 << false;
        // These five rows sit on both sides of each limit: 11 passes and 12 fails on FAT32, 32
        // passes and 33 fails on NTFS.
        QTest::newRow("11 on FAT") << QString(11, u'A') << FileSystem::Fat32 << false;
        QTest::newRow("12 on FAT") << QString(12, u'A') << FileSystem::Fat32 << true;
        QTest::newRow("12 on NTFS") << QString(12, u'A') << FileSystem::Ntfs << false;
        QTest::newRow("32 on NTFS") << QString(32, u'A') << FileSystem::Ntfs << false;
        QTest::newRow("33 on NTFS") << QString(33, u'A') << FileSystem::Ntfs << true;
        QTest::newRow("ampersand") << "A&B" << FileSystem::Ntfs << true;
        QTest::newRow("bar") << "A|B" << FileSystem::Ntfs << true;
        QTest::newRow("percent") << "100%" << FileSystem::Ntfs << true;
        QTest::newRow("caret") << "A^B" << FileSystem::Fat32 << true;
        QTest::newRow("double quote") << "A\"B" << FileSystem::Ntfs << true;
        // At 15 characters this is well within the NTFS limit, so only the line feed can cause the
        // refusal.
        QTest::newRow("line feed") << "A\nopen=evil.exe" << FileSystem::Ntfs << true;
        QTest::newRow("delete") << QStringLiteral("A\x7f") << FileSystem::Ntfs << true;
        // The same label gets opposite answers here and in the next row, so the comma rule must
        // depend on the file system.
        QTest::newRow("comma on FAT") << "A,B" << FileSystem::Fat32 << true;
        QTest::newRow("comma on NTFS") << "A,B" << FileSystem::Ntfs << false;
        QTest::newRow("dot on FAT") << "V1.2" << FileSystem::Fat32 << true;
        QTest::newRow("backslash on FAT") << "A\\B" << FileSystem::Fat32 << true;
        QTest::newRow("square bracket on FAT") << "[A]" << FileSystem::Fat32 << true;
        QTest::newRow("CJK on FAT") << QStringLiteral("写真") << FileSystem::Fat32 << true;
        QTest::newRow("CJK on NTFS") << QStringLiteral("写真") << FileSystem::Ntfs << false;
    }

    void refusal()
    {
        QFETCH(QString, label);
        QFETCH(FileSystem, fileSystem);
        QFETCH(bool, refused);
        const QString reason = VolumeLabel::refusal(label, fileSystem);
        // An empty reason means the label is accepted, hence the negation.
        QCOMPARE(!reason.isEmpty(), refused);
    }

    // A label is never cut: one longer than the file system keeps is
    // refused, and the reason gives both lengths.
    void tooLongSaysHowLong()
    {
        // At 42 characters it exceeds both limits, so one string serves both messages.
        const QString whole = QStringLiteral("SUMMER HOLIDAY PHOTOS OF 2010 IN THE HILLS");
        QCOMPARE(VolumeLabel::refusal(whole, FileSystem::Fat32),
                 QStringLiteral("A FAT32 label holds at most 11 characters; this one has 42."));
        QCOMPARE(VolumeLabel::refusal(whole, FileSystem::Ntfs),
                 QStringLiteral("An NTFS label holds at most 32 characters; this one has 42."));
    }

    void unformattedPensAreCheckedAsFat32()
    {
        // Passing NTFS with false shows that the given file system is then ignored.
        QCOMPARE(VolumeLabel::checkedAgainst(false, FileSystem::Ntfs), FileSystem::Fat32);
        QCOMPARE(VolumeLabel::checkedAgainst(true, FileSystem::Ntfs), FileSystem::Ntfs);
        QCOMPARE(VolumeLabel::checkedAgainst(true, FileSystem::Fat32), FileSystem::Fat32);
    }
};

QTEST_GUILESS_MAIN(TestVolumeLabel)
#include "tst_volumelabel.moc"
