#include "cli/jobrunner.h"
#include "platform/virtual/virtualdrives.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"

#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

Q_DECLARE_METATYPE(JobFile::Refusal)

namespace {

// The parameters a job runs with, as one comparable value.
QVariantList fields(const JobParameters &p)
{
    return {p.format,
            p.fileSystem == FileSystem::Ntfs ? "NTFS" : "FAT32",
            p.virusProtection,
            p.integrity,
            p.integrityMode == IntegrityMode::Md5 ? "MD5" : "quick",
            p.label,
            p.sourcePath,
            p.totalCopies,
            p.portsUsb,
            p.continuousPorts ? "each port on its own" : "sets"};
}

} // namespace

// Job files read through the one reader and mapped through the one mapping,
// which the window and the command-line runner both use: what each key means,
// and which files are refused and why.
class TestJobFileParameters : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_source;
    QString m_pens;

    // "%1" in a job file's text stands for the source folder.
    QString writeJob(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("job.vexojob"));
        QFile::remove(path);
        if (!content.isNull())
            writeFile(path, QString::fromUtf8(content).replace(QStringLiteral("%1"), m_source).toUtf8());
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_source = m_dir.filePath(QStringLiteral("source"));
        writeFile(m_source + QStringLiteral("/readme.txt"), "hello\n");
        m_pens = m_dir.filePath(QStringLiteral("pens"));
        QVERIFY(QDir().mkpath(m_pens));
    }

    void jobFileBecomesParameters_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Null: the job file is refused with that kind of refusal.
        QTest::addColumn<QVariant>("refusal");
        // format, file system, protection, integrity, MD5, label, source, copies, ports, how ports run
        QTest::addColumn<QVariantList>("parameters");
        // What the runner says when it refuses the job; empty when it runs it.
        QTest::addColumn<QString>("runnerRefusal");

        const QVariant none;
        const auto refused = [](JobFile::Refusal kind) { return QVariant::fromValue(kind); };
        const QString source = QStringLiteral("%1");

        QTest::newRow("missing file") << QByteArray() << refused(JobFile::Refusal::Unreadable) << QVariantList()
                                      << "cannot read the job file";
        QTest::newRow("empty file") << QByteArray("") << refused(JobFile::Refusal::NotAJob) << QVariantList()
                                    << "is not a job file";
        QTest::newRow("foreign file") << QByteArray("[Desktop Entry]\nName=x\n") << refused(JobFile::Refusal::NotAJob)
                                      << QVariantList() << "is not a job file";
        QTest::newRow("every key as the window saves it")
            << QByteArray("[General]\ngroupBoxIntegrity=true\nradioButtonCheckQuick=false\nradioButtonCheckMd5=true\n"
                          "groupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\ngroupBoxVirusProt=true\n"
                          "spinBoxTotalCopies=6\nspinBoxThreadNum=3\n_sourcePath=%1\n_penLabel=EXPO\n")
            << none << QVariantList{true, "NTFS", true, true, "MD5", "EXPO", source, 6, 3, "sets"} << QString();
        QTest::newRow("missing keys take the defaults")
            << QByteArray("[General]\nspinBoxTotalCopies=4\n_sourcePath=%1\n") << none
            << QVariantList{false, "FAT32", false, false, "quick", "", source, 4, 1, "sets"} << QString();
        QTest::newRow("quick check") << QByteArray(
            "[General]\ngroupBoxIntegrity=true\nradioButtonCheckQuick=true\nradioButtonCheckMd5=false\n"
            "_sourcePath=%1\n") << none
                                     << QVariantList{false, "FAT32", false, true, "quick", "", source, 1, 1, "sets"}
                                     << QString();
        QTest::newRow("both file systems ticked is FAT32")
            << QByteArray("[General]\ngroupBoxFormat=true\nradioButtonFat32=true\nradioButtonNtfs=true\n"
                          "_sourcePath=%1\n")
            << none << QVariantList{true, "FAT32", false, false, "quick", "", source, 1, 1, "sets"} << QString();
        QTest::newRow("NTFS without the lock stays without it")
            << QByteArray("[General]\ngroupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n"
                          "groupBoxVirusProt=false\n_sourcePath=%1\n")
            << none << QVariantList{true, "NTFS", false, false, "quick", "", source, 1, 1, "sets"} << QString();
        QTest::newRow("lock without a format is dropped")
            << QByteArray("[General]\ngroupBoxFormat=false\ngroupBoxVirusProt=true\n_sourcePath=%1\n") << none
            << QVariantList{false, "FAT32", false, false, "quick", "", source, 1, 1, "sets"} << QString();
        QTest::newRow("lock on FAT32 is refused")
            << QByteArray("[General]\ngroupBoxFormat=true\nradioButtonFat32=true\ngroupBoxVirusProt=true\n"
                          "_sourcePath=%1\n_penLabel=EXPO\n")
            << refused(JobFile::Refusal::Conflict) << QVariantList() << "the lock needs NTFS";
        QTest::newRow("a count that is no number")
            << QByteArray("[General]\nspinBoxTotalCopies=many\n_sourcePath=%1\n") << refused(JobFile::Refusal::BadValue)
            << QVariantList() << "job.vexojob is refused:\n  The key spinBoxTotalCopies holds \"many\".";
        QTest::newRow("a flag that is no flag")
            << QByteArray("[General]\ngroupBoxFormat=maybe\nspinBoxThreadNum=50\n_sourcePath=%1\n")
            << refused(JobFile::Refusal::BadValue) << QVariantList()
            << "The key groupBoxFormat holds \"maybe\". It takes true or false.\n  The key spinBoxThreadNum holds "
               "\"50\".";
        QTest::newRow("each port on its own")
            << QByteArray("[General]\nspinBoxTotalCopies=8\nspinBoxThreadNum=4\ncontinuousPorts=true\n_sourcePath=%1\n")
            << none << QVariantList{false, "FAT32", false, false, "quick", "", source, 8, 4, "each port on its own"}
            << QString();
        QTest::newRow("an image runs without the pens' settings, and is always checked")
            << QByteArray("[General]\ngroupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n"
                          "groupBoxVirusProt=true\n_penLabel=BOOT\n_sourceImage=/no/such/disk.img\n")
            << none << QVariantList{false, "NTFS", false, true, "quick", "", "", 1, 1, "sets"}
            << "The disk image /no/such/disk.img does not exist.";
        QTest::newRow("a folder and an image") << QByteArray("[General]\n_sourcePath=%1\n_sourceImage=/a.img\n")
                                               << refused(JobFile::Refusal::Conflict) << QVariantList()
                                               << "both a source folder and a disk image";
        QTest::newRow("no source named") << QByteArray("[General]\nspinBoxTotalCopies=2\nspinBoxThreadNum=2\n") << none
                                         << QVariantList{false, "FAT32", false, false, "quick", "", "", 2, 2, "sets"}
                                         << "names no source folder";
    }

    void jobFileBecomesParameters()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariant, refusal);
        QFETCH(QVariantList, parameters);
        QFETCH(QString, runnerRefusal);
        const QString path = writeJob(content);
        for (QVariant &field : parameters) {
            if (field.typeId() == QMetaType::QString)
                field = field.toString().replace(QStringLiteral("%1"), m_source);
        }

        QString reason;
        JobFile::Refusal kind = JobFile::Refusal::Conflict;
        const std::optional<JobFile> job = JobFile::read(path, &reason, &kind);
        if (refusal.isValid()) {
            QVERIFY(!job);
            QCOMPARE(kind, refusal.value<JobFile::Refusal>());
            QVERIFY(!reason.isEmpty());
        } else {
            QVERIFY2(job, qPrintable(reason));
            QCOMPARE(fields(JobFileParameters::of(*job, 0)), parameters);
            QCOMPARE(JobFileParameters::of(*job, 1234).sourceSize, quint64(1234));
        }

        // The runner takes the same file the same way, then adds its own
        // checks of whether the job can run here.
        QString error;
        const std::unique_ptr<Platform::VirtualDrives> drives = Platform::VirtualDrives::open(m_pens, &error);
        QVERIFY2(drives, qPrintable(error));
        QString printed;
        QTextStream out(&printed);
        JobRunner runner(out, false, drives.get());
        const bool loaded = runner.load(path, &error);
        QCOMPARE(loaded, runnerRefusal.isEmpty());
        if (loaded) {
            QCOMPARE(fields(runner.parameters()), parameters);
            QCOMPARE(runner.parameters().sourceSize, quint64(6));
        } else {
            QVERIFY2(error.contains(runnerRefusal), qPrintable(error));
        }
        // Settings that an image does not take are said, and nothing else.
        if (content.contains("_sourceImage") && content.contains("_penLabel"))
            QVERIFY2(printed.contains("it ignores groupBoxFormat, _penLabel, groupBoxVirusProt"), qPrintable(printed));
        else
            QVERIFY2(printed.isEmpty(), qPrintable(printed));
    }
};

QTEST_GUILESS_MAIN(TestJobFileParameters)
#include "tst_jobfileparameters.moc"
