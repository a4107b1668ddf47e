/*
 * Runs the copy engine and the integrity check against pens that are ext4 or NTFS images mounted
 * for the test, or plain folders, which takes root. Before each test a small source tree is
 * written into a temporary directory. The test then prepares its pens under pens/, opens the
 * virtual drives on that folder, scans the source and copies it with one reader and one writer per
 * pen. Mount points are collected newest first, and the clean-up unmounts them in that order
 * before it deletes the directory.
 */
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/sourcedigests.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "drive/integritycheck.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Gives the program 60 seconds. error is written only on failure, as the command line followed by
// what the program put on stderr; that part is empty if the program never started.
bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + u' ' + arguments.join(u' ') + QStringLiteral(": ")
                 + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

// The i * 7 term repeats every 256 bytes, and i / 4096 shifts each 4096-byte block by one, so
// neighbouring blocks differ and a misplaced block shows. With seed 'a' (97), byte 0 is 97, byte 1
// is 104 and byte 4096 is 98.
QByteArray pattern(qint64 size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(seed + i * 7 + i / 4096);
    return data;
}

// The kernel's counters for this whole process. read_bytes counts what was fetched from storage,
// so reads served from the page cache do not raise it. Returns -1 if the file cannot be opened or
// has no such key.
qint64 ioCounter(const QByteArray &key)
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // With the key read_bytes, the line "read_bytes: 4096" is cut after the colon at position
        // 11, trimmed and read as 4096.
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().toLongLong();
    }
    return -1;
}

// Where the first byte of a file lies in the image of its file system.
qint64 physicalOffset(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return -1;
    // The fiemap header ends in an open array of extents, so the buffer adds room for one. The
    // zeros also set fm_start to 0, which makes the mapping begin at the first byte of the file.
    alignas(fiemap) char buffer[sizeof(fiemap) + sizeof(fiemap_extent)] = {};
    auto *map = reinterpret_cast<fiemap *>(buffer);
    map->fm_length = ~0ULL;
    // Has the file written out before it is mapped; data still waiting in memory may have no place
    // on the medium yet.
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = 1;
    const int result = ::ioctl(fd, FS_IOC_FIEMAP, map);
    ::close(fd);
    // An empty file has no extents, so fe_physical may be read only after this test.
    if (result != 0 || map->fm_mapped_extents == 0)
        return -1;
    // A byte offset on the loop device, which is the same offset in the image file because the
    // image is mounted from its start.
    return qint64(map->fm_extents[0].fe_physical);
}

} // namespace

// The copy engine and the integrity check on pens that are real file systems
// on loop devices: what counts is what the medium holds.
class TestLoopedPens : public QObject
{
    Q_OBJECT

private:
    // Null while no test directory exists, which is how cleanup() knows that init() skipped.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_drives;
    // Newest first, because a later mount may rest on an earlier one.
    QStringList m_mounts;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // An ext4 file system in an image file, mounted as pen letter.
    void mountExt4(QChar letter, const QString &image, qint64 size)
    {
        QString error;
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only sets the length; the file is sparse and takes up space as blocks are written. That
        // is how a 64 MiB image fits on an 8 MiB tmpfs.
        QVERIFY(file.resize(size));
        file.close();
        // -F is needed because the target is a regular file and not a block device.
        QVERIFY2(run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}, &error),
                 qPrintable(error));
        mount(letter, {QStringLiteral("-o"), QStringLiteral("loop"), image});
    }

    void mount(QChar letter, const QStringList &arguments)
    {
        const QString point = path(QStringLiteral("pens/") + letter);
        QVERIFY(QDir().mkpath(point));
        QString error;
        QVERIFY2(run(QStringLiteral("mount"), arguments + QStringList{point}, &error), qPrintable(error));
        // Reached only if mount succeeded, so cleanup() does not try to unmount a point that was
        // never mounted.
        m_mounts.prepend(point);
    }

    // Copies the source folder to the pens with the real engine.
    QList<bool> copy(const FileList &list, const QString &letters, QList<QList<QVariant>> *failures = nullptr)
    {
        QThreadPool pool;
        // One thread for each writer and one for the reader. For the letters "EF" that is three;
        // with two, the writers, started first, could take both and leave the reader waiting for a
        // thread.
        pool.setMaxThreadCount(int(letters.size()) + 1);
        FifoDataBuffer queue(int(letters.size()));
        auto *reader = new SourceReader(&queue);
        QList<TargetWriter *> writers;
        // Held by shared_ptr because a QSignalSpy is a QObject and cannot be copied into a list.
        QList<std::shared_ptr<QSignalSpy>> results;
        QList<std::shared_ptr<QSignalSpy>> failed;
        for (QChar letter : letters) {
            auto *writer = new TargetWriter(&queue, m_drives.get());
            // Both spies are attached before the writer starts, so no early signal is lost.
            results.append(std::make_shared<QSignalSpy>(writer, &TargetWriter::finishedCopyResult));
            failed.append(std::make_shared<QSignalSpy>(writer, &TargetWriter::fileFailed));
            writer->setLetter(letter);
            writers.append(writer);
            pool.start(writer);
        }
        pool.start(reader);
        reader->setFileList(list);
        QList<bool> outcome;
        for (qsizetype n = 0; n < letters.size(); ++n) {
            // Waits with the event loop running, up to 60 seconds for each pen. A pen that does
            // not report in time counts as failed, and the outcomes keep the order of the letters.
            const bool reported = QTest::qWaitFor([&] { return !results.at(n)->isEmpty(); }, 60000);
            outcome.append(reported && results.at(n)->first().at(1).toBool());
            if (failures)
                *failures += *failed.at(n);
        }
        // The digests are made beside the writers and may end after them; the
        // reader's shutdown would abandon them.
        if (list.digests())
            list.digests()->waitForSet({});
        reader->done();
        for (TargetWriter *writer : std::as_const(writers))
            writer->done();
        // The runnables must have ended before they are deleted below. The queue they share is
        // also on this stack and is destroyed before the pool, so the pool's own wait would come
        // too late.
        pool.waitForDone();
        delete reader;
        qDeleteAll(writers);
        return outcome;
    }

    // Call this after the test has written its extra source files, since the list is built from
    // the tree as it stands. The MD5 test asks for digests to be kept; the other tests do without.
    FileList scan(bool digests = false)
    {
        FileList list;
        list.build(path(QStringLiteral("source")), nullptr);
        list.computeUnits();
        list.keepDigests(digests);
        return list;
    }

private Q_SLOTS:
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("loop-mounted pens need root (mkfs and mount on an image file)");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(path(QStringLiteral("pens"))));
        // 3145851 bytes: the odd 123 leave the last block partly filled, and the size is enough
        // for the 3 MiB that the medium test expects to be read.
        writeFile(path(QStringLiteral("source/docs/target.bin")), pattern(3 * MiB + 123, 'a'));
        writeFile(path(QStringLiteral("source/other.txt")), pattern(5000, 'o'));
        QVERIFY(QDir().mkpath(path(QStringLiteral("source/empty"))));
    }

    void cleanup()
    {
        if (!m_dir)
            return;
        // The drives go first, so that nothing they may hold open keeps a pen busy when it is
        // unmounted.
        m_drives.reset();
        for (const QString &point : std::as_const(m_mounts)) {
            QString error;
            // A failed umount only warns, so the remaining mounts still get their turn.
            if (!run(QStringLiteral("umount"), {point}, &error))
                qWarning("%s", qPrintable(error));
        }
        m_mounts.clear();
        removeTree(m_dir->path());
        m_dir.reset();
    }

    // Bytes changed in the image under the file system, where the copy's data
    // lies: the copy is still in memory as written, but the MD5 check reads
    // the medium, so it fails and names the file.
    void theCheckReadsTheMedium()
    {
        const QString image = path(QStringLiteral("e.img"));
        mountExt4(u'E', image, 64 * MiB);
        m_drives = Platform::VirtualDrives::open(path(QStringLiteral("pens")), nullptr);
        QVERIFY(m_drives);
        const FileList list = scan(true);
        QCOMPARE(copy(list, QStringLiteral("E")), QList<bool>{true});

        IntegrityCheck check(m_drives.get(), IntegrityMode::Md5);
        const qint64 before = ioCounter("read_bytes");
        QVERIFY(check.run(u'E', list));
        // target.bin alone is a little over 3 MiB, so a check served from the page cache would
        // stay below this limit.
        QVERIFY2(ioCounter("read_bytes") - before >= 3 * MiB, "the check's bytes came from memory");

        const qint64 offset = physicalOffset(path(QStringLiteral("pens/E/docs/target.bin")));
        QVERIFY(offset > 0);
        QFile raw(image);
        QVERIFY(raw.open(QIODevice::ReadWrite));
        // Bytes 1000 to 1015 lie in the file's first 4096-byte block. The pattern has 185 at byte
        // 1000 and no 'X' (88) in this stretch, so each of the 16 bytes really changes.
        QVERIFY(raw.seek(offset + 1000));
        QCOMPARE(raw.write(QByteArray(16, 'X')), 16);
        // Closing writes out what QFile still buffers, so the change is in the image before the
        // second check.
        raw.close();

        QVERIFY(!check.run(u'E', list));
        QCOMPARE(check.failure(), QStringLiteral("docs/target.bin differs from the source"));
        // The bytes were overwritten in place, so names and sizes still match and the quick check
        // passes on the same damaged pen.
        QVERIFY(IntegrityCheck(m_drives.get(), IntegrityMode::Quick).run(u'E', list));
    }

    // The pen's device fails its writes once the memory that backs it is full,
    // while its file system still shows free space: the pen fails, named, and
    // the other pen of the set still succeeds.
    void aWriteBackErrorFailsThePen()
    {
        QVERIFY(QDir().mkpath(path(QStringLiteral("small"))));
        QString error;
        QVERIFY2(run(QStringLiteral("mount"),
                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=8m"),
                      QStringLiteral("tmpfs"), path(QStringLiteral("small"))},
                     &error),
                 qPrintable(error));
        // This mount bypasses mount(), so it is recorded by hand. It must come before the pen is
        // mounted: E then stands ahead of it in the list and is unmounted first, as its image lies
        // on this tmpfs.
        m_mounts.prepend(path(QStringLiteral("small")));
        mountExt4(u'E', path(QStringLiteral("small/e.img")), 64 * MiB);
        QVERIFY(QDir().mkpath(path(QStringLiteral("pens/F"))));
        // With target.bin this makes about 27 MiB: less than the 64 MiB file system on E, but far
        // more than the 8 MiB behind it. F is a plain folder outside the tmpfs.
        writeFile(path(QStringLiteral("source/big.bin")), pattern(24 * MiB, 'b'));
        m_drives = Platform::VirtualDrives::open(path(QStringLiteral("pens")), nullptr);
        QVERIFY(m_drives);

        QList<QList<QVariant>> failures;
        QCOMPARE(copy(scan(), QStringLiteral("EF"), &failures), (QList<bool>{false, true}));
        QVERIFY(!failures.isEmpty());
        // The arguments of fileFailed are the letter, the file and the reason. Failures are
        // gathered in the order of the letters, so those of E come first.
        QCOMPARE(failures.first().at(0).value<QChar>(), QChar(u'E'));
        QVERIFY(!failures.first().at(2).toString().isEmpty());
    }

    // A name that the pen's file system cannot hold fails that file with the
    // reason and is never stored under another name; a pen that can hold it
    // gets it byte for byte.
    void aNameThePenCannotHoldFailsThatFile()
    {
        const QString image = path(QStringLiteral("e.ntfs"));
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(64 * MiB));
        file.close();
        QString error;
        QVERIFY2(run(QStringLiteral("mkntfs"),
                     {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-Q"), image}, &error),
                 qPrintable(error));
        const QString point = path(QStringLiteral("pens/E"));
        QVERIFY(QDir().mkpath(point));
        QVERIFY2(run(QStringLiteral("ntfs-3g"), {image, point}, &error), qPrintable(error));
        m_mounts.prepend(point);
        QVERIFY(QDir().mkpath(path(QStringLiteral("pens/F"))));
        // 0xff and 0xfe never occur in UTF-8, so the name has no UTF-16 form for NTFS to store.
        // Linux takes names as raw bytes, hence the QByteArray and the plain open() in place of a
        // QString path.
        const QByteArray name = QFile::encodeName(path(QStringLiteral("source/docs/"))) + "\xff\xfe.txt";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "odd", 3), ssize_t(3));
        ::close(fd);
        m_drives = Platform::VirtualDrives::open(path(QStringLiteral("pens")), nullptr);
        QVERIFY(m_drives);

        QList<QList<QVariant>> failures;
        QCOMPARE(copy(scan(), QStringLiteral("EF"), &failures), (QList<bool>{false, true}));
        QCOMPARE(failures.size(), 1);
        // The doubled backslashes stand for single ones: the report spells each unreadable byte as
        // four visible characters.
        QCOMPARE(failures.first().at(1).toString(), QStringLiteral("docs/\\xff\\xfe.txt"));
        QCOMPARE(failures.first().at(2).toString(), QStringLiteral("the pen's file system cannot hold this name"));
        // Only target.bin may be there: the other file of the folder was copied, and no substitute
        // name was made up for the odd one.
        QCOMPARE(QDir(path(QStringLiteral("pens/E/docs"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("target.bin")});
        QVERIFY(::access((QFile::encodeName(path(QStringLiteral("pens/F/docs/"))) + "\xff\xfe.txt").constData(), F_OK)
                == 0);
    }
};

QTEST_GUILESS_MAIN(TestLoopedPens)
#include "tst_loopedpens.moc"
