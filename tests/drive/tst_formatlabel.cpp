/*
 * Tests formatDrive, labelDrive and the rewriting of autorun.inf text with two backends that share
 * one temporary directory and its pen folder E. The virtual backend shows what ends up on the pen
 * and in its volume file, while the fake one lets a test choose a failure and read back the calls
 * it got. Both are made anew for each test, so the fake's calls and attribute words start empty.
 */
#include "common/volumelabel.h"
#include "drive/formatdrive.h"
#include "drive/labeldrive.h"
#include "fakedrives.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Platform::FileSystem;
using Platform::Attribute::Hidden;
using Platform::Attribute::ReadOnly;

// QTest keeps the values of a data column by meta type, so the enum must be declared before it can
// be a column.
Q_DECLARE_METATYPE(FakeDrives::Outcome)

class TestFormatLabel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_virtual;
    std::unique_ptr<FakeDrives> m_fake;

    QString pen() const { return m_dir->path() + QLatin1String("/E"); }
    QString autorun() const { return pen() + QLatin1String("/autorun.inf"); }

    // A key that was not written gives an empty string, which tests use to show that no label was
    // set.
    QString volumeValue(const QString &key) const
    {
        return QSettings(m_virtual->volumeFile('E'), QSettings::IniFormat).value(key).toString();
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // The marker differs from the text of an empty file, so a failed open cannot pass for one
        // in a comparison.
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir("E"));
        m_virtual = Platform::VirtualDrives::open(m_dir->path(), nullptr);
        QVERIFY(m_virtual);
        m_fake = std::make_unique<FakeDrives>(m_dir->path());
    }

    void cleanup()
    {
        // The backends go before the directory, whose destructor deletes the pen folder they work
        // on.
        m_fake.reset();
        m_virtual.reset();
        m_dir.reset();
    }

    // The rows spell out the rules: a new label line follows each autorun header, and once a
    // header was seen old label lines are dropped. Each kept line ends in a line feed and one more
    // closes the text, so input with and without a final line feed gives the same result.
    void relabelAutorun_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("header, open, old label") << "[AutoRun]\nopen=setup.exe\nLabel=OLD"
                                                 << "[AutoRun]\nlabel=NEW\nopen=setup.exe\n\n";
        QTest::newRow("same with a final line feed") << "[AutoRun]\nopen=setup.exe\nLabel=OLD\n"
                                                     << "[AutoRun]\nlabel=NEW\nopen=setup.exe\n\n";
        QTest::newRow("carriage returns dropped") << "[autorun]\r\nopen=x.exe\r\n"
                                                  << "[autorun]\nlabel=NEW\nopen=x.exe\n\n";
        QTest::newRow("no header keeps every line") << "open=a.exe\nlabel=X\n"
                                                    << "open=a.exe\nlabel=X\n\n";
        // Before the first header a label line is ordinary text, so KEEP survives while the header
        // still gets its new label.
        QTest::newRow("label before the first header stays") << "label=KEEP\n[autorun]\nicon=a.ico\n"
                                                             << "label=KEEP\n[autorun]\nlabel=NEW\nicon=a.ico\n\n";
        QTest::newRow("a new label after each header") << "[autorun]\nlabel=A\n[AUTORUN]\nLABEL=B\n"
                                                       << "[autorun]\nlabel=NEW\n[AUTORUN]\nlabel=NEW\n\n";
        // [AutoRun.amd64] is not taken for the header and gets no new label, yet label=B below it
        // is dropped, because dropping goes on from the first real header to the end.
        QTest::newRow("a section that only resembles the header") << "[autorun]\n[AutoRun.amd64]\nlabel=B\n"
                                                                  << "[autorun]\nlabel=NEW\n[AutoRun.amd64]\n\n";
        // mylabel=1 goes although its key only ends in "label"; shell=x shows that other keys of
        // the section stay.
        QTest::newRow("label keys dropped in any later section") << "[autorun]\n[Content]\nmylabel=1\nshell=x\n"
                                                                 << "[autorun]\nlabel=NEW\n[Content]\nshell=x\n\n";
        QTest::newRow("header anywhere in the line") << "  ; [AutoRUN] here\n"
                                                     << "  ; [AutoRUN] here\nlabel=NEW\n\n";
        QTest::newRow("empty file") << ""
                                    << "\n";
        // The blank line counts as a line of its own, so NEW is followed by three line feeds: its
        // own, the blank line's and the closing one.
        QTest::newRow("blank last line gains another") << "[autorun]\n\n"
                                                       << "[autorun]\nlabel=NEW\n\n\n";
    }

    void relabelAutorun()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The leading :: reaches the tested function, which this slot of the same name would
        // otherwise hide.
        QCOMPARE(::relabelAutorun(before, QStringLiteral("NEW")), after);
    }

    void formatOnVirtualPenEmptiesItAndRecordsFileSystem_data()
    {
        QTest::addColumn<FileSystem>("fileSystem");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("NTFS") << FileSystem::Ntfs << "NTFS";
        QTest::newRow("FAT32") << FileSystem::Fat32 << "FAT32";
    }

    void formatOnVirtualPenEmptiesItAndRecordsFileSystem()
    {
        QFETCH(FileSystem, fileSystem);
        QFETCH(QString, recorded);
        QVERIFY(QDir(pen()).mkpath("docs/deep"));
        writeFile(pen() + "/docs/a.txt", "a");
        writeFile(autorun(), "[autorun]\n");

        QVERIFY(formatDrive('E', fileSystem, m_virtual.get()));
        QVERIFY(QFileInfo(pen()).isDir());
        // Hidden and system entries are asked for explicitly, since QDir's usual filter leaves
        // them out and a pen that still holds some would look empty.
        QVERIFY(QDir(pen()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(volumeValue("fileSystem"), recorded);
    }

    void formatReportsWhatTheBackendDid_data()
    {
        QTest::addColumn<FakeDrives::Outcome>("outcome");
        QTest::addColumn<bool>("result");
        QTest::newRow("succeeds") << FakeDrives::Outcome::Succeed << true;
        QTest::newRow("fails") << FakeDrives::Outcome::Fail << false;
        QTest::newRow("times out") << FakeDrives::Outcome::TimeOut << false;
    }

    void formatReportsWhatTheBackendDid()
    {
        QFETCH(FakeDrives::Outcome, outcome);
        QFETCH(bool, result);
        m_fake->formatOutcome = outcome;
        QCOMPARE(formatDrive('E', FileSystem::Ntfs, m_fake.get()), result);
        // No label is given, so the recorded call ends in a space. The single entry also shows
        // that a failed or timed-out format is not tried again.
        QCOMPARE(m_fake->calls(), QStringList{"format E NTFS "});
    }

    void formatFailsWhereTheFileSystemCannotBeMade()
    {
        m_fake->formattable = false;
        QVERIFY(!formatDrive('E', FileSystem::Fat32, m_fake.get()));
        // canFormat answered false, and the empty list shows that format() was not reached.
        QVERIFY(m_fake->calls().isEmpty());
    }

    void formatFailsWithoutPen()
    {
        QVERIFY(!formatDrive('F', FileSystem::Fat32, m_virtual.get()));
        // A null backend is reported as a failure, just like the absent pen F.
        QVERIFY(!formatDrive('E', FileSystem::Fat32, nullptr));
    }

    void labelMakesHiddenReadOnlyAutorun()
    {
        QVERIFY(labelDrive('E', "HOLIDAY 10", m_fake.get(), FileSystem::Fat32, AutorunFile::Write));
        // A newly made file has no extra line feed at its end, unlike one that was rewritten.
        QCOMPARE(read(autorun()), QByteArray("[autorun]\nlabel=HOLIDAY 10\n"));
        QCOMPARE(m_fake->attributes(autorun()), Hidden | ReadOnly);
        // The volume label is set before autorun.inf is touched, so it comes first in the list.
        QCOMPARE(m_fake->calls().first(), QStringLiteral("label E HOLIDAY 10"));
    }

    void labelOnVirtualPenRecordsVolumeLabelAndLeavesReadOnlyFile()
    {
        QVERIFY(labelDrive('E', "HOLIDAY", m_virtual.get(), FileSystem::Fat32, AutorunFile::Write));
        QCOMPARE(volumeValue("label"), QStringLiteral("HOLIDAY"));
        QCOMPARE(read(autorun()), QByteArray("[autorun]\nlabel=HOLIDAY\n"));
        QVERIFY(m_virtual->attributes(autorun()) & ReadOnly);
        // The second label has to get past the read-only file the first one left, and must leave
        // it read-only again. This time the file is rewritten, hence the extra line feed in the
        // expected text.
        QVERIFY(labelDrive('E', "AGAIN", m_virtual.get(), FileSystem::Fat32, AutorunFile::Write));
        QCOMPARE(read(autorun()), QByteArray("[autorun]\nlabel=AGAIN\n\n"));
        QVERIFY(m_virtual->attributes(autorun()) & ReadOnly);
    }

    void labelRewritesExistingAutorunAndRestoresAttributes()
    {
        writeFile(autorun(), "[AutoRun]\nopen=setup.exe\nLabel=OLD\n");
        const quint32 former = Hidden | Platform::Attribute::System | Platform::Attribute::Archive;
        m_fake->setWord(autorun(), former);
        QVERIFY(labelDrive('E', "NEW", m_fake.get(), FileSystem::Fat32, AutorunFile::Write));
        QCOMPARE(read(autorun()), QByteArray("[AutoRun]\nlabel=NEW\nopen=setup.exe\n\n"));
        QCOMPARE(m_fake->attributes(autorun()), former);
        // Hidden, System and Archive together make 0x26, so the last call puts the former word
        // back. The 0x80 set before the rewrite shares no bit with it.
        QCOMPARE(m_fake->calls(),
                 (QStringList{"label E NEW", "attributes autorun.inf 0x80", "attributes autorun.inf 0x26"}));
    }

    void emptyLabelDoesNothing()
    {
        writeFile(autorun(), "[autorun]\nlabel=OLD\n");
        // An empty label counts as success with nothing done, so the old label in autorun.inf
        // stays as well.
        QVERIFY(labelDrive('E', QString(), m_fake.get(), FileSystem::Fat32, AutorunFile::Write));
        QVERIFY(m_fake->calls().isEmpty());
        QCOMPARE(read(autorun()), QByteArray("[autorun]\nlabel=OLD\n"));
    }

    void refusedLabelsRunNothing_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("ampersand") << "A&B";
        QTest::newRow("bar") << "A|B";
        QTest::newRow("less") << "A<B";
        QTest::newRow("greater") << "A>B";
        QTest::newRow("caret") << "A^B";
        QTest::newRow("percent") << "100%";
        QTest::newRow("double quote") << "A\"B";
        QTest::newRow("tab") << "A\tB";
        // Let through, the line feed would end the label line and make open=evil.exe an entry of
        // its own in autorun.inf.
        QTest::newRow("line feed") << "A\nopen=evil.exe";
    }

    void refusedLabelsRunNothing()
    {
        QFETCH(QString, label);
        QVERIFY(!labelDrive('E', label, m_fake.get(), FileSystem::Fat32, AutorunFile::Write));
        // The refusal comes before the first backend call, so there is no half-done labelling to
        // undo.
        QVERIFY(m_fake->calls().isEmpty());
        QVERIFY(!QFile::exists(autorun()));
    }

    // The log names the label the job asked for: a pen gets all of it or
    // fails, never a cut one.
    void longLabelIsRefusedNeverCut_data()
    {
        QTest::addColumn<FileSystem>("fileSystem");
        QTest::addColumn<QString>("label");
        // HOLIDAY 2010 has 12 characters where a FAT label holds 11; the NTFS row has 33 where 32
        // fit. Both are one over the limit.
        QTest::newRow("12 on FAT") << FileSystem::Fat32 << QStringLiteral("HOLIDAY 2010");
        QTest::newRow("33 on NTFS") << FileSystem::Ntfs << QStringLiteral("SUMMER HOLIDAY PHOTOS, 2010 HILLS");
    }

    void longLabelIsRefusedNeverCut()
    {
        QFETCH(FileSystem, fileSystem);
        QFETCH(QString, label);
        QString reason;
        QVERIFY(!labelDrive('E', label, m_virtual.get(), fileSystem, AutorunFile::Write, QString(), &reason));
        QVERIFY2(reason.contains(QStringLiteral("at most")), qPrintable(reason));
        QCOMPARE(volumeValue("label"), QString());
        QVERIFY(!QFile::exists(autorun()));
        // The same label shortened to the limit, HOLIDAY 201 on FAT32, is accepted, so length
        // alone caused the refusal.
        QVERIFY(labelDrive('E', label.left(VolumeLabel::maxLength(fileSystem)), m_virtual.get(), fileSystem,
                           AutorunFile::Write));
        QCOMPARE(volumeValue("label"), label.left(VolumeLabel::maxLength(fileSystem)));
    }

    void labelReportsWhatTheBackendDid_data()
    {
        QTest::addColumn<FakeDrives::Outcome>("outcome");
        QTest::addColumn<bool>("result");
        QTest::newRow("succeeds") << FakeDrives::Outcome::Succeed << true;
        QTest::newRow("fails") << FakeDrives::Outcome::Fail << false;
        QTest::newRow("times out") << FakeDrives::Outcome::TimeOut << false;
    }

    void labelReportsWhatTheBackendDid()
    {
        QFETCH(FakeDrives::Outcome, outcome);
        QFETCH(bool, result);
        m_fake->labelOutcome = outcome;
        QCOMPARE(labelDrive('E', "PEN", m_fake.get(), FileSystem::Fat32, AutorunFile::Write), result);
        // The file is written even when the volume label failed or timed out; only the result
        // tells of the failure.
        QCOMPARE(read(autorun()), QByteArray("[autorun]\nlabel=PEN\n"));
    }

    void unreadableAutorunIsLeftAsItIs()
    {
        // A folder of that name, as some immunising tools leave, cannot be read as a file.
        QVERIFY(QDir(pen()).mkpath("autorun.inf/keep"));
        QVERIFY(!labelDrive('E', "PEN", m_virtual.get(), FileSystem::Fat32, AutorunFile::Write));
        QVERIFY(QFileInfo(pen() + "/autorun.inf/keep").isDir());
        // The volume label is set before the file is tried, so it is recorded although the call as
        // a whole fails.
        QCOMPARE(volumeValue("label"), QStringLiteral("PEN"));
    }

    void attributesRefusedLeaveAutorunAsItIs()
    {
        writeFile(autorun(), "[autorun]\nlabel=OLD\n");
        m_fake->refuseAttributes = true;
        // The attributes are changed before the text is rewritten, so a refusal there ends the
        // work while the old text is still whole.
        QVERIFY(!labelDrive('E', "PEN", m_fake.get(), FileSystem::Fat32, AutorunFile::Write));
        QCOMPARE(read(autorun()), QByteArray("[autorun]\nlabel=OLD\n"));
    }

    void autorunLeftToTheSourceIsNotWritten()
    {
        QVERIFY(labelDrive('E', "PEN", m_virtual.get(), FileSystem::Fat32, AutorunFile::LeaveToSource));
        // Only the file is left out; the volume itself still gets its label.
        QCOMPARE(volumeValue("label"), QStringLiteral("PEN"));
        QVERIFY(!QFile::exists(autorun()));
    }

    void labelFailsWithoutPen()
    {
        QVERIFY(!labelDrive('F', "PEN", m_virtual.get(), FileSystem::Fat32, AutorunFile::Write));
        // The failed call must not leave a folder F behind, which would look like a pen.
        QVERIFY(!QFile::exists(m_dir->path() + "/F"));
    }
};

QTEST_GUILESS_MAIN(TestFormatLabel)
#include "tst_formatlabel.moc"
