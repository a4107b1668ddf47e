/*
 * Exercises the Linux disk backend, and the vexo-cli program on top of it, against a mocked
 * UDisks2 service, so that plugging, formatting, mounting and ejecting need no real disk. Helper
 * functions build the D-Bus objects of a disk and hand them to the mock; the backend turns them
 * into letters and verdicts, and the mock's record of calls shows what the backend asked for in
 * return. The tests share one backend and one set of plugged disks and must run in the order they
 * are declared. Setup leaves pens D, E and F; one test ejects D, a later one uses up E and F, and
 * those after it start from no pen. A test placed before that point must remove the pens it adds,
 * because its neighbours expect the next letter to be G.
 */
#include "md5job.h"
#include "platform/linux/linuxdrives.h"
#include "platform/volumeentry.h"
#include "storage/jobfile.h"

#include "mocksystembus.h"
#include "testsupport.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using Platform::LinuxDrives;

namespace {

// The same string serves twice: as the bus name of the service and, in callMock(), as the
// interface of the mock's own control methods on the root object.
const QString Service = QStringLiteral("org.freedesktop.UDisks2");
const QString Root = QStringLiteral("/org/freedesktop/UDisks2");
const QString BlockIface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString DriveIface = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString PartitionIface = QStringLiteral("org.freedesktop.UDisks2.Partition");
const QString TableIface = QStringLiteral("org.freedesktop.UDisks2.PartitionTable");
const QString FilesystemIface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

// A disk has two objects with the same last path component, one under drives and one under
// block_devices. The partition is a block device only, so sdb gives drives/sdb, block_devices/sdb
// and block_devices/sdb1.
QString drivePath(const QString &name)
{
    return Root + QStringLiteral("/drives/") + name;
}

QString blockPath(const QString &device)
{
    return Root + QStringLiteral("/block_devices/") + device;
}

// Device numbers no real disk of this machine has, so that nothing real is
// mistaken for a mocked disk.
quint64 fakeNumber(int minor)
{
    // Major 250 stays fixed and the minor tells the mocked devices apart, so two devices plugged
    // at the same time need different minors.
    return quint64(makedev(250, minor));
}

// Sends a control request to the mock itself, such as AddDevice or ClearCalls, and blocks for up
// to 10 seconds. A failure comes back as an error reply rather than an exception, so callers have
// to look at the reply's type.
QDBusMessage callMock(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Root, Service, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message, QDBus::Block, 10000);
}

// Every method called on the mocked disks: "object method argument".
QStringList calls()
{
    // The record grows until ClearCalls empties it. A test that compares the whole list therefore
    // clears it first, and what it reads later still includes what it read before.
    const QDBusMessage reply = callMock(QStringLiteral("Calls"));
    QStringList result;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("Calls failed: ") + reply.errorMessage()};
    // The reply holds an array of three-string structures, which has to be taken apart in exactly
    // this nesting: open the array, open a structure, read its three strings in order, close it
    // again.
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString path, method, first;
        argument.beginStructure();
        argument >> path >> method >> first;
        argument.endStructure();
        // The path is cut to its last component, and an empty argument leaves no trailing space. A
        // Format with "ntfs" on block_devices/sdb1 reads "sdb1 Format ntfs", a Mount without
        // argument reads "sdb1 Mount". Drive and block device of one disk both shorten to the
        // disk's name, so "sdb PowerOff" and "sde OpenDevice rw" look alike though they went to
        // different kinds of object.
        result.append(path.section(u'/', -1) + u' ' + method + (first.isEmpty() ? QString() : u' ' + first));
    }
    argument.endArray();
    return result;
}

struct Fixture
{
    QString name;
    QVariantMap drive;                       // empty: no drive
    QList<LinuxDrives::InterfaceMap> blocks; // the disk first
    QStringList blockNames;
};

// Builds the drive properties without an Id, which addDisk() fills in when the caller gives none.
// CanPowerOff is true for the bus "usb" alone, and Ejectable follows mediaRemovable, so the
// card-reader pen on "sdio" can be ejected but not powered off.
QVariantMap drive(const QString &bus, bool removable, bool mediaRemovable, bool optical = false)
{
    return {{QStringLiteral("ConnectionBus"), bus},
            {QStringLiteral("Removable"), removable},
            {QStringLiteral("MediaRemovable"), mediaRemovable},
            {QStringLiteral("Optical"), optical},
            {QStringLiteral("MediaAvailable"), true},
            {QStringLiteral("CanPowerOff"), bus == QLatin1String("usb")},
            {QStringLiteral("Ejectable"), mediaRemovable}};
}

// Builds the interfaces of one block device. The type decides its shape: with an empty type the
// device has no Filesystem interface, no usage and no UUID, as a bare disk or a disk that carries
// partitions; with a type it gets all three. An empty driveName yields the path "/", the form that
// stands for no object.
LinuxDrives::InterfaceMap block(const QString &device, quint64 number, const QString &driveName,
                                const QString &type = QString(), const QList<QByteArray> &mounts = {},
                                const QString &uuid = QString())
{
    LinuxDrives::InterfaceMap interfaces;
    // Paths travel as byte arrays that end in a zero byte, which is why it is appended by hand
    // here and to the mount points. The size is 4 shifted left by 30 bits, 4294967296 bytes, which
    // the list of vexo-cli prints as 4.0 GiB. Without a given uuid the UUID comes from the device
    // name, so sdb1 gets "UUID-sdb1" and two devices differ unless a test makes them equal on
    // purpose.
    interfaces.insert(
        BlockIface,
        {{QStringLiteral("Device"), QByteArray("/dev/" + device.toLatin1() + '\0')},
         {QStringLiteral("DeviceNumber"), number},
         {QStringLiteral("Size"), quint64(4) << 30},
         {QStringLiteral("Drive"),
          QVariant::fromValue(QDBusObjectPath(driveName.isEmpty() ? QStringLiteral("/") : drivePath(driveName)))},
         {QStringLiteral("IdUsage"), type.isEmpty() ? QString() : QStringLiteral("filesystem")},
         {QStringLiteral("IdType"), type},
         {QStringLiteral("IdLabel"), QString()},
         {QStringLiteral("IdUUID"), type.isEmpty()   ? QString()
                                    : uuid.isEmpty() ? QStringLiteral("UUID-") + device
                                                     : uuid},
         {QStringLiteral("HintSystem"), false},
         {QStringLiteral("HintIgnore"), false}});
    // The interface is added even with no mounts given: an empty list of mount points means a file
    // system that is not mounted, which is different from having no file system.
    if (!type.isEmpty()) {
        QList<QByteArray> points;
        for (const QByteArray &mount : mounts)
            points.append(mount + '\0');
        interfaces.insert(FilesystemIface, {{QStringLiteral("MountPoints"), QVariant::fromValue(points)}});
    }
    return interfaces;
}

// Takes the map by value and returns it with the Partition interface added, so it can wrap a
// block() call directly. The table is the device name of the disk, and it must be the name under
// which that disk is plugged, or the partition points to an object that is not there.
LinuxDrives::InterfaceMap partition(LinuxDrives::InterfaceMap interfaces, const QString &table, int number)
{
    interfaces.insert(PartitionIface,
                      {{QStringLiteral("Table"), QVariant::fromValue(QDBusObjectPath(blockPath(table)))},
                       {QStringLiteral("Number"), uint(number)},
                       {QStringLiteral("IsContainer"), false}});
    return interfaces;
}

// The map can travel inside a variant only once its type is registered with QtDBus, which
// initTestCase() does before the first disk is added. A refusal is logged with the service's
// message here, since the callers just see false.
bool addDevice(const QString &path, const LinuxDrives::InterfaceMap &interfaces)
{
    const QDBusMessage reply = callMock(QStringLiteral("AddDevice"), {path, QVariant::fromValue(interfaces)});
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning() << "AddDevice" << path << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Plugs a disk as one drive object followed by its block devices. blocks and names run in
// parallel, so names needs at least as many entries, and each name must match the device given to
// block(). Empty drive properties plug the blocks without a drive. On a failure the function stops
// and leaves in place what was already added.
bool addDisk(const QString &device, const QVariantMap &driveProperties, const QList<LinuxDrives::InterfaceMap> &blocks,
             const QStringList &names)
{
    QVariantMap properties = driveProperties;
    // The default identity contains the device name, so sdb becomes "Mock-Disk-sdb" and two disks
    // differ by themselves. A test that plays a clone sets Id beforehand, and it is kept.
    if (!properties.isEmpty() && !properties.contains(QStringLiteral("Id")))
        properties.insert(QStringLiteral("Id"), QStringLiteral("Mock-Disk-") + device);
    // The drive goes first because the block devices refer to it by path; added later, it would
    // leave them pointing to nothing for a while.
    if (!properties.isEmpty() && !addDevice(drivePath(device), {{DriveIface, properties}}))
        return false;
    for (int i = 0; i < blocks.size(); ++i) {
        if (!addDevice(blockPath(names.at(i)), blocks.at(i)))
            return false;
    }
    return true;
}

// A USB pen "name" holding one FAT file system on its first partition; the
// drive's identity and the file system's UUID may be chosen, to clone a pen,
// and the hub ports it is plugged into ("1.3"), which udev's by-path links
// name as a real disk's do.
bool addUsbPen(const QString &name, int minor, const QString &driveId = QString(), const QString &uuid = QString(),
               const QString &port = QString())
{
    // One pen uses two device numbers, minor for the disk and minor + 1 for its partition. The
    // callers keep their minors 16 or more apart, so pens plugged together do not collide.
    LinuxDrives::InterfaceMap disk = block(name, fakeNumber(minor), name);
    disk.insert(TableIface, {{QStringLiteral("Type"), QStringLiteral("dos")}});
    if (!port.isEmpty()) {
        // The port sits between "usb-0:" and the interface number ":1.0". With port "1.3" the
        // backend is expected to report a port ending in "usb-0:1.3", with all that follows cut
        // off.
        const QByteArray path = "/dev/disk/by-path/pci-0000:00:14.0-usb-0:" + port.toLatin1() + ":1.0-scsi-0:0:0:0";
        // The by-id link comes first, so the backend has to pick the by-path link from the list
        // instead of taking the first entry.
        disk[BlockIface].insert(
            QStringLiteral("Symlinks"),
            QVariant::fromValue(QList<QByteArray>{"/dev/disk/by-id/usb-Mock_" + name.toLatin1() + '\0', path + '\0'}));
    }
    QVariantMap usb = drive(QStringLiteral("usb"), true, true);
    if (!driveId.isEmpty())
        usb.insert(QStringLiteral("Id"), driveId);
    return addDisk(
        name, usb,
        {disk, partition(block(name + u'1', fakeNumber(minor + 1), name, QStringLiteral("vfat"), {}, uuid), name, 1)},
        {name, name + u'1'});
}

// Calls a method of the mocked service on one of its disks, as someone else
// would (a desktop mounting a pen).
bool callOn(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
{
    // Goes to the object of the disk with the real UDisks2 interface, unlike callMock(), which
    // talks to the root object. These calls land in the record too, so a test that counts calls
    // clears it after using this.
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning() << method << path << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Pulls out the pen that addUsbPen() plugged.
bool pullUsbPen(const QString &name)
{
    // Goes from the leaf up, first the partition, then the disk, then the drive, so that no object
    // still present refers to one already gone. It stops at the first object that cannot be
    // removed.
    for (const QString &path : {blockPath(name + u'1'), blockPath(name), drivePath(name)}) {
        if (callMock(QStringLiteral("RemoveDevice"), {path}).type() != QDBusMessage::ReplyMessage)
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the state of the disks passes
// from one to the next. Moving a test, or running one alone, changes which pens it finds.
class TestLinuxDrivesMock : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in the reverse of this order, so the backend goes before the folder
    // and the bus it works with.
    MockSystemBus m_bus;
    QTemporaryDir m_dir;
    // The mocked service mounts where the real one does, under /run/media,
    // since a file system mounted anywhere else makes a disk no pen.
    QString m_mounts;
    QString m_source;
    // The backend most tests use, with a pen named by its volume, as /dev/sdb1. Tests of whole
    // pens open a second backend of their own, which sees the same mocked disks; whatever they
    // plug therefore shows up in this one as well.
    std::unique_ptr<LinuxDrives> m_drives;

    // Turns each volume entry into one comparable string: "pen D" when it has no refusal,
    // otherwise the reason it is refused. Looking up a device that is not listed gives an empty
    // string.
    QMap<QString, QString> verdictsByDevice() const
    {
        QMap<QString, QString> result;
        for (const Platform::VolumeEntry &entry : m_drives->volumes())
            result.insert(entry.device,
                          entry.refusal.isEmpty() ? QStringLiteral("pen %1").arg(entry.letter) : entry.refusal);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole suite, so a machine without the programs the
        // mock needs reports a skip and no failure.
        if (const QString missing = MockSystemBus::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(": the mocked disk service cannot run")));
        QVERIFY(m_dir.isValid());
        // QtDBus can pack and unpack these nested types only after they are registered. This has
        // to come before the disks are plugged, since addDevice() sends them inside variants.
        qDBusRegisterMetaType<QVariantMap>();
        qDBusRegisterMetaType<LinuxDrives::InterfaceMap>();
        qDBusRegisterMetaType<QList<QByteArray>>();
        qDBusRegisterMetaType<QMap<QString, LinuxDrives::InterfaceMap>>();
        QVERIFY(m_bus.start());
        // The jobs of vexo-cli lock the pens of the user; these are the mocked
        // bus's pens, which no other suite's job must wait for or refuse.
        const QString runtime = m_dir.filePath("runtime");
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Set in this process so that each vexo-cli started later inherits it. The folder is
        // readable by its owner alone, the form expected of a runtime directory.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // The process id keeps two runs of the suite apart. The name is stored before the folder
        // is made and before the mock starts, because the mock receives it as its mount base and
        // cleanupTestCase() removes that folder again.
        m_mounts = QStringLiteral("/run/media/vexo-mock-%1").arg(QCoreApplication::applicationPid());
        if (!QDir().mkpath(m_mounts))
            QSKIP("/run/media cannot be written (not root): the mocked service has nowhere to mount");
        QVERIFY(m_bus.startMock(QStringLiteral(UDISKS2_MOCK), Service,
                                QStringLiteral("{\"MountBase\": \"%1\"}").arg(m_mounts)));

        m_source = m_dir.filePath("source");
        writeFile(m_source + "/a.txt", "first file\n");
        writeFile(m_source + "/sub/b.bin", QByteArray(100000, 'b'));
        struct stat sourceStat
        {
        };
        // The source folder is a real one, and its device number is needed below: the disk sdd is
        // given the same number, so the backend finds the source on a mocked disk.
        QCOMPARE(::stat(QFile::encodeName(m_source).constData(), &sourceStat), 0);

        // This pen gets D, the two-partition disk gets E and the card F, in the order of their
        // device names. The disks between them are refused and use up no letter.
        QVERIFY(addUsbPen(QStringLiteral("sdb"), 16));
        // A USB hard disk that says it is fixed.
        QVERIFY(addDisk(QStringLiteral("sdc"), drive(QStringLiteral("usb"), false, false),
                        {block(QStringLiteral("sdc"), fakeNumber(32), QStringLiteral("sdc"), QStringLiteral("ntfs"))},
                        {QStringLiteral("sdc")}));
        // An internal SATA disk with nothing mounted.
        QVERIFY(addDisk(QStringLiteral("sda"), drive(QString(), false, false),
                        {block(QStringLiteral("sda"), fakeNumber(0), QStringLiteral("sda"), QStringLiteral("ext4"))},
                        {QStringLiteral("sda")}));
        // The disk holding /.
        QVERIFY(addDisk(QStringLiteral("nvme0n1"), drive(QStringLiteral("usb"), true, true),
                        {block(QStringLiteral("nvme0n1"), fakeNumber(48), QStringLiteral("nvme0n1")),
                         partition(block(QStringLiteral("nvme0n1p1"), fakeNumber(49), QStringLiteral("nvme0n1"),
                                         QStringLiteral("ext4"), {"/"}),
                                   QStringLiteral("nvme0n1"), 1)},
                        {QStringLiteral("nvme0n1"), QStringLiteral("nvme0n1p1")}));
        // A USB pen holding the source folder.
        QVERIFY(addDisk(QStringLiteral("sdd"), drive(QStringLiteral("usb"), true, true),
                        {block(QStringLiteral("sdd"), quint64(sourceStat.st_dev), QStringLiteral("sdd"),
                               QStringLiteral("vfat"), {"/media/ana/SOURCE"})},
                        {QStringLiteral("sdd")}));
        // An optical drive on USB.
        QVERIFY(
            addDisk(QStringLiteral("sr0"), drive(QStringLiteral("usb"), true, true, true),
                    {block(QStringLiteral("sr0"), fakeNumber(64), QStringLiteral("sr0"), QStringLiteral("iso9660"))},
                    {QStringLiteral("sr0")}));
        // A pen with two partitions: the first is the volume.
        QVERIFY(addDisk(
            QStringLiteral("sde"), drive(QStringLiteral("usb"), true, true),
            {block(QStringLiteral("sde"), fakeNumber(80), QStringLiteral("sde")),
             partition(block(QStringLiteral("sde2"), fakeNumber(82), QStringLiteral("sde"), QStringLiteral("ext4")),
                       QStringLiteral("sde"), 2),
             partition(block(QStringLiteral("sde1"), fakeNumber(81), QStringLiteral("sde"), QStringLiteral("vfat")),
                       QStringLiteral("sde"), 1)},
            {QStringLiteral("sde"), QStringLiteral("sde2"), QStringLiteral("sde1")}));
        // A pen with no file system at all.
        QVERIFY(addDisk(QStringLiteral("sdf"), drive(QStringLiteral("sdio"), false, true),
                        {block(QStringLiteral("sdf"), fakeNumber(96), QStringLiteral("sdf"))},
                        {QStringLiteral("sdf")}));

        // The backend is opened after the disks are plugged, so it has to find them in the
        // existing tree rather than through arrival signals. hotPlug() covers the other way.
        QString error;
        LinuxDrives::Options options;
        options.interactive = false;
        m_drives = LinuxDrives::open(options, &error);
        QVERIFY2(m_drives, qPrintable(error));
        // Without a source folder the backend has no reason to say "holds the source folder" about
        // sdd, the verdict that the tests below expect.
        m_drives->setSourceFolder(m_source);
    }

    void cleanupTestCase()
    {
        // The backend is closed while the bus still runs, and before the folders its pens were
        // mounted in are deleted. When setup was skipped early, m_mounts is still empty and
        // nothing is deleted.
        m_drives.reset();
        if (!m_mounts.isEmpty())
            QDir(m_mounts).removeRecursively();
    }

    // Pens are listed under their volume, so the rows name sdb1 and sde1, while refused disks are
    // listed under the disk even when the cause lies on a partition, as with nvme0n1. Most refused
    // disks are pens in every respect but one, so that each row tests a single rule: nvme0n1 is
    // removable and on USB but has / mounted, and sr0 differs by being optical.
    void verdicts_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("usb pen") << "/dev/sdb1"
                                 << "pen D";
        // The disk was plugged with sde2 before sde1, so this row shows that the partition number
        // decides which is first, not the order of arrival.
        QTest::newRow("pen with two partitions: the first") << "/dev/sde1"
                                                            << "pen E";
        QTest::newRow("pen without a file system") << "/dev/sdf"
                                                   << "pen F";
        QTest::newRow("usb disk that says it is fixed")
            << "/dev/sdc"
            << "not removable (a fixed disk; --drives=system+fixed takes one on USB)";
        QTest::newRow("internal sata disk") << "/dev/sda"
                                            << "not on USB or a card reader";
        QTest::newRow("disk holding /") << "/dev/nvme0n1"
                                        << "holds /";
        QTest::newRow("disk holding the source") << "/dev/sdd"
                                                 << "holds the source folder";
        QTest::newRow("optical drive") << "/dev/sr0"
                                       << "optical drive";
    }

    void verdicts()
    {
        QFETCH(QString, device);
        QFETCH(QString, verdict);
        QCOMPARE(verdictsByDevice().value(device), verdict);
    }

    void presentPens()
    {
        QCOMPARE(m_drives->presentPens(), letters("DEF"));
        QVERIFY(m_drives->isHotPluggable(u'D'));
        // G holds no pen at this point, so a letter without a pen has to answer false.
        QVERIFY(!m_drives->isHotPluggable(u'G'));
        QVERIFY(m_drives->description().contains(QLatin1String("Real USB pens")));
    }

    // With whole pens each disk is one pen, named by the disk, whatever its
    // partitions; the rule that keeps a disk from being a pen is the same.
    void wholePensAreDisks_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("usb pen") << "/dev/sdb"
                                 << "pen D";
        QTest::newRow("pen with two partitions") << "/dev/sde"
                                                 << "pen E";
        QTest::newRow("pen without a file system") << "/dev/sdf"
                                                   << "pen F";
        // An empty verdict means that the device is missing from the list, because the lookup
        // falls back to an empty string. The count of 8 entries, one for each plugged disk,
        // confirms that partitions add none.
        QTest::newRow("a partition is no entry of its own") << "/dev/sde1" << QString();
        QTest::newRow("usb disk that says it is fixed")
            << "/dev/sdc"
            << "not removable (a fixed disk; --drives=system+fixed takes one on USB)";
        QTest::newRow("internal sata disk") << "/dev/sda"
                                            << "not on USB or a card reader";
        QTest::newRow("disk holding /") << "/dev/nvme0n1"
                                        << "holds /";
        QTest::newRow("disk holding the source") << "/dev/sdd"
                                                 << "holds the source folder";
        QTest::newRow("optical drive") << "/dev/sr0"
                                       << "optical drive";
    }

    void wholePensAreDisks()
    {
        QFETCH(QString, device);
        QFETCH(QString, verdict);
        QString error;
        LinuxDrives::Options options;
        options.interactive = false;
        const std::unique_ptr<LinuxDrives> whole = LinuxDrives::open(options, &error);
        QVERIFY2(whole, qPrintable(error));
        whole->setSourceFolder(m_source);
        // The spies are set up before the switch to whole pens, so that a signal sent during
        // setWholePens() itself is counted as well.
        QSignalSpy arrived(whole.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(whole.get(), &LinuxDrives::volumeRemoved);
        whole->setWholePens(true);
        QMap<QString, QString> verdicts;
        for (const Platform::VolumeEntry &entry : whole->volumes())
            verdicts.insert(entry.device,
                            entry.refusal.isEmpty() ? QStringLiteral("pen %1").arg(entry.letter) : entry.refusal);
        QCOMPARE(verdicts.size(), 8);
        QCOMPARE(verdicts.value(device), verdict);
        // The same pens under the same letters: naming them anew is no
        // arrival or removal.
        QCOMPARE(whole->presentPens(), letters("DEF"));
        QCOMPARE(arrived.size() + removed.size(), 0);
        // E is the two-partition disk, whose size is the 4294967296 bytes that block() gives. A
        // letter without a pen has the size 0 instead of an error.
        QCOMPARE(whole->deviceSize(u'E'), quint64(4) << 30);
        QCOMPARE(whole->deviceSize(u'G'), quint64(0));
    }

    // Writing a whole pen unmounts every file system of its disk, whoever
    // mounted it, and opens the disk itself; nothing else is called, on any
    // disk. Reading it back and having its table read anew leave the pen
    // the same pen under the same letter.
    void wholePenIsWrittenThroughItsDisk()
    {
        QString error;
        LinuxDrives::Options options;
        options.interactive = false;
        const std::unique_ptr<LinuxDrives> whole = LinuxDrives::open(options, &error);
        QVERIFY2(whole, qPrintable(error));
        whole->setSourceFolder(m_source);
        whole->setWholePens(true);
        QSignalSpy arrived(whole.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(whole.get(), &LinuxDrives::volumeRemoved);
        // Taken before anything is written, to be compared at the end of the test after the write,
        // the rescan and the cache drop.
        const QString identity = whole->volumeIdentity(u'E');
        QVERIFY(!identity.isEmpty());
        // Both partitions mounted by someone else, as a desktop does; the
        // backend reads the tree anew for each.
        QSignalSpy evaluated(whole.get(), &LinuxDrives::treeEvaluated);
        for (const QString &name : {QStringLiteral("sde1"), QStringLiteral("sde2")})
            QVERIFY(callOn(blockPath(name), FilesystemIface, QStringLiteral("Mount"), {QVariantMap()}));
        // The backend has to know that both partitions are mounted before it opens the disk, or it
        // could leave one mounted. The test thus waits for two evaluations of the tree, one for
        // each mount, and clears the two Mount calls from the record afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(evaluated.size() >= 2, 2000);
        QVERIFY(callMock(QStringLiteral("ClearCalls")).type() == QDBusMessage::ReplyMessage);

        // Letters that hold no pen, among them every disk refused, open nothing.
        for (char16_t letter = u'G'; letter <= u'Z'; ++letter) {
            // Set to true before each call, so that the false found afterwards was written by
            // openDevice() even though it failed.
            bool direct = true;
            QCOMPARE(whole->openDevice(QChar(letter), Platform::DeviceAccess::Write, &direct, &error), -1);
            QVERIFY(!direct);
            QVERIFY(!whole->settleDevice(QChar(letter), &error));
        }
        QCOMPARE(calls(), QStringList());

        bool direct = true;
        int fd = whole->openDevice(u'E', Platform::DeviceAccess::Write, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        // The mocked medium is a plain file, opened without direct I/O.
        QVERIFY(!direct);
        const QStringList written = calls();
        // The order matters for the open alone: it must come after both unmounts. Which partition
        // is unmounted first is left open, so the list is sorted before it is compared as a whole.
        // The space sorts before the digits, which puts "sde OpenDevice rw" ahead of "sde1
        // Unmount".
        QCOMPARE(written.constLast(), QStringLiteral("sde OpenDevice rw"));
        QStringList made = written;
        made.sort();
        QCOMPARE(made, QStringList({"sde OpenDevice rw", "sde1 Unmount", "sde2 Unmount"}));
        // The image is 12 + 4096 = 4108 bytes long, no multiple of a sector. Direct I/O would
        // generally refuse such a length, so this write relies on the check above that the device
        // was opened without it.
        const QByteArray image = QByteArray("whole image ") + QByteArray(4096, 'i');
        QCOMPARE(::pwrite(fd, image.constData(), size_t(image.size()), 0), ssize_t(image.size()));
        ::close(fd);

        // The descriptor of each open belongs to the caller, which is why the one for writing was
        // closed first. The file systems are unmounted by now, so opening for reading adds no
        // further Unmount to the record.
        fd = whole->openDevice(u'E', Platform::DeviceAccess::Read, &direct, &error);
        QVERIFY2(fd >= 0, qPrintable(error));
        QByteArray back(image.size(), '\0');
        QCOMPARE(::pread(fd, back.data(), size_t(back.size()), 0), ssize_t(back.size()));
        ::close(fd);
        QCOMPARE(back, image);
        QVERIFY2(whole->settleDevice(u'E', &error), qPrintable(error));
        // The record was not cleared in between, so the expected list is what the write had made
        // plus one open for reading and one rescan. settleDevice() accounts for the rescan.
        QCOMPARE(calls(), written + QStringList({"sde OpenDevice r", "sde Rescan"}));
        // Its cache is dropped through the disk too, and nothing is mounted
        // for that.
        QVERIFY2(whole->dropCache(u'E', &error), qPrintable(error));
        QCOMPARE(calls(), written + QStringList({"sde OpenDevice r", "sde Rescan", "sde OpenDevice r"}));
        QCOMPARE(whole->volumeIdentity(u'E'), identity);
        QCOMPARE(whole->presentPens(), letters("DEF"));
        QCOMPARE(arrived.size() + removed.size(), 0);
    }

    // A whole pen is known by its drive: what its medium holds may change
    // (a format, a written image) and it stays the same pen; another drive
    // at its letter, even a clone plugged in its place, is another pen.
    void wholePenIdentityIsItsDrive()
    {
        QString error;
        LinuxDrives::Options options;
        options.interactive = false;
        const std::unique_ptr<LinuxDrives> whole = LinuxDrives::open(options, &error);
        QVERIFY2(whole, qPrintable(error));
        whole->setWholePens(true);
        QSignalSpy arrived(whole.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(whole.get(), &LinuxDrives::volumeRemoved);
        // Plugs the same pen twice over: device name, numbers, Id and UUID are equal each time,
        // and only TimeDetected differs. The second plug is thus told from the first by that value
        // alone.
        const auto plug = [](qulonglong detected) {
            LinuxDrives::InterfaceMap disk = block(QStringLiteral("sds"), fakeNumber(464), QStringLiteral("sds"));
            disk.insert(TableIface, {{QStringLiteral("Type"), QStringLiteral("dos")}});
            QVariantMap usb = drive(QStringLiteral("usb"), true, true);
            usb.insert(QStringLiteral("Id"), QStringLiteral("Maker-Clone"));
            usb.insert(QStringLiteral("TimeDetected"), detected);
            return addDisk(QStringLiteral("sds"), usb,
                           {disk, partition(block(QStringLiteral("sds1"), fakeNumber(465), QStringLiteral("sds"),
                                                  QStringLiteral("vfat"), {}, QStringLiteral("CAFE-0001")),
                                            QStringLiteral("sds"), 1)},
                           {QStringLiteral("sds"), QStringLiteral("sds1")});
        };
        QVERIFY(plug(1000));
        // The new pen is expected at G although this backend was given no source folder. The disk
        // sdd must therefore be refused here for another reason, its mount point outside
        // /run/media.
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("G"), 2000);
        const QString first = whole->volumeIdentity(u'G');
        // The identity of a whole pen has to contain the drive's Id and leave out the UUID of the
        // file system, since a format changes the latter.
        QVERIFY2(first.contains(QLatin1String("Maker-Clone")), qPrintable(first));
        QVERIFY(!first.contains(QLatin1String("CAFE-0001")));

        QVERIFY(callOn(blockPath(QStringLiteral("sds1")), BlockIface, QStringLiteral("Format"),
                       {QStringLiteral("ntfs"), QVariantMap()}));
        // The shared backend names pens by volume, and its identity does contain the UUID. Seeing
        // the new one there shows that the news of the format has come through, so the unchanged
        // identity checked next is no mere delay.
        QTRY_VERIFY_WITH_TIMEOUT(m_drives->volumeIdentity(u'G').contains(QLatin1String("uuid F0F0-")), 2000);
        QCOMPARE(whole->volumeIdentity(u'G'), first);
        // An empty answer means that the pen is still the one the identity was taken from;
        // otherwise the answer is the reason, as after the second plug below.
        QCOMPARE(whole->identityChange(u'G', first), QString());

        QVERIFY(pullUsbPen(QStringLiteral("sds")));
        // The removal has to be seen before the clone is plugged, so that G is free again and the
        // clone takes it. The spies keep adding up over the test, hence "GG" for the second
        // arrival.
        QTRY_COMPARE_WITH_TIMEOUT(spied(removed), letters("G"), 2000);
        QVERIFY(plug(2000));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("GG"), 2000);
        QVERIFY(whole->volumeIdentity(u'G') != first);
        QCOMPARE(whole->identityChange(u'G', first), QStringLiteral("another pen took its place"));
        QVERIFY(pullUsbPen(QStringLiteral("sds")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(removed), letters("GG"), 2000);
    }

    // A whole pen whose new table the service reads: settling waits until
    // the tree shows what the service found, the old partition gone and the
    // new ones there, whichever thread asks; meanwhile the pen neither left
    // nor arrived.
    void wholePenSettlesOnItsNewTable_data()
    {
        QTest::addColumn<bool>("fromPool");
        QTest::newRow("from the GUI thread") << false;
        QTest::newRow("from a pool thread") << true;
    }

    void wholePenSettlesOnItsNewTable()
    {
        QFETCH(bool, fromPool);
        QString error;
        LinuxDrives::Options options;
        options.interactive = false;
        const std::unique_ptr<LinuxDrives> whole = LinuxDrives::open(options, &error);
        QVERIFY2(whole, qPrintable(error));
        whole->setWholePens(true);
        QSignalSpy arrived(whole.get(), &LinuxDrives::volumeArrived);
        QVERIFY(addUsbPen(QStringLiteral("sdu"), 480));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("G"), 2000);
        const QString identity = whole->volumeIdentity(u'G');
        // Reads the file system from the list of volumes anew on each call, so it can be polled.
        // The text for a missing pen makes a failed comparison say what happened.
        const auto fileSystemOfG = [&whole] {
            for (const Platform::VolumeEntry &entry : whole->volumes()) {
                if (entry.letter == u'G')
                    return entry.fileSystem;
            }
            return QStringLiteral("(no pen)");
        };
        QCOMPARE(fileSystemOfG(), QStringLiteral("vfat"));

        // The image's table has its partitions at 2 and 3: the first of
        // them, the pen's volume now, is a new object.
        LinuxDrives::InterfaceMap second =
            partition(block(QStringLiteral("sdu2"), fakeNumber(482), QStringLiteral("sdu"), QStringLiteral("ext4")),
                      QStringLiteral("sdu"), 2);
        LinuxDrives::InterfaceMap third =
            partition(block(QStringLiteral("sdu3"), fakeNumber(483), QStringLiteral("sdu"), QStringLiteral("ntfs")),
                      QStringLiteral("sdu"), 3);
        const QMap<QString, LinuxDrives::InterfaceMap> added{{blockPath(QStringLiteral("sdu2")), second},
                                                             {blockPath(QStringLiteral("sdu3")), third}};
        // Primes the mock: the next Rescan of sdu removes sdu1 and adds sdu2 and sdu3 to the tree.
        // Nothing changes until then, so the change happens inside settleDevice().
        QVERIFY(callMock(QStringLiteral("SetRescanChanges"),
                         {blockPath(QStringLiteral("sdu")), QStringList{blockPath(QStringLiteral("sdu1"))},
                          QVariant::fromValue(added)})
                    .type()
                == QDBusMessage::ReplyMessage);
        // The arrival of the pen itself is forgotten here and the removal spy starts now, so the
        // sum of 0 checked at the end covers the settling alone.
        arrived.clear();
        QSignalSpy removed(whole.get(), &LinuxDrives::volumeRemoved);

        bool settled = false;
        if (fromPool) {
            std::atomic<int> done{0};
            // settled and error are ordinary variables written by the pool thread. This thread
            // reads them after join(), which orders the accesses; while waiting it looks at the
            // atomic done alone.
            std::thread pool([&] {
                settled = whole->settleDevice(u'G', &error);
                done = 1;
            });
            // This thread reads the service's signals meanwhile.
            QTRY_VERIFY_WITH_TIMEOUT(done == 1, 15000);
            pool.join();
            QVERIFY2(settled, qPrintable(error));
            // The list is polled here, since this thread may still have signals to handle after
            // the pool thread returned. When this thread settles the pen itself, the list must be
            // right at once.
            QTRY_COMPARE_WITH_TIMEOUT(fileSystemOfG(), QStringLiteral("ext4"), 2000);
        } else {
            settled = whole->settleDevice(u'G', &error);
            QVERIFY2(settled, qPrintable(error));
            // Shown as soon as it returns: the new first partition is the
            // pen's volume.
            QCOMPARE(fileSystemOfG(), QStringLiteral("ext4"));
        }
        QCOMPARE(whole->presentPens(), letters("DEFG"));
        QCOMPARE(whole->volumeIdentity(u'G'), identity);
        QCOMPARE(arrived.size() + removed.size(), 0);
        // Gone for the other tests' backend too.
        for (const QString &path : {blockPath(QStringLiteral("sdu3")), blockPath(QStringLiteral("sdu2")),
                                    blockPath(QStringLiteral("sdu")), drivePath(QStringLiteral("sdu"))})
            QVERIFY(callMock(QStringLiteral("RemoveDevice"), {path}).type() == QDBusMessage::ReplyMessage);
        // Later tests expect the shared backend at D, E and F, so the test does not end before
        // that backend has seen the pen go.
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), letters("DEF"), 2000);
    }

    void canFormatAsksTheServiceOnce()
    {
        const auto asked = [] {
            const QDBusMessage reply = callMock(QStringLiteral("CanFormatAsked"));
            return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().constFirst().toUInt() : 1000u;
        };
        const uint before = asked();
        // Ten questions about two file systems: asked of the service each time, they would raise
        // its count by ten. A rise of 0 is as good as 2, since the backend may have learned both
        // answers in an earlier test.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(m_drives->canFormat(Platform::FileSystem::Ntfs));
            QVERIFY(m_drives->canFormat(Platform::FileSystem::Fat32));
        }
        // Once per file system at most, whatever asked before.
        QVERIFY(asked() - before <= 2);
    }

    void cliListGivesEveryReason()
    {
        QProcess process;
        process.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system"), QStringLiteral("--list")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The banner goes to the error stream, which leaves the list alone on the output, one line
        // for each of the 8 disks. That is what makes counting the lines and looking at the first
        // one possible.
        QVERIFY2(err.contains(QLatin1String("Real USB pens")), qPrintable(err));
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 8);
        QVERIFY2(lines.at(0).startsWith(QLatin1String("D  /dev/sdb1")) && lines.at(0).endsWith(QLatin1String("pen")),
                 qPrintable(out));
        // A refused disk has "-" where a pen has its letter. The pattern starts with a line break,
        // so it cannot match the first line, which belongs to pen D.
        QVERIFY2(out.contains(
                     QRegularExpression(QStringLiteral("\\n-\\s+/dev/nvme0n1\\s+4.0 GiB\\s.*not a pen: holds /\\n"))),
                 qPrintable(out));
        QVERIFY(out.contains(QLatin1String("not a pen: optical drive")));
        QVERIFY(out.contains(QLatin1String("not a pen: not removable")));
        // Only the process that protects a source folder knows it.
        QVERIFY(!out.contains(QLatin1String("holds the source folder")));

        // With a job file, the disk holding its source is refused.
        JobFile job;
        job.sourcePath = m_source;
        const QString jobPath = m_dir.filePath("list.vexojob");
        QVERIFY(job.save(jobPath));
        // The same process object can be started again because its first run has finished and its
        // output was read. The job file names the source folder, and the process then refuses sdd
        // for it.
        process.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system"), QStringLiteral("--list"), jobPath});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString withJob = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(withJob.contains(
                     QRegularExpression(QStringLiteral("\\n-\\s+/dev/sdd\\s.*not a pen: holds the source folder\\n"))),
                 qPrintable(withJob));
    }

    void hotPlug()
    {
        QSignalSpy arrived(m_drives.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(m_drives.get(), &LinuxDrives::volumeRemoved);
        QVERIFY(addUsbPen(QStringLiteral("sdg"), 112));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("G"), 1000);
        QCOMPARE(m_drives->presentPens(), letters("DEFG"));

        QVERIFY(callMock(QStringLiteral("RemoveDevice"), {blockPath(QStringLiteral("sdg1"))}).type()
                == QDBusMessage::ReplyMessage);
        QVERIFY(callMock(QStringLiteral("RemoveDevice"), {blockPath(QStringLiteral("sdg"))}).type()
                == QDBusMessage::ReplyMessage);
        // The pen must be reported gone once its block devices are removed, with the drive object
        // still there; this wait comes before the drive is removed for that reason.
        QTRY_COMPARE_WITH_TIMEOUT(spied(removed), letters("G"), 1000);
        QCOMPARE(m_drives->presentPens(), letters("DEF"));
        QVERIFY(callMock(QStringLiteral("RemoveDevice"), {drivePath(QStringLiteral("sdg"))}).type()
                == QDBusMessage::ReplyMessage);
    }

    // A pen carries the physical port it is plugged into, whatever its
    // letter: the port is where the pen is, the letter only the order it
    // came in.
    void aPenCarriesItsPhysicalPort()
    {
        const auto portOf = [this](QChar letter) {
            for (const Platform::VolumeEntry &entry : m_drives->volumes()) {
                if (entry.letter == letter)
                    return entry.port;
            }
            return QStringLiteral("(no pen)");
        };
        const QString portA = QStringLiteral("pci-0000:00:14.0-usb-0:1.3");
        const QString portB = QStringLiteral("pci-0000:00:14.0-usb-0:1.4.2");
        QSignalSpy arrived(m_drives.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(m_drives.get(), &LinuxDrives::volumeRemoved);
        // The window asks for the port as the pen arrives: it is known by then.
        QStringList portsOnArrival;
        // The connection ends with this object. It is needed because the lambda refers to local
        // variables while the shared backend outlives the test; declared after portsOnArrival, it
        // is destroyed before that list.
        QObject watch;
        connect(m_drives.get(), &LinuxDrives::volumeArrived, &watch,
                [&](QChar letter) { portsOnArrival.append(m_drives->port(letter)); });
        QVERIFY(addUsbPen(QStringLiteral("sdm"), 208, QString(), QString(), QStringLiteral("1.3")));
        // The first pen has to arrive before the second is plugged, which fixes the letters: G for
        // port 1.3 and H for port 1.4.2.
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("G"), 2000);
        QVERIFY(addUsbPen(QStringLiteral("sdn"), 224, QString(), QString(), QStringLiteral("1.4.2")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("GH"), 2000);
        QCOMPARE(portOf(u'G'), portA);
        QCOMPARE(portOf(u'H'), portB);
        QCOMPARE(m_drives->port(u'G'), portA);
        QCOMPARE(m_drives->port(u'H'), portB);
        QCOMPARE(portsOnArrival, (QStringList{portA, portB}));
        // Pens the service names no USB path for have no port.
        QCOMPARE(portOf(u'D'), QString());
        QCOMPARE(m_drives->port(u'D'), QString());

        QProcess process;
        process.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system"), QStringLiteral("--list")});
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // The port is escaped because its dots would otherwise match any character. The line must
        // show letter, device, port and the word pen in this order.
        const QRegularExpression line(QStringLiteral("\\nH\\s+/dev/sdn1\\s.*\\s") + QRegularExpression::escape(portB)
                                      + QStringLiteral("\\s+pen\\n"));
        QVERIFY2(out.contains(line), qPrintable(out));

        // Another pen in the second port, alone, takes the first letter free,
        // and still the second port.
        QVERIFY(pullUsbPen(QStringLiteral("sdm")));
        QVERIFY(pullUsbPen(QStringLiteral("sdn")));
        // Both letters must be free before the next pen comes. It then takes G, which the pen in
        // port 1.3 had, while its port is the one H had.
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 2, 2000);
        QVERIFY(addUsbPen(QStringLiteral("sdo"), 240, QString(), QString(), QStringLiteral("1.4.2")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("GHG"), 2000);
        QCOMPARE(portOf(u'G'), portB);
        QCOMPARE(portsOnArrival.last(), portB);
        QVERIFY(pullUsbPen(QStringLiteral("sdo")));
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 3, 2000);
    }

    void identityNamesTheMediumAndItsDrive()
    {
        QSignalSpy arrived(m_drives.get(), &LinuxDrives::volumeArrived);
        QSignalSpy removed(m_drives.get(), &LinuxDrives::volumeRemoved);
        // The drive's Id and the file system's UUID are both chosen by the test. The clone below
        // repeats the UUID with another Id, and a third pen repeats both under another device
        // name.
        QVERIFY(addUsbPen(QStringLiteral("sdk"), 176, QStringLiteral("Maker-Pen-A1"), QStringLiteral("2222-0001")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("G"), 2000);
        const QString first = m_drives->volumeIdentity(u'G');
        QVERIFY(!first.isEmpty());

        // A pen cloned from the same image takes its letter: it is another pen.
        QVERIFY(pullUsbPen(QStringLiteral("sdk")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(removed), letters("G"), 2000);
        // A letter whose pen has left has no identity, and the old one is not kept for it.
        QVERIFY(m_drives->volumeIdentity(u'G').isEmpty());
        QVERIFY(addUsbPen(QStringLiteral("sdk"), 176, QStringLiteral("Maker-Pen-B2"), QStringLiteral("2222-0001")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("GG"), 2000);
        const QString clone = m_drives->volumeIdentity(u'G');
        QVERIFY(!clone.isEmpty());
        QVERIFY(clone != first);

        // The first pen again, under another letter, is still known.
        QVERIFY(addUsbPen(QStringLiteral("sdl"), 192, QStringLiteral("Maker-Pen-A1"), QStringLiteral("2222-0001")));
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("GGH"), 2000);
        // The device name and the letter both differ from the first time, so neither can be part
        // of the identity.
        QCOMPARE(m_drives->volumeIdentity(u'H'), first);

        // A format makes a new file system, known as soon as the format
        // returns: the service's signals, read later, change nothing.
        QString error;
        QVERIFY2(m_drives->format(u'H', Platform::FileSystem::Ntfs, QStringLiteral("NEW"), &error), qPrintable(error));
        const QString formatted = m_drives->volumeIdentity(u'H');
        QVERIFY(!formatted.isEmpty());
        QVERIFY(formatted != first);
        // Runs the event loop for 300 ms so that signals still waiting are handled. The identity
        // that format() left must survive them unchanged.
        QTest::qWait(300);
        QCOMPARE(m_drives->volumeIdentity(u'H'), formatted);

        QVERIFY(pullUsbPen(QStringLiteral("sdk")));
        QVERIFY(pullUsbPen(QStringLiteral("sdl")));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), letters("DEF"), 2000);
    }

    void operationsTouchThePenAlone()
    {
        // Clears the record, because the test ends with a comparison of the complete list of
        // calls, with nothing on another disk among them.
        QVERIFY(callMock(QStringLiteral("ClearCalls")).type() == QDBusMessage::ReplyMessage);
        QString error;
        QVERIFY2(m_drives->format(u'D', Platform::FileSystem::Ntfs, QStringLiteral("VEXO PEN"), &error),
                 qPrintable(error));
        // Asking for the root path mounts the volume when it is not mounted, which accounts for
        // the first Mount in the list below. The folder is named after the device under the mock's
        // mount base.
        const QString root = m_drives->rootPath(u'D');
        QCOMPARE(root, m_mounts + "/sdb1");
        QVERIFY(QFileInfo(root).isDir());
        QVERIFY2(m_drives->setLabel(u'D', QStringLiteral("OTHER"), &error), qPrintable(error));
        // The label is refused before the service is asked: the list below has a single SetLabel,
        // the one for OTHER. The message names the character at fault.
        QVERIFY(!m_drives->setLabel(u'D', QStringLiteral("a|b"), &error));
        QVERIFY(error.contains(QLatin1String("|")));
        QTRY_VERIFY(!m_drives->rootPath(u'D').isEmpty());
        // Ejecting unmounts the partition and then powers off the drive, the last two calls
        // expected below. The pen D is gone for good after this, and the tests that follow count
        // on it.
        QVERIFY2(m_drives->eject(u'D', &error), qPrintable(error));
        // The new NTFS volume gets a serial number of its own through the
        // device the service opens, and the service reads it again. The
        // service labels no mounted NTFS volume: unmounted for the label,
        // mounted again after it.
        QCOMPARE(calls(),
                 QStringList({"sdb1 Format ntfs", "sdb1 OpenDevice rw", "sdb1 Rescan", "sdb1 Mount", "sdb1 Unmount",
                              "sdb1 SetLabel OTHER", "sdb1 Mount", "sdb1 Unmount", "sdb PowerOff"}));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), letters("EF"), 1000);
    }

    void penWithoutFileSystemHasNoRoot()
    {
        // Has to be announced before the call that logs it. Qt Test also fails the test when the
        // message does not come, so this checks that the reason is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("pen F .*has no file system")));
        QVERIFY(m_drives->rootPath(u'F').isEmpty());
        quint64 total = 0;
        quint64 free = 0;
        // The sizes can be had without a file system: the total is then that of the medium,
        // 4294967296 bytes.
        QVERIFY(m_drives->volumeSizes(u'F', &total, &free));
        QCOMPARE(total, quint64(4) << 30);
    }

    void wholeJobFormatsThePensAlone()
    {
        QVERIFY(callMock(QStringLiteral("ClearCalls")).type() == QDBusMessage::ReplyMessage);
        JobFile job;
        // D left in the operations test; E and F are what is plugged.
        QCOMPARE(m_drives->presentPens(), letters("EF"));
        // Two copies are asked for and two pens are plugged, so the job ends without waiting for
        // another pen. One of them, sdf, has no file system until the job formats it.
        job.spinBoxTotalCopies = 2;
        job.spinBoxThreadNum = 2;
        job.sourcePath = m_source;
        job.groupBoxFormat = true;
        job.radioButtonFat32 = true;
        job.radioButtonNtfs = false;
        job.penLabel = QStringLiteral("COPY");
        const QString jobPath = m_dir.filePath("format.vexojob");
        QVERIFY(job.save(jobPath));

        QProcess process;
        // Both streams go into one text, so the debug lines switched on below appear in the
        // failure message together with the job log.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vexo.platform.*.debug=true"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system"), jobPath});
        const bool finished = process.waitForFinished(60000);
        const QString out = QString::fromUtf8(process.readAll());
        if (!finished)
            qWarning().noquote() << out;
        QVERIFY(finished);
        QVERIFY2(process.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Number of USB pens copied: 2 / 2")), qPrintable(out));
        // Checks the file of 100000 bytes written during setup. For sdf the folder has the name of
        // the disk itself, because the disk was formatted without partitions.
        for (const QString &volume : {QStringLiteral("sde1"), QStringLiteral("sdf")})
            QCOMPARE(QFile(m_mounts + u'/' + volume + "/sub/b.bin").size(), 100000);

        const QStringList made = calls();
        // Both the disk and its partition belong to a pen. A recorded call on any other object,
        // such as sda or nvme0n1, fails the test.
        const QSet<QString> pens{QStringLiteral("sde"), QStringLiteral("sde1"), QStringLiteral("sdf")};
        QStringList formats;
        for (const QString &call : made) {
            QVERIFY2(pens.contains(call.section(u' ', 0, 0)), qPrintable(call + " reached a disk that is not a pen"));
            if (call.contains(QLatin1String(" Format ")))
                formats.append(call);
        }
        // The two pens are handled in parallel, so the order of their formats is not fixed.
        formats.sort();
        QCOMPARE(formats, QStringList({"sde1 Format vfat", "sdf Format vfat"}));
        // The job ejects the pens it has finished, and the shared backend sees them leave. From
        // here on the tests start without a pen.
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), QList<QChar>(), 1000);
    }

    void penPulledMidCopyFailsAlone()
    {
        const QString source = m_dir.filePath("large");
        // The 48 files of 1 MiB keep a copy busy long enough for the pen to be pulled while it
        // runs. The first byte differs from file to file, so no two files are equal.
        QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 48; ++i) {
            block[0] = char(i);
            writeFile(source + QStringLiteral("/f%1.bin").arg(i), block);
        }
        QVERIFY(addUsbPen(QStringLiteral("sdh"), 128));
        QVERIFY(addUsbPen(QStringLiteral("sdi"), 144));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens().size(), 2, 2000);
        QVERIFY(callMock(QStringLiteral("ClearCalls")).type() == QDBusMessage::ReplyMessage);

        JobFile job = md5Job(source, 2);
        const QString jobPath = m_dir.filePath("pull.vexojob");
        QVERIFY(job.save(jobPath));

        QProcess cli;
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system"), jobPath});
        QVERIFY(cli.waitForStarted());
        QString out;
        // A fresh vexo-cli gives D to sdh1 and E to sdi1; pull the first pen
        // whose copy starts.
        const QRegularExpression started(QStringLiteral("Starting the copying process for drive ([DE])"));
        // Each try appends what the program has printed since and searches the whole text, so a
        // message split over two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(cli.readAll())).contains(started), 30000);
        // Either pen may start first. The letter in the log decides which disk is pulled and which
        // is kept, and the checks below follow from it.
        const QChar pulled = started.match(out).captured(1).at(0);
        const QString pulledDisk = pulled == u'D' ? QStringLiteral("sdh") : QStringLiteral("sdi");
        const QString keptDisk = pulled == u'D' ? QStringLiteral("sdi") : QStringLiteral("sdh");
        for (const QString &path : {blockPath(pulledDisk + u'1'), blockPath(pulledDisk), drivePath(pulledDisk)})
            QVERIFY(callMock(QStringLiteral("RemoveDevice"), {path}).type() == QDBusMessage::ReplyMessage);

        // The job asks for a pen to replace the failed one.
        QTRY_VERIFY_WITH_TIMEOUT(
            (out += QString::fromUtf8(cli.readAll())).contains(QRegularExpression(QStringLiteral("insert \\d+ more"))),
            60000);
        // The third pen takes the place of the failed one, so the job can still reach its 2
        // copies, with 1 failure counted beside them.
        QVERIFY(addUsbPen(QStringLiteral("sdj"), 160));
        const bool finished = cli.waitForFinished(60000);
        out += QString::fromUtf8(cli.readAll());
        QVERIFY2(finished, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Number of USB pens copied: 2 / 2")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Number of failed USB pens: 1")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("drive %1").arg(pulled)), qPrintable(out));

        const QStringList made = calls();
        // Pens with a finished copy are powered off, and the pulled one must not be, since its
        // drive is no longer there.
        QVERIFY2(made.contains(keptDisk + QStringLiteral(" PowerOff")), qPrintable(made.join(u'\n')));
        QVERIFY2(made.contains(QStringLiteral("sdj PowerOff")), qPrintable(made.join(u'\n')));
        QVERIFY2(!made.contains(pulledDisk + QStringLiteral(" PowerOff")), qPrintable(made.join(u'\n')));
        // The files are numbered from 0, so f47 is the last of the 48. Its full size of 1048576
        // bytes on the kept pen shows that the pull did not cut that copy short.
        QCOMPARE(QFile(m_mounts + u'/' + keptDisk + QStringLiteral("1/f47.bin")).size(), 1 << 20);
    }

    // An empty line stands for the case in which the pen works after all: no second pen is needed
    // and no mount error may appear in the log. A pen turned away before its copy counts as 0
    // failures, while one that failed after its format counts as 1.
    void mountFailureReachesTheJobLog_data()
    {
        QTest::addColumn<bool>("format");
        QTest::addColumn<bool>("formatCures");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("failed");
        const QString cause = QStringLiteral("cannot mount: Error mounting /dev/sdm1: wrong fs type");
        QTest::newRow("without format the pen is turned away")
            << false << false << QStringLiteral("The USB pen D cannot be used: %1.").arg(cause) << "0";
        QTest::newRow("a format makes it mountable") << true << true << QString() << "0";
        QTest::newRow("still not mountable after its format")
            << true << false << QStringLiteral("Drive D: %1").arg(cause) << "1";
    }

    void mountFailureReachesTheJobLog()
    {
        QFETCH(bool, format);
        QFETCH(bool, formatCures);
        QFETCH(QString, line);
        QFETCH(QString, failed);
        // The expected lines name drive D, so the pen sdm has to find no other pen plugged.
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), QList<QChar>(), 2000);
        const QString volume = blockPath(QStringLiteral("sdm1"));
        // The error is set by object path before the pen exists, so it applies from the moment of
        // plugging. With formatCures the mock drops it once the volume is formatted.
        QVERIFY(callMock(QStringLiteral("SetMountError"),
                         {volume, QStringLiteral("Error mounting /dev/sdm1: wrong fs type"), formatCures})
                    .type()
                == QDBusMessage::ReplyMessage);
        // Runs on every way out of the test, a failed check included, so that the mount error does
        // not reach the next row, which uses the same device.
        auto cleared = qScopeGuard([&] { callMock(QStringLiteral("SetMountError"), {volume, QString(), false}); });
        QVERIFY(addUsbPen(QStringLiteral("sdm"), 400));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens().size(), 1, 2000);
        QVERIFY(callMock(QStringLiteral("ClearCalls")).type() == QDBusMessage::ReplyMessage);

        JobFile job;
        job.spinBoxTotalCopies = 1;
        job.spinBoxThreadNum = 1;
        job.sourcePath = m_source;
        job.groupBoxFormat = format;
        job.radioButtonFat32 = true;
        job.radioButtonNtfs = false;
        const QString jobPath = m_dir.filePath("mount.vexojob");
        QVERIFY(job.save(jobPath));
        // The job log alone, without the diagnostic trace.
        QProcess cli;
        cli.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        cli.start(QStringLiteral(VEXO_CLI), {QStringLiteral("--drives=system"), jobPath});
        QVERIFY(cli.waitForStarted());
        QString out;
        if (!line.isEmpty()) {
            // The pen that cannot take the copy is replaced by one that can.
            const QDeadlineTimer deadline(60000);
            while (!out.contains(QLatin1String("insert 1 more")) && !deadline.hasExpired()
                   && cli.state() == QProcess::Running) {
                cli.waitForReadyRead(200);
                out += QString::fromUtf8(cli.readAll());
            }
            QVERIFY2(out.contains(QLatin1String("insert 1 more")), qPrintable(out));
            QVERIFY(addUsbPen(QStringLiteral("sdn"), 416));
        }
        const bool finished = cli.waitForFinished(60000);
        out += QString::fromUtf8(cli.readAll());
        QVERIFY2(finished && cli.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Number of USB pens copied: 1 / 1")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Number of failed USB pens: ") + failed), qPrintable(out));
        if (line.isEmpty())
            QVERIFY2(!out.contains(QLatin1String("cannot mount")), qPrintable(out));
        else
            QVERIFY2(out.contains(line), qPrintable(out));
        const QStringList made = calls();
        // The pen is formatted exactly when the job asks for it. A mount failure alone must not
        // lead to a format.
        QCOMPARE(made.contains(QStringLiteral("sdm1 Format vfat")), format);
        // The pen is powered off in all three cases, also when it was turned away or its copy
        // failed.
        QVERIFY2(made.contains(QStringLiteral("sdm PowerOff")), qPrintable(made.join(u'\n')));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), QList<QChar>(), 2000);
    }

    void sourceOnAMasterPenHoldsNoOtherPen()
    {
        const qsizetype pensBefore = m_drives->presentPens().size();
        // The master pen's files live on a file system of their own where
        // the service mounts it, so that the folders there are on that pen.
        const QString masterRoot = m_mounts + QStringLiteral("/sdq1");
        // Declared before the guard that pulls the pens, so it is destroyed after that guard has
        // run: the pens leave first, then the file system mounted here.
        const ScratchMount masterFiles(masterRoot);
        if (!masterFiles.isMounted())
            QSKIP("no file system can be mounted here for the master pen (needs root)");
        struct stat status
        {
        };
        // The device number of the mounted file system is given to sdq1. That is how the backend
        // can tell that a folder below this path lies on the mocked pen.
        QCOMPARE(::stat(QFile::encodeName(masterRoot).constData(), &status), 0);
        LinuxDrives::InterfaceMap disk = block(QStringLiteral("sdq"), fakeNumber(432), QStringLiteral("sdq"));
        disk.insert(TableIface, {{QStringLiteral("Type"), QStringLiteral("dos")}});
        QVERIFY(addDisk(QStringLiteral("sdq"), drive(QStringLiteral("usb"), true, true),
                        {disk, partition(block(QStringLiteral("sdq1"), quint64(status.st_dev), QStringLiteral("sdq"),
                                               QStringLiteral("vfat")),
                                         QStringLiteral("sdq"), 1)},
                        {QStringLiteral("sdq"), QStringLiteral("sdq1")}));
        QVERIFY(addUsbPen(QStringLiteral("sdr"), 448));
        auto pulled = qScopeGuard([] {
            pullUsbPen(QStringLiteral("sdq"));
            pullUsbPen(QStringLiteral("sdr"));
        });
        // Counted against the number at the start, so the test does not depend on earlier ones
        // having left no pen.
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens().size(), pensBefore + 2, 2000);

        const QChar master = m_drives->letterOfPath(masterRoot);
        QVERIFY(!master.isNull());
        // The mock mounts sdq1 in the folder with its name, which is where the scratch file system
        // already is, so path and letter lead to each other both ways.
        QCOMPARE(m_drives->rootPath(master), masterRoot);
        QVERIFY(QDir().mkpath(masterRoot + QStringLiteral("/master")));
        // The master pen, or a folder on it, holds no pen but its own, which
        // the job leaves out.
        QVERIFY(!m_drives->holdsPens(masterRoot));
        QVERIFY(!m_drives->holdsPens(masterRoot + QStringLiteral("/master")));
        // The folder the pens are mounted in holds the others.
        QVERIFY(m_drives->holdsPens(m_mounts));
    }

    void lettersLowestFreeKeptAndAtMost23()
    {
        // The letters are predicted from D upwards, so no other pen may hold one.
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens(), QList<QChar>(), 2000);
        // Names sorted as the letters go: pen00 gets D, pen22 gets Z.
        for (int i = 0; i < 23; ++i)
            QVERIFY(addUsbPen(QStringLiteral("pen%1").arg(i, 2, 10, QLatin1Char('0')), 256 + 16 * i));
        QTRY_COMPARE_WITH_TIMEOUT(m_drives->presentPens().size(), 23, 3000);
        QCOMPARE(m_drives->presentPens().constLast(), QChar(u'Z'));

        QSignalSpy arrived(m_drives.get(), &LinuxDrives::volumeArrived);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waits for a free letter")));
        QVERIFY(addUsbPen(QStringLiteral("pen99"), 1024));
        // That no signal comes cannot be waited for, so the test gives the backend a full second
        // in which a wrong arrival would show.
        QTest::qWait(1000);
        QCOMPARE(arrived.size(), 0);
        QCOMPARE(verdictsByDevice().value(QStringLiteral("/dev/pen991")),
                 QStringLiteral("waits for a free letter (D to Z are taken)"));

        // Pulling pen E frees E for the waiting pen; every other pen keeps its letter.
        for (const QString &path : {blockPath(QStringLiteral("pen011")), blockPath(QStringLiteral("pen01")),
                                    drivePath(QStringLiteral("pen01"))})
            QVERIFY(callMock(QStringLiteral("RemoveDevice"), {path}).type() == QDBusMessage::ReplyMessage);
        // Only one arrival is expected, that of the waiting pen at E. If the others had moved up
        // to close the gap, more letters would appear here, and pen021 and pen221 would no longer
        // be F and Z.
        QTRY_COMPARE_WITH_TIMEOUT(spied(arrived), letters("E"), 3000);
        QCOMPARE(verdictsByDevice().value(QStringLiteral("/dev/pen991")), QStringLiteral("pen E"));
        QCOMPARE(verdictsByDevice().value(QStringLiteral("/dev/pen001")), QStringLiteral("pen D"));
        QCOMPARE(verdictsByDevice().value(QStringLiteral("/dev/pen021")), QStringLiteral("pen F"));
        QCOMPARE(verdictsByDevice().value(QStringLiteral("/dev/pen221")), QStringLiteral("pen Z"));
    }
};

// The test needs an event loop for the D-Bus signals but no display, so it runs with the
// application class that has no GUI. The class is declared in a source file, and the moc output
// has to be included after it.
QTEST_GUILESS_MAIN(TestLinuxDrivesMock)
#include "tst_linuxdrivesmock.moc"
