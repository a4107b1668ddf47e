#include "copy/sha256.h"
#include "jobtestsupport.h"

#include <archive.h>
#include <archive_entry.h>

using namespace JobTest;

// Jobs that write one disk image over the whole medium of every pen of a
// set, and read each pen back: on virtual pens, whose medium is the file
// DIR/.vexo/E.img (moved beside the pen's folder at its eject).
class TestImageJob : public QObject, private JobFolders
{
    Q_OBJECT

private:
    // Not a multiple of the queue's blocks nor of the check's chunks, so
    // that an offset that slips or a tail that is lost shows.
    static constexpr int ImageSize = 9 * 1024 * 1024 + 4321;

    QString m_image;
    QByteArray m_bytes;

    // The image packed by libarchive as a raw stream with one filter.
    static bool pack(const QByteArray &bytes, const QString &path, int filter)
    {
        archive *a = archive_write_new();
        archive_write_add_filter(a, filter);
        archive_write_set_format_raw(a);
        bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, "image");
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_size(entry, bytes.size());
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        ok = ok && archive_write_data(a, bytes.constData(), size_t(bytes.size())) == bytes.size();
        archive_entry_free(entry);
        ok = archive_write_close(a) == ARCHIVE_OK && ok;
        archive_write_free(a);
        return ok;
    }

    JobParameters imageJob(int copies, int ports, const QString &image) const
    {
        JobParameters p = job(copies, ports);
        p.sourcePath.clear();
        p.sourceImage = image;
        p.integrity = true;
        return p;
    }

    void setPenOption(QChar letter, const QByteArray &line)
    {
        QVERIFY(QDir().mkpath(m_pens->path() + "/.vexo"));
        QFile ini(m_pens->path() + "/.vexo/" + letter + ".ini");
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(line + '\n');
    }

    // The first bytes of a pen's medium after its eject.
    QByteArray ejectedMedium(QChar letter, qint64 size, int n = 1) const
    {
        QFile medium(ejected(letter, n) + ".img");
        if (!medium.open(QIODevice::ReadOnly))
            return QByteArray("no medium at ") + QFile::encodeName(medium.fileName());
        return medium.read(size);
    }

    struct Outcome
    {
        int good = -1;
        int failed = -1;
        QStringList log;
        QList<PenReport::Row> rows;
    };

    Outcome run(const JobParameters &parameters)
    {
        Outcome outcome;
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy refused(&monitor, &Monitor::jobRefused);
        QSignalSpy log(&monitor, &Monitor::updateLog);
        monitor.setParameters(parameters);
        monitor.start();
        if (refused.isEmpty() && !finished.wait(60000)) {
            outcome.log = texts(log);
            return outcome;
        }
        outcome.log = texts(log);
        if (!finished.isEmpty()) {
            outcome.good = finished.at(0).at(0).toInt();
            outcome.failed = finished.at(0).at(1).toInt();
        }
        outcome.rows = monitor.penReport().rows();
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        setUpFolders();
        m_bytes = pattern(ImageSize, 'i');
        // Beside the pens' folder, never in it: an image among the pens'
        // files is refused.
        m_image = m_pens->path() + "-disk.img";
        writeFile(m_image, m_bytes);
    }
    void cleanup()
    {
        QFile::remove(m_image);
        tearDownFolders();
    }

    void writesAndChecksEveryPenOfASet_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("raw") << int(ARCHIVE_FILTER_NONE);
        QTest::newRow("xz") << int(ARCHIVE_FILTER_XZ);
        QTest::newRow("zstd") << int(ARCHIVE_FILTER_ZSTD);
        QTest::newRow("gzip") << int(ARCHIVE_FILTER_GZIP);
    }

    void writesAndChecksEveryPenOfASet()
    {
        QFETCH(int, filter);
        QString image = m_image;
        if (filter != ARCHIVE_FILTER_NONE) {
            image = m_image + ".packed";
            QVERIFY(pack(m_bytes, image, filter));
        }
        // Something was on the pens before: the image replaces all of it.
        openPens("EF");
        writeFile(pen('E') + "/old.txt", "old");
        const Outcome outcome = run(imageJob(2, 2, image));
        QFile::remove(m_image + ".packed");
        QCOMPARE(outcome.good, 2);
        QCOMPARE(outcome.failed, 0);
        for (QChar letter : {u'E', u'F'})
            QVERIFY2(ejectedMedium(letter, ImageSize) == m_bytes, qPrintable(QString(letter)));
        QVERIFY(!QFile::exists(ejected('E') + "/old.txt"));
        QCOMPARE(outcome.rows.size(), 2);
        for (const PenReport::Row &row : outcome.rows)
            QCOMPARE(int(row.result), int(PenReport::Result::Copied));
        // Each pen was read back, never taken on trust.
        QCOMPARE(outcome.log.filter(QRegularExpression("check", QRegularExpression::CaseInsensitiveOption)).isEmpty(),
                 false);
    }

    void aCorruptImageStopsTheJobAndNoPenCounts()
    {
        const QString image = m_image + ".xz";
        QVERIFY(pack(m_bytes, image, ARCHIVE_FILTER_XZ));
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Bytes changed in the middle of the packed stream: its checks fail
        // only once much of it was written.
        file.seek(file.size() / 2);
        file.write(QByteArray(64, '\x55'));
        file.close();
        openPens("EF");
        const Outcome outcome = run(imageJob(2, 2, image));
        QFile::remove(image);
        QCOMPARE(outcome.good, 0);
        QVERIFY2(!outcome.log.filter("The job stops").isEmpty(), qPrintable(outcome.log.join('\n')));
        for (const PenReport::Row &row : outcome.rows)
            QVERIFY(row.result != PenReport::Result::Copied);
    }

    void aPenSmallerThanTheImageIsTurnedAway()
    {
        setPenOption('E', "capacity=4M");
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy log(&monitor, &Monitor::updateLog);
        monitor.setParameters(imageJob(1, 1, m_image));
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(!texts(log).filter("The USB pen E is smaller than the image").isEmpty(), 30000);
        // The small pen was never written, and the next pen takes the copy.
        QVERIFY(QFileInfo(m_pens->path() + "/.vexo/E.img").size() == 0);
        plug("F");
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
        QVERIFY(ejectedMedium('F', ImageSize) == m_bytes);
    }

    void anExpectedChecksumDecides_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("beside");
        QTest::newRow("right, in the job") << true << false;
        QTest::newRow("right, beside the image") << true << true;
        QTest::newRow("wrong, in the job") << false << false;
        QTest::newRow("wrong, beside the image") << false << true;
    }

    void anExpectedChecksumDecides()
    {
        QFETCH(bool, right);
        QFETCH(bool, beside);
        const QString digest =
            right ? QString::fromLatin1(Sha256::of(m_bytes.constData(), m_bytes.size()).toHex()) : QString(64, u'0');
        openPens("E");
        JobParameters parameters = imageJob(1, 1, m_image);
        if (beside)
            writeFile(m_image + ".sha256", (digest + "  " + QFileInfo(m_image).fileName() + "\n").toUtf8());
        else
            parameters.imageSha256 = digest;
        const Outcome outcome = run(parameters);
        QFile::remove(m_image + ".sha256");
        QVERIFY2(!outcome.log.filter("must have the SHA-256 " + digest).isEmpty(), qPrintable(outcome.log.join('\n')));
        if (right) {
            QCOMPARE(outcome.good, 1);
            return;
        }
        QCOMPARE(outcome.good, 0);
        QVERIFY2(!outcome.log.filter("not the expected").isEmpty(), qPrintable(outcome.log.join('\n')));
        QVERIFY2(!outcome.log.filter("The job stops").isEmpty(), qPrintable(outcome.log.join('\n')));
    }

    void aPenPulledWhileWrittenFailsAlone()
    {
        // F takes its time, so that it can be pulled halfway.
        setPenOption('F', "rate=2M");
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy progress(&monitor, &Monitor::penProgress);
        monitor.setParameters(imageJob(2, 2, m_image));
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(progress.cbegin(), progress.cend(),
                                             [](const QList<QVariant> &a) {
                                                 return a.at(0).value<QChar>() == u'F' && a.at(1).toInt() > 0;
                                             }),
                                 30000);
        QVERIFY(QDir(pen('F')).removeRecursively());
        m_drives->rescan();
        // F fails alone; E's copy counts, and the next pen makes the second.
        QTRY_VERIFY_WITH_TIMEOUT(monitor.report()->failedPens().contains(u'F')
                                     || monitor.report()->setFailedPens().contains(u'F'),
                                 30000);
        plug("G");
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0), QVariantList({2, 1}));
        QVERIFY(ejectedMedium('E', ImageSize) == m_bytes);
        QVERIFY(ejectedMedium('G', ImageSize) == m_bytes);
    }
};

QTEST_GUILESS_MAIN(TestImageJob)
#include "tst_imagejob.moc"
