/*
 * Runs the pen rule over made-up disks and checks its two answers: why a disk must not be used,
 * and which of its blocks holds the volume. The helper functions build a pen that passes, an
 * internal disk or a loop device, and a row then alters a field or two, so that the expected
 * reason can be traced to that change. Where several reasons would fit, the expected text also
 * pins down which one is reported. Nothing here touches a real device.
 */
#include "platform/linux/penrule.h"

#include <QTest>

using Platform::BlockFacts;
using Platform::DiskFacts;
using Platform::PenRuleContext;

namespace {

// Properties as the disk service recorded them for common disks.
BlockFacts block(const QString &device, quint64 number, const QString &usage = QStringLiteral("filesystem"),
                 const QString &type = QStringLiteral("vfat"), const QStringList &mounts = {})
{
    BlockFacts facts;
    facts.device = device;
    facts.deviceNumber = number;
    facts.size = 8ull << 30;
    facts.idUsage = usage;
    facts.idType = type;
    // Derived from the usage given here. A row that changes idUsage later does not bring this flag
    // along and has to set it itself where it matters, as the LVM row does.
    facts.hasFilesystem = usage == QLatin1String("filesystem");
    facts.mountPoints = mounts;
    return facts;
}

BlockFacts partition(BlockFacts facts, int number)
{
    facts.isPartition = true;
    facts.partitionNumber = number;
    return facts;
}

DiskFacts usbPen(const QStringList &mounts = {})
{
    DiskFacts disk;
    disk.hasDrive = true;
    disk.connectionBus = QStringLiteral("usb");
    disk.removable = true;
    disk.mediaRemovable = true;
    // Block 0 is the whole disk and block 1 its partition; the rows below rely on these positions.
    // The number 0x811 is major 8, minor 17, which is what Linux gives sdb1.
    disk.blocks = {block(QStringLiteral("/dev/sdb"), 0x810, QString(), QString()),
                   partition(block(QStringLiteral("/dev/sdb1"), 0x811, QStringLiteral("filesystem"),
                                   QStringLiteral("vfat"), mounts),
                             1)};
    return disk;
}

DiskFacts sataDisk(const QStringList &mounts)
{
    DiskFacts disk;
    disk.hasDrive = true;
    // With no bus known, the refusal comes without the "(bus ...)" ending that the ATA row
    // expects.
    disk.connectionBus = QString();
    disk.blocks = {block(QStringLiteral("/dev/sda"), 0x800, QString(), QString()),
                   partition(block(QStringLiteral("/dev/sda1"), 0x801, QStringLiteral("filesystem"),
                                   QStringLiteral("ext4"), mounts),
                             1)};
    // Both the disk and its partition carry the hint, yet the two rows that leave it set expect
    // the mount or the bus to be named, so those win over the hint.
    for (BlockFacts &b : disk.blocks)
        b.hintSystem = true;
    return disk;
}

DiskFacts loopDisk(const QStringList &mounts = {})
{
    DiskFacts disk;
    disk.kind = DiskFacts::Kind::Loop;
    disk.blocks = {
        block(QStringLiteral("/dev/loop3"), 0x703, QStringLiteral("filesystem"), QStringLiteral("ntfs"), mounts)};
    disk.blocks[0].hintSystem = true; // as the service marks root's loops
    return disk;
}

} // namespace

// addColumn and QFETCH need both types known to QVariant, and the macro has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(DiskFacts)
Q_DECLARE_METATYPE(PenRuleContext)

class TestPenRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusal_data()
    {
        QTest::addColumn<DiskFacts>("disk");
        QTest::addColumn<PenRuleContext>("context");
        // An empty reason means the disk is accepted.
        QTest::addColumn<QString>("reason");

        const PenRuleContext plain;
        PenRuleContext loops;
        loops.allowLoop = true;
        PenRuleContext fixed;
        fixed.allowFixed = true;

        QTest::newRow("usb pen") << usbPen() << plain << "";
        QTest::newRow("usb pen mounted under /media") << usbPen({"/media/ana/PEN"}) << plain << "";
        QTest::newRow("usb pen mounted under /run/media") << usbPen({"/run/media/ana/PEN"}) << plain << "";
        DiskFacts sd = usbPen();
        sd.connectionBus = QStringLiteral("sdio");
        // The drive itself counts as fixed here, but mediaRemovable is still true from usbPen, and
        // that is enough.
        sd.removable = false;
        QTest::newRow("sd card, medium removable") << sd << plain << "";

        QTest::newRow("usb pen mounted at /mnt")
            << usbPen({"/mnt/stick"}) << plain << "has a file system mounted at /mnt/stick";
        QTest::newRow("usb pen holding /") << usbPen({"/"}) << plain << "holds /";
        // The reason names the system folder, not the mount point below it: /boot/efi is reported
        // as /boot.
        QTest::newRow("usb pen holding /boot/efi") << usbPen({"/boot/efi"}) << plain << "holds /boot";
        QTest::newRow("usb pen holding /home") << usbPen({"/home"}) << plain << "holds /home";
        QTest::newRow("usb pen holding /usr") << usbPen({"/usr"}) << plain << "holds /usr";
        QTest::newRow("usb pen holding /var") << usbPen({"/var"}) << plain << "holds /var";
        QTest::newRow("a folder named like a system one is not one") << usbPen({"/media/ana/varnish"}) << plain << "";

        DiskFacts swap = usbPen();
        swap.blocks[1].activeSwap = true;
        QTest::newRow("usb pen with active swap") << swap << plain << "holds swap";

        PenRuleContext program;
        // Mounted under /media the pen would pass, so the match between this number and that of
        // sdb1 is what refuses it.
        program.programDevices.insert(0x811);
        QTest::newRow("usb pen holding the program")
            << usbPen({"/media/ana/PEN"}) << program << "holds the running program";
        PenRuleContext source;
        source.sourceDevices.insert(0x811);
        QTest::newRow("usb pen holding the source")
            << usbPen({"/media/ana/PEN"}) << source << "holds the source folder";

        DiskFacts fixedUsb = usbPen();
        // Both flags are cleared, since the SD card row shows that a removable medium is enough on
        // its own.
        fixedUsb.removable = false;
        fixedUsb.mediaRemovable = false;
        QTest::newRow("usb hard disk saying it is fixed")
            << fixedUsb << plain << "not removable (a fixed disk; --drives=system+fixed takes one on USB)";
        QTest::newRow("usb hard disk with +fixed") << fixedUsb << fixed << "";
        // The hint is cleared so that it cannot be the cause: the bus keeps this disk out even
        // with allowFixed set.
        DiskFacts fixedAta = sataDisk({});
        for (BlockFacts &b : fixedAta.blocks)
            b.hintSystem = false;
        fixedAta.connectionBus = QStringLiteral("ata");
        QTest::newRow("sata disk even with +fixed") << fixedAta << fixed << "not on USB or a card reader (bus ata)";
        QTest::newRow("internal disk holding /") << sataDisk({"/"}) << fixed << "holds /";
        QTest::newRow("internal disk, nothing mounted") << sataDisk({}) << plain << "not on USB or a card reader";

        DiskFacts lvm = usbPen();
        lvm.blocks[1].idUsage = QStringLiteral("raid");
        lvm.blocks[1].idType = QStringLiteral("LVM2_member");
        lvm.blocks[1].hasFilesystem = false;
        QTest::newRow("usb pen holding an LVM member") << lvm << plain << "holds a RAID or LVM member (LVM2_member)";
        DiskFacts crypto = usbPen();
        crypto.blocks[1].idUsage = QStringLiteral("crypto");
        crypto.blocks[1].idType = QStringLiteral("crypto_LUKS");
        QTest::newRow("usb pen holding LUKS") << crypto << plain << "holds an encrypted volume";
        DiskFacts raid = usbPen();
        raid.kind = DiskFacts::Kind::Raid;
        QTest::newRow("raid array") << raid << plain << "RAID device";
        DiskFacts mapped = usbPen();
        mapped.kind = DiskFacts::Kind::Mapped;
        // A mapped device has no drive either, but the expected text shows that its kind is named
        // rather than the lack of a drive.
        mapped.hasDrive = false;
        QTest::newRow("device-mapper volume") << mapped << plain << "LVM or encrypted volume";

        DiskFacts optical = usbPen();
        optical.optical = true;
        QTest::newRow("usb optical drive") << optical << plain << "optical drive";
        DiskFacts noDrive = usbPen();
        noDrive.hasDrive = false;
        QTest::newRow("block without a drive") << noDrive << plain << "no drive behind it";
        DiskFacts hinted = usbPen();
        hinted.blocks[1].hintSystem = true;
        QTest::newRow("usb pen hinted system") << hinted << plain << "system device";
        DiskFacts ignored = usbPen();
        ignored.blocks[0].hintIgnore = true;
        QTest::newRow("usb pen hinted ignore") << ignored << plain << "ignored by the system";
        DiskFacts empty = usbPen();
        empty.mediaAvailable = false;
        QTest::newRow("card reader without a card") << empty << plain << "no medium";

        QTest::newRow("loop without +loop") << loopDisk() << plain << "loop device (--drives=system+loop takes it)";
        // loopDisk sets the system hint, and allowLoop lifts it for loop devices. The mount rule
        // still holds, as the snap row shows.
        QTest::newRow("loop with +loop looks past the system hint") << loopDisk() << loops << "";
        QTest::newRow("loop with +loop mounted under /media") << loopDisk({"/media/root/X"}) << loops << "";
        QTest::newRow("loop with +loop holding a snap")
            << loopDisk({"/snap/core/1"}) << loops << "has a file system mounted at /snap/core/1";
        DiskFacts hintedForLoops = usbPen();
        hintedForLoops.blocks[1].hintSystem = true;
        QTest::newRow("+loop does not lift the hint of other disks") << hintedForLoops << loops << "system device";
    }

    void refusal()
    {
        QFETCH(DiskFacts, disk);
        QFETCH(PenRuleContext, context);
        QFETCH(QString, reason);
        // The whole text is compared, so rewording a reason in the rule means changing its row as
        // well.
        QCOMPARE(Platform::PenRule::refusal(disk, context), reason);
    }

    void volumeIndex_data()
    {
        QTest::addColumn<DiskFacts>("disk");
        // The index is a position in the disk's blocks, not a partition number.
        QTest::addColumn<int>("index");

        DiskFacts whole = loopDisk();
        QTest::newRow("no partition table: the whole disk") << whole << 0;
        QTest::newRow("one partition") << usbPen() << 1;

        DiskFacts two = usbPen();
        two.blocks.append(partition(block(QStringLiteral("/dev/sdb2"), 0x812), 2));
        // The order becomes sdb, sdb2, sdb1. Partition number 1 now sits at index 2, so the choice
        // must go by number and not by position.
        std::swap(two.blocks[1], two.blocks[2]); // the service lists them in any order
        QTest::newRow("two partitions: the first") << two << 2;

        DiskFacts extended = usbPen();
        extended.blocks[1].partitionNumber = 1;
        // The container has the lowest partition number but only wraps other partitions; logical
        // partition 5, at index 2, is the volume.
        extended.blocks[1].isContainer = true;
        extended.blocks.append(partition(block(QStringLiteral("/dev/sdb5"), 0x815), 5));
        QTest::newRow("extended container is skipped") << extended << 2;

        // A default DiskFacts has no blocks, and -1 stands for no volume.
        DiskFacts none;
        QTest::newRow("no block") << none << -1;
    }

    void volumeIndex()
    {
        QFETCH(DiskFacts, disk);
        QFETCH(int, index);
        QCOMPARE(Platform::PenRule::volumeIndex(disk), index);
    }
};

QTEST_GUILESS_MAIN(TestPenRule)
#include "tst_penrule.moc"
