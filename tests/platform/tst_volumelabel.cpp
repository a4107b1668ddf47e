/*
 * Checks which volume labels are refused for FAT32 and NTFS, and how a long label is shortened for
 * each. Qt Test runs the refusal check once per table row, passing the row's values by column
 * name. Refusal and shortening are separate calls, so an overlong label has to pass the first and
 * be cut by the second.
 */
#include "platform/volumelabel.h"

#include <QTest>

using Platform::FileSystem;

class TestVolumeLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusal_data()
    {
        // QFETCH finds a column by its name at run time, so a rename or a change of type here must
        // be repeated in refusal().
        QTest::addColumn<QString>("label");
        QTest::addColumn<FileSystem>("fileSystem");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain FAT") << "PHOTOS 2024" << FileSystem::Fat32 << false;
        QTest::newRow("plain NTFS") << "Summer photos, 2024" << FileSystem::Ntfs << false;
        QTest::newRow("Latin-1 on FAT") << QStringLiteral("AÇÃO") << FileSystem::Fat32 << false;
        QTest::newRow("long is cut, not refused") << QString(40, u'A') << FileSystem::Fat32 << false;
        QTest::newRow("ampersand") << "A&B" << FileSystem::Ntfs << true;
        QTest::newRow("bar") << "A|B" << FileSystem::Ntfs << true;
        QTest::newRow("percent") << "100%" << FileSystem::Ntfs << true;
        QTest::newRow("caret") << "A^B" << FileSystem::Fat32 << true;
        QTest::newRow("double quote") << "A\"B" << FileSystem::Ntfs << true;
        QTest::newRow("line feed") << "A\nopen=evil.exe" << FileSystem::Ntfs << true;
        // U+007F lies above the printable ASCII range, so a check for codes below 32 alone would
        // miss it.
        QTest::newRow("delete") << QStringLiteral("A\x7f") << FileSystem::Ntfs << true;
        // The same label goes to both file systems, so this row and the next show that the answer
        // depends on the target.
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
        // An empty reason means the label is accepted; its wording is not compared.
        QCOMPARE(!reason.isEmpty(), refused);
    }

    void volumeKeepsItsLength()
    {
        const QString whole = QStringLiteral("SUMMER HOLIDAY PHOTOS OF 2010 IN THE HILLS");
        // The 42 characters become "SUMMER HOLI" here and end after "IN" on NTFS.
        QCOMPARE(VolumeLabel::forVolume(whole, FileSystem::Fat32), whole.left(11));
        QCOMPARE(VolumeLabel::forVolume(whole, FileSystem::Ntfs), whole.left(32));
        QCOMPARE(VolumeLabel::forVolume(QStringLiteral("SHORT"), FileSystem::Fat32), QStringLiteral("SHORT"));
    }
};

QTEST_GUILESS_MAIN(TestVolumeLabel)
#include "tst_volumelabel.moc"
