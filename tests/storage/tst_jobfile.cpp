#include "storage/jobfile.h"

#include "testsupport.h"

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
        QString error;
        const std::optional<JobFile> read = JobFile::read(path, &error);
        QVERIFY2(read, qPrintable(error));
        const JobFile &loaded = *read;
        QCOMPARE(loaded.groupBoxIntegrity, true);
        QCOMPARE(loaded.radioButtonCheckMd5, true);
        QCOMPARE(loaded.radioButtonCheckQuick, false);
        QCOMPARE(loaded.radioButtonNtfs, true);
        QCOMPARE(loaded.spinBoxTotalCopies, 7);
        QCOMPARE(loaded.spinBoxThreadNum, 3);
        QCOMPARE(loaded.sourcePath, job.sourcePath);
        QCOMPARE(loaded.penLabel, job.penLabel);
        QCOMPARE(loaded.continuousPorts, false);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[General]"));
        QVERIFY(text.contains("groupBoxFormat=true"));
        QVERIFY(text.contains("_penLabel=VEXO"));
        // A job in sets is written with the usual keys only.
        QVERIFY(!text.contains("continuousPorts"));
        file.close();

        // Each port on its own is written, read back, and taken away again.
        job.continuousPorts = true;
        QVERIFY(job.save(path));
        QVERIFY(JobFile::read(path, &error)->continuousPorts);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("continuousPorts=true"));
        file.close();
        job.continuousPorts = false;
        QVERIFY(job.save(path));
        QVERIFY(!JobFile::read(path, &error)->continuousPorts);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("continuousPorts"));
    }

    void missingKeysTakeTheDefaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("only.vexojob");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nspinBoxTotalCopies=4\n");
        file.close();
        const std::optional<JobFile> read = JobFile::read(path, nullptr);
        QVERIFY(read);
        const JobFile &job = *read;
        QCOMPARE(job.spinBoxTotalCopies, 4);
        QCOMPARE(job.spinBoxThreadNum, 1);
        QVERIFY(job.radioButtonCheckQuick && job.radioButtonFat32);
        QVERIFY(!job.groupBoxFormat && !job.groupBoxVirusProt && !job.groupBoxIntegrity);
        QVERIFY(job.sourcePath.isEmpty() && job.penLabel.isEmpty());
    }

    // Each value is taken exactly as the window writes it, or the whole file
    // is refused with the key and the value named: nothing is turned into a
    // number or a flag the file did not say.
    void valuesAreReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("lines");
        // Empty: the file is read, with these copies and ports.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("ports");

        const auto copies = [](const char *value) {
            return QStringLiteral("The key spinBoxTotalCopies holds \"%1\". The number of copies is a whole number "
                                  "from 1 to 99.")
                .arg(QString::fromUtf8(value));
        };
        QTest::newRow("copies abc") << QByteArray("spinBoxTotalCopies=abc") << copies("abc") << 0 << 0;
        QTest::newRow("copies -5") << QByteArray("spinBoxTotalCopies=-5") << copies("-5") << 0 << 0;
        QTest::newRow("copies 2.5") << QByteArray("spinBoxTotalCopies=2.5") << copies("2.5") << 0 << 0;
        QTest::newRow("copies +5") << QByteArray("spinBoxTotalCopies=+5") << copies("+5") << 0 << 0;
        QTest::newRow("copies 0") << QByteArray("spinBoxTotalCopies=0") << copies("0") << 0 << 0;
        QTest::newRow("copies 100") << QByteArray("spinBoxTotalCopies=100") << copies("100") << 0 << 0;
        QTest::newRow("copies beyond int")
            << QByteArray("spinBoxTotalCopies=99999999999") << copies("99999999999") << 0 << 0;
        QTest::newRow("copies empty") << QByteArray("spinBoxTotalCopies=") << copies("") << 0 << 0;
        QTest::newRow("copies in Arabic digits")
            << QByteArray("spinBoxTotalCopies=\xd9\xa5") << copies("\xd9\xa5") << 0 << 0;
        QTest::newRow("copies 99") << QByteArray("spinBoxTotalCopies=99") << QString() << 99 << 1;
        QTest::newRow("copies 007") << QByteArray("spinBoxTotalCopies=007") << QString() << 7 << 1;
        QTest::newRow("ports 50")
            << QByteArray("spinBoxTotalCopies=60\nspinBoxThreadNum=50")
            << QStringLiteral("The key spinBoxThreadNum holds \"50\". The number of USB ports is a whole number from "
                              "1 to 23: no more than the copies, and a pen needs a drive letter of its own.")
            << 0 << 0;
        QTest::newRow("ports above the copies")
            << QByteArray("spinBoxTotalCopies=4\nspinBoxThreadNum=5")
            << QStringLiteral("The key spinBoxThreadNum holds \"5\". The number of USB ports is a whole number from 1 "
                              "to 4:")
            << 0 << 0;
        QTest::newRow("ports without copies above one")
            << QByteArray("spinBoxThreadNum=2") << QStringLiteral("from 1 to 1:") << 0 << 0;
        QTest::newRow("ports 23 of 99") << QByteArray("spinBoxTotalCopies=99\nspinBoxThreadNum=23") << QString() << 99
                                        << 23;
        QTest::newRow("ports checked against the letters when the copies are refused")
            << QByteArray("spinBoxTotalCopies=x\nspinBoxThreadNum=24") << QStringLiteral("\"24\"") << 0 << 0;
        for (const char *key : {"groupBoxIntegrity", "radioButtonCheckQuick", "radioButtonCheckMd5", "groupBoxFormat",
                                "radioButtonFat32", "radioButtonNtfs", "groupBoxVirusProt", "continuousPorts"}) {
            for (const char *value : {"maybe", "1", "0", "yes", "True", "FALSE", ""}) {
                QTest::addRow("%s=%s", key, value) << QByteArray(key) + '=' + value
                                                   << QStringLiteral("The key %1 holds \"%2\". It takes true or false.")
                                                          .arg(QLatin1String(key), QLatin1String(value))
                                                   << 0 << 0;
            }
        }
        QTest::newRow("flags as Qt writes them")
            << QByteArray("groupBoxIntegrity=true\nradioButtonCheckQuick=false\nradioButtonCheckMd5=true") << QString()
            << 1 << 1;
        QTest::newRow("source with an unquoted comma")
            << QByteArray("_sourcePath=/srv/a,b")
            << QStringLiteral("The key _sourcePath holds \"/srv/a,b\". It takes one text, in double quotes when it "
                              "holds a comma.")
            << 0 << 0;
        QTest::newRow("source with a quoted comma") << QByteArray("_sourcePath=\"/srv/a,b\"") << QString() << 1 << 1;
        QTest::newRow("checksum of 63 digits")
            << QByteArray("_sourceImage=/srv/a.img\n_imageSha256=") + QByteArray(63, 'a')
            << QStringLiteral("The key _imageSha256 holds") << 0 << 0;
        QTest::newRow("checksum that is not hexadecimal")
            << QByteArray("_sourceImage=/srv/a.img\n_imageSha256=") + QByteArray(64, 'g')
            << QStringLiteral("It takes a SHA-256: 64 hexadecimal digits.") << 0 << 0;
        QTest::newRow("checksum in capitals") << QByteArray("_sourceImage=/srv/a.img\n_imageSha256=")
                                                     + QByteArray(64, 'A')
                                              << QString() << 1 << 1;
        QTest::newRow("label of 32") << QByteArray("_penLabel=") + QByteArray(32, 'A') << QString() << 1 << 1;
        QTest::newRow("label of 33") << QByteArray("_penLabel=") + QByteArray(33, 'A')
                                     << QStringLiteral("An NTFS label holds at most 32 characters; this one has 33.")
                                     << 0 << 0;
        QTest::newRow("a long value is shown cut")
            << QByteArray("spinBoxTotalCopies=") + QByteArray(100, '7')
            << QStringLiteral("The key spinBoxTotalCopies holds \"%1…\".").arg(QString(60, u'7')) << 0 << 0;
        QTest::newRow("every refused key is named")
            << QByteArray("groupBoxFormat=maybe\nspinBoxTotalCopies=abc")
            << QStringLiteral("The key groupBoxFormat holds \"maybe\". It takes true or false.\nThe key "
                              "spinBoxTotalCopies holds \"abc\".")
            << 0 << 0;
    }

    void valuesAreReadStrictly()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("job.vexojob");
        writeFile(path, "[General]\n" + lines + '\n');
        QString error;
        JobFile::Refusal kind = JobFile::Refusal::Unreadable;
        const std::optional<JobFile> job = JobFile::read(path, &error, &kind);
        if (refusal.isEmpty()) {
            QVERIFY2(job, qPrintable(error));
            QTEST(job->spinBoxTotalCopies, "copies");
            QTEST(job->spinBoxThreadNum, "ports");
        } else {
            QVERIFY(!job);
            QCOMPARE(kind, JobFile::Refusal::BadValue);
            QVERIFY2(error.contains(refusal), qPrintable(error));
        }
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
        QTest::newRow("a folder and an image")
            << QByteArray("[General]\n_sourcePath=/srv/files\n_sourceImage=/srv/a.img\n")
            << QStringLiteral("both a source folder and a disk image");
        QTest::newRow("an image with the lock on fat32 is no conflict")
            << QByteArray("[General]\n_sourceImage=/srv/a.img\ngroupBoxFormat=true\nradioButtonFat32=true\n")
            << QString();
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

    void imageKeysAreWrittenOnlyForImages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("job.vexojob");
        JobFile job;
        job.sourceImage = "/srv/images/system.img.xz";
        job.imageSha256 = QString(64, u'c');
        QVERIFY(job.save(path));
        QString error;
        std::optional<JobFile> read = JobFile::read(path, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->sourceImage, job.sourceImage);
        QCOMPARE(read->imageSha256, job.imageSha256);
        QCOMPARE(read->sourcePath, QString());

        // A folder job takes the image's keys away, so that its file holds
        // the usual keys only.
        job.sourceImage.clear();
        job.imageSha256.clear();
        job.sourcePath = "/srv/files";
        QVERIFY(job.save(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("_sourceImage"));
        QVERIFY(!text.contains("_imageSha256"));
    }

    void anImageSaysWhatItIgnores_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("ignored");
        QTest::newRow("nothing set") << QByteArray("_sourceImage=/a.img") << QStringList();
        QTest::newRow("format, label and lock")
            << QByteArray("_sourceImage=/a.img\ngroupBoxFormat=true\nradioButtonNtfs=true\nradioButtonFat32=false\n"
                          "groupBoxVirusProt=true\n_penLabel=BOOT")
            << QStringList({"groupBoxFormat", "_penLabel", "groupBoxVirusProt"});
        QTest::newRow("a folder job ignores nothing")
            << QByteArray("_sourcePath=/srv\ngroupBoxFormat=true\n_penLabel=BOOT") << QStringList();
    }

    void anImageSaysWhatItIgnores()
    {
        QFETCH(QByteArray, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath("job.vexojob");
        writeFile(path, "[General]\n" + lines + '\n');
        QString error;
        const std::optional<JobFile> job = JobFile::read(path, &error);
        QVERIFY2(job, qPrintable(error));
        QTEST(job->ignoredByImage(), "ignored");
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
