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
        QTest::newRow("ntfs format, loaded off") << true << true << false << true;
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
};

QTEST_GUILESS_MAIN(TestJobFile)
#include "tst_jobfile.moc"
