#include "copy/allocationestimate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// What a source takes on a pen: files in whole clusters, and the cluster
// each file system and format gives a pen of each size.
class TestAllocationEstimate : public QObject
{
    Q_OBJECT

private:
    static constexpr quint64 GB = 1000ULL * 1000 * 1000;

    static QList<qint64> many(int count, qint64 size) { return QList<qint64>(count, size); }

private Q_SLOTS:
    void filesTakeWholeClusters_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<quint32>("cluster");
        QTest::addColumn<quint64>("bytes");
        // Thousands of small files: 9.54 MB of content, over 6 GB on a
        // FAT32 pen of 32 KiB clusters, half that at 16 KiB.
        QTest::newRow("200,000 x 50 B, 32 KiB") << many(200000, 50) << quint32(32768) << quint64(6553600000);
        QTest::newRow("200,000 x 50 B, 16 KiB") << many(200000, 50) << quint32(16384) << quint64(3276800000);
        QTest::newRow("200,000 x 50 B, NTFS 4 KiB") << many(200000, 50) << quint32(4096) << quint64(819200000);
        QTest::newRow("empty files take none") << QList<qint64>{0, 0} << quint32(32768) << quint64(0);
        QTest::newRow("a whole cluster stays one") << QList<qint64>{4096} << quint32(4096) << quint64(4096);
        QTest::newRow("one byte more takes another") << QList<qint64>{4097} << quint32(4096) << quint64(8192);
        QTest::newRow("1.5 GB file") << QList<qint64>{1500000000} << quint32(32768)
                                     << quint64((1500000000ULL + 32767) / 32768 * 32768);
        QTest::newRow("no files") << QList<qint64>{} << quint32(512) << quint64(0);
    }

    void filesTakeWholeClusters()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(quint32, cluster);
        QFETCH(quint64, bytes);
        QCOMPARE(AllocationEstimate::filesBytes(sizes, cluster), bytes);
    }

    // The cluster the formatting tools give: NTFS 4 KiB; FAT32 by the
    // volume's size, measured with mkfs.fat (dosfstools 4.2) on images of
    // these sizes. A pen sold as 32 GB is under 32 GiB and gets 16 KiB.
    void formatClusterBySize_data()
    {
        QTest::addColumn<int>("fileSystem");
        QTest::addColumn<quint64>("volume");
        QTest::addColumn<quint32>("cluster");
        const int fat = int(FileSystem::Fat32);
        QTest::newRow("FAT32 256 MiB") << fat << quint64(256) * 1024 * 1024 << quint32(512);
        QTest::newRow("FAT32 1 GB") << fat << 1 * GB << quint32(4096);
        QTest::newRow("FAT32 8 GB") << fat << 8 * GB << quint32(4096);
        QTest::newRow("FAT32 16 GB") << fat << 16 * GB << quint32(8192);
        QTest::newRow("FAT32 32 GB") << fat << 32 * GB << quint32(16384);
        QTest::newRow("FAT32 32 GiB") << fat << quint64(32) * 1024 * 1024 * 1024 << quint32(16384);
        QTest::newRow("FAT32 34.4 GB") << fat << quint64(34400000000) << quint32(32768);
        QTest::newRow("FAT32 64 GB") << fat << 64 * GB << quint32(32768);
        QTest::newRow("NTFS 32 GB") << int(FileSystem::Ntfs) << 32 * GB << quint32(4096);
        QTest::newRow("NTFS 1 GB") << int(FileSystem::Ntfs) << 1 * GB << quint32(4096);
    }

    void formatClusterBySize()
    {
        QFETCH(int, fileSystem);
        QFETCH(quint64, volume);
        QFETCH(quint32, cluster);
        QCOMPARE(AllocationEstimate::formatCluster(FileSystem(fileSystem), volume), cluster);
    }

    // The table above against the formatting tool itself, where it is
    // installed: a sparse image of each size, formatted, and its boot
    // sector read.
    void formatClusterIsTheToolsOwn_data()
    {
        QTest::addColumn<quint64>("volume");
        QTest::newRow("1 GB") << 1 * GB;
        QTest::newRow("16 GB") << 16 * GB;
        QTest::newRow("32 GB") << 32 * GB;
        QTest::newRow("34.4 GB") << quint64(34400000000);
    }

    void formatClusterIsTheToolsOwn()
    {
        QFETCH(quint64, volume);
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"));
        if (mkfs.isEmpty())
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty())
            QSKIP("mkfs.fat is missing (Debian package dosfstools)");
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("pen.img"));
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(volume)));
        }
        QProcess tool;
        tool.start(mkfs, {QStringLiteral("-F"), QStringLiteral("32"), image});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray boot = file.read(16);
        const quint32 bytesPerSector = quint8(boot.at(11)) | quint32(quint8(boot.at(12))) << 8;
        const quint32 sectorsPerCluster = quint8(boot.at(13));
        QCOMPARE(AllocationEstimate::formatCluster(FileSystem::Fat32, volume), bytesPerSector * sectorsPerCluster);
    }

    void clusterTheCopyMeets_data()
    {
        QTest::addColumn<bool>("format");
        QTest::addColumn<int>("fileSystem");
        QTest::addColumn<quint32>("own");
        QTest::addColumn<quint32>("cluster");
        const int fat = int(FileSystem::Fat32);
        QTest::newRow("format FAT32 goes by size") << true << fat << quint32(65536) << quint32(16384);
        QTest::newRow("format NTFS") << true << int(FileSystem::Ntfs) << quint32(32768) << quint32(4096);
        QTest::newRow("pen as it is, its own cluster") << false << fat << quint32(32768) << quint32(32768);
        QTest::newRow("pen as it is, not known: FAT32's") << false << fat << quint32(0) << quint32(16384);
    }

    void clusterTheCopyMeets()
    {
        QFETCH(bool, format);
        QFETCH(int, fileSystem);
        QFETCH(quint32, own);
        QFETCH(quint32, cluster);
        QCOMPARE(AllocationEstimate::clusterFor(format, FileSystem(fileSystem), 32 * GB, own), cluster);
    }

    // The whole tree: files in whole clusters, and the folders with the
    // entries of their names on top.
    void treeCountsFoldersAndNames()
    {
        AllocationEstimate estimate;
        for (int n = 0; n < 200000; ++n)
            estimate.addFile(QByteArray("photos/picture number ") + QByteArray::number(n) + ".jpg", 50);
        estimate.addFolder("photos");
        QCOMPARE(estimate.fileCount(), 200000);
        QCOMPARE(estimate.contentBytes(), quint64(10000000));

        const quint64 files = AllocationEstimate::filesBytes(many(200000, 50), 32768);
        const quint64 fat = estimate.bytes(32768, FileSystem::Fat32);
        QVERIFY(fat > 6 * GB);
        // Each name of 20 to 25 characters takes two long-name entries of 32
        // bytes and its short one: over 19 MB of folder for 200,000 of them.
        QVERIFY2(fat - files > 19200000, qPrintable(QString::number(fat - files)));
        QVERIFY2(fat - files < 19400000, qPrintable(QString::number(fat - files)));

        // On NTFS small files live in their records of 1 KiB.
        const quint64 ntfs = estimate.bytes(4096, FileSystem::Ntfs);
        QVERIFY(ntfs > 200000ULL * 1024);
        QVERIFY(ntfs < 300000000);

        // A short upper-case name takes a single entry; a folder at least a cluster.
        AllocationEstimate small;
        small.addFile("README.TXT", 10);
        QCOMPARE(small.bytes(512), quint64(512 + 512));
        small.addFolder("DOCS");
        small.addFile("DOCS/A.TXT", 0);
        QCOMPARE(small.bytes(512), quint64(512 + 512 + 512));
    }
};

QTEST_GUILESS_MAIN(TestAllocationEstimate)
#include "tst_allocationestimate.moc"
