#include "storage/jobfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestJobFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveAndLoadGiveTheSameJob()
    {
        QTemporaryDir dir;
        JobFile job;
        job.groupBoxIntegrity = true;
        job.radioButtonCheckQuick = false;
        job.radioButtonCheckMd5 = true;
        job.groupBoxFormat = true;
        job.radioButtonFat32 = false;
        job.radioButtonNtfs = true;
        job.spinBoxTotalCopies = 7;
        job.spinBoxThreadNum = 3;
        job.sourcePath = "C:/fonte; \"dados\"=ção";
        job.penLabel = "VEXO";
        const QString path = dir.filePath("job.vexojob");
        QVERIFY(job.save(path));
        const JobFile loaded = JobFile::load(path);
        QCOMPARE(loaded.groupBoxIntegrity, true);
        QCOMPARE(loaded.radioButtonCheckMd5, true);
        QCOMPARE(loaded.radioButtonCheckQuick, false);
        QCOMPARE(loaded.radioButtonNtfs, true);
        QCOMPARE(loaded.spinBoxTotalCopies, 7);
        QCOMPARE(loaded.spinBoxThreadNum, 3);
        QCOMPARE(loaded.sourcePath, job.sourcePath);
        QCOMPARE(loaded.penLabel, job.penLabel);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[General]"));
        QVERIFY(text.contains("groupBoxFormat=true"));
        QVERIFY(text.contains("_penLabel=VEXO"));
    }

    void missingKeysTakeTheDefaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("only.vexojob");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nspinBoxTotalCopies=4\n");
        file.close();
        const JobFile job = JobFile::load(path);
        QCOMPARE(job.spinBoxTotalCopies, 4);
        QCOMPARE(job.spinBoxThreadNum, 1);
        QVERIFY(job.radioButtonCheckQuick && job.radioButtonFat32);
        QVERIFY(!job.groupBoxFormat && !job.groupBoxVirusProt && !job.groupBoxIntegrity);
        QVERIFY(job.sourcePath.isEmpty() && job.penLabel.isEmpty());
        QCOMPARE(JobFile::load(dir.filePath("absent.vexojob")).spinBoxTotalCopies, 1);
    }

    void virusProtectionRule_data()
    {
        QTest::addColumn<bool>("format");
        QTest::addColumn<bool>("ntfs");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("result");
        QTest::newRow("no format, loaded on") << false << false << true << false;
        QTest::newRow("no format, ntfs, loaded on") << false << true << true << false;
        QTest::newRow("ntfs format, loaded off") << true << true << false << false;
        QTest::newRow("ntfs format, loaded on") << true << true << true << true;
        QTest::newRow("fat32 format, loaded off") << true << false << false << false;
        QTest::newRow("fat32 format, loaded on") << true << false << true << true;
    }

    void virusProtectionRule()
    {
        QFETCH(bool, format);
        QFETCH(bool, ntfs);
        QFETCH(bool, loaded);
        QFETCH(bool, result);
        QCOMPARE(JobFile::virusProtectionAfterLoad(format, ntfs, loaded), result);
    }

    void readRefusesWithAReason_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("cannot be read");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("is not a Vexo job");
        QTest::newRow("foreign") << QByteArray("[Desktop Entry]\nName=x\n") << QStringLiteral("is not a Vexo job");
        QTest::newRow("lock on fat32") << QByteArray(
            "[General]\ngroupBoxFormat=true\nradioButtonFat32=true\ngroupBoxVirusProt=true\n")
                                       << QStringLiteral("the lock needs NTFS");
        QTest::newRow("lock without format is dropped")
            << QByteArray("[General]\ngroupBoxFormat=false\ngroupBoxVirusProt=true\n") << QString();
        QTest::newRow("ntfs without lock") << QByteArray("[General]\ngroupBoxFormat=true\nradioButtonFat32=false\n"
                                                         "radioButtonNtfs=true\ngroupBoxVirusProt=false\n")
                                           << QString();
    }

    void readRefusesWithAReason()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("job.vexojob");
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QString error;
        const std::optional<JobFile> job = JobFile::read(path, &error);
        if (reason.isEmpty()) {
            QVERIFY2(job.has_value(), qPrintable(error));
            // What was saved is what loads: no lock comes or goes on its own.
            QVERIFY(!job->groupBoxVirusProt);
        } else {
            QVERIFY(!job.has_value());
            QVERIFY2(error.contains(reason), qPrintable(error));
        }
    }

    void saveSaysWhyItFailed()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!JobFile().save(dir.filePath("no/such/folder/job.vexojob"), &error));
        QVERIFY2(error.contains(QStringLiteral("cannot be written")), qPrintable(error));
        QVERIFY(!JobFile().save(dir.path(), &error));
    }

    void extensionIsAddedOnlyWhenMissing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        QTest::newRow("bare") << "/home/op/expo"
                              << "/home/op/expo.vexojob";
        QTest::newRow("has it") << "/home/op/expo.vexojob"
                                << "/home/op/expo.vexojob";
        QTest::newRow("other") << "/home/op/expo.ini"
                               << "/home/op/expo.ini";
        QTest::newRow("dotted folder") << "/home/op.d/expo"
                                       << "/home/op.d/expo.vexojob";
    }

    void extensionIsAddedOnlyWhenMissing()
    {
        QFETCH(QString, path);
        QFETCH(QString, result);
        QCOMPARE(JobFile::withExtension(path), result);
    }
};

QTEST_GUILESS_MAIN(TestJobFile)
#include "tst_jobfile.moc"
