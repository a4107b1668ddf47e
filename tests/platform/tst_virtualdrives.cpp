/*
 * Runs the folder-backed drives against a temporary directory in which a folder named by one
 * capital letter stands for a pen. The tests change that directory behind the object's back, call
 * it, and then check the files, the signals and the error texts. Settings and the image file for
 * the raw medium lie in a .vexo folder beside the pens, and ejected pens are moved to an ejected
 * folder. Several tests make sure that links and swapped folders do not lead an operation to files
 * outside the pen it was meant for.
 */
#include "platform/virtual/virtualdrives.h"
#include "platform/volumeentry.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using Platform::DeviceAccess;
using Platform::FileSystem;
using Platform::VirtualDrives;

namespace {

// Whether the file system of a folder takes direct I/O, asked of the kernel
// with a file of its own.
bool directIoWorksIn(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(folder + QLatin1String("/.direct-probe"));
    // A file system without direct I/O makes this open fail, which is the answer sought. The
    // unlink below runs in either case, so no probe file stays behind if the open created one.
    const int fd = ::open(probe.constData(), O_RDWR | O_CREAT | O_DIRECT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    ::unlink(probe.constData());
    return fd >= 0;
}

// A file that cannot be opened gives an empty array, so comparing the result with non-empty bytes
// also proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A buffer that direct I/O takes: aligned to a page, a whole number of pages.
struct AlignedBytes
{
    // aligned_alloc wants a size that is a multiple of the alignment. The tests pass 4096 and 1 <<
    // 20, and a new size has to keep to whole pages too.
    explicit AlignedBytes(size_t size, char fill)
        : size(size)
        , data(static_cast<char *>(std::aligned_alloc(4096, size)))
    {
        std::memset(data, fill, size);
    }
    ~AlignedBytes() { std::free(data); }
    // A copy would hold the same pointer, and the buffer would be freed twice.
    AlignedBytes(const AlignedBytes &) = delete;
    AlignedBytes &operator=(const AlignedBytes &) = delete;
    QByteArray bytes() const { return QByteArray(data, qsizetype(size)); }
    size_t size;
    char *data;
};

} // namespace

class TestVirtualDrives : public QObject
{
    Q_OBJECT

private:
    // Makes a folder for each letter in the string and then opens the directory, so these pens are
    // there from the start and do not count as arrivals. With no letters the directory is left as
    // the test set it up. Returns null on failure, after printing the error, so callers check the
    // result first.
    std::unique_ptr<VirtualDrives> openPens(const QString &pens = QString())
    {
        for (QChar letter : pens)
            QDir(m_dir->path()).mkdir(letter);
        QString error;
        std::unique_ptr<VirtualDrives> drives = VirtualDrives::open(m_dir->path(), &error);
        if (!drives)
            qWarning() << error;
        return drives;
    }

    QString pen(QChar letter) const { return m_dir->path() + u'/' + letter; }

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Runs before each test and each data row, so a row starts with an empty directory and no
    // pens, settings or images from the row before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // The drives object is local to a test and is gone by now, so the directory is not removed
    // under it.
    void cleanup() { m_dir.reset(); }

    void unusableFolderIsAnErrorAtStart_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a file") << "file";
        QTest::newRow("metadata folder blocked by a file") << "metadata";
    }

    void unusableFolderIsAnErrorAtStart()
    {
        QFETCH(QString, setup);
        QString directory = m_dir->path();
        if (setup == QLatin1String("missing"))
            directory += QLatin1String("/missing");
        // A plain file stands where the directory is expected.
        if (setup == QLatin1String("file")) {
            directory += QLatin1String("/file");
            writeFile(directory, "x");
        }
        if (setup == QLatin1String("metadata"))
            writeFile(directory + QLatin1String("/.vexo"), "x");
        QString error;
        QVERIFY(!VirtualDrives::open(directory, &error));
        // The message has to name the folder, so that the user can tell which setting is wrong.
        QVERIFY2(error.contains(directory), qPrintable(error));
    }

    void onlyLetterFoldersArePens()
    {
        QDir dir(m_dir->path());
        // Of these names E alone is a pen in the end: the others are lower-case, longer than a
        // letter or dotted, and G is turned into a fixed disk by its settings below.
        for (const char *name : {"E", "G", ".F", "e", "AB", "ejected"})
            QVERIFY(dir.mkdir(QLatin1String(name)));
        writeFile(pen('H'), "a file is no pen");
        writeFile(m_dir->path() + QLatin1String("/.vexo/G.ini"), "hotPluggable=false\n");
        auto drives = openPens();
        QVERIFY(drives);
        QCOMPARE(drives->presentPens(), letters("E"));
        QVERIFY(drives->isHotPluggable('E'));
        QVERIFY(!drives->isHotPluggable('G'));
        QVERIFY(!drives->isHotPluggable('H'));
        // A lower-case letter finds the same pen, though a folder named e is no pen itself.
        QCOMPARE(drives->rootPath('e'), pen('E'));
        // A fixed disk keeps its root path although it is not listed among the pens; .F gives no
        // path for F.
        QVERIFY(!drives->rootPath('G').isEmpty());
        QVERIFY(drives->rootPath('F').isEmpty());
    }

    void rescanReportsArrivalsAndRemovals()
    {
        auto drives = openPens("EF");
        QVERIFY(drives);
        QSignalSpy arrived(drives.get(), &VirtualDrives::volumeArrived);
        QSignalSpy removed(drives.get(), &VirtualDrives::volumeRemoved);

        // A scan without changes must stay silent, so the pens present at opening are already
        // known to the object.
        drives->rescan();
        QCOMPARE(arrived.count() + removed.count(), 0);

        QDir dir(m_dir->path());
        QVERIFY(dir.mkdir("G"));
        QVERIFY(dir.rmdir("E"));
        // Renamed to something that is not a single letter, the folder counts as removed just as a
        // deleted one does.
        QVERIFY(dir.rename("F", ".F-away"));
        drives->rescan();
        QCOMPARE(spied(arrived), letters("G"));
        QCOMPARE(spied(removed), letters("EF"));

        QVERIFY(dir.rename(".F-away", "F"));
        drives->rescan();
        // The spies gather over the whole test, so the G of the first scan is still in the list
        // before F.
        QCOMPARE(spied(arrived), letters("GF"));
    }

    void linkAtALetterIsNoPen()
    {
        QTemporaryDir elsewhere;
        writeFile(elsewhere.path() + QLatin1String("/keep.txt"), "mine");
        // The link is made before the drives are opened, so it is met at the start and not as a
        // change.
        QVERIFY(QFile::link(elsewhere.path(), pen('E')));
        auto drives = openPens("F");
        QVERIFY(drives);
        QSignalSpy refused(drives.get(), &VirtualDrives::volumeRefused);
        QSignalSpy arrived(drives.get(), &VirtualDrives::volumeArrived);

        QCOMPARE(drives->presentPens(), letters("F"));
        QVERIFY(!drives->isHotPluggable('E'));
        QVERIFY(drives->rootPath('E').isEmpty());
        QVERIFY(drives->volumeIdentity('E').isEmpty());
        QVERIFY(drives->identityChange('E', QString()).contains(QLatin1String("link")));
        // Set to false beforehand, so the check below proves that the call itself reports the
        // change.
        QString reason;
        bool changed = false;
        QCOMPARE(drives->openRoot('E', QString(), &reason, &changed), -1);
        QVERIFY2(changed && reason.contains(QLatin1String("link")), qPrintable(reason));
        // Nothing is done through it.
        QVERIFY(!drives->format('E', FileSystem::Fat32, QString(), nullptr));
        QVERIFY(!drives->setLabel('E', QStringLiteral("X"), nullptr));
        QVERIFY(!drives->eject('E', nullptr));
        QVERIFY(!drives->lockFile('E', pen('E') + QLatin1String("/keep.txt"), nullptr));
        QVERIFY(QFileInfo(pen('E')).isSymLink());
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
        // The owner's write permission is still there, so the refused lockFile did not reach
        // through the link and make the file read-only.
        QVERIFY(QFileInfo(elsewhere.path() + QLatin1String("/keep.txt")).permissions() & QFile::WriteOwner);

        // Refused once, the first time it is looked at, with why.
        drives->rescan();
        drives->rescan();
        QCOMPARE(spied(refused), letters("E"));
        QVERIFY(refused.at(0).at(1).toString().contains(QLatin1String("is a link")));
        QVERIFY(arrived.isEmpty());

        // The refused link is still listed, after the pen: it has a null letter, its path as the
        // device and the reason in refusal.
        const QList<Platform::VolumeEntry> volumes = drives->volumes();
        QCOMPARE(volumes.size(), 2);
        QCOMPARE(volumes.at(0).letter, QChar('F'));
        QVERIFY(volumes.at(1).letter.isNull());
        QCOMPARE(volumes.at(1).device, pen('E'));
        QVERIFY2(volumes.at(1).refusal.contains(QLatin1String("is a link")), qPrintable(volumes.at(1).refusal));
    }

    void penFolderReplacedIsAnotherPen_data()
    {
        QTest::addColumn<bool>("byALink");
        QTest::newRow("by another folder") << false;
        QTest::newRow("by a link") << true;
    }

    void penFolderReplacedIsAnotherPen()
    {
        QFETCH(bool, byALink);
        auto drives = openPens("E");
        QVERIFY(drives);
        QSignalSpy arrived(drives.get(), &VirtualDrives::volumeArrived);
        QSignalSpy removed(drives.get(), &VirtualDrives::volumeRemoved);
        QSignalSpy refused(drives.get(), &VirtualDrives::volumeRefused);
        // Taken while the first folder is in place. The rest of the test holds this value against
        // whatever is found at the letter later.
        const QString identity = drives->volumeIdentity('E');
        QVERIFY(!identity.isEmpty());
        QVERIFY(drives->identityChange('E', identity).isEmpty());

        // The pen goes, and something takes its letter before any scan.
        QTemporaryDir elsewhere;
        writeFile(elsewhere.path() + QLatin1String("/keep.txt"), "mine");
        // Moved and not deleted, the old folder lives on, so a new folder on the same file system
        // cannot be given its inode number. No scan is run here, so the calls below must look at
        // the disk and not at what the last scan saw.
        QVERIFY(QDir().rename(pen('E'), m_dir->path() + QLatin1String("/E-pulled")));
        if (byALink)
            QVERIFY(QFile::link(elsewhere.path(), pen('E')));
        else
            writeFile(pen('E') + QLatin1String("/keep.txt"), "mine");

        const QString change = drives->identityChange('E', identity);
        QVERIFY2(change.contains(byALink ? QLatin1String("link") : QLatin1String("another pen took its place")),
                 qPrintable(change));
        QString reason;
        bool changed = false;
        QCOMPARE(drives->openRoot('E', identity, &reason, &changed), -1);
        QVERIFY(changed);
        // openRoot gives the same text as identityChange, so both ways of asking report one cause.
        QCOMPARE(reason, change);

        drives->rescan();
        // A replaced folder is reported as a removal followed by an arrival at the same letter,
        // even though E was there at both scans. A link in its place gives the removal and a
        // refusal instead.
        QCOMPARE(spied(removed), letters("E"));
        QCOMPARE(spied(arrived), byALink ? letters("") : letters("E"));
        QCOMPARE(spied(refused), byALink ? letters("E") : letters(""));
        if (byALink)
            QVERIFY(!drives->format('E', FileSystem::Fat32, QString(), nullptr));
        // The link led to this folder, so a format that followed it would have deleted the file.
        QVERIFY(QFile::exists(elsewhere.path() + QLatin1String("/keep.txt")));
    }

    void rootIsWorkedOnAsItWasOpened()
    {
        auto drives = openPens("E");
        QVERIFY(drives);
        QString reason;
        // The descriptor belongs to the caller and has to stay open for as long as paths built
        // from it are used, hence the close after the write below.
        const int root = drives->openRoot('E', drives->volumeIdentity('E'), &reason);
        QVERIFY2(root >= 0, qPrintable(reason));
        // The pen's folder moves away and another takes its letter: a path
        // below the opened root still reaches the pen, and only the pen.
        QVERIFY(QDir().rename(pen('E'), m_dir->path() + QLatin1String("/E-pulled")));
        QVERIFY(QDir().mkpath(pen('E')));
        // descriptorRoot makes a path out of the open descriptor, and joinOnPen puts it in place
        // of %1: in the pattern. The path goes by the opened folder and not by its name, so the
        // write lands in E-pulled.
        writeFile(VirtualDrives::joinOnPen(VirtualDrives::descriptorRoot(root), QStringLiteral("%1:/a.txt")), "a");
        ::close(root);
        QVERIFY(QFile::exists(m_dir->path() + QLatin1String("/E-pulled/a.txt")));
        QVERIFY(!QFile::exists(pen('E') + QLatin1String("/a.txt")));
    }

    void watcherNoticesANewPenByItself()
    {
        auto drives = openPens();
        QVERIFY(drives);
        QSignalSpy arrived(drives.get(), &VirtualDrives::volumeArrived);
        QVERIFY(QDir(m_dir->path()).mkdir("K"));
        // No rescan is called here. The check keeps the event loop running for up to ten seconds
        // while the watcher notices the new folder.
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("K"), 10000);
    }

    void parseCapacity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint64>("bytes");
        QTest::newRow("bytes") << "4096" << true << quint64(4096);
        QTest::newRow("G") << "2G" << true << (quint64(2) << 30);
        QTest::newRow("GiB, spaces") << " 2 GiB " << true << (quint64(2) << 30);
        // MB counts in steps of 1024 just as MiB does, so 512mb is 512 << 20 = 536870912 bytes.
        QTest::newRow("lower-case MB") << "512mb" << true << (quint64(512) << 20);
        // Fractions are taken before the unit is applied: 1.5 * 1024 = 1536.
        QTest::newRow("fraction") << "1.5K" << true << quint64(1536);
        QTest::newRow("T") << "1T" << true << (quint64(1) << 40);
        // Zero is a valid size for the parser. Whether it makes sense is up to the user of the
        // value; as a write rate it is ignored.
        QTest::newRow("zero") << "0" << true << quint64(0);
        QTest::newRow("unknown unit") << "2X" << false << quint64(0);
        QTest::newRow("negative") << "-1" << false << quint64(0);
        // The number alone fits in 64 bits, but times 2^40 it comes to about 1.1e23, past the
        // limit of about 1.8e19, so the product has to be checked.
        QTest::newRow("too large") << "99999999999T" << false << quint64(0);
        QTest::newRow("empty") << "" << false << quint64(0);
    }

    void parseCapacity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint64, bytes);
        const std::optional<quint64> parsed = VirtualDrives::parseCapacity(text);
        QCOMPARE(parsed.has_value(), valid);
        // An invalid text leaves the optional empty, and reading a value from it would be
        // undefined.
        if (valid)
            QCOMPARE(*parsed, bytes);
    }

    void sizedPenReportsCapacityLessUse_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<quint64>("total");
        QTest::newRow("default") << QByteArray() << VirtualDrives::DefaultCapacity;
        QTest::newRow("sized") << QByteArray("capacity=1M\n") << (quint64(1) << 20);
        QTest::newRow("unreadable size falls back") << QByteArray("capacity=lots\n") << VirtualDrives::DefaultCapacity;
        // The capacity is below the 1024 bytes the test puts on the pen, so the free space must
        // stop at 0 and not wrap around as an unsigned number.
        QTest::newRow("smaller than its files") << QByteArray("capacity=1000\n") << quint64(1000);
    }

    void sizedPenReportsCapacityLessUse()
    {
        QFETCH(QByteArray, settings);
        QFETCH(quint64, total);
        auto drives = openPens("E");
        QVERIFY(drives);
        // Written after the drives were opened, so the settings have to be picked up later than at
        // the start.
        if (!settings.isEmpty())
            writeFile(drives->settingsFile('E'), settings);
        writeFile(pen('E') + QLatin1String("/a.bin"), QByteArray(1000, 'a'));
        // Together with a.bin this makes 1000 + 24 = 1024 bytes. The free space comes out right
        // only if hidden files and subfolders are counted.
        writeFile(pen('E') + QLatin1String("/sub/.hidden"), QByteArray(24, 'b'));

        quint64 totalBytes = 1;
        quint64 freeBytes = 1;
        QVERIFY(drives->volumeSizes('E', &totalBytes, &freeBytes));
        QCOMPARE(totalBytes, total);
        // With a capacity of 1M this is 1048576 - 1024 = 1047552.
        QCOMPARE(freeBytes, total > 1024 ? total - 1024 : 0);
    }

    void rateAndPortComeFromThePenSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<quint64>("rate");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("warned");
        QTest::newRow("none") << QByteArray("capacity=1M\n") << quint64(0) << QString() << false;
        QTest::newRow("megabytes") << QByteArray("rate=20M\nport=left 1\n") << (quint64(20) << 20)
                                   << QStringLiteral("left 1") << false;
        // Spaces around the equals sign are allowed.
        QTest::newRow("kilobytes") << QByteArray("rate = 512K\n") << (quint64(512) << 10) << QString() << false;
        QTest::newRow("gigabytes") << QByteArray("rate=1G\n") << (quint64(1) << 30) << QString() << false;
        QTest::newRow("plain bytes") << QByteArray("rate=4096\n") << quint64(4096) << QString() << false;
        QTest::newRow("not a number is ignored") << QByteArray("rate=fast\n") << quint64(0) << QString() << true;
        // A rate of 0 in the result means that none is set, so a written 0 is warned about and
        // treated like no setting.
        QTest::newRow("zero is ignored") << QByteArray("rate=0\n") << quint64(0) << QString() << true;
        QTest::newRow("negative is ignored") << QByteArray("rate=-4M\n") << quint64(0) << QString() << true;
    }

    void rateAndPortComeFromThePenSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(quint64, rate);
        QFETCH(QString, port);
        QFETCH(bool, warned);
        auto drives = openPens("E");
        QVERIFY(drives);
        writeFile(drives->settingsFile('E'), settings);
        // This has to be announced before the call that warns. The test also fails if the expected
        // warning does not come.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("rate .* not a speed")));
        QCOMPARE(drives->writeRate('E'), rate);
        QCOMPARE(drives->port('E'), port);
        // The listing has to carry the same port as the direct question, since both describe one
        // pen.
        const QList<Platform::VolumeEntry> volumes = drives->volumes();
        QCOMPARE(volumes.size(), 1);
        QCOMPARE(volumes.first().port, port);
        // An absent pen has neither.
        QCOMPARE(drives->port('F'), QString());
    }

    void absentPenHasNoSizes()
    {
        auto drives = openPens();
        QVERIFY(drives);
        quint64 totalBytes = 1;
        quint64 freeBytes = 1;
        // Both values start at 1, so the zeros below prove that a failed call clears them and
        // leaves no stale sizes.
        QVERIFY(!drives->volumeSizes('E', &totalBytes, &freeBytes));
        QCOMPARE(totalBytes, quint64(0));
        QCOMPARE(freeBytes, quint64(0));
    }

    void penOnItsOwnFileSystemReportsRealSizes()
    {
        // Mounted before the drives are opened, so pen M exists at the start.
        const ScratchMount mounted(pen('M'));
        if (!mounted.isMounted())
            QSKIP("no file system can be mounted here to hold a pen (needs root)");
        auto drives = openPens();
        QVERIFY(drives);
        // This capacity must have no effect: a pen with a file system of its own reports what that
        // file system says.
        writeFile(drives->settingsFile('M'), "capacity=1M\n");
        writeFile(pen('M') + QLatin1String("/a.bin"), QByteArray(3000, 'a'));

        // The struct keyword is needed because a function of the same name hides the type.
        struct statvfs fs
        {
        };
        QCOMPARE(::statvfs(QFile::encodeName(pen('M')).constData(), &fs), 0);
        quint64 totalBytes = 0;
        quint64 freeBytes = 0;
        QVERIFY(drives->volumeSizes('M', &totalBytes, &freeBytes));
        // statvfs counts blocks in units of f_frsize, so the product is the size in bytes.
        QCOMPARE(totalBytes, quint64(fs.f_blocks) * fs.f_frsize);
        // The free space is given as a range, because the file system takes room for its own
        // records besides the 3000 bytes written.
        QVERIFY(freeBytes > 0 && freeBytes <= totalBytes);
    }

    void formatEmptiesThePenAndRecordsTheVolume_data()
    {
        QTest::addColumn<int>("fileSystem");
        QTest::addColumn<QString>("name");
        QTest::newRow("FAT32") << int(FileSystem::Fat32) << "FAT32";
        QTest::newRow("NTFS") << int(FileSystem::Ntfs) << "NTFS";
    }

    void formatEmptiesThePenAndRecordsTheVolume()
    {
        QFETCH(int, fileSystem);
        QFETCH(QString, name);
        auto drives = openPens("EF");
        QVERIFY(drives);
        writeFile(pen('E') + QLatin1String("/a.txt"), "a");
        writeFile(pen('E') + QLatin1String("/.hidden"), "h");
        writeFile(pen('E') + QLatin1String("/deep/er/b.txt"), "b");
        writeFile(pen('F') + QLatin1String("/keep.txt"), "k");
        // A link on the pen goes; what it points to stays.
        QVERIFY(QFile::link(pen('F'), pen('E') + QLatin1String("/deep/to-f")));
        // Locking makes the file read-only and records it, so the format has to get past the
        // permission and also drop the record.
        QVERIFY(drives->lockFile('E', pen('E') + QLatin1String("/a.txt"), nullptr));

        QString error;
        QVERIFY2(drives->format('e', FileSystem(fileSystem), QStringLiteral("SALES 26"), &error), qPrintable(error));
        QVERIFY(QFileInfo(pen('E')).isDir());
        // Hidden entries are asked for by name, as a listing without them would pass with .hidden
        // still on the pen.
        QVERIFY(QDir(pen('E')).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QVERIFY(QFile::exists(pen('F') + QLatin1String("/keep.txt")));

        // Read straight from the file on disk, so the test sees what was saved and not what the
        // object remembers.
        const QSettings volume(drives->volumeFile('E'), QSettings::IniFormat);
        QCOMPARE(volume.value("fileSystem").toString(), name);
        QCOMPARE(volume.value("label").toString(), QStringLiteral("SALES 26"));
        QVERIFY(!volume.contains("locked"));
    }

    void operationsOnAnAbsentPenFail()
    {
        auto drives = openPens();
        QVERIFY(drives);
        QString error;
        QVERIFY(!drives->format('E', FileSystem::Fat32, QString(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!drives->setLabel('E', QStringLiteral("X"), nullptr));
        QVERIFY(!drives->eject('E', nullptr));
        QVERIFY(!drives->lockFile('E', pen('E') + QLatin1String("/autorun.inf"), nullptr));
        // A digit is no drive letter and has to be refused like an absent pen.
        QVERIFY(!drives->format('1', FileSystem::Fat32, QString(), nullptr));
        // None of the failed calls may have made the folder, as that would bring a pen into being.
        QVERIFY(!QFileInfo::exists(pen('E')));
    }

    void labelAndLockAreRecorded()
    {
        auto drives = openPens("EF");
        QVERIFY(drives);
        const QString autorun = pen('E') + QLatin1String("/autorun.inf");
        writeFile(autorun, "[autorun]\nlabel=X\n");
        writeFile(pen('F') + QLatin1String("/other.inf"), "x");

        QVERIFY(drives->setLabel('E', QStringLiteral("PENS"), nullptr));
        QVERIFY(drives->lockFile('E', autorun, nullptr));
        // The path lies on another pen than the letter says, so the lock is refused. The root of
        // the pen itself is refused as well.
        QVERIFY(!drives->lockFile('E', pen('F') + QLatin1String("/other.inf"), nullptr));
        QVERIFY(!drives->lockFile('E', pen('E'), nullptr));

        // All three write bits must be gone, not just the owner's.
        QVERIFY(!(QFileInfo(autorun).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
        const QSettings volume(drives->volumeFile('E'), QSettings::IniFormat);
        QCOMPARE(volume.value("label").toString(), QStringLiteral("PENS"));
        // The lock is recorded relative to the root of the pen, so the entry does not depend on
        // where the pen's folder lies.
        QCOMPARE(volume.value("locked").toStringList(), QStringList{QStringLiteral("autorun.inf")});
    }

    void operationsOnSeveralPensAtOnce()
    {
        const QString pens = QStringLiteral("EFGHIJ");
        auto drives = openPens(pens);
        QVERIFY(drives);
        // A QVERIFY inside the lambda would leave just the lambda, so the workers count their
        // failures and the test checks the count once they are done.
        QAtomicInt failures;
        QThreadPool pool;
        for (QChar letter : pens) {
            pool.start([&drives, &failures, letter, this] {
                const QString file = pen(letter) + QLatin1String("/autorun.inf");
                // Format comes first because it clears the old files and the records of label and
                // lock. The label FIRST must then be replaced by the later setLabel.
                bool ok = drives->format(letter, FileSystem::Ntfs, QStringLiteral("FIRST"), nullptr);
                QFile autorun(file);
                ok = ok && autorun.open(QIODevice::WriteOnly);
                autorun.close();
                ok = ok && drives->lockFile(letter, file, nullptr);
                ok = ok && drives->setLabel(letter, QStringLiteral("PEN ") + letter, nullptr);
                if (!ok)
                    failures.ref();
            });
        }
        // The lambdas hold references to locals of this test, so all of them have to finish before
        // it goes on.
        pool.waitForDone();
        QCOMPARE(failures.loadRelaxed(), 0);
        // Each pen must end with its own label and lock, which shows that parallel calls did not
        // mix up or lose records.
        for (QChar letter : pens) {
            const QSettings volume(drives->volumeFile(letter), QSettings::IniFormat);
            QCOMPARE(volume.value("fileSystem").toString(), QStringLiteral("NTFS"));
            QCOMPARE(volume.value("label").toString(), QStringLiteral("PEN ") + letter);
            QCOMPARE(volume.value("locked").toStringList(), QStringList{QStringLiteral("autorun.inf")});
        }
    }

    void ejectMovesThePenAsideAndRemovesIt()
    {
        auto drives = openPens("EF");
        QVERIFY(drives);
        QSignalSpy removed(drives.get(), &VirtualDrives::volumeRemoved);
        writeFile(pen('E') + QLatin1String("/copy.txt"), "first");
        // The label gives the pen a volume record, which has to move along with the folder.
        QVERIFY(drives->setLabel('E', QStringLiteral("ONE"), nullptr));

        QString error;
        QVERIFY2(drives->eject('e', &error), qPrintable(error));
        const QString ejected = m_dir->path() + QLatin1String("/ejected/");
        QVERIFY(QFile::exists(ejected + QLatin1String("E-1/copy.txt")));
        QCOMPARE(QSettings(ejected + QLatin1String("E-1.volume"), QSettings::IniFormat).value("label").toString(),
                 QStringLiteral("ONE"));
        QVERIFY(!QFile::exists(drives->volumeFile('E')));
        QVERIFY(drives->rootPath('E').isEmpty());
        // Polled, as the signal may come from the event loop after eject has returned.
        QTRY_COMPARE(spied(removed), letters("E"));

        QVERIFY(QDir(m_dir->path()).mkdir("E"));
        writeFile(pen('E') + QLatin1String("/copy.txt"), "second");
        // The new folder was made behind the object's back, so a scan is needed before E counts as
        // a pen again.
        drives->rescan();
        QVERIFY(drives->eject('E', nullptr));
        // The number goes up for a letter that was ejected before, so the first pen's files in E-1
        // are not overwritten.
        QVERIFY(QFile::exists(ejected + QLatin1String("E-2/copy.txt")));
        QCOMPARE(drives->presentPens(), letters("F"));
    }

    void wholeMediumIsASparseFileOfTheCapacity_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<quint64>("size");
        QTest::newRow("default capacity") << QByteArray() << VirtualDrives::DefaultCapacity;
        QTest::newRow("sized") << QByteArray("capacity=3M\n") << (quint64(3) << 20);
    }

    void wholeMediumIsASparseFileOfTheCapacity()
    {
        QFETCH(QByteArray, settings);
        QFETCH(quint64, size);
        auto drives = openPens("E");
        QVERIFY(drives);
        if (!settings.isEmpty())
            writeFile(drives->settingsFile('E'), settings);
        QCOMPARE(drives->deviceSize('E'), size);
        // Nothing is made until the medium is opened.
        QVERIFY(!QFileInfo::exists(drives->imageFile('E')));
        QCOMPARE(drives->imageFile('e'), m_dir->path() + QLatin1String("/.vexo/E.img"));

        // Reading comes first, so even a read-only open has to make the image. The write that
        // follows finds it there and must leave it at the same size.
        for (DeviceAccess access : {DeviceAccess::Read, DeviceAccess::Write}) {
            QString error;
            const int fd = drives->openDevice('E', access, nullptr, &error);
            QVERIFY2(fd >= 0, qPrintable(error));
            struct stat status = {};
            QCOMPARE(::fstat(fd, &status), 0);
            ::close(fd);
            QCOMPARE(quint64(status.st_size), size);
            // Sparse: nothing written takes no room.
            QCOMPARE(status.st_blocks, blkcnt_t(0));
        }
    }

    void deviceSizeAndOpenOnlyForAPen_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("absent") << "absent";
        QTest::newRow("fixed disk") << "fixed";
    }

    void deviceSizeAndOpenOnlyForAPen()
    {
        QFETCH(QString, setup);
        // In the fixed case the folder exists and its settings keep it from being a pen. In the
        // absent case the settings file alone must not make one.
        auto drives = openPens(setup == QLatin1String("fixed") ? "E" : "");
        QVERIFY(drives);
        writeFile(drives->settingsFile('E'), "hotPluggable=false\n");
        QCOMPARE(drives->deviceSize('E'), quint64(0));
        for (DeviceAccess access : {DeviceAccess::Read, DeviceAccess::Write}) {
            // Starts as true, so the check below proves that a failed open resets it.
            bool direct = true;
            QString error;
            QCOMPARE(drives->openDevice('E', access, &direct, &error), -1);
            QVERIFY(!direct);
            QVERIFY2(error.contains(QLatin1String("not present")), qPrintable(error));
        }
        QVERIFY(!QFileInfo::exists(drives->imageFile('E')));
    }

    void wholeMediumRoundTrip()
    {
        auto drives = openPens("EF");
        QVERIFY(drives);
        writeFile(drives->settingsFile('E'), "capacity=8M\n");
        writeFile(pen('E') + QLatin1String("/old/file.txt"), "stale");
        writeFile(pen('F') + QLatin1String("/other.txt"), "not this pen's");
        QVERIFY(drives->setLabel('E', QStringLiteral("OLD"), nullptr));

        // Reading leaves the pen's files as they are.
        bool direct = false;
        QString error;
        // Opening for reading makes the image but must not touch the files in the pen's folder.
        int fd = drives->openDevice('E', DeviceAccess::Read, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        ::close(fd);
        QVERIFY(QFile::exists(pen('E') + QLatin1String("/old/file.txt")));

        // Opening for writing is what empties the folder and drops the volume record, before a
        // byte has been written.
        fd = drives->openDevice('E', DeviceAccess::Write, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        // The flag handed back has to match the mode the descriptor really has, because the caller
        // decides by it whether buffers must be aligned.
        QCOMPARE(direct, (::fcntl(fd, F_GETFL) & O_DIRECT) != 0);
        // The image lies in .vexo, so the probe is made there: direct I/O is used exactly where
        // that file system takes it.
        QCOMPARE(direct, directIoWorksIn(m_dir->path() + QLatin1String("/.vexo")));
        // A pen written whole shows none of its old files, nor its old label.
        QVERIFY(QFileInfo(pen('E')).isDir());
        QCOMPARE(QDir(pen('E')).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFileInfo::exists(drives->volumeFile('E')));
        QVERIFY(QFile::exists(pen('F') + QLatin1String("/other.txt")));

        // The descriptor may be in direct mode, which needs the buffer, the length and the offset
        // aligned. Whole pages meet that in either mode.
        const AlignedBytes first(1 << 20, 'a');
        const AlignedBytes last(4096, 'z');
        QCOMPARE(::pwrite(fd, first.data, first.size, 0), ssize_t(first.size));
        // The offset is 8388608 - 4096 = 8384512, so this fills the last page of the medium and
        // ends right at its capacity.
        QCOMPARE(::pwrite(fd, last.data, last.size, (8 << 20) - 4096), ssize_t(last.size));
        QCOMPARE(::fsync(fd), 0);
        ::close(fd);

        fd = drives->openDevice('E', DeviceAccess::Read, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        QCOMPARE(direct, (::fcntl(fd, F_GETFL) & O_DIRECT) != 0);
        AlignedBytes read(1 << 20, 0);
        QCOMPARE(::pread(fd, read.data, read.size, 0), ssize_t(read.size));
        QCOMPARE(read.bytes(), first.bytes());
        // Reads the last two pages. The first of them lies in the stretch that was not written and
        // reads as zeros, the second holds the z bytes.
        QCOMPARE(::pread(fd, read.data, 8192, (8 << 20) - 8192), ssize_t(8192));
        QCOMPARE(QByteArray(read.data, 8192), QByteArray(4096, '\0') + last.bytes());
        // Read-only: the medium cannot be written through it.
        QCOMPARE(::pwrite(fd, last.data, last.size, 0), ssize_t(-1));
        ::close(fd);
        // Writing up to the very end did not make the image grow.
        QCOMPARE(QFileInfo(drives->imageFile('E')).size(), qint64(8) << 20);
    }

    void mediumThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
    }

    void mediumThatIsNoFileIsRefused()
    {
        QFETCH(QString, kind);
        auto drives = openPens("E");
        QVERIFY(drives);
        writeFile(pen('E') + QLatin1String("/keep.txt"), "mine");
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        writeFile(target, "not a medium");
        const QByteArray image = QFile::encodeName(drives->imageFile('E'));
        // The kinds are put in place of the image before the first open, so openDevice finds the
        // name already taken.
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(target, drives->imageFile('E')));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("nothing")), drives->imageFile('E')));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(drives->imageFile('E')));
        else
            QCOMPARE(::mkfifo(image.constData(), 0600), 0);

        // Both modes have to fail promptly. A plain read-only open of a fifo would wait for a
        // writer, and the test would hang.
        for (DeviceAccess access : {DeviceAccess::Write, DeviceAccess::Read}) {
            bool direct = true;
            QString error;
            QCOMPARE(drives->openDevice('E', access, &direct, &error), -1);
            QVERIFY(!direct);
            QVERIFY2(error.contains(drives->imageFile('E')), qPrintable(error));
        }
        // Nothing was written through it, made in its place, or emptied.
        QCOMPARE(readAll(target), QByteArray("not a medium"));
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("nothing"))));
        // The refusal has to come before the pen is emptied, or a failed open for writing would
        // cost the user the files.
        QVERIFY(QFile::exists(pen('E') + QLatin1String("/keep.txt")));
    }

    void ejectAndRemovalTakeTheMedium()
    {
        auto drives = openPens("EF");
        QVERIFY(drives);
        writeFile(drives->settingsFile('E'), "capacity=1M\n");
        writeFile(drives->settingsFile('F'), "capacity=1M\n");
        for (QChar letter : {QChar('E'), QChar('F')}) {
            const int fd = drives->openDevice(letter, DeviceAccess::Write, nullptr, nullptr);
            QVERIFY(fd >= 0);
            // Each medium starts with its own letter, so that a mix-up between E and F would show
            // in the bytes.
            const AlignedBytes written(4096, letter.toLatin1());
            QCOMPARE(::pwrite(fd, written.data, written.size, 0), ssize_t(written.size));
            ::close(fd);
        }
        QString error;
        QVERIFY2(drives->eject('E', &error), qPrintable(error));
        const QString ejected = m_dir->path() + QLatin1String("/ejected/");
        QVERIFY(QFileInfo(ejected + QLatin1String("E-1")).isDir());
        QCOMPARE(readAll(ejected + QLatin1String("E-1.img")).left(4096), QByteArray(4096, 'E'));
        // The image keeps its full size of 1 MiB when it is moved, although just one page was
        // written.
        QCOMPARE(QFileInfo(ejected + QLatin1String("E-1.img")).size(), qint64(1) << 20);
        QVERIFY(!QFileInfo::exists(drives->imageFile('E')));

        // A new pen at the letter has a blank medium, and its eject does not
        // take the name of the first one's.
        QVERIFY(drives->plugPen('E', &error));
        const int fd = drives->openDevice('E', DeviceAccess::Read, nullptr, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        ::close(fd);
        // The old bytes are gone with the ejected image, and the length of 1 << 20 shows that the
        // capacity set for the letter still holds for the new pen.
        QCOMPARE(readAll(drives->imageFile('E')), QByteArray(1 << 20, '\0'));
        QVERIFY(drives->eject('E', &error));
        QVERIFY(QFileInfo::exists(ejected + QLatin1String("E-2.img")));
        QCOMPARE(readAll(ejected + QLatin1String("E-1.img")).left(4096), QByteArray(4096, 'E'));

        // A pen pulled out takes its medium with it.
        QSignalSpy removed(drives.get(), &VirtualDrives::volumeRemoved);
        // Deleting the folder stands for pulling the pen without an eject, so its image is deleted
        // at the next scan and not kept under ejected.
        QVERIFY(QDir(pen('F')).removeRecursively());
        drives->rescan();
        QCOMPARE(spied(removed), letters("F"));
        QVERIFY(!QFileInfo::exists(drives->imageFile('F')));
    }

    void ejectThatCannotMoveThePenFails()
    {
        auto drives = openPens("E");
        QVERIFY(drives);
        // A file takes the name of the folder that eject needs, so there is nowhere to move the
        // pen to.
        writeFile(m_dir->path() + QLatin1String("/ejected"), "in the way");
        QString error;
        QVERIFY(!drives->eject('E', &error));
        QVERIFY(!error.isEmpty());
        // The pen must still be in place and listed, as a failed eject has moved nothing.
        QCOMPARE(drives->presentPens(), letters("E"));
    }

    void letterOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("letter");
        // In these rows %1 stands for the base folder, filled in by the test below. A null QChar
        // means that the path lies on no pen.
        QTest::newRow("pen root") << "%1/E" << QChar('E');
        QTest::newRow("folder on a pen") << "%1/E/docs" << QChar('E');
        // The path need not exist yet: the part that does is enough to find the pen.
        QTest::newRow("future path on a pen") << "%1/E/not/yet" << QChar('E');
        // The path begins at E but leads to F, so it has to be resolved before the letter is read
        // off.
        QTest::newRow("dot-dot into another pen") << "%1/E/../F/docs" << QChar('F');
        QTest::newRow("trailing slash") << "%1/F/" << QChar('F');
        QTest::newRow("through a link") << "%1/link/docs" << QChar('E');
        QTest::newRow("pens folder") << "%1" << QChar();
        QTest::newRow("dotted folder") << "%1/.E" << QChar();
        QTest::newRow("ejected pen") << "%1/ejected/E-1" << QChar();
        QTest::newRow("elsewhere") << "/usr/share" << QChar();
        QTest::newRow("empty") << "" << QChar();
    }

    void letterOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QChar, letter);
        auto drives = openPens("EF");
        QVERIFY(drives);
        QVERIFY(QDir().mkpath(pen('E') + QLatin1String("/docs")));
        QVERIFY(QDir().mkpath(m_dir->path() + QLatin1String("/.E")));
        QVERIFY(QDir().mkpath(m_dir->path() + QLatin1String("/ejected/E-1")));
        QTemporaryDir outside;
        // The link lies outside the pens folder and leads into E, so comparing the text of the
        // path would miss the pen.
        QVERIFY(QFile::link(pen('E'), outside.path() + QLatin1String("/link")));
        const QString base = path.contains(QLatin1String("link")) ? outside.path() : m_dir->path();
        // Rows without a place marker are passed on as they are, since arg() prints a warning when
        // it finds none.
        QCOMPARE(drives->letterOfPath(path.contains(u'%') ? path.arg(base) : path), letter);
    }

    void relativePathNamesItsPen()
    {
        auto drives = openPens("E");
        QVERIFY(drives);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(pen('E')));
        const QChar letter = drives->letterOfPath(QStringLiteral("docs"));
        // The old working directory is restored before the result is checked, so that a failure
        // does not leave the process in a folder about to be removed.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(letter, QChar('E'));
    }

    void pathOnPen()
    {
        auto drives = openPens("E");
        QVERIFY(drives);
        // The marker %1: stands for the root of the pen and is replaced by its folder, colon
        // included.
        QCOMPARE(drives->pathOnPen('E', QStringLiteral("%1:/docs/a.txt")), pen('E') + QLatin1String("/docs/a.txt"));
        QCOMPARE(drives->pathOnPen('E', QStringLiteral("%1:")), pen('E'));
        // An absent pen gives an empty path, so a caller has to test for that before using it.
        QVERIFY(drives->pathOnPen('F', QStringLiteral("%1:/docs")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVirtualDrives)
#include "tst_virtualdrives.moc"
