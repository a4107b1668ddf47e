/*
 * Mirrors the UDisks2 object tree in m_objects and derives from it the pens that get a letter and
 * the volumes that are refused one. open() fetches the whole tree, the D-Bus signal handlers patch
 * it, and evaluate() rebuilds pens, letters and the volume list, then announces the differences.
 * Operations by letter work on a copy of the Pen; those that change the medium unmount it and
 * check that the same hardware is still there before the decisive service call. m_lock guards the
 * mirror and what is derived from it, and is let go before service calls and before signals are
 * emitted.
 */
#include "platform/linux/linuxdrives.h"

#include "common/driveletter.h"
#include "common/volumelabel.h"
#include "platform/fileattributes.h"
#include "platform/linux/ntfsacl.h"
#include "platform/linux/ntfsserial.h"
#include "platform/linux/usbport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcLinuxDrives, "vexo.platform.linux", QtInfoMsg)

namespace Platform {

namespace {

const QString Service = QStringLiteral("org.freedesktop.UDisks2");
const QString RootPath = QStringLiteral("/org/freedesktop/UDisks2");
const QString ManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString ObjectManagerIface = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString PropertiesIface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString BlockIface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString DriveIface = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString PartitionIface = QStringLiteral("org.freedesktop.UDisks2.Partition");
const QString FilesystemIface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString SwapIface = QStringLiteral("org.freedesktop.UDisks2.Swapspace");
const QString LoopIface = QStringLiteral("org.freedesktop.UDisks2.Loop");
const QString ManagerIface = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString AlreadyMounted = QStringLiteral("org.freedesktop.UDisks2.Error.AlreadyMounted");
const QString NotMounted = QStringLiteral("org.freedesktop.UDisks2.Error.NotMounted");
const QString IdUuid = QStringLiteral("IdUUID");

// In milliseconds, one minute. The calls block the thread that makes them, so this is also the
// longest such a thread can stand still for one ordinary request.
constexpr int CallTimeout = 60 * 1000;
// mkfs on a large, slow pen takes a while even for a quick format.
constexpr int FormatTimeout = 10 * 60 * 1000;
// 512 MiB, or 536,870,912 bytes. format() only logs a note below this size; it does not refuse the
// pen.
constexpr quint64 Fat32SmallestSize = 512ull << 20;
// How long a new pen waits for the system to read its medium, in ms.
constexpr int SettleTime = 500;
// How long the service may take to show a volume's new UUID, in ms.
constexpr int UuidTime = 5000;

void registerTypes()
{
    // The static initialiser runs the registration once, however often a backend is opened. QtDBus
    // has to know these map types before it can carry them in messages, so open() calls this
    // first.
    static const bool registered = [] {
        qDBusRegisterMetaType<QVariantMap>();
        qDBusRegisterMetaType<LinuxDrives::InterfaceMap>();
        qDBusRegisterMetaType<LinuxDrives::ManagedObjects>();
        return true;
    }();
    Q_UNUSED(registered);
}

// UDisks2 sends device names and paths as byte arrays that end in a zero byte. "/dev/sdb1" arrives
// as ten bytes, and the last one must go before the text can be compared, shown or opened as a
// path.
QString trimmedBytes(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QFile::decodeName(bytes);
}

// "aay" arrives as a QDBusArgument; a recorded or already read value may be a
// list of byte arrays or of strings.
QStringList byteStrings(const QVariant &value)
{
    QStringList result;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        QList<QByteArray> list;
        argument >> list;
        for (const QByteArray &bytes : list)
            result.append(trimmedBytes(bytes));
    } else if (value.canConvert<QList<QByteArray>>()) {
        for (const QByteArray &bytes : value.value<QList<QByteArray>>())
            result.append(trimmedBytes(bytes));
    } else {
        result = value.toStringList();
    }
    return result;
}

// D-Bus has no empty object path, so the service writes "/" where a property refers to no object.
// It becomes an empty string here, which lets callers test for "no drive" or "no RAID" with
// isEmpty().
QString objectPath(const QVariant &value)
{
    const QString path = value.value<QDBusObjectPath>().path();
    return path == u'/' ? QString() : path;
}

// A map nested in a message arrives still packed as a QDBusArgument, on which toMap() would give
// an empty map. A value that was unpacked before takes the second way.
QVariantMap variantMap(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QDBusConnection bus()
{
    return QDBusConnection::systemBus();
}

// Some error replies carry a name but no text; the name is then better than an empty message.
QString callError(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

// The text is traced even when the caller passes a null pointer, so a failure nobody asked about
// can still be found in the debug log.
void setError(QString *error, const QString &text)
{
    qCDebug(lcLinuxDrives).noquote() << text;
    if (error)
        *error = text;
}

// Climbs from the path to its nearest existing parent and returns the number of the device that
// holds it. For "/media/pen/new/a.txt" with only "/media/pen" there, it tries the file, then
// "new", then finds "pen", so a file still to be created is placed too. The result is 0 when even
// the root cannot be read, and callers take 0 as "unknown".
quint64 deviceOf(const QString &path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    struct stat st
    {
    };
    while (::stat(QFile::encodeName(existing).constData(), &st) != 0) {
        if (existing == u'/' || existing.isEmpty())
            return 0;
        existing = QFileInfo(existing).path();
    }
    return quint64(st.st_dev);
}

} // namespace

// Turns the flat object tree into disks with their partitions. The first pass sorts the block
// objects into disks and partitions, the second hangs each partition on the disk its Table names,
// and the last fills in the facts of the blocks. It reads nothing but its argument, so it works on
// the mirror and on a freshly fetched tree alike.
QList<LinuxDrives::Disk> LinuxDrives::disksOf(const ManagedObjects &objects)
{
    QMap<QString, Disk> disks;
    QList<std::pair<QString, QString>> partitions; // block path, table path
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const InterfaceMap &interfaces = it.value();
        if (!interfaces.contains(BlockIface))
            continue;
        const QString path = it.key().path();
        if (interfaces.contains(PartitionIface)) {
            // A partition is set aside because its disk may come later in the map than the
            // partition does.
            partitions.append({path, objectPath(interfaces.value(PartitionIface).value(QStringLiteral("Table")))});
            continue;
        }
        const QVariantMap block = interfaces.value(BlockIface);
        Disk disk;
        disk.path = path;
        disk.drivePath = objectPath(block.value(QStringLiteral("Drive")));
        const QString device = trimmedBytes(block.value(QStringLiteral("Device")).toByteArray());
        disk.facts.usbPort = UsbPort::fromSymlinks(byteStrings(block.value(QStringLiteral("Symlinks"))));
        // The order decides when several signs are present: a loop device stays a loop device
        // whatever its name or other properties say. The device name is a second sign for RAID and
        // mapped devices whose object refers to no array or backing device.
        if (interfaces.contains(LoopIface))
            disk.facts.kind = DiskFacts::Kind::Loop;
        else if (!objectPath(block.value(QStringLiteral("MDRaid"))).isEmpty()
                 || device.startsWith(QLatin1String("/dev/md")))
            disk.facts.kind = DiskFacts::Kind::Raid;
        else if (!objectPath(block.value(QStringLiteral("CryptoBackingDevice"))).isEmpty()
                 || device.startsWith(QLatin1String("/dev/dm-")))
            disk.facts.kind = DiskFacts::Kind::Mapped;
        // An empty string is no valid object path, so "/" is looked up in its place. The test on
        // drivePath below keeps that entry from being taken for a drive.
        const auto drive =
            objects.constFind(QDBusObjectPath(disk.drivePath.isEmpty() ? QStringLiteral("/") : disk.drivePath));
        if (!disk.drivePath.isEmpty() && drive != objects.cend() && drive->contains(DriveIface)) {
            const QVariantMap properties = drive->value(DriveIface);
            disk.facts.hasDrive = true;
            disk.facts.connectionBus = properties.value(QStringLiteral("ConnectionBus")).toString().toLower();
            disk.facts.removable = properties.value(QStringLiteral("Removable")).toBool();
            disk.facts.mediaRemovable = properties.value(QStringLiteral("MediaRemovable")).toBool();
            // Optical speaks of the disc that is in the drive, while MediaCompatibility lists what
            // the drive can take. Looking at both recognises an optical drive whose tray is empty.
            disk.facts.optical = properties.value(QStringLiteral("Optical")).toBool()
                                 || properties.value(QStringLiteral("MediaCompatibility"))
                                        .toStringList()
                                        .join(u',')
                                        .contains(QLatin1String("optical"));
            // A drive that does not state this property is taken to have its medium; a default of
            // false would make it look like an empty card reader.
            disk.facts.mediaAvailable = properties.value(QStringLiteral("MediaAvailable"), true).toBool();
        }
        disks.insert(path, disk);
    }
    // A partition whose table is not among the disks found above is left out, as there is no disk
    // to show it under.
    for (const auto &[path, table] : partitions) {
        if (disks.contains(table))
            disks[table].blockPaths.append(path);
    }

    QList<Disk> result;
    for (Disk &disk : disks) {
        // The disk itself goes first, then its partitions, and facts.blocks is filled in the same
        // order. Index 0 is therefore the whole disk, and an index into facts.blocks also names
        // the object in blockPaths; evaluate() and unmountAll() both depend on that.
        QStringList paths{disk.path};
        paths += disk.blockPaths;
        disk.blockPaths = paths;
        for (const QString &path : std::as_const(paths)) {
            const InterfaceMap &interfaces = objects.value(QDBusObjectPath(path));
            const QVariantMap block = interfaces.value(BlockIface);
            BlockFacts facts;
            facts.device = trimmedBytes(block.value(QStringLiteral("Device")).toByteArray());
            facts.deviceNumber = block.value(QStringLiteral("DeviceNumber")).toULongLong();
            facts.size = block.value(QStringLiteral("Size")).toULongLong();
            facts.idUsage = block.value(QStringLiteral("IdUsage")).toString();
            facts.idType = block.value(QStringLiteral("IdType")).toString();
            facts.idLabel = block.value(QStringLiteral("IdLabel")).toString();
            facts.hintSystem = block.value(QStringLiteral("HintSystem")).toBool();
            facts.hintIgnore = block.value(QStringLiteral("HintIgnore")).toBool();
            if (interfaces.contains(FilesystemIface)) {
                facts.hasFilesystem = true;
                facts.mountPoints = byteStrings(interfaces.value(FilesystemIface).value(QStringLiteral("MountPoints")));
            }
            // Looking up an interface the object does not have gives an empty map, so a block that
            // is no swap space reads as inactive without a test of its own.
            facts.activeSwap = interfaces.value(SwapIface).value(QStringLiteral("Active")).toBool();
            if (interfaces.contains(PartitionIface)) {
                const QVariantMap partition = interfaces.value(PartitionIface);
                facts.isPartition = true;
                facts.isContainer = partition.value(QStringLiteral("IsContainer")).toBool();
                facts.partitionNumber = partition.value(QStringLiteral("Number")).toInt();
            }
            disk.facts.blocks.append(facts);
        }
        result.append(disk);
    }
    return result;
}

// Says whether the service runs or could be started, without starting it. The bus starts an
// activatable service at its first call, so one that is not registered yet still counts as
// available.
bool LinuxDrives::serviceAvailable()
{
    QDBusConnection connection = bus();
    if (!connection.isConnected() || !connection.interface())
        return false;
    if (connection.interface()->isServiceRegistered(Service))
        return true;
    const QDBusReply<QStringList> activatable = connection.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(Service);
}

// The first fetch of the tree happens before the object exists, so a bus or a service that does
// not answer gives null and a message instead of a half-built backend.
std::unique_ptr<LinuxDrives> LinuxDrives::open(const Options &options, QString *error)
{
    registerTypes();
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        setError(error, tr("real pens: no system bus (%1)").arg(connection.lastError().message()));
        return nullptr;
    }
    QDBusMessage request =
        QDBusMessage::createMethodCall(Service, RootPath, ObjectManagerIface, QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = connection.call(request, QDBus::Block, CallTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        setError(error,
                 tr("real pens: the UDisks2 service does not answer on the system bus (%1)").arg(callError(reply)));
        return nullptr;
    }
    const ManagedObjects objects = qdbus_cast<ManagedObjects>(reply.arguments().constFirst().value<QDBusArgument>());
    return std::unique_ptr<LinuxDrives>(new LinuxDrives(options, objects));
}

LinuxDrives::LinuxDrives(const Options &options, const ManagedObjects &objects)
    : m_options(options)
    , m_objects(objects)
{
    m_context.allowFixed = options.allowFixed;
    m_context.allowLoop = options.allowLoop;
    // deviceOf() gives 0 when it cannot tell, and 0 must not enter the set as if it were a device.
    if (const quint64 program = deviceOf(QCoreApplication::applicationFilePath()))
        m_context.programDevices.insert(program);
    QDBusConnection connection = bus();
    connection.connect(Service, RootPath, ObjectManagerIface, QStringLiteral("InterfacesAdded"), this,
                       SLOT(onInterfacesAdded(QDBusMessage)));
    connection.connect(Service, RootPath, ObjectManagerIface, QStringLiteral("InterfacesRemoved"), this,
                       SLOT(onInterfacesRemoved(QDBusMessage)));
    // The empty path subscribes to this signal from every object of the service. A property change
    // is sent from the path of the object it concerns, while the two signals above come from the
    // root object.
    connection.connect(Service, QString(), PropertiesIface, QStringLiteral("PropertiesChanged"), this,
                       SLOT(onPropertiesChanged(QDBusMessage)));
    // Nothing can be connected to the new object yet, so the arrivals emitted by this first run
    // reach no one. Pens that are present at the start are found by asking presentPens() or
    // volumes().
    evaluate();
}

// Takes back the three subscriptions of the constructor. The arguments have to match those given
// to connect(), or the subscription stays.
LinuxDrives::~LinuxDrives()
{
    bus().disconnect(Service, RootPath, ObjectManagerIface, QStringLiteral("InterfacesAdded"), this,
                     SLOT(onInterfacesAdded(QDBusMessage)));
    bus().disconnect(Service, RootPath, ObjectManagerIface, QStringLiteral("InterfacesRemoved"), this,
                     SLOT(onInterfacesRemoved(QDBusMessage)));
    bus().disconnect(Service, QString(), PropertiesIface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QDBusMessage)));
}

void LinuxDrives::onInterfacesAdded(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QDBusObjectPath path = arguments.at(0).value<QDBusObjectPath>();
    const InterfaceMap added = qdbus_cast<InterfaceMap>(arguments.at(1).value<QDBusArgument>());
    {
        QMutexLocker locker(&m_lock);
        // The operator creates the entry for an object seen for the first time. For a known object
        // the signal lists only the interfaces that are new, so they are merged in and the others
        // stay.
        InterfaceMap &interfaces = m_objects[path];
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            interfaces.insert(it.key(), it.value());
    }
    // evaluate() takes m_lock itself and a QMutex cannot be locked twice by one thread, which is
    // why the block above ends first. The same holds in the other handlers.
    evaluate();
}

void LinuxDrives::onInterfacesRemoved(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QDBusObjectPath path = arguments.at(0).value<QDBusObjectPath>();
    const QStringList removed = arguments.at(1).toStringList();
    {
        QMutexLocker locker(&m_lock);
        auto it = m_objects.find(path);
        if (it != m_objects.end()) {
            // The signal names interfaces, not whole objects: a partition that loses its file
            // system loses Filesystem but keeps Block. The object goes only when no interface is
            // left on it.
            for (const QString &name : removed)
                it->remove(name);
            if (it->isEmpty())
                m_objects.erase(it);
        }
    }
    evaluate();
}

void LinuxDrives::onPropertiesChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString interface = arguments.at(0).toString();
    const QVariantMap changed = variantMap(arguments.at(1));
    // Invalidated properties have changed without their new value being sent. They are removed
    // below, so a later lookup gives the default for them rather than a value known to be old.
    const QStringList invalidated = arguments.size() > 2 ? arguments.at(2).toStringList() : QStringList();
    {
        QMutexLocker locker(&m_lock);
        auto it = m_objects.find(QDBusObjectPath(message.path()));
        // A change to an object or interface that the mirror does not hold is dropped, not stored.
        // An entry made from it would have a few properties without the rest, and nothing derived
        // from the mirror has changed, so evaluate() is left out too.
        if (it == m_objects.end() || !it->contains(interface))
            return;
        QVariantMap &properties = (*it)[interface];
        for (auto property = changed.cbegin(); property != changed.cend(); ++property)
            properties.insert(property.key(), property.value());
        for (const QString &name : invalidated)
            properties.remove(name);
    }
    evaluate();
}

void LinuxDrives::setSourceFolder(const QString &folder)
{
    {
        QMutexLocker locker(&m_lock);
        // The new folder replaces the old one, whose device must not go on counting. An empty name
        // leaves no source device at all.
        m_context.sourceDevices.clear();
        if (!folder.isEmpty()) {
            if (const quint64 device = deviceOf(folder))
                m_context.sourceDevices.insert(device);
        }
    }
    evaluate();
}

// Rebuilds the pens, the letters and the volume list from the mirror, in four steps: sort the
// disks into candidates and refused ones, give known disks their old letter, give new disks a free
// one, and compare with the pens before. It starts a timer and emits signals, so other threads
// queue it to the thread of this object. The caller must not hold m_lock.
void LinuxDrives::evaluate()
{
    QList<QChar> arrived;
    QList<QChar> removed;
    {
        QMutexLocker locker(&m_lock);
        const QList<Disk> disks = disksOf(m_objects);
        QMap<QString, Pen> candidates; // by device, for a stable letter order
        QList<VolumeEntry> others;
        QSet<QString> present;
        for (const Disk &disk : disks) {
            const DiskFacts &facts = disk.facts;
            // An unused loop device is no volume at all.
            if (facts.kind == DiskFacts::Kind::Loop && facts.blocks.constFirst().size == 0)
                continue;
            present.insert(disk.path);
            const QString reason = PenRule::refusal(facts, m_context);
            // The index is asked for refused disks as well, because their entry in the list still
            // shows the type and label of a volume.
            const int index = PenRule::volumeIndex(facts);
            const BlockFacts &volume = facts.blocks.at(index);
            // This runs again after nearly any news from the service, so the verdict on a disk is
            // logged only when it differs from the one noted last.
            if (m_refusalTraced.value(disk.path) != reason) {
                if (reason.isEmpty())
                    qCDebug(lcLinuxDrives).noquote()
                        << facts.blocks.constFirst().device << "is a pen; its volume is" << volume.device;
                else
                    qCDebug(lcLinuxDrives).noquote() << facts.blocks.constFirst().device << "is not a pen:" << reason;
                m_refusalTraced.insert(disk.path, reason);
            }
            if (!reason.isEmpty()) {
                others.append({QChar(), facts.blocks.constFirst().device, facts.blocks.constFirst().size, volume.idType,
                               volume.idLabel, reason, facts.usbPort});
                continue;
            }
            Pen pen;
            pen.diskPath = disk.path;
            pen.drivePath = disk.drivePath;
            pen.volumePath = disk.blockPaths.at(index);
            // A whole pen is its disk, and is shown as such.
            pen.device = m_whole ? facts.blocks.constFirst().device : volume.device;
            // The size goes with the device shown: a 16 GB pen with one 4 GB partition counts as
            // 16 GB when whole pens are wanted and as 4 GB otherwise.
            pen.size = m_whole ? facts.blocks.constFirst().size : volume.size;
            pen.fileSystem = volume.idType;
            pen.hasFilesystem = volume.hasFilesystem;
            pen.mountPoints = volume.mountPoints;
            pen.loop = facts.kind == DiskFacts::Kind::Loop;
            pen.port = facts.usbPort;
            // The numbers of the disk and of its partitions are all kept, so that letterOfPath()
            // finds the pen from a file on any of them, not just on the volume it is shown by.
            for (const BlockFacts &block : facts.blocks)
                pen.deviceNumbers.insert(block.deviceNumber);
            // The map sorts by device name, so two pens that wait together get their letters in
            // that order: /dev/sdb1 takes D and /dev/sdc1 takes E, whatever order the service
            // listed them in.
            candidates.insert(pen.device, pen);
        }
        // Disks that are gone are forgotten here, which keeps the map from growing and gives a
        // disk plugged again a new line in the log.
        for (auto it = m_refusalTraced.begin(); it != m_refusalTraced.end();) {
            if (present.contains(it.key()))
                ++it;
            else
                it = m_refusalTraced.erase(it);
        }

        QMap<QChar, Pen> pens;
        QHash<QString, QChar> letterOfDisk;
        QList<Pen> waiting;
        for (const Pen &candidate : std::as_const(candidates)) {
            // Disks that already have a letter are placed before any new one is served. In one
            // loop, a new pen that sorts first could take the letter of a pen that is in use.
            const QChar letter = m_letterOfDisk.value(candidate.diskPath);
            if (letter.isNull()) {
                waiting.append(candidate);
                continue;
            }
            Pen pen = candidate;
            pen.letter = letter;
            pens.insert(letter, pen);
            letterOfDisk.insert(pen.diskPath, letter);
        }
        bool settling = false;
        // A timer whose disk no longer waits is dropped. A pen pulled while it was settling and
        // plugged again therefore waits the full time from its return.
        for (auto it = m_settling.begin(); it != m_settling.end();) {
            const bool stillWaiting =
                std::any_of(waiting.cbegin(), waiting.cend(), [&](const Pen &pen) { return pen.diskPath == it.key(); });
            it = stillWaiting ? std::next(it) : m_settling.erase(it);
        }
        for (const Pen &candidate : std::as_const(waiting)) {
            // The first run leaves this out, so pens present at the start get their letters at
            // once. Later, a pen seen at 0 ms only has its timer started; a run at 200 ms passes
            // it over again, and one at 550 ms gives it a letter.
            if (m_settled) {
                auto since = m_settling.find(candidate.diskPath);
                if (since == m_settling.end()) {
                    m_settling[candidate.diskPath].start();
                    settling = true;
                    continue;
                }
                if (!since->hasExpired(SettleTime)) {
                    settling = true;
                    continue;
                }
            }
            QChar letter;
            // The first free letter from D on is taken. With D and F in use the new pen gets E;
            // letters given earlier in this loop are already in pens and count as used.
            for (char16_t c = u'D'; c <= u'Z'; ++c) {
                if (!pens.contains(QChar(c))) {
                    letter = QChar(c);
                    break;
                }
            }
            // D to Z are 23 letters, so the 24th pen ends here. It stays in the volume list with
            // the reason and is tried again on each run; the set keeps the warning from being
            // repeated until the pen has had a letter.
            if (letter.isNull()) {
                if (!m_waitingForLetter.contains(candidate.diskPath))
                    qCWarning(lcLinuxDrives).noquote()
                        << "pen" << candidate.device << "waits for a free letter: D to Z are all taken";
                m_waitingForLetter.insert(candidate.diskPath);
                // Put at the front, so that a pen that merely waits is listed before the volumes
                // that were refused.
                others.prepend({QChar(), candidate.device, candidate.size, candidate.fileSystem, QString(),
                                QStringLiteral("waits for a free letter (D to Z are taken)"), candidate.port});
                continue;
            }
            m_waitingForLetter.remove(candidate.diskPath);
            m_settling.remove(candidate.diskPath);
            Pen pen = candidate;
            pen.letter = letter;
            pens.insert(letter, pen);
            letterOfDisk.insert(pen.diskPath, letter);
            arrived.append(letter);
        }
        // This compares the old pens with the new letters and must come before m_pens is replaced.
        // A disk that is gone, or is no longer accepted as a pen, has no letter in letterOfDisk,
        // and the null character it yields differs from the old one. Our note of a mount goes with
        // the pen, so that it is not taken for valid when the same block path turns up again.
        for (auto it = m_pens.cbegin(); it != m_pens.cend(); ++it) {
            if (letterOfDisk.value(it->diskPath) != it.key()) {
                removed.append(it.key());
                m_mountedByUs.remove(it->volumePath);
            }
        }
        m_pens = pens;
        m_letterOfDisk = letterOfDisk;
        m_settled = true;
        // No signal need follow once a pen has settled, so the next run is arranged here. The 50
        // ms on top make sure that the 500 ms have passed when it comes; just at the limit the pen
        // could be passed over once more.
        if (settling)
            QTimer::singleShot(SettleTime + 50, this, &LinuxDrives::evaluate);
        m_volumes.clear();
        // Pens come first, in the order of their letters, and the entries without a letter follow.
        // A pen has an empty reason, which is what tells it from a refused volume.
        for (const Pen &pen : std::as_const(m_pens))
            m_volumes.append({pen.letter, pen.device, pen.size, pen.fileSystem,
                              m_objects.value(QDBusObjectPath(pen.volumePath))
                                  .value(BlockIface)
                                  .value(QStringLiteral("IdLabel"))
                                  .toString(),
                              QString(), pen.port});
        m_volumes += others;
    }
    // Wakes the threads that sleep in waitForShape(). They take m_lock again and look at the tree
    // themselves, so a wake-up for some other change does no harm.
    m_treeChanged.wakeAll();
    // Signals go out after the lock is released, because a slot connected directly may call
    // volumes() or pen(), which take it. Removals go first: when one run takes a letter from one
    // pen and gives it to another, listeners see the old pen leave before the new one arrives.
    for (QChar letter : std::as_const(removed)) {
        qCDebug(lcLinuxDrives) << "volume removed:" << letter;
        Q_EMIT volumeRemoved(letter);
    }
    for (QChar letter : std::as_const(arrived)) {
        qCDebug(lcLinuxDrives) << "volume arrived:" << letter;
        Q_EMIT volumeArrived(letter);
    }
    // The counterpart of wakeAll() for a wait on this object's own thread, which runs an event
    // loop and cannot sleep on the condition.
    Q_EMIT treeEvaluated(QPrivateSignal());
}

QList<VolumeEntry> LinuxDrives::volumes() const
{
    QMutexLocker locker(&m_lock);
    return m_volumes;
}

QString LinuxDrives::description() const
{
    // Shown in the window's language.
    QString text = tr("Real USB pens");
    if (m_options.allowFixed)
        text += tr(", USB disks");
    if (m_options.allowLoop)
        text += tr(", loop devices");
    return text;
}

QList<QChar> LinuxDrives::presentPens() const
{
    QMutexLocker locker(&m_lock);
    return m_pens.keys();
}

bool LinuxDrives::isHotPluggable(QChar letter) const
{
    QMutexLocker locker(&m_lock);
    return m_pens.contains(DriveLetter::normalized(letter));
}

// Gives a copy, so that callers can make long service calls without holding the lock. The copy can
// grow old in the meantime, which is why stillThePen() and stillTheDrive() look the pen up again
// before an action that cannot be undone.
std::optional<LinuxDrives::Pen> LinuxDrives::pen(QChar letter) const
{
    QMutexLocker locker(&m_lock);
    const auto it = m_pens.constFind(DriveLetter::normalized(letter));
    if (it == m_pens.cend())
        return std::nullopt;
    return *it;
}

// The standard option of UDisks2 that forbids a password dialog. It is the reverse of our own
// flag, hence the negation. Callers may add further options to the map they get.
QVariantMap LinuxDrives::callOptions() const
{
    return {{QStringLiteral("auth.no_user_interaction"), !m_options.interactive}};
}

namespace {

// Blocks until the service answers or the timeout ends. Callers must have released m_lock, or the
// signal handlers and any reader of the pens would stand still for as long as a mount or a format
// takes.
QDBusMessage callService(const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments, bool interactive, int timeout = CallTimeout)
{
    QDBusMessage request = QDBusMessage::createMethodCall(Service, path, interface, method);
    request.setArguments(arguments);
    request.setInteractiveAuthorizationAllowed(interactive);
    qCDebug(lcLinuxDrives).noquote() << "calling" << interface.section(u'.', -1) + u'.' + method << "on" << path;
    return bus().call(request, QDBus::Block, timeout);
}

// A call that timed out or never reached the service comes back as an error message too, so this
// one test covers those cases as well as a refusal.
bool failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

} // namespace

// Fetches the properties of a block and merges them into the mirror at once, instead of waiting
// for the change signal to be read. The derived pens are not rebuilt here, so m_pens keeps its
// values until evaluate() runs or the caller changes them. A failure is only traced, and the
// mirror then stays as it was.
void LinuxDrives::refreshBlock(const QString &path)
{
    const QDBusMessage reply = callService(path, PropertiesIface, QStringLiteral("GetAll"), {BlockIface}, false);
    if (failed(reply) || reply.arguments().isEmpty()) {
        qCDebug(lcLinuxDrives).noquote() << "cannot read the properties of" << path << ":" << callError(reply);
        return;
    }
    const QVariantMap properties = variantMap(reply.arguments().constFirst());
    QMutexLocker locker(&m_lock);
    auto object = m_objects.find(QDBusObjectPath(path));
    // The block may have gone while the service was answering. It must not be created again here,
    // as no removal signal would follow to take it away.
    if (object == m_objects.end() || !object->contains(BlockIface))
        return;
    QVariantMap &block = (*object)[BlockIface];
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        block.insert(it.key(), it.value());
}

// Builds a text that tells this medium in this drive from others, such as "uuid 1234-ABCD on
// SERIAL". Callers can compare two of them for equality; a format changes the first part, and
// moving to another drive the second.
QString LinuxDrives::volumeIdentity(QChar letter) const
{
    QMutexLocker locker(&m_lock);
    const auto found = m_pens.constFind(DriveLetter::normalized(letter));
    if (found == m_pens.cend())
        return {};
    const QString uuid = m_objects.value(QDBusObjectPath(found->volumePath)).value(BlockIface).value(IdUuid).toString();
    // A medium without a file system has no UUID; its block names it until a
    // format gives it one.
    const QString medium = uuid.isEmpty() ? found->volumePath : QStringLiteral("uuid ") + uuid;
    QString hardware;
    if (!found->drivePath.isEmpty()) {
        const QVariantMap drive = m_objects.value(QDBusObjectPath(found->drivePath)).value(DriveIface);
        // The first of the three that is not empty is used, so a drive without an Id is known by
        // its serial number, and one without either by its WWN.
        for (const QString &name : {QStringLiteral("Id"), QStringLiteral("Serial"), QStringLiteral("WWN")}) {
            hardware = drive.value(name).toString();
            if (!hardware.isEmpty())
                break;
        }
    } else if (found->loop) {
        // A loop device has no drive object; the file behind it takes the place of the hardware,
        // so the same image attached again is recognised even under another loop number.
        hardware = trimmedBytes(m_objects.value(QDBusObjectPath(found->diskPath))
                                    .value(LoopIface)
                                    .value(QStringLiteral("BackingFile"))
                                    .toByteArray());
    }
    // The last resort is the object path, which is there for any pen but says less about the
    // hardware than a serial number does.
    if (hardware.isEmpty())
        hardware = found->drivePath.isEmpty() ? found->diskPath : found->drivePath;
    if (m_whole) {
        // What the medium holds changes with its write; the drive, its disk
        // and the moment the system saw it plugged do not.
        const quint64 detected = found->drivePath.isEmpty() ? 0
                                                            : m_objects.value(QDBusObjectPath(found->drivePath))
                                                                  .value(DriveIface)
                                                                  .value(QStringLiteral("TimeDetected"))
                                                                  .toULongLong();
        // The result looks like "drive SERIAL at DISKPATH since 12345". The last part is left out
        // when the time is 0, which is the case for a loop device.
        QString identity = QStringLiteral("drive ") + hardware + QStringLiteral(" at ") + found->diskPath;
        if (detected != 0)
            identity += QStringLiteral(" since ") + QString::number(detected);
        return identity;
    }
    return medium + QStringLiteral(" on ") + hardware;
}

// Returns where the pen is mounted and mounts it if it is not. It looks first at the mount points
// in the pen, then at our own note, and asks the service last. An empty result means failure, with
// the reason in error.
QString LinuxDrives::mountPointOf(QChar letter, QString *error) const
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("the pen is not present"));
        return {};
    }
    if (!found->mountPoints.isEmpty())
        return found->mountPoints.constFirst();
    {
        QMutexLocker locker(&m_lock);
        // Right after a mount of ours the signal with the new mount point may still be unread. The
        // note closes that gap and saves a second Mount call, which the service would refuse.
        if (const QString mounted = m_mountedByUs.value(found->volumePath); !mounted.isEmpty())
            return mounted;
    }
    if (!found->hasFilesystem) {
        setError(error, tr("it has no file system that Linux can mount; format it first"));
        return {};
    }
    const QDBusMessage reply = callService(found->volumePath, FilesystemIface, QStringLiteral("Mount"), {callOptions()},
                                           m_options.interactive);
    if (failed(reply)) {
        // Someone else, such as the desktop, mounted the volume after our copy of the pen was
        // made. The place is then asked from the service directly. It is not noted as ours, so
        // release() will leave that mount alone.
        if (reply.errorName() == AlreadyMounted) {
            const QDBusMessage points = callService(found->volumePath, PropertiesIface, QStringLiteral("Get"),
                                                    {FilesystemIface, QStringLiteral("MountPoints")}, false);
            if (!failed(points) && !points.arguments().isEmpty()) {
                // Properties.Get wraps its answer in a variant, so the list has to be taken out of
                // the QDBusVariant before it can be read.
                const QStringList list = byteStrings(points.arguments().constFirst().value<QDBusVariant>().variant());
                if (!list.isEmpty())
                    return list.constFirst();
            }
        }
        setError(error, tr("cannot mount: %1").arg(callError(reply)));
        return {};
    }
    const QString mountPoint = reply.arguments().value(0).toString();
    qCDebug(lcLinuxDrives).noquote() << "mounted" << found->device << "at" << mountPoint;
    QMutexLocker locker(&m_lock);
    // From here on the mount counts as made by this program, which is what release() goes by when
    // it decides whether to unmount.
    m_mountedByUs.insert(found->volumePath, mountPoint);
    return mountPoint;
}

// Does not mount anything, unlike rootPath(): it takes the mount point that is already known, or
// an empty one when the pen is not mounted.
quint32 LinuxDrives::allocationUnit(QChar letter) const
{
    const std::optional<Pen> found = pen(letter);
    if (!found)
        return 0;
    QString mounted = found->mountPoints.isEmpty() ? QString() : found->mountPoints.constFirst();
    if (mounted.isEmpty()) {
        QMutexLocker locker(&m_lock);
        mounted = m_mountedByUs.value(found->volumePath);
    }
    return blockSizeOfMount(mounted);
}

QString LinuxDrives::rootPath(QChar letter) const
{
    return reachRoot(letter, nullptr);
}

// Adds to mountPointOf() the warning in the log and a reason that may be null. The log line names
// the pen and its device, while the reason handed back is the bare cause, which leaves the wording
// to the caller.
QString LinuxDrives::reachRoot(QChar letter, QString *reason) const
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        if (reason)
            *reason = tr("the pen is not present");
        return {};
    }
    QString error;
    const QString root = mountPointOf(letter, &error);
    if (root.isEmpty()) {
        qCWarning(lcLinuxDrives).noquote()
            << QStringLiteral("pen %1 (%2): %3").arg(found->letter).arg(found->device, error);
        if (reason)
            *reason = error;
    }
    return root;
}

bool LinuxDrives::volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const
{
    *totalBytes = 0;
    *freeBytes = 0;
    const std::optional<Pen> found = pen(letter);
    if (!found)
        return false;
    // Asking for the sizes of a pen with a file system mounts it if need be, since only a mounted
    // file system can tell its free space. Without a file system, the attempt to mount is spared.
    const QString root = found->hasFilesystem ? mountPointOf(letter, nullptr) : QString();
    if (root.isEmpty()) {
        // Nothing to read but the medium: nothing can be written on it as it
        // is, and all of it is there for a format.
        *totalBytes = found->size;
        return found->size > 0;
    }
    struct statvfs fs
    {
    };
    // Both figures count in units of f_frsize: 1000 blocks of 4096 bytes are 4,096,000 bytes. The
    // free space is taken from f_bavail, which leaves out blocks reserved for the superuser.
    if (::statvfs(QFile::encodeName(root).constData(), &fs) != 0)
        return false;
    *totalBytes = quint64(fs.f_blocks) * fs.f_frsize;
    *freeBytes = quint64(fs.f_bavail) * fs.f_frsize;
    return true;
}

// Finds the pen by device number, not by comparing path prefixes, so links and several mount
// points of one volume make no difference. The lookup of the path comes before the lock is taken,
// as it may have to wait for a slow medium.
QChar LinuxDrives::letterOfPath(const QString &path) const
{
    if (path.isEmpty())
        return {};
    const quint64 device = deviceOf(path);
    QMutexLocker locker(&m_lock);
    for (const Pen &pen : std::as_const(m_pens)) {
        if (device != 0 && pen.deviceNumbers.contains(device))
            return pen.letter;
    }
    return {};
}

bool LinuxDrives::canFormat(FileSystem fileSystem) const
{
    // The answer changes only when tools are installed or removed, and the
    // window asks on every change of its form: the service is asked once.
    QMutexLocker locker(&m_canFormatLock);
    // Slot 1 is for NTFS and slot 0 for FAT. Each holds yes, no or nothing yet.
    std::optional<bool> &known = m_canFormat[fileSystem == FileSystem::Ntfs ? 1 : 0];
    // When the service gives no answer the slot stays empty: this call returns false, but the next
    // one asks again. Only a real yes or no is kept.
    if (!known)
        known = askCanFormat(fileSystem);
    return known.value_or(false);
}

std::optional<bool> LinuxDrives::askCanFormat(FileSystem fileSystem) const
{
    const QString type = fileSystem == FileSystem::Ntfs ? QStringLiteral("ntfs") : QStringLiteral("vfat");
    const QDBusMessage reply = callService(ManagerPath, ManagerIface, QStringLiteral("CanFormat"), {type}, false);
    if (failed(reply) || reply.arguments().isEmpty()) {
        qCDebug(lcLinuxDrives).noquote() << "cannot ask whether" << type << "can be formatted:" << callError(reply);
        return std::nullopt;
    }
    // The answer is one structure of a flag and a text. The two have to be read in that order and
    // between beginStructure() and endStructure(), since the argument is a stream. The text names
    // the tool that is needed when the flag is false.
    const QDBusArgument answer = reply.arguments().constFirst().value<QDBusArgument>();
    bool available = false;
    QString missing;
    answer.beginStructure();
    answer >> available >> missing;
    answer.endStructure();
    if (!available)
        qCDebug(lcLinuxDrives).noquote() << type << "cannot be formatted here; missing:" << missing;
    return available;
}

bool LinuxDrives::stillThePen(const Pen &pen, QString *error) const
{
    // A pen pulled while we unmounted it may give its device name to the next
    // disk plugged; the drive's object names the hardware itself.
    const std::optional<Pen> now = this->pen(pen.letter);
    // All three paths must agree. The volume is compared as well, because the callers go on to act
    // on that very volume and not just on the drive.
    if (now && now->diskPath == pen.diskPath && now->drivePath == pen.drivePath && now->volumePath == pen.volumePath)
        return true;
    setError(error, tr("pen %1 (%2) was removed").arg(pen.letter).arg(pen.device));
    return false;
}

// Unmounts whatever is mounted from the pen's disk, not just the volume shown, since a format or
// an eject concerns its other partitions too. What is mounted is collected under the lock and
// unmounted after it. With a fresh tree given, mounts that the mirror has not heard of are
// included.
bool LinuxDrives::unmountAll(const Pen &pen, QString *error, const ManagedObjects *fresh) const
{
    QList<std::pair<QString, QStringList>> mounted;
    {
        QMutexLocker locker(&m_lock);
        const ManagedObjects objects = fresh ? *fresh : m_objects;
        for (const Disk &disk : disksOf(objects)) {
            if (disk.path != pen.diskPath)
                continue;
            for (int i = 0; i < disk.blockPaths.size(); ++i) {
                QStringList points = disk.facts.blocks.at(i).mountPoints;
                // A mount of ours may be missing from the tree for a moment after it was made, so
                // the note is added when the list does not have it.
                const QString ours = m_mountedByUs.value(disk.blockPaths.at(i));
                if (!ours.isEmpty() && !points.contains(ours))
                    points.append(ours);
                if (!points.isEmpty())
                    mounted.append({disk.blockPaths.at(i), points});
            }
        }
    }
    for (const auto &[path, points] : mounted) {
        const QDBusMessage reply =
            callService(path, FilesystemIface, QStringLiteral("Unmount"), {callOptions()}, m_options.interactive);
        // NotMounted means that someone else was faster and counts as done. Any other failure ends
        // the loop; volumes unmounted before it stay unmounted, and their notes are gone already.
        if (failed(reply) && reply.errorName() != NotMounted) {
            setError(error,
                     tr("pen %1: cannot unmount %2: %3").arg(pen.letter).arg(points.join(u' '), callError(reply)));
            return false;
        }
        QMutexLocker locker(&m_lock);
        m_mountedByUs.remove(path);
    }
    return true;
}

// Goes through checks, unmount, format, own serial for NTFS and mount, in that order. A false
// result after the Format call can mean that the old content is gone: the step that gives the
// serial number can still fail on a freshly formatted volume.
bool LinuxDrives::format(QChar letter, FileSystem fileSystem, const QString &label, QString *error)
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    // Checked before anything is unmounted, so a label the file system cannot hold leaves the pen
    // as it was.
    if (const QString refused = VolumeLabel::refusal(label, fileSystem); !refused.isEmpty()) {
        setError(error, tr("pen %1: %2").arg(found->letter).arg(refused));
        return false;
    }
    const bool fat = fileSystem == FileSystem::Fat32;
    if (!unmountAll(*found, error))
        return false;
    if (fat && found->size < Fat32SmallestSize)
        qCInfo(lcLinuxDrives).noquote() << "pen" << found->letter << "is under 512 MiB: the formatting tool may give it"
                                        << "FAT16 rather than FAT32";
    QVariantMap options = callOptions();
    options.insert(QStringLiteral("label"), label);
    // Has the service set the type in the partition table to match the new file system, so that
    // other systems do not go by the old one.
    options.insert(QStringLiteral("update-partition-type"), true);
    const QString type = fat ? QStringLiteral("vfat") : QStringLiteral("ntfs");
    // The last look before the data is lost. Unmounting can take long, even with a password dialog
    // in between, and the pen may have been changed meanwhile.
    if (!stillThePen(*found, error))
        return false;
    const QDBusMessage reply = callService(found->volumePath, BlockIface, QStringLiteral("Format"), {type, options},
                                           m_options.interactive, FormatTimeout);
    if (failed(reply)) {
        setError(
            error,
            tr("pen %1 (%2): format as %3 failed: %4").arg(found->letter).arg(found->device, type, callError(reply)));
        return false;
    }
    qCDebug(lcLinuxDrives).noquote() << "formatted" << found->device << "as" << type << "labelled" << label;
    // The service announces the new type and UUID by a signal that the GUI
    // thread may read after the job has begun writing files; the attribute
    // word must follow the new file system from the first file on, and the
    // volume's identity taken after the format must not change later.
    refreshBlock(found->volumePath);
    {
        // The type goes into both places: storeOfPath() reads it from the pen, and the next
        // evaluate() builds the pen anew from the tree. With one of them left old, attributes
        // could be written the FAT way on an NTFS volume or the other way round. It also covers a
        // refreshBlock() that failed.
        QMutexLocker locker(&m_lock);
        auto object = m_objects.find(QDBusObjectPath(found->volumePath));
        if (object != m_objects.end() && object->contains(BlockIface))
            (*object)[BlockIface].insert(QStringLiteral("IdType"), type);
        if (auto it = m_pens.find(found->letter); it != m_pens.end() && it->volumePath == found->volumePath)
            it->fileSystem = type;
    }
    // This comes before the mount, as the serial number is written through the raw device and a
    // mounted driver would hold the old one. FAT volumes skip the step.
    if (!fat && !giveOwnSerial(*found, error))
        return false;
    // The new file system is mounted now; a kernel that cannot mount it (no
    // vfat module) leaves the pen formatted, and a later use says so.
    const QDBusMessage mounted = callService(found->volumePath, FilesystemIface, QStringLiteral("Mount"),
                                             {callOptions()}, m_options.interactive);
    if (failed(mounted)) {
        qCInfo(lcLinuxDrives).noquote() << "pen" << found->letter << "formatted but not mounted:" << callError(mounted);
    } else {
        QMutexLocker locker(&m_lock);
        // Noted as ours, so rootPath() finds the volume at once and release() may unmount it
        // later.
        m_mountedByUs.insert(found->volumePath, mounted.arguments().value(0).toString());
    }
    return true;
}

bool LinuxDrives::setLabel(QChar letter, const QString &label, QString *error)
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    // A pen that is not NTFS is held to the FAT rules for labels, even when it has another file
    // system.
    const FileSystem fileSystem = found->fileSystem == QLatin1String("ntfs") ? FileSystem::Ntfs : FileSystem::Fat32;
    if (const QString refused = VolumeLabel::refusal(label, fileSystem); !refused.isEmpty()) {
        setError(error, tr("pen %1: %2").arg(found->letter).arg(refused));
        return false;
    }
    // The service labels a mounted FAT volume but refuses a mounted NTFS one.
    const bool remount = fileSystem == FileSystem::Ntfs && !mountPointOf(letter, nullptr).isEmpty();
    // The test above calls mountPointOf(), which mounts a volume that was not mounted. An NTFS pen
    // that can be mounted therefore takes this way and ends up mounted, whatever its state before.
    if (remount && !unmountAll(*found, error))
        return false;
    const QDBusMessage reply = callService(found->volumePath, FilesystemIface, QStringLiteral("SetLabel"),
                                           {label, callOptions()}, m_options.interactive);
    // The failure is remembered instead of returned, so that a pen unmounted for this call is
    // mounted again even when the label was refused.
    bool labelled = true;
    if (failed(reply)) {
        setError(
            error,
            tr("pen %1 (%2): the label cannot be set: %3").arg(found->letter).arg(found->device, callError(reply)));
        labelled = false;
    }
    if (remount) {
        // The mount point follows the label: the old one is gone, and no
        // file may be written where it was.
        const QDBusMessage mounted = callService(found->volumePath, FilesystemIface, QStringLiteral("Mount"),
                                                 {callOptions()}, m_options.interactive);
        const QString point = failed(mounted) ? QString() : mounted.arguments().value(0).toString();
        QMutexLocker locker(&m_lock);
        // The pen in the map is changed only if it is still on the same volume. The list of mount
        // points is replaced, and left empty when the mount failed, so that mountPointOf() mounts
        // afresh instead of handing out a folder that is gone.
        if (auto it = m_pens.find(found->letter); it != m_pens.end() && it->volumePath == found->volumePath)
            it->mountPoints = point.isEmpty() ? QStringList() : QStringList{point};
        if (!point.isEmpty())
            m_mountedByUs.insert(found->volumePath, point);
        else
            qCWarning(lcLinuxDrives).noquote()
                << "pen" << found->letter << "labelled but not mounted again:" << callError(mounted);
    }
    return labelled;
}

// The steps are flush, unmount, check, then power off or eject. Each one returns on failure, so
// the hardware is not touched while data may still be waiting or a volume is in use.
bool LinuxDrives::eject(QChar letter, QString *error)
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    QStringList points = found->mountPoints;
    {
        QMutexLocker locker(&m_lock);
        // Adds a mount of ours that the pen's own list does not show yet; without it that file
        // system would be unmounted without its flush being checked.
        if (const QString ours = m_mountedByUs.value(found->volumePath); !ours.isEmpty() && !points.contains(ours))
            points.append(ours);
    }
    for (const QString &point : std::as_const(points)) {
        // syncfs reports a write-back error that happened since the file system
        // was opened here; a copy that never reached the medium fails the eject.
        const int fd = ::open(QFile::encodeName(point).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0) {
            // Read before close(), which can change errno. When open() itself failed there is
            // nothing to close, and the reason is that of the open.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            setError(error, tr("pen %1: flushing %2 failed: %3").arg(found->letter).arg(point, reason));
            return false;
        }
        ::close(fd);
    }
    if (!unmountAll(*found, error))
        return false;

    // PowerOff and Eject act on the drive, not on the volume, so a disk that took the place of the
    // pen during the unmount must not be hit by them.
    if (!stillThePen(*found, error))
        return false;
    QDBusMessage reply;
    if (found->loop) {
        // A loop device has no drive to power off; deleting it detaches the file behind it, which
        // is the same thing for a pen of this kind.
        reply =
            callService(found->diskPath, LoopIface, QStringLiteral("Delete"), {callOptions()}, m_options.interactive);
    } else {
        QVariantMap drive;
        {
            QMutexLocker locker(&m_lock);
            // Copied under the lock, so that the two lookups below see the same state and no lock
            // is held during the call that follows.
            drive = m_objects.value(QDBusObjectPath(found->drivePath)).value(DriveIface);
        }
        // Powering off is preferred, since the whole device can then be unplugged; Eject concerns
        // the medium only. A drive that offers neither is done once it is unmounted, and the
        // result is true.
        if (drive.value(QStringLiteral("CanPowerOff")).toBool())
            reply = callService(found->drivePath, DriveIface, QStringLiteral("PowerOff"), {callOptions()},
                                m_options.interactive);
        else if (drive.value(QStringLiteral("Ejectable")).toBool())
            reply = callService(found->drivePath, DriveIface, QStringLiteral("Eject"), {callOptions()},
                                m_options.interactive);
        else
            return true;
    }
    // The volumes are unmounted and flushed at this point, and the message says so: the data is
    // written even though the drive did not let go.
    if (failed(reply)) {
        setError(
            error,
            tr("pen %1 (%2): unmounted but not ejected: %3").arg(found->letter).arg(found->device, callError(reply)));
        return false;
    }
    qCDebug(lcLinuxDrives).noquote() << "ejected" << found->letter << found->device;
    return true;
}

// The service opens the device for us, so the program needs no rights on the device file. The
// returned object owns the descriptor and closes it when its last copy goes, so a caller has to
// keep it for as long as it uses the number. An invalid object means failure, with the message
// already set.
QDBusUnixFileDescriptor LinuxDrives::openVolume(const Pen &pen, const QString &mode, QString *error) const
{
    const QDBusMessage reply = callService(pen.volumePath, BlockIface, QStringLiteral("OpenDevice"),
                                           {mode, callOptions()}, m_options.interactive);
    const QDBusUnixFileDescriptor device = failed(reply) || reply.arguments().isEmpty()
                                               ? QDBusUnixFileDescriptor()
                                               : reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    if (!device.isValid())
        setError(error, tr("pen %1 (%2): the device cannot be opened: %3")
                            .arg(pen.letter)
                            .arg(pen.device, failed(reply) ? callError(reply) : tr("no descriptor came back")));
    return device;
}

// Writes a new serial number into a freshly made NTFS volume and waits until the mirror shows it
// as the UUID. Only failing to open the device or to write the number makes the result false; a
// service that is slow to notice does not.
bool LinuxDrives::giveOwnSerial(const Pen &pen, QString *error)
{
    const quint64 serial = NtfsSerial::fresh();
    {
        // The inner block closes the device before Rescan is called, so the service does not read
        // it while we still hold it open for writing.
        const QDBusUnixFileDescriptor device = openVolume(pen, QStringLiteral("rw"), error);
        if (!device.isValid())
            return false;
        QString why;
        if (!NtfsSerial::write(device.fileDescriptor(), serial, &why)) {
            setError(error, tr("pen %1 (%2): the new volume cannot get a serial number of its own: %3")
                                .arg(pen.letter)
                                .arg(pen.device, why));
            return false;
        }
    }
    // The service reads the volume again, so that the new serial is its UUID,
    // and so the pen's identity, before anything is written on it.
    const QString uuid = NtfsSerial::uuid(serial);
    const QDBusMessage rescanned =
        callService(pen.volumePath, BlockIface, QStringLiteral("Rescan"), {callOptions()}, m_options.interactive);
    // Not an error: the loop below asks for the properties anyway and has its own way out if the
    // new UUID does not appear.
    if (failed(rescanned))
        qCDebug(lcLinuxDrives).noquote() << "cannot have" << pen.device << "read again:" << callError(rescanned);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Asks, compares and sleeps 100 ms in turn, for about 50 rounds at most (5000 ms).
        // refreshBlock() comes before the lock because it takes the lock itself.
        refreshBlock(pen.volumePath);
        QMutexLocker locker(&m_lock);
        auto object = m_objects.find(QDBusObjectPath(pen.volumePath));
        // The pen was pulled while we waited. There is no UUID left to correct, so the loop just
        // ends.
        if (object == m_objects.end() || !object->contains(BlockIface))
            break;
        QVariantMap &block = (*object)[BlockIface];
        if (block.value(IdUuid).toString().compare(uuid, Qt::CaseInsensitive) == 0)
            break;
        if (waited.hasExpired(UuidTime)) {
            qCInfo(lcLinuxDrives).noquote() << "the service still shows the old UUID of" << pen.device;
            // The serial number is known to be on the medium, so its UUID is entered by hand.
            // volumeIdentity() then gives the same answer now as after the service has caught up.
            block.insert(IdUuid, uuid);
            break;
        }
        // Unlocked for the pause, so that signal handlers and readers on other threads can go on
        // between two rounds.
        locker.unlock();
        QThread::msleep(100);
    }
    qCDebug(lcLinuxDrives).noquote() << "gave" << pen.device << "the serial number" << uuid;
    return true;
}

// Makes later reads come from the medium instead of from memory, as a check of written data needs.
// A whole pen goes by its disk, a kernel file system needs nothing here, and a FUSE mount goes by
// the device of the volume.
bool LinuxDrives::dropCache(QChar letter, QString *error)
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    bool whole = false;
    {
        QMutexLocker locker(&m_lock);
        // Copied out, because the calls below must not run under the lock.
        whole = m_whole;
    }
    // A whole pen is read through its disk, whose cache is dropped; nothing
    // of it is mounted for that.
    if (whole) {
        QDBusMessage reply;
        const QDBusUnixFileDescriptor disk = openBlock(found->diskPath, QStringLiteral("r"), O_CLOEXEC, &reply);
        if (!disk.isValid()) {
            setError(error, tr("pen %1 (%2): the device cannot be opened: %3")
                                .arg(found->letter)
                                .arg(found->device, failed(reply) ? callError(reply) : tr("no descriptor came back")));
            return false;
        }
        return dropDeviceCache(*found, disk, error);
    }
    QString why;
    // May mount the pen, since the kind of file system in use can only be told from the mounted
    // folder.
    const QString root = mountPointOf(letter, &why);
    if (root.isEmpty()) {
        setError(error, tr("pen %1 (%2): %3").arg(found->letter).arg(found->device, why));
        return false;
    }
    struct statfs fs
    {
    };
    if (::statfs(QFile::encodeName(root).constData(), &fs) != 0) {
        setError(error, tr("pen %1 (%2): %3").arg(found->letter).arg(found->device, qt_error_string(errno)));
        return false;
    }
    // The kernel's own file systems read a file's data from the medium once
    // the file's pages are gone.
    if (fs.f_type != FUSE_SUPER_MAGIC)
        return true;
    // A FUSE driver such as ntfs-3g reads through the block device, whose pages the kernel keeps
    // apart from those of the file. They have to go too, or a read would be answered from memory.
    const QDBusUnixFileDescriptor device = openVolume(*found, QStringLiteral("r"), error);
    if (!device.isValid())
        return false;
    return dropDeviceCache(*found, device, error);
}

bool LinuxDrives::dropDeviceCache(const Pen &pen, const QDBusUnixFileDescriptor &device, QString *error) const
{
    // Pages not yet written stay in memory whatever is asked: they are
    // written first.
    int failure = ::fsync(device.fileDescriptor()) == 0 ? 0 : errno;
    // posix_fadvise() returns the error number and leaves errno alone, unlike fsync() above, so
    // its result is stored as it is. Offset 0 with length 0 means the whole device.
    if (failure == 0)
        failure = ::posix_fadvise(device.fileDescriptor(), 0, 0, POSIX_FADV_DONTNEED);
    if (failure != 0) {
        setError(error, tr("pen %1 (%2): %3").arg(pen.letter).arg(pen.device, qt_error_string(failure)));
        return false;
    }
    return true;
}

// Undoes a mount this program made and leaves others as they are. A pen that is gone, or that we
// did not mount, counts as released: the result is true and unmounted stays false.
bool LinuxDrives::release(QChar letter, bool *unmounted, QString *error)
{
    if (unmounted)
        *unmounted = false;
    const std::optional<Pen> found = pen(letter);
    if (!found)
        return true;
    QString ours;
    {
        QMutexLocker locker(&m_lock);
        ours = m_mountedByUs.value(found->volumePath);
    }
    if (ours.isEmpty())
        return true;
    const QDBusMessage reply = callService(found->volumePath, FilesystemIface, QStringLiteral("Unmount"),
                                           {callOptions()}, m_options.interactive);
    // With NotMounted the volume is already free, so our note is dropped just as after a
    // successful call.
    if (failed(reply) && reply.errorName() != NotMounted) {
        setError(error, tr("pen %1: cannot unmount %2: %3").arg(found->letter).arg(ours, callError(reply)));
        return false;
    }
    {
        QMutexLocker locker(&m_lock);
        m_mountedByUs.remove(found->volumePath);
    }
    // False when the service answered NotMounted: the volume is free, but it was not this call
    // that freed it.
    if (unmounted)
        *unmounted = !failed(reply);
    qCDebug(lcLinuxDrives).noquote() << "released" << found->letter << found->device << "from" << ours;
    return true;
}

// Chooses the store by the file system type noted for the pen, without opening the file. A path
// that is on no pen, or whose pen goes away between the two lookups, gets the derived store.
AttributeWord::Store LinuxDrives::storeOfPath(const QString &path) const
{
    const QChar letter = letterOfPath(path);
    if (letter.isNull())
        return AttributeWord::Store::Derived;
    const std::optional<Pen> found = pen(letter);
    return found ? AttributeWord::storeForType(found->fileSystem) : AttributeWord::Store::Derived;
}

quint32 LinuxDrives::attributes(const QString &path) const
{
    const AttributeWord::Store store = storeOfPath(path);
    // The base class handles files that have no stored word, which includes files outside the
    // pens.
    if (store == AttributeWord::Store::Derived)
        return DriveBackend::attributes(path);
    quint32 word = 0;
    QString error;
    if (AttributeWord::read(path, store, &word, &error))
        return word;
    // The caller has no room for a message; the derived word at least tells a
    // folder from a file and keeps a read-only file read-only.
    qCWarning(lcLinuxDrives).noquote() << error;
    return DriveBackend::attributes(path);
}

bool LinuxDrives::setAttributes(const QString &path, quint32 word)
{
    const AttributeWord::Store store = storeOfPath(path);
    if (store == AttributeWord::Store::Derived)
        return DriveBackend::setAttributes(path, word);
    QString error;
    if (AttributeWord::write(path, store, word, &error))
        return true;
    // Unlike reading, writing has no second way: the derived store could hold read-only at best,
    // and the caller would take the other bits as kept.
    qCWarning(lcLinuxDrives).noquote() << error;
    return false;
}

bool LinuxDrives::derivesAttributes(QChar letter) const
{
    // A pen without a file system has an empty type, for which the store is derived too, so the
    // answer for it is true.
    const std::optional<Pen> found = pen(letter);
    return found && AttributeWord::storeForType(found->fileSystem) == AttributeWord::Store::Derived;
}

// Checks the pen, the place of the file and the file system in this order before NtfsAcl::lock()
// changes anything, so each refusal names its own cause.
bool LinuxDrives::lockFile(QChar letter, const QString &path, QString *error)
{
    const QChar upper = DriveLetter::normalized(letter);
    const std::optional<Pen> found = pen(upper);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(upper));
        return false;
    }
    // The letter is found from the device that holds the path, so a file elsewhere is refused even
    // if its path looks right. Folders are refused as well.
    if (letterOfPath(path) != upper || !QFileInfo(path).isFile()) {
        setError(error, tr("pen %1: \"%2\" is not a file on it").arg(upper).arg(path));
        return false;
    }
    if (found->fileSystem != QLatin1String("ntfs")) {
        setError(error, tr("pen %1 (%2): \"%3\" cannot be locked: only NTFS keeps a lock, and this "
                           "pen is %4")
                            .arg(upper)
                            .arg(found->device, path,
                                 found->fileSystem.isEmpty() ? tr("without a file system") : found->fileSystem));
        return false;
    }
    QString why;
    if (!NtfsAcl::lock(path, &why)) {
        setError(error, tr("pen %1 (%2): %3").arg(upper).arg(found->device, why));
        return false;
    }
    qCDebug(lcLinuxDrives).noquote() << "locked" << path << "on" << found->device;
    return true;
}

namespace {

// The service has several errors that begin this way, such as the one for a password dialog that
// was dismissed. Comparing the beginning covers them together.
const QString NotAuthorizedPrefix = QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorized");

// The partitions the kernel holds now for a whole disk, by device number,
// from its own table in sysfs; none when the kernel does not know the disk
// (a disk the service only pretends).
std::optional<QSet<quint64>> kernelPartitions(quint64 disk)
{
    // For the device number 8:16 the folder is /sys/dev/block/8:16, in which the kernel lists the
    // partitions of that disk as subfolders.
    const QString folder = QStringLiteral("/sys/dev/block/%1:%2").arg(::major(dev_t(disk))).arg(::minor(dev_t(disk)));
    if (disk == 0 || !QFileInfo(folder).isDir())
        return std::nullopt;
    QSet<quint64> partitions;
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The folder of a disk also holds subfolders such as "queue" and "holders"; only a
        // partition has a file named "partition" in it.
        if (!QFileInfo::exists(folder + u'/' + name + QStringLiteral("/partition")))
            continue;
        QFile dev(folder + u'/' + name + QStringLiteral("/dev"));
        if (!dev.open(QIODevice::ReadOnly))
            continue;
        // The file holds a text such as "8:17" and a line end, which gives major 8 and minor 17.
        // They are joined into one number so that it compares with the DeviceNumber of the
        // service.
        const QList<QByteArray> numbers = dev.readAll().trimmed().split(':');
        if (numbers.size() == 2)
            partitions.insert(quint64(::makedev(numbers.at(0).toUInt(), numbers.at(1).toUInt())));
    }
    return partitions;
}

// The same set as kernelPartitions() gives, but as the object tree shows it. settleDevice() waits
// until the two agree.
QSet<quint64> partitionsOf(const LinuxDrives::ManagedObjects &objects, const QString &diskPath)
{
    QSet<quint64> partitions;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (it->contains(PartitionIface) && it->contains(BlockIface)
            && objectPath(it->value(PartitionIface).value(QStringLiteral("Table"))) == diskPath)
            partitions.insert(it->value(BlockIface).value(QStringLiteral("DeviceNumber")).toULongLong());
    }
    return partitions;
}

// The interfaces the disk's own object has (a partition table, a file
// system), which a medium written anew changes.
QStringList interfacesOf(const LinuxDrives::ManagedObjects &objects, const QString &diskPath)
{
    QStringList interfaces = objects.value(QDBusObjectPath(diskPath)).keys();
    // Sorted so that two lists with the same names compare equal.
    interfaces.sort();
    return interfaces;
}

} // namespace

void LinuxDrives::setWholePens(bool whole)
{
    {
        QMutexLocker locker(&m_lock);
        // With no change there is nothing to rebuild, and no signals are sent.
        if (m_whole == whole)
            return;
        m_whole = whole;
    }
    // evaluate() belongs on the thread of this object. Called from another thread this only queues
    // it, so device and size of the pens may show the old mode for a moment after the return. The
    // letters stay, as they are kept by disk.
    if (QThread::currentThread() == thread())
        evaluate();
    else
        QMetaObject::invokeMethod(this, &LinuxDrives::evaluate, Qt::QueuedConnection);
}

// The size of the whole disk in bytes, taken from the tree, whatever volume the pen is shown by.
// It is 0 when the pen is not present.
quint64 LinuxDrives::deviceSize(QChar letter) const
{
    QMutexLocker locker(&m_lock);
    const auto found = m_pens.constFind(DriveLetter::normalized(letter));
    if (found == m_pens.cend())
        return 0;
    return m_objects.value(QDBusObjectPath(found->diskPath))
        .value(BlockIface)
        .value(QStringLiteral("Size"))
        .toULongLong();
}

bool LinuxDrives::stillTheDrive(const Pen &pen, QString *error) const
{
    const std::optional<Pen> now = this->pen(pen.letter);
    // The volume is left out of this comparison, unlike in stillThePen(): writing a whole medium
    // changes its partitions, and the pen is still the same drive afterwards.
    if (now && now->diskPath == pen.diskPath && now->drivePath == pen.drivePath)
        return true;
    setError(error, tr("pen %1 (%2) was removed").arg(pen.letter).arg(pen.device));
    return false;
}

// Opens a block with extra open flags and gives the reply back through the pointer, so that the
// caller can choose between trying again and reporting. No message is set here.
QDBusUnixFileDescriptor LinuxDrives::openBlock(const QString &path, const QString &mode, int flags,
                                               QDBusMessage *reply) const
{
    QVariantMap options = callOptions();
    options.insert(QStringLiteral("flags"), flags);
    *reply = callService(path, BlockIface, QStringLiteral("OpenDevice"), {mode, options}, m_options.interactive);
    if (failed(*reply) || reply->arguments().isEmpty())
        return {};
    return reply->arguments().constFirst().value<QDBusUnixFileDescriptor>();
}

// Returns a descriptor on the whole disk that the caller has to close, or -1 with a message. For
// writing, everything on the disk is unmounted first; for reading, mounts are left alone.
int LinuxDrives::openDevice(QChar letter, DeviceAccess access, bool *direct, QString *error)
{
    if (direct)
        *direct = false;
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return -1;
    }
    const bool write = access == DeviceAccess::Write;
    if (write) {
        // What the service says now, not what its signals told so far: a
        // file system mounted a moment ago is unmounted too.
        const std::optional<ManagedObjects> now = serviceObjects(error);
        // Without a fresh tree it is not known what is mounted, so writing is refused then as
        // well.
        if (!now || !unmountAll(*found, error, &*now))
            return -1;
    }
    // Comes after the unmount, which can take long, and right before the device is opened by its
    // path.
    if (!stillTheDrive(*found, error))
        return -1;
    // O_EXCL on the whole disk keeps every partition of it from being
    // mounted while it is written; a partition mounted meanwhile fails it.
    const int flags = O_CLOEXEC | (write ? O_EXCL : 0);
    const QString mode = write ? QStringLiteral("rw") : QStringLiteral("r");
    QDBusMessage reply;
    QDBusUnixFileDescriptor device = openBlock(found->diskPath, mode, flags | O_DIRECT, &reply);
    // A device that takes no direct I/O is opened without it; a refusal of
    // the system's authorisation is final.
    if (!device.isValid() && !reply.errorName().startsWith(NotAuthorizedPrefix)) {
        qCDebug(lcLinuxDrives).noquote() << "no direct I/O on" << found->device << ":" << callError(reply);
        // The same request without O_DIRECT; O_EXCL stays in the flags, so a disk that is in use
        // fails here too, and the error reported below is that of this second try.
        device = openBlock(found->diskPath, mode, flags, &reply);
    }
    if (!device.isValid()) {
        setError(error, tr("pen %1 (%2): the device cannot be opened: %3")
                            .arg(found->letter)
                            .arg(found->device, failed(reply) ? callError(reply) : tr("no descriptor came back")));
        return -1;
    }
    // Our own descriptor, which outlives the message that brought it.
    const int fd = ::fcntl(device.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        setError(error, tr("pen %1 (%2): %3").arg(found->letter).arg(found->device, qt_error_string(errno)));
        return -1;
    }
    // Asked of the descriptor itself rather than remembered from the tries above. The caller needs
    // the true answer, because direct I/O requires aligned buffers, offsets and lengths.
    const bool isDirect = (::fcntl(fd, F_GETFL) & O_DIRECT) != 0;
    if (direct)
        *direct = isDirect;
    qCDebug(lcLinuxDrives).noquote() << "opened" << found->device << (write ? "for writing" : "for reading")
                                     << (isDirect ? "direct" : "through the cache");
    return fd;
}

// Fetches a tree of its own and leaves m_objects alone, so the signals go on patching a mirror
// that was not replaced under them.
std::optional<LinuxDrives::ManagedObjects> LinuxDrives::serviceObjects(QString *error) const
{
    const QDBusMessage reply =
        callService(RootPath, ObjectManagerIface, QStringLiteral("GetManagedObjects"), {}, false);
    if (failed(reply) || reply.arguments().isEmpty()) {
        setError(error, tr("the UDisks2 service does not answer: %1").arg(callError(reply)));
        return std::nullopt;
    }
    return qdbus_cast<ManagedObjects>(reply.arguments().constFirst().value<QDBusArgument>());
}

// Reads m_objects without locking, so the caller has to hold m_lock; waitForShape() does in both
// of its ways.
LinuxDrives::Shape LinuxDrives::shapeInTree(const QString &diskPath) const
{
    return {partitionsOf(m_objects, diskPath), interfacesOf(m_objects, diskPath)};
}

// Waits until the mirror shows the expected partitions and interfaces, and returns false when the
// timeout in milliseconds ends first. The thread of this object must keep reading signals
// meanwhile and runs an event loop; any other thread sleeps on a condition.
bool LinuxDrives::waitForShape(const QString &diskPath, const Shape &expected, int timeout)
{
    if (QThread::currentThread() == thread()) {
        // The tree follows the service's signals, which this thread reads.
        const auto shown = [&] {
            QMutexLocker locker(&m_lock);
            return shapeInTree(diskPath) == expected;
        };
        // The signals may have been read before this call. No further one would then come to end
        // the loop, and the wait would last the full time.
        if (shown())
            return true;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // With the loop as context the connection ends with it, so the lambda cannot run later,
        // when the local variables it refers to are gone.
        connect(this, &LinuxDrives::treeEvaluated, &loop, [&] {
            if (shown())
                loop.quit();
        });
        limit.start(timeout);
        loop.exec();
        // The loop also ends when the time is up, so the tree is looked at once more to tell the
        // two cases apart.
        return shown();
    }
    // A fixed end rather than a length: wake-ups for other changes do not make the total wait
    // longer.
    const QDeadlineTimer deadline(timeout);
    QMutexLocker locker(&m_lock);
    while (shapeInTree(diskPath) != expected) {
        // wait() releases m_lock while it sleeps and takes it again before it returns, so
        // evaluate() can work in between. After a timeout the tree is compared a last time, in
        // case it changed just then.
        if (!m_treeChanged.wait(&m_lock, deadline))
            return shapeInTree(diskPath) == expected;
    }
    return true;
}

// Brings the mirror in line with a disk that was written as a whole: the service rescans it, the
// expected partitions are worked out, the tree is awaited, and then the properties of the blocks
// are fetched. Files on the new partitions should be reached only after this returned true.
bool LinuxDrives::settleDevice(QChar letter, QString *error)
{
    const std::optional<Pen> found = pen(letter);
    if (!found) {
        setError(error, tr("pen %1 is not present").arg(letter));
        return false;
    }
    if (!stillTheDrive(*found, error))
        return false;
    // For a whole disk the service has the kernel read its partition table
    // again, which a write through the device alone does not.
    const QDBusMessage rescanned =
        callService(found->diskPath, BlockIface, QStringLiteral("Rescan"), {callOptions()}, m_options.interactive);
    if (failed(rescanned)) {
        setError(error, tr("pen %1 (%2): its new partition table cannot be read: %3")
                            .arg(found->letter)
                            .arg(found->device, callError(rescanned)));
        return false;
    }
    quint64 number = 0;
    {
        QMutexLocker locker(&m_lock);
        // The number of the disk itself, by which its partitions are found in sysfs. It is 0 if
        // the disk has left the tree, and kernelPartitions() then gives no answer.
        number = m_objects.value(QDBusObjectPath(found->diskPath))
                     .value(BlockIface)
                     .value(QStringLiteral("DeviceNumber"))
                     .toULongLong();
    }
    // The service has read the disk itself again by now; its partitions
    // come as the kernel announces them. What the kernel holds is what the
    // tree must come to show; a disk the kernel does not know is taken as
    // the service shows it.
    const std::optional<ManagedObjects> now = serviceObjects(error);
    if (!now)
        return false;
    const std::optional<QSet<quint64>> kernel = kernelPartitions(number);
    // An empty set from the kernel is a valid answer, namely a disk without partitions, and is not
    // replaced by what the service shows. Only when the kernel gives no set at all does the
    // service's view count.
    const Shape expected{kernel ? *kernel : partitionsOf(*now, found->diskPath), interfacesOf(*now, found->diskPath)};
    if (!waitForShape(found->diskPath, expected, SettleLimit)) {
        setError(error, tr("pen %1 (%2): the system did not show its new partitions within %3 seconds")
                            .arg(found->letter)
                            .arg(found->device)
                            .arg(SettleLimit / 1000));
        return false;
    }
    // What the service now says of the disk and of each partition, before
    // anything reads them.
    QStringList blocks{found->diskPath};
    {
        QMutexLocker locker(&m_lock);
        // The paths are collected first and refreshed after the lock is gone, since refreshBlock()
        // takes it and makes a blocking call for each block.
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
            if (it->contains(PartitionIface)
                && objectPath(it->value(PartitionIface).value(QStringLiteral("Table"))) == found->diskPath)
                blocks.append(it.key().path());
        }
    }
    for (const QString &block : std::as_const(blocks))
        refreshBlock(block);
    // The pen's own values (its file system, its volume) follow at once.
    if (QThread::currentThread() == thread())
        evaluate();
    else
        QMetaObject::invokeMethod(this, &LinuxDrives::evaluate, Qt::QueuedConnection);
    // Asked again at the end, as the wait gave time enough to pull the pen; without this a new pen
    // under the same letter could be reported as settled.
    if (!stillTheDrive(*found, error))
        return false;
    qCDebug(lcLinuxDrives).noquote() << "pen" << found->letter << found->device << "shows" << expected.partitions.size()
                                     << "partitions";
    return true;
}

} // namespace Platform
