#include "counterfeitpen.h"
#include "drive/operationsthread.h"
#include "job/jobtestsupport.h"
#include "md5job.h"
#include "platform/linux/attributeword.h"
#include "platform/linux/linuxdrives.h"
#include "platform/linux/ntfsacl.h"
#include "platform/linux/ntfssecurity.h"
#include "platform/volumeentry.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"

#include "testsupport.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

using Platform::LinuxDrives;

namespace {

struct Run
{
    int status = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments, int timeout = 60000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that differ from block to block, so that a block of a file is found
// in an image at one place only.
QByteArray pattern(qsizetype size, quint64 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = seed;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        bytes[i] = char(state >> 56);
    }
    return bytes;
}

// Overwrites the first `length` bytes of a file's data where they lie in the
// image behind a loop device, below any file system mounted from it, piece
// by piece wherever the file system put them; empty when done, else why not.
QString overwriteInImage(const QString &device, const QString &imagePath, const QByteArray &content, qsizetype length)
{
    // What the file system left in the device's cache reaches the image
    // first; the cache itself stays.
    QFile flushed(device);
    if (!flushed.open(QIODevice::ReadOnly) || ::fsync(flushed.handle()) != 0)
        return QStringLiteral("cannot flush ") + device;
    QFile image(imagePath);
    if (!image.open(QIODevice::ReadWrite))
        return QStringLiteral("cannot open ") + imagePath;
    const QByteArray bytes = image.readAll();
    // The smallest block of the file systems used; the pieces of the pattern
    // are unique.
    constexpr qsizetype Piece = 1024;
    qsizetype at = 0;
    for (qsizetype done = 0; done < length; done += Piece) {
        while (at + Piece <= bytes.size()
               && std::memcmp(bytes.constData() + at, content.constData() + done, Piece) != 0)
            at += Piece;
        if (at + Piece > bytes.size())
            return QStringLiteral("byte %1 of the copy is not in %2").arg(done).arg(imagePath);
        QByteArray changed = content.mid(done, Piece);
        for (char &byte : changed)
            byte = char(~byte);
        if (!image.seek(at) || image.write(changed) != Piece)
            return QStringLiteral("cannot write ") + imagePath;
        at += Piece;
    }
    return image.flush() ? QString() : QStringLiteral("cannot write ") + imagePath;
}

// Where a block device is mounted, from the kernel's own table.
QStringList mountPointsOf(const QString &device)
{
    return run(QStringLiteral("findmnt"),
               {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("TARGET"), QStringLiteral("-S"), device})
        .out.split(u'\n', Qt::SkipEmptyParts);
}

QString blkid(const QString &device, const QString &tag)
{
    return run(QStringLiteral("blkid"),
               {QStringLiteral("-p"), QStringLiteral("-o"), QStringLiteral("value"), QStringLiteral("-s"), tag, device})
        .out.trimmed();
}

// A buffer that direct I/O takes: aligned to a page.
struct AlignedBuffer
{
    explicit AlignedBuffer(size_t size)
        : size(size)
        , data(static_cast<char *>(std::aligned_alloc(4096, size)))
    {
    }
    ~AlignedBuffer() { std::free(data); }
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;
    size_t size;
    char *data;
};

// Writes bytes at the start of a descriptor in blocks of 1 MiB through an
// aligned buffer, as a direct descriptor needs; false at the first short
// write.
bool writeBlocks(int fd, const QByteArray &bytes)
{
    constexpr qsizetype Block = 1 << 20;
    AlignedBuffer buffer(Block);
    for (qsizetype at = 0; at < bytes.size(); at += Block) {
        const qsizetype length = std::min(Block, bytes.size() - at);
        std::memcpy(buffer.data, bytes.constData() + at, size_t(length));
        if (::pwrite(fd, buffer.data, size_t(length), off_t(at)) != ssize_t(length))
            return false;
    }
    return ::fsync(fd) == 0;
}

// Reads `size` bytes from an offset of a descriptor through an aligned
// buffer; what could be read.
QByteArray readBlock(int fd, qint64 offset, qsizetype size)
{
    AlignedBuffer buffer{size_t(size)};
    const ssize_t got = ::pread(fd, buffer.data, size_t(size), off_t(offset));
    return got > 0 ? QByteArray(buffer.data, qsizetype(got)) : QByteArray();
}

// A disk image of `size` bytes holding an MBR with two partitions, the first
// with an ext4 file system; empty when the tools fail.
QByteArray partitionedImage(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    file.close();
    QProcess sfdisk;
    sfdisk.start(QStringLiteral("sfdisk"), {QStringLiteral("-q"), path});
    sfdisk.write("label: dos\nstart=2048, size=16384, type=83\nstart=18432, type=83\n");
    sfdisk.closeWriteChannel();
    if (!sfdisk.waitForFinished(30000) || sfdisk.exitCode() != 0)
        return {};
    if (run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-E"),
                                          QStringLiteral("offset=1048576"), path, QStringLiteral("8M")})
            .status
        != 0)
        return {};
    return readAll(path);
}

// The disk service's whole tree as it is now, asked afresh.
LinuxDrives::ManagedObjects serviceObjects()
{
    const QDBusMessage reply = QDBusConnection::systemBus().call(
        QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.UDisks2"), QStringLiteral("/org/freedesktop/UDisks2"),
            QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects")),
        QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<LinuxDrives::ManagedObjects>(reply.arguments().constFirst().value<QDBusArgument>());
}

// The partitions the kernel made of a whole disk's table, by name; none on
// a kernel that reads no partition tables.
QStringList kernelPartitions(const QString &device)
{
    const QString name = QFileInfo(device).fileName();
    return QDir(QStringLiteral("/sys/block/") + name).entryList({name + QStringLiteral("p*")}, QDir::Dirs);
}

// The type of partition table the service shows on a disk's own object,
// empty when it shows none.
QString partitionTableType(const QString &device)
{
    const LinuxDrives::ManagedObjects objects = serviceObjects();
    for (const LinuxDrives::Disk &disk : LinuxDrives::disksOf(objects)) {
        if (disk.facts.blocks.constFirst().device == device)
            return objects.value(QDBusObjectPath(disk.path))
                .value(QStringLiteral("org.freedesktop.UDisks2.PartitionTable"))
                .value(QStringLiteral("Type"))
                .toString();
    }
    return {};
}

// The disk the service shows now for a block device, read afresh from the
// service itself; no path when it shows none.
LinuxDrives::Disk diskInTree(const QString &device)
{
    const LinuxDrives::ManagedObjects objects = serviceObjects();
    for (const LinuxDrives::Disk &disk : LinuxDrives::disksOf(objects)) {
        if (disk.facts.blocks.constFirst().device == device)
            return disk;
    }
    return {};
}

} // namespace

// The backend against the real disk service, with loop devices standing in
// for pens. scripts/test.sh starts the service where the machine lacks it.
// Every test first checks that the only pens are loop devices it set up
// itself, so that nothing else can ever be formatted or written.
class TestLinuxDrivesReal : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LinuxDrives> m_drives;
    QStringList m_loops; // set up by this test, detached at the end

    QString image(const QString &name, const QString &mkfs = QString())
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".img"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(64) << 20))
            return {};
        file.close();
        if (mkfs == QLatin1String("ntfs")
            && run(QStringLiteral("mkntfs"),
                   {QStringLiteral("-F"), QStringLiteral("-Q"), QStringLiteral("-L"), QStringLiteral("SRC NTFS"), path})
                       .status
                   != 0)
            return {};
        if (mkfs == QLatin1String("ext4")
            && run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), path}).status != 0)
            return {};
        return path;
    }

    QString attach(const QString &imagePath, bool partitions = false)
    {
        QStringList arguments{QStringLiteral("--find"), QStringLiteral("--show"), imagePath};
        // Partitions of a loop device are read only when asked for.
        if (partitions)
            arguments.prepend(QStringLiteral("--partscan"));
        const Run result = run(QStringLiteral("losetup"), arguments);
        const QString device = result.out.trimmed();
        if (result.status != 0 || !device.startsWith(QLatin1String("/dev/loop")))
            return {};
        m_loops.append(device);
        return device;
    }

    bool attached(const QString &device) const
    {
        return run(QStringLiteral("losetup"),
                   {QStringLiteral("--noheadings"), QStringLiteral("-O"), QStringLiteral("NAME")})
            .out.split(u'\n')
            .contains(device);
    }

    QChar letterOf(const QString &device, const LinuxDrives *drives = nullptr) const
    {
        for (const Platform::VolumeEntry &entry : (drives ? drives : m_drives.get())->volumes()) {
            if (!entry.letter.isNull() && (entry.device == device || entry.device.startsWith(device + u'p')))
                return entry.letter;
        }
        return {};
    }

    // vexo-cli on the loop devices with a job of plain copies, its two
    // outputs merged; false when the job file cannot be saved or the program
    // does not start.
    bool startCli(QProcess &cli, const QString &name, const QString &source, int copies, int ports)
    {
        JobFile job;
        job.spinBoxTotalCopies = copies;
        job.spinBoxThreadNum = ports;
        job.sourcePath = source;
        const QString jobPath = m_dir.filePath(name + QStringLiteral(".vexojob"));
        if (!job.save(jobPath))
            return false;
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system+loop"), jobPath});
        return cli.waitForStarted();
    }

    // True when every pen the backend sees is one of this test's loop devices.
    bool onlyOurLoopsArePens(const LinuxDrives *drives = nullptr) const
    {
        for (const Platform::VolumeEntry &entry : (drives ? drives : m_drives.get())->volumes()) {
            if (entry.letter.isNull())
                continue;
            bool ours = false;
            for (const QString &loop : m_loops)
                ours = ours || entry.device == loop || entry.device.startsWith(loop + u'p');
            if (!ours) {
                qWarning().noquote() << "pen" << entry.letter << entry.device << "is not a loop device of this test";
                return false;
            }
        }
        return true;
    }

    // A backend of whole pens beside the one of the other tests, on the
    // same service.
    std::unique_ptr<LinuxDrives> wholePens()
    {
        LinuxDrives::Options options;
        options.allowLoop = true;
        options.interactive = false;
        QString error;
        std::unique_ptr<LinuxDrives> drives = LinuxDrives::open(options, &error);
        if (!drives)
            qWarning().noquote() << error;
        else
            drives->setWholePens(true);
        return drives;
    }

    // The file system the backend shows for a pen, as --list does.
    static QString fileSystemOf(const LinuxDrives *drives, QChar letter)
    {
        for (const Platform::VolumeEntry &entry : drives->volumes()) {
            if (entry.letter == letter)
                return entry.fileSystem;
        }
        return QStringLiteral("(no pen)");
    }

    // Unmounts and detaches this test's loop devices now, so that the next
    // test finds only its own pens.
    void unplug(const QStringList &devices)
    {
        for (const QString &device : devices) {
            if (device.isEmpty() || !attached(device))
                continue;
            for (const QString &point : mountPointsOf(device))
                run(QStringLiteral("umount"), {point});
            for (const QString &point : mountPointsOf(device + u'p' + u'1') + mountPointsOf(device + u'p' + u'2'))
                run(QStringLiteral("umount"), {point});
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
            // Gone from the service's tree too, before a test attaches the
            // next device, which may take its name.
            QTRY_VERIFY_WITH_TIMEOUT(diskInTree(device).facts.blocks.isEmpty()
                                         || diskInTree(device).facts.blocks.constFirst().size == 0,
                                     10000);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("needs root: loop devices are set up and the disk service formats them");
        for (const char *tool : {"losetup", "blkid", "mkntfs", "mkfs.ext4", "mdir", "ntfscat", "debugfs", "ntfs-3g",
                                 "findmnt", "udisksctl"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()
                && QStandardPaths::findExecutable(QString::fromLatin1(tool),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                       .isEmpty())
                QSKIP(qPrintable(
                    QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(QLatin1String(tool))));
        }
        QVERIFY(m_dir.isValid());
        LinuxDrives::Options options;
        options.allowLoop = true;
        options.interactive = false;
        QString error;
        m_drives = LinuxDrives::open(options, &error);
        if (!m_drives)
            QSKIP(qPrintable(error + QStringLiteral(" (scripts/test.sh starts it as root)")));
        QVERIFY2(onlyOurLoopsArePens(), "a pen is plugged already: these tests run on loop devices alone");
    }

    void cleanupTestCase()
    {
        // A test that failed half-way may have left a loop device mounted.
        for (const QString &loop : std::as_const(m_loops)) {
            if (!attached(loop))
                continue;
            for (const QString &point : mountPointsOf(loop))
                run(QStringLiteral("umount"), {point});
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop});
        }
        m_drives.reset();
    }

    void arrivalAndRemoval()
    {
        QSignalSpy arrived(m_drives.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(m_drives.get(), &LinuxDrives::volumeRemoved);
        const QString device = attach(image(QStringLiteral("plug"), QStringLiteral("ext4")));
        QVERIFY(!device.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
        const QChar letter = arrived.at(0).at(0).value<QChar>();
        QCOMPARE(letterOf(device), letter);
        QVERIFY(m_drives->presentPens().contains(letter));

        QCOMPARE(run(QStringLiteral("losetup"), {QStringLiteral("-d"), device}).status, 0);
        QTRY_COMPARE_WITH_TIMEOUT(spied(removed), QList<QChar>{letter}, 10000);
        QVERIFY(!m_drives->presentPens().contains(letter));
    }

    void formatNtfsLabelMountEject()
    {
        QSignalSpy removed(m_drives.get(), &LinuxDrives::volumeRemoved);
        const QString device = attach(image(QStringLiteral("blank-ntfs")));
        QVERIFY(!device.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device).isNull(), 10000);
        const QChar letter = letterOf(device);
        QVERIFY(onlyOurLoopsArePens());

        const QString blank = m_drives->volumeIdentity(letter);
        QVERIFY(!blank.isEmpty());

        QString error;
        QVERIFY2(m_drives->format(letter, Platform::FileSystem::Ntfs, QStringLiteral("VEXO NTFS"), &error),
                 qPrintable(error));
        QCOMPARE(blkid(device, QStringLiteral("TYPE")), QStringLiteral("ntfs"));
        QCOMPARE(blkid(device, QStringLiteral("LABEL")), QStringLiteral("VEXO NTFS"));
        // The new file system's UUID names the volume as soon as the format
        // returns, and stays.
        const QString uuid = blkid(device, QStringLiteral("UUID"));
        const QString formatted = m_drives->volumeIdentity(letter);
        QVERIFY(!uuid.isEmpty());
        QVERIFY2(formatted.contains(uuid), qPrintable(formatted + u' ' + uuid));
        QVERIFY(formatted != blank);

        const QString root = m_drives->rootPath(letter);
        QVERIFY2(root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")),
                 qPrintable(root));
        writeFile(root + QStringLiteral("/hello.txt"), "hello\n");
        QCOMPARE(m_drives->letterOfPath(root + QStringLiteral("/hello.txt")), letter);
        quint64 total = 0;
        quint64 free = 0;
        QVERIFY(m_drives->volumeSizes(letter, &total, &free));
        QVERIFY(total > (quint64(50) << 20) && total <= (quint64(64) << 20));
        QCOMPARE(m_drives->volumeIdentity(letter), formatted);

        QVERIFY2(m_drives->eject(letter, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(spied(removed).contains(letter), 10000);
        QVERIFY(!attached(device));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/hello.txt")));
    }

    void formatFat32AndLabelWithoutMounting()
    {
        const QString imagePath = image(QStringLiteral("blank-fat"));
        const QString device = attach(imagePath);
        QVERIFY(!device.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device).isNull(), 10000);
        const QChar letter = letterOf(device);
        QVERIFY(onlyOurLoopsArePens());

        QString error;
        QVERIFY2(m_drives->format(letter, Platform::FileSystem::Fat32, QStringLiteral("VEXOFAT"), &error),
                 qPrintable(error));
        QCOMPARE(blkid(device, QStringLiteral("TYPE")), QStringLiteral("vfat"));
        QCOMPARE(blkid(device, QStringLiteral("LABEL")), QStringLiteral("VEXOFAT"));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->volumes().value(0).fileSystem, QStringLiteral("vfat"), 5000);

        // Whatever the kernel can mount, a mounted FAT would hide a label
        // change from blkid until it is unmounted; label it unmounted.
        const QString root = m_drives->rootPath(letter);
        if (!root.isEmpty()) {
            QVERIFY2(m_drives->eject(letter, &error), qPrintable(error));
            QSKIP("this kernel mounts FAT; the label is tested where it cannot");
        }
        QVERIFY2(m_drives->setLabel(letter, QStringLiteral("RELABEL"), &error), qPrintable(error));
        QCOMPARE(blkid(device, QStringLiteral("LABEL")), QStringLiteral("RELABEL"));
        const Run listing = run(QStringLiteral("mdir"), {QStringLiteral("-i"), device, QStringLiteral("::")});
        QVERIFY2(listing.out.contains(QLatin1String("Volume in drive : is RELABEL")), qPrintable(listing.out));
        // FAT keeps eleven characters of a label: a longer one is refused, not cut.
        QVERIFY(!m_drives->setLabel(letter, QStringLiteral("TOO LONG LABEL"), &error));
        QVERIFY2(error.contains(QLatin1String("at most 11")), qPrintable(error));
        QCOMPARE(blkid(device, QStringLiteral("LABEL")), QStringLiteral("RELABEL"));
        QVERIFY(!m_drives->setLabel(letter, QStringLiteral("A:B"), &error));
        QVERIFY2(error.contains(QLatin1String(":")), qPrintable(error));

        QVERIFY2(m_drives->eject(letter, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(!attached(device), 10000);
    }

    void wholeJobWithMd5OnNtfsAndExt4()
    {
        const QString source = m_dir.filePath(QStringLiteral("source"));
        writeFile(source + QStringLiteral("/a.txt"), "first file\n");
        QByteArray big(3 << 20, '\0');
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char((quint64(i) * 7919) >> 3);
        writeFile(source + QStringLiteral("/sub/b.bin"), big);

        const QString ntfsImage = image(QStringLiteral("job-ntfs"), QStringLiteral("ntfs"));
        const QString ext4Image = image(QStringLiteral("job-ext4"), QStringLiteral("ext4"));
        const QString ntfs = attach(ntfsImage);
        const QString ext4 = attach(ext4Image);
        QVERIFY(!ntfs.isEmpty() && !ext4.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(ntfs).isNull() && !letterOf(ext4).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens());

        JobFile job = md5Job(source, 2);
        const QString jobPath = m_dir.filePath(QStringLiteral("job.vexojob"));
        QVERIFY(job.save(jobPath));

        const Run result = run(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system+loop"), jobPath}, 180000);
        QVERIFY2(result.status == 0, qPrintable(result.out));
        QVERIFY2(result.out.contains(QLatin1String("Number of USB pens copied: 2 / 2")), qPrintable(result.out));
        QVERIFY2(result.out.contains(QLatin1String("Real USB pens, loop devices")), qPrintable(result.out));
        QTRY_VERIFY_WITH_TIMEOUT(!attached(ntfs) && !attached(ext4), 10000);

        // The media, read without mounting them.
        const QByteArray expected = QCryptographicHash::hash(big, QCryptographicHash::Md5);
        QProcess ntfsRead;
        ntfsRead.start(QStringLiteral("ntfscat"), {ntfsImage, QStringLiteral("/sub/b.bin")});
        QVERIFY(ntfsRead.waitForFinished(60000));
        QCOMPARE(QCryptographicHash::hash(ntfsRead.readAllStandardOutput(), QCryptographicHash::Md5), expected);
        const QString dumped = m_dir.filePath(QStringLiteral("b-from-ext4.bin"));
        QCOMPARE(run(QStringLiteral("debugfs"),
                     {QStringLiteral("-R"), QStringLiteral("dump /sub/b.bin ") + dumped, ext4Image})
                     .status,
                 0);
        QFile dump(dumped);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(dump.readAll(), QCryptographicHash::Md5), expected);
    }

    // Formatted as NTFS with the autorun protection, each pen's autorun.inf
    // ends hidden, system and read-only and carries the lock descriptor; both
    // are read back from the images after the eject, through ntfs-3g alone.
    void wholeJobNtfsWithAutorunProtection()
    {
        const QString source = m_dir.filePath(QStringLiteral("protected"));
        writeFile(source + QStringLiteral("/data/c.txt"), "protected copy\n");
        const QStringList images{image(QStringLiteral("prot-1")), image(QStringLiteral("prot-2"))};
        QStringList devices;
        for (const QString &imagePath : images)
            devices.append(attach(imagePath));
        QVERIFY(!devices.contains(QString()));
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(devices.at(0)).isNull() && !letterOf(devices.at(1)).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens());

        JobFile job = md5Job(source, 2);
        job.groupBoxFormat = true;
        job.radioButtonFat32 = false;
        job.radioButtonNtfs = true;
        job.groupBoxVirusProt = true;
        job.penLabel = QStringLiteral("LOCKED");
        const QString jobPath = m_dir.filePath(QStringLiteral("protected.vexojob"));
        QVERIFY(job.save(jobPath));

        const Run result = run(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system+loop"), jobPath}, 180000);
        QVERIFY2(result.status == 0, qPrintable(result.out));
        QVERIFY2(result.out.contains(QLatin1String("Number of USB pens copied: 2 / 2")), qPrintable(result.out));
        QTRY_VERIFY_WITH_TIMEOUT(!attached(devices.at(0)) && !attached(devices.at(1)), 10000);

        const QString ntfs3g = QStandardPaths::findExecutable(QStringLiteral("ntfs-3g"),
                                                              {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        for (const QString &imagePath : images) {
            QCOMPARE(run(QStringLiteral("blkid"), {QStringLiteral("-p"), QStringLiteral("-o"), QStringLiteral("value"),
                                                   QStringLiteral("-s"), QStringLiteral("TYPE"), imagePath})
                         .out.trimmed(),
                     QStringLiteral("ntfs"));
            const QString root = imagePath + QStringLiteral(".mnt");
            QVERIFY(QDir().mkpath(root));
            const Run mounted = run(ntfs3g, {QStringLiteral("-o"), QStringLiteral("ro"), imagePath, root});
            QVERIFY2(mounted.status == 0, qPrintable(mounted.out));
            const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {root}); });
            const QString autorun = root + QStringLiteral("/autorun.inf");
            QCOMPARE(readAll(root + QStringLiteral("/data/c.txt")), QByteArray("protected copy\n"));
            QVERIFY2(readAll(autorun).contains("label=LOCKED"), qPrintable(imagePath));

            QString error;
            quint32 word = 0;
            QVERIFY2(Platform::AttributeWord::read(autorun, Platform::AttributeWord::Store::Ntfs, &word, &error),
                     qPrintable(error));
            using namespace Platform::Attribute;
            QCOMPARE(word & (ReadOnly | Hidden | System), ReadOnly | Hidden | System);

            QByteArray descriptor;
            QVERIFY2(Platform::NtfsAcl::read(autorun, &descriptor, &error), qPrintable(error));
            namespace Sec = Platform::NtfsSecurity;
            QCOMPARE(descriptor.toHex(' '), Sec::lockDescriptor(Sec::Target::File).toHex(' '));
            const auto decoded = Sec::decode(descriptor, &error);
            QVERIFY2(decoded, qPrintable(error));
            QVERIFY(decoded->hasDacl);
            QCOMPARE(decoded->dacl.size(), 3);
            QCOMPARE(decoded->dacl.at(0).type, Sec::AceType::AccessDenied);
            QCOMPARE(decoded->dacl.at(0).sid, QString::fromLatin1(Sec::EveryoneSid));
            QCOMPARE(decoded->dacl.at(0).mask, Sec::lockDeniedMask(Sec::Target::File));
            QVERIFY(decoded->dacl.at(0).mask & (Sec::Access::WriteData | Sec::Access::Delete | Sec::Access::WriteDac));
            QCOMPARE(decoded->dacl.at(1).type, Sec::AceType::AccessAllowed);
            QCOMPARE(decoded->dacl.at(1).sid, QString::fromLatin1(Sec::EveryoneSid));
            QCOMPARE(decoded->dacl.at(1).mask, Sec::LockAllowedMask);
            QCOMPARE(decoded->dacl.at(2).sid, QString::fromLatin1(Sec::OwnerRightsSid));
            QCOMPARE(decoded->dacl.at(2).mask, Sec::LockAllowedMask);
        }
    }

    void penPluggedMidJobJoinsTheNextSet()
    {
        const QString source = m_dir.filePath(QStringLiteral("small"));
        writeFile(source + QStringLiteral("/readme.txt"), "one file\n");
        const QString firstImage = image(QStringLiteral("first"), QStringLiteral("ext4"));
        const QString secondImage = image(QStringLiteral("second"), QStringLiteral("ext4"));
        const QString first = attach(firstImage);
        QVERIFY(!first.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(first).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens());

        QProcess cli;
        QVERIFY(startCli(cli, QStringLiteral("two-sets"), source, 2, 1));
        QString out;
        // The first set is copied and ejected; the job then asks for a pen.
        QTRY_VERIFY_WITH_TIMEOUT(
            (out += QString::fromUtf8(cli.readAll())).contains(QRegularExpression(QStringLiteral("insert \\d+ more"))),
            60000);
        QVERIFY(!attached(first));
        const QString second = attach(secondImage);
        QVERIFY(!second.isEmpty());
        const bool finished = cli.waitForFinished(60000);
        out += QString::fromUtf8(cli.readAll());
        QVERIFY2(finished, qPrintable(out));
        QVERIFY2(cli.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Number of USB pens copied: 2 / 2")), qPrintable(out));
        QTRY_VERIFY_WITH_TIMEOUT(!attached(second), 10000);
        for (const QString &imagePath : {firstImage, secondImage}) {
            const Run listing =
                run(QStringLiteral("debugfs"), {QStringLiteral("-R"), QStringLiteral("cat /readme.txt"), imagePath});
            QVERIFY2(listing.out.contains(QLatin1String("one file")), qPrintable(imagePath + listing.out));
        }
    }

    // The MD5 check reads the copy from the medium: bytes changed below the
    // mounted file system, after the copy and before the check, fail it, on
    // NTFS (ntfs-3g reads the pen through the block device's cache) as on
    // ext4 (the kernel reads it past that cache).
    void md5CheckReadsTheMedium_data()
    {
        QTest::addColumn<QString>("fileSystem");
        QTest::newRow("ntfs") << QStringLiteral("ntfs");
        QTest::newRow("ext4") << QStringLiteral("ext4");
    }

    void md5CheckReadsTheMedium()
    {
        QFETCH(QString, fileSystem);
        const QString source = m_dir.filePath(QStringLiteral("medium-") + fileSystem);
        const QByteArray content = pattern((4 << 20) + 4096, 0x5eed);
        writeFile(source + QStringLiteral("/data.bin"), content);
        const QString imagePath = image(QStringLiteral("medium-") + fileSystem, fileSystem);
        const QString device = attach(imagePath);
        QVERIFY(!device.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens());

        QStringList log;
        // The worker is held as its check begins, while the copy is changed
        // on the medium.
        QString changed = QStringLiteral("the check never began");
        MonitorProbe monitor(m_drives.get());
        connect(&monitor, &Monitor::updateLog, &monitor, [&log](const QString &line) { log.append(line); });
        for (OperationsThread *worker : monitor.allOperations())
            connect(
                worker, &OperationsThread::operationStarted, worker,
                [&](QChar, PenOperation operation, quint64) {
                    if (operation == PenOperation::Integrity)
                        changed = overwriteInImage(device, imagePath, content, 4 << 20);
                },
                Qt::DirectConnection);
        monitor.setParameters(JobFileParameters::of(md5Job(source, 1), quint64(content.size())));
        monitor.start();
        const QChar letter = letterOf(device);
        const QRegularExpression result(
            QStringLiteral("Integrity check (failed|finished successfully) for drive %1").arg(letter));
        QTRY_VERIFY2_WITH_TIMEOUT(!log.filter(result).isEmpty(), qPrintable(log.join(u'\n')), 60000);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        QVERIFY2(log.filter(result).constFirst().contains(QLatin1String("Integrity check failed")),
                 qPrintable(log.join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!attached(device), 10000);
        monitor.abortProcess();
    }

    // Pens formatted as NTFS at the same moment each get a serial number of
    // their own, in the boot sector and in its backup; the formatting tool
    // alone seeds it from the clock.
    void ntfsPensFormattedTogetherDiffer()
    {
        QStringList images;
        QStringList devices;
        for (int i = 0; i < 3; ++i) {
            images.append(image(QStringLiteral("serial-%1").arg(i)));
            devices.append(attach(images.constLast()));
        }
        QVERIFY(!devices.contains(QString()));
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(devices.cbegin(), devices.cend(),
                                              [this](const QString &device) { return letterOf(device).isNull(); }),
                                 10000);
        QVERIFY(onlyOurLoopsArePens());

        QList<QChar> letters;
        for (const QString &device : std::as_const(devices))
            letters.append(letterOf(device));
        QList<bool> formatted(3, false);
        QStringList errors(3);
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&, i] {
                formatted[i] =
                    m_drives->format(letters.at(i), Platform::FileSystem::Ntfs, QStringLiteral("SERIAL"), &errors[i]);
            });
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY2(!formatted.contains(false), qPrintable(errors.join(u'\n')));

        QSet<QString> serials;
        for (int i = 0; i < 3; ++i) {
            const QString uuid = blkid(devices.at(i), QStringLiteral("UUID"));
            QVERIFY(!uuid.isEmpty());
            serials.insert(uuid);
            // The service reports it as the volume's identity.
            const QString identity = m_drives->volumeIdentity(letters.at(i));
            QVERIFY2(identity.startsWith(QStringLiteral("uuid ") + uuid + u' '), qPrintable(identity + u' ' + uuid));
        }
        QCOMPARE(serials.size(), 3);

        for (int i = 0; i < 3; ++i) {
            QString error;
            QVERIFY2(m_drives->eject(letters.at(i), &error), qPrintable(error));
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            std::none_of(devices.cbegin(), devices.cend(), [this](const QString &device) { return attached(device); }),
            10000);
        for (const QString &imagePath : std::as_const(images)) {
            QFile image(imagePath);
            QVERIFY(image.open(QIODevice::ReadOnly));
            const QByteArray boot = image.read(512);
            const quint64 sectors = qFromLittleEndian<quint64>(boot.constData() + 0x28);
            const quint16 sectorSize = qFromLittleEndian<quint16>(boot.constData() + 0x0b);
            QVERIFY(image.seek(qint64(sectors * sectorSize)));
            const QByteArray backup = image.read(512);
            QCOMPARE(backup.mid(0x48, 8).toHex(), boot.mid(0x48, 8).toHex());
            QCOMPARE(backup, boot);
        }
    }

    // SIGTERM (as a service manager sends it) in the middle of a copy: each
    // pen being written fails with a line, what vexo-cli mounted is
    // unmounted and nothing else, and the report is printed. tst_cli sends
    // the other signals on virtual pens.
    void interruptMidCopyLetsGoOfThePens()
    {
        // Many small files: ntfs-3g takes a few milliseconds for each.
        const QString source = m_dir.filePath(QStringLiteral("many"));
        for (int i = 0; i < 600; ++i)
            writeFile(source + QStringLiteral("/%1/f%2.txt").arg(i / 100).arg(i), QByteArray::number(i));
        const QString mine = attach(image(QStringLiteral("ours"), QStringLiteral("ntfs")));
        const QString theirs = attach(image(QStringLiteral("theirs"), QStringLiteral("ntfs")));
        QVERIFY(!mine.isEmpty() && !theirs.isEmpty());
        // The pens leave with the test, so that a later one finds only its own.
        const auto unplug = qScopeGuard([&] {
            for (const QString &device : {mine, theirs}) {
                for (const QString &point : mountPointsOf(device))
                    run(QStringLiteral("umount"), {point});
                run(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(mine).isNull() && !letterOf(theirs).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens());
        // Pens of the tests before have left.
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens().size(), 2, 10000);
        // One pen was mounted by someone else, as a desktop does once the
        // system has read what the pen holds.
        Run mounted;
        for (int tries = 0; tries < 50 && mounted.status != 0; ++tries) {
            if (tries > 0)
                QTest::qWait(200);
            mounted =
                run(QStringLiteral("udisksctl"),
                    {QStringLiteral("mount"), QStringLiteral("--no-user-interaction"), QStringLiteral("-b"), theirs});
        }
        QVERIFY2(mounted.status == 0, qPrintable(mounted.out));
        const QStringList theirPoints = mountPointsOf(theirs);
        QCOMPARE(theirPoints.size(), 1);
        QVERIFY(mountPointsOf(mine).isEmpty());

        QProcess cli;
        QVERIFY(startCli(cli, QStringLiteral("interrupted"), source, 2, 2));
        QString out;
        const QRegularExpression copying(QStringLiteral("Starting the copying process for drive ([D-Z])"));
        QTRY_VERIFY2_WITH_TIMEOUT((out += QString::fromUtf8(cli.readAll())).count(copying) == 2, qPrintable(out),
                                  60000);
        QVERIFY(!mountPointsOf(mine).isEmpty());
        ::kill(pid_t(cli.processId()), SIGTERM);
        const bool finished = cli.waitForFinished(60000);
        out += QString::fromUtf8(cli.readAll());
        QVERIFY2(finished, qPrintable(out));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QVERIFY2(cli.exitCode() == 130, qPrintable(out));

        QVERIFY2(out.contains(QLatin1String("Process is aborted.")), qPrintable(out));
        for (auto it = copying.globalMatch(out); it.hasNext();) {
            const QString letter = it.next().captured(1);
            QVERIFY2(out.contains(QStringLiteral("Copy process failed for drive %1: the job was aborted.").arg(letter)),
                     qPrintable(out));
        }
        QVERIFY2(out.contains(QLatin1String("Number of USB pens copied: 0 / 2")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("USB pens left incomplete: ")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Total time: ")), qPrintable(out));
        // Only what vexo-cli mounted is unmounted; nothing is ejected.
        QVERIFY2(mountPointsOf(mine).isEmpty(), qPrintable(out));
        QCOMPARE(mountPointsOf(theirs), theirPoints);
        QVERIFY(attached(mine) && attached(theirs));
    }

    // A pen holding a file system, mounted by someone else, written whole
    // with an image of two partitions: the write unmounts it, the table is
    // read anew and the tree shows both partitions, and all along it is one
    // pen under one letter, with one identity. It reads back as written,
    // past the system's cache.
    void wholePenTakesAPartitionedImage()
    {
        const std::unique_ptr<LinuxDrives> whole = wholePens();
        QVERIFY(whole);
        const QString device = attach(image(QStringLiteral("whole-ext4"), QStringLiteral("ext4")), true);
        QVERIFY(!device.isEmpty());
        const auto unplugged = qScopeGuard([&] { unplug({device}); });
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device, whole.get()).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens(whole.get()));
        const QChar letter = letterOf(device, whole.get());
        Run mounted;
        for (int tries = 0; tries < 50 && mounted.status != 0; ++tries) {
            if (tries > 0)
                QTest::qWait(200);
            mounted =
                run(QStringLiteral("udisksctl"),
                    {QStringLiteral("mount"), QStringLiteral("--no-user-interaction"), QStringLiteral("-b"), device});
        }
        QVERIFY2(mounted.status == 0, qPrintable(mounted.out));
        QVERIFY(!mountPointsOf(device).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(fileSystemOf(whole.get(), letter), QStringLiteral("ext4"), 10000);
        const QByteArray written = partitionedImage(m_dir.filePath(QStringLiteral("two-partitions.img")), 16 << 20);
        QVERIFY(!written.isEmpty());
        QCOMPARE(whole->deviceSize(letter), quint64(64) << 20);
        const QString identity = whole->volumeIdentity(letter);
        QVERIFY(!identity.isEmpty());
        QSignalSpy arrived(whole.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(whole.get(), &LinuxDrives::volumeRemoved);
        QSignalSpy refused(whole.get(), &LinuxDrives::volumeRefused);

        bool direct = false;
        QString error;
        int fd = whole->openDevice(letter, Platform::DeviceAccess::Write, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        const auto closed = qScopeGuard([&] {
            if (fd >= 0)
                ::close(fd);
        });
        QVERIFY(direct);
        QVERIFY(mountPointsOf(device).isEmpty());
        QVERIFY(writeBlocks(fd, written));
        ::close(fd);
        fd = -1;
        QVERIFY2(whole->settleDevice(letter, &error), qPrintable(error));

        // The tree shows the new table, and the backend's pen follows it
        // at once: no file system on the disk itself any more.
        QCOMPARE(partitionTableType(device), QStringLiteral("dos"));
        QCOMPARE(fileSystemOf(whole.get(), letter), QString());
        // Still one pen, under its letter, the same pen.
        QCOMPARE(letterOf(device, whole.get()), letter);
        int entries = 0;
        for (const Platform::VolumeEntry &entry : whole->volumes())
            entries += entry.device == device || entry.device.startsWith(device + u'p') ? 1 : 0;
        QCOMPARE(entries, 1);
        QCOMPARE(whole->volumeIdentity(letter), identity);
        QCOMPARE(whole->identityChange(letter, identity), QString());
        QCOMPARE(arrived.size() + removed.size() + refused.size(), 0);

        // The cache of the disk can be dropped too, without mounting it.
        QVERIFY2(whole->dropCache(letter, &error), qPrintable(error));
        QVERIFY(mountPointsOf(device).isEmpty());
        fd = whole->openDevice(letter, Platform::DeviceAccess::Read, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        QVERIFY(direct);
        QCOMPARE((::fcntl(fd, F_GETFL) & O_DIRECT) != 0, true);
        QVERIFY(readBlock(fd, 0, written.size()) == written);
        QCOMPARE(arrived.size() + removed.size(), 0);

        // Its two partitions, where this kernel reads partition tables.
        if (kernelPartitions(device).isEmpty())
            QSKIP("this kernel reads no partition tables (no MSDOS or EFI partition support): the partitions "
                  "cannot show");
        const LinuxDrives::Disk disk = diskInTree(device);
        QStringList partitions;
        for (const Platform::BlockFacts &block : disk.facts.blocks) {
            if (block.isPartition)
                partitions.append(block.device + u' ' + block.idType);
        }
        partitions.sort();
        QCOMPARE(partitions, QStringList({device + QStringLiteral("p1 ext4"), device + QStringLiteral("p2 ")}));
        QCOMPARE(kernelPartitions(device).size(), 2);
    }

    // A blank drive and a partitioned one are each one pen, shown as the
    // drive itself.
    void wholePenIsOneEntryPerDrive_data()
    {
        QTest::addColumn<bool>("partitioned");
        QTest::newRow("blank") << false;
        QTest::newRow("two partitions") << true;
    }

    void wholePenIsOneEntryPerDrive()
    {
        QFETCH(bool, partitioned);
        const std::unique_ptr<LinuxDrives> whole = wholePens();
        QVERIFY(whole);
        const QString path = m_dir.filePath(QStringLiteral("one-entry-%1.img").arg(partitioned));
        if (partitioned)
            QVERIFY(!partitionedImage(path, 64 << 20).isEmpty());
        else
            QVERIFY(QFile(path).open(QIODevice::WriteOnly) && QFile(path).resize(qint64(64) << 20));
        const QString device = attach(path, true);
        QVERIFY(!device.isEmpty());
        const auto unplugged = qScopeGuard([&] { unplug({device}); });
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device, whole.get()).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens(whole.get()));
        // As many partitions as the kernel made of the table (none where it
        // reads no tables), and a table where one was written.
        QTRY_COMPARE_WITH_TIMEOUT(diskInTree(device).facts.blocks.size(), 1 + kernelPartitions(device).size(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(partitionTableType(device), partitioned ? QStringLiteral("dos") : QString(), 10000);
        QList<Platform::VolumeEntry> entries;
        for (const Platform::VolumeEntry &entry : whole->volumes()) {
            if (entry.device == device || entry.device.startsWith(device + u'p'))
                entries.append(entry);
        }
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).device, device);
        QCOMPARE(entries.at(0).size, quint64(64) << 20);
        QVERIFY(entries.at(0).refusal.isEmpty());
        QCOMPARE(whole->deviceSize(entries.at(0).letter), quint64(64) << 20);
        if (partitioned && kernelPartitions(device).isEmpty())
            QSKIP("this kernel reads no partition tables: the drive shows no partitions to be left out");
    }

    // A counterfeit pen shows more than it keeps: written whole and read
    // back through the backend's own descriptors, only the last stretch of
    // its kept size reads as written; the rest was overwritten in a circle.
    void counterfeitPenShowsThroughTheWholeMedium()
    {
        if (const QString missing = CounterfeitPen::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        constexpr quint64 Shown = 32 << 20;
        constexpr quint64 Kept = 8 << 20;
        constexpr qsizetype Block = 1 << 20;
        const std::unique_ptr<LinuxDrives> whole = wholePens();
        QVERIFY(whole);
        CounterfeitPen counterfeit;
        QString error;
        const QString device = counterfeit.plug(Shown, Kept, &error);
        QVERIFY2(!device.isEmpty(), qPrintable(error));
        m_loops.append(device);
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device, whole.get()).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens(whole.get()));
        const QChar letter = letterOf(device, whole.get());
        QTRY_COMPARE_WITH_TIMEOUT(whole->deviceSize(letter), Shown, 10000);

        int fd = whole->openDevice(letter, Platform::DeviceAccess::Write, nullptr, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        QByteArray medium;
        for (quint64 i = 0; i < Shown / Block; ++i)
            medium += pattern(Block, 0xc0ffee + i);
        const bool written = writeBlocks(fd, medium);
        ::close(fd);
        QVERIFY(written);

        fd = whole->openDevice(letter, Platform::DeviceAccess::Read, nullptr, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        QList<bool> same;
        for (quint64 i = 0; i < Shown / Block; ++i)
            same.append(readBlock(fd, qint64(i) * Block, Block) == medium.mid(qsizetype(i) * Block, Block));
        ::close(fd);
        QList<bool> expected(int((Shown - Kept) / Block), false);
        expected += QList<bool>(int(Kept / Block), true);
        QCOMPARE(same, expected);
        QVERIFY(whole->eject(letter, &error) || !attached(device));
    }

    // An image job through the runner on two loop pens, one NTFS and one
    // ext4 before: each pen's medium ends up holding the image (a table of
    // two partitions, an ext4 in the first) byte for byte, read back and
    // compared by the job before it counted.
    void imageJobWritesEveryPenWhole()
    {
        const QString imagePath = m_dir.filePath(QStringLiteral("system.img"));
        const QByteArray system = partitionedImage(imagePath, qint64(24) << 20);
        QVERIFY(!system.isEmpty());
        const QStringList pens{image(QStringLiteral("img-ntfs"), QStringLiteral("ntfs")),
                               image(QStringLiteral("img-ext4"), QStringLiteral("ext4"))};
        QStringList devices;
        for (const QString &pen : pens)
            devices.append(attach(pen, true));
        QVERIFY(!devices.contains(QString()));
        const auto unplugged = qScopeGuard([&] { unplug(devices); });
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(devices.at(0)).isNull() && !letterOf(devices.at(1)).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens());

        JobFile job;
        job.sourceImage = imagePath;
        job.spinBoxTotalCopies = 2;
        job.spinBoxThreadNum = 2;
        const QString jobPath = m_dir.filePath(QStringLiteral("image.vexojob"));
        QVERIFY(job.save(jobPath));
        const Run listed =
            run(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system+loop"), QStringLiteral("--list"), jobPath});
        QVERIFY2(listed.out.contains(QLatin1String("the image needs 24.0 MiB; its medium holds 64.0 MiB: fits")),
                 qPrintable(listed.out));

        const Run result = run(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system+loop"), jobPath}, 180000);
        QVERIFY2(result.status == 0, qPrintable(result.out));
        QVERIFY2(result.out.contains(QLatin1String("Number of USB pens copied: 2 / 2")), qPrintable(result.out));
        QVERIFY2(!result.out.contains(QLatin1String("cannot be used")), qPrintable(result.out));
        QTRY_VERIFY_WITH_TIMEOUT(!attached(devices.at(0)) && !attached(devices.at(1)), 10000);
        for (const QString &pen : pens)
            QVERIFY2(readAll(pen).left(system.size()) == system, qPrintable(pen));
    }

    // A counterfeit pen takes an image and loses part of it: the job's read
    // back finds where it differs, and the pen never counts.
    void counterfeitPenFailsAnImageJob()
    {
        if (const QString missing = CounterfeitPen::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const std::unique_ptr<LinuxDrives> whole = wholePens();
        QVERIFY(whole);
        CounterfeitPen counterfeit;
        QString error;
        const QString device = counterfeit.plug(32 << 20, 8 << 20, &error);
        QVERIFY2(!device.isEmpty(), qPrintable(error));
        m_loops.append(device);
        QTRY_VERIFY_WITH_TIMEOUT(!letterOf(device, whole.get()).isNull(), 10000);
        QVERIFY(onlyOurLoopsArePens(whole.get()));
        const QChar letter = letterOf(device, whole.get());

        const QString imagePath = m_dir.filePath(QStringLiteral("counterfeit.img"));
        writeFile(imagePath, pattern(20 << 20, 0xfa4e));
        MonitorProbe monitor(whole.get());
        QStringList log;
        connect(&monitor, &Monitor::updateLog, &monitor, [&log](const QString &line) { log.append(line); });
        JobParameters parameters;
        parameters.sourceImage = imagePath;
        parameters.totalCopies = 1;
        parameters.portsUsb = 1;
        monitor.setParameters(parameters);
        monitor.start();
        const QRegularExpression failed(
            QStringLiteral("Integrity check failed for drive %1.*does not hold the image: it differs").arg(letter));
        QTRY_VERIFY2_WITH_TIMEOUT(!log.filter(failed).isEmpty(), qPrintable(log.join(u'\n')), 60000);
        QVERIFY(monitor.report()->successfulPens().isEmpty());
        monitor.abortProcess();
        QTRY_VERIFY_WITH_TIMEOUT(!monitor.isRunning(), 30000);
    }
};

QTEST_GUILESS_MAIN(TestLinuxDrivesReal)
#include "tst_linuxdrivesreal.moc"
