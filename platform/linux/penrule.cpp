/*
 * Judges from collected facts whether a disk may be written and which of its blocks is the volume.
 * The checks in refusal run in a fixed order and the first that matches returns, so the order
 * decides which reason is reported: contents first, then the kind of device, the system's hints
 * and the medium. volumeIndex does not consult that verdict.
 */
#include "platform/linux/penrule.h"

namespace Platform::PenRule {

namespace {

// File systems whose disk runs the system; a disk holding any of them (or a
// folder under them mounted from it) is never written.
const QStringList SystemMountPoints = {QStringLiteral("/"), QStringLiteral("/boot"), QStringLiteral("/home"),
                                       QStringLiteral("/usr"), QStringLiteral("/var")};

// The root folder matches only itself, since every absolute path starts with a slash and would
// otherwise count as lying under it. For other folders the added slash keeps /home2 apart from
// /home, while /var/lib matches /var.
bool isUnder(const QString &path, const QString &folder)
{
    if (folder == u'/')
        return path == folder;
    return path == folder || path.startsWith(folder + u'/');
}

QString systemMountReason(const DiskFacts &disk)
{
    // The system folders form the outer loop, so a disk with both / and /home is reported as
    // holding / whatever the order of its blocks.
    for (const QString &system : SystemMountPoints) {
        for (const BlockFacts &block : disk.blocks) {
            for (const QString &mountPoint : block.mountPoints) {
                if (isUnder(mountPoint, system))
                    return QStringLiteral("holds %1").arg(system);
            }
        }
    }
    return {};
}

} // namespace

bool isMediaMountPoint(const QString &mountPoint)
{
    return mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/"));
}

QString refusal(const DiskFacts &disk, const PenRuleContext &context)
{
    // What the disk holds comes first: it forbids the disk whatever its drive
    // says about itself.
    if (const QString reason = systemMountReason(disk); !reason.isEmpty())
        return reason;
    for (const BlockFacts &block : disk.blocks) {
        if (block.activeSwap)
            return QStringLiteral("holds swap");
        // Device number 0 is the default of an unset field and must not match an entry of the
        // sets.
        if (block.deviceNumber != 0 && context.sourceDevices.contains(block.deviceNumber))
            return QStringLiteral("holds the source folder");
        if (block.deviceNumber != 0 && context.programDevices.contains(block.deviceNumber))
            return QStringLiteral("holds the running program");
    }
    for (const BlockFacts &block : disk.blocks) {
        // One mount point outside the media folders is enough to refuse, even if the same block is
        // also mounted inside them.
        for (const QString &mountPoint : block.mountPoints) {
            if (!isMediaMountPoint(mountPoint))
                return QStringLiteral("has a file system mounted at %1").arg(mountPoint);
        }
        if (block.idUsage == QLatin1String("raid"))
            return QStringLiteral("holds a RAID or LVM member (%1)").arg(block.idType);
        if (block.idUsage == QLatin1String("crypto"))
            return QStringLiteral("holds an encrypted volume");
    }

    switch (disk.kind) {
    case DiskFacts::Kind::Raid:
        return QStringLiteral("RAID device");
    case DiskFacts::Kind::Mapped:
        return QStringLiteral("LVM or encrypted volume");
    case DiskFacts::Kind::Loop:
        // An allowed loop device skips the drive tests of the next case but still has to pass the
        // hint and medium checks.
        if (!context.allowLoop)
            return QStringLiteral("loop device (--drives=system+loop takes it)");
        break;
    case DiskFacts::Kind::Disk:
        if (!disk.hasDrive)
            return QStringLiteral("no drive behind it");
        if (disk.optical)
            return QStringLiteral("optical drive");
        if (disk.connectionBus != QLatin1String("usb") && disk.connectionBus != QLatin1String("sdio"))
            return disk.connectionBus.isEmpty()
                       ? QStringLiteral("not on USB or a card reader")
                       : QStringLiteral("not on USB or a card reader (bus %1)").arg(disk.connectionBus);
        // The bus is usb or sdio by now. Either removable flag is enough, and allowFixed counts on
        // usb alone, so a fixed disk on sdio stays refused.
        if (!disk.removable && !disk.mediaRemovable
            && !(context.allowFixed && disk.connectionBus == QLatin1String("usb")))
            return QStringLiteral("not removable (a fixed disk; --drives=system+fixed takes one on USB)");
        break;
    }

    for (const BlockFacts &block : disk.blocks) {
        // Root's loop devices carry the system hint too; a loop taken on
        // purpose looks past it, nothing else does.
        if (block.hintSystem && !(disk.kind == DiskFacts::Kind::Loop && context.allowLoop))
            return QStringLiteral("system device");
        if (block.hintIgnore)
            return QStringLiteral("ignored by the system");
    }
    // The empty test must precede constFirst, which needs an element. The first block is the whole
    // disk.
    if (!disk.mediaAvailable || disk.blocks.isEmpty() || disk.blocks.constFirst().size == 0)
        return QStringLiteral("no medium");
    return {};
}

// Compares partition numbers, not list positions: for the whole disk followed by partitions 5 and
// 3, the result is index 2. Containers are passed over, so a disk with nothing but an extended
// partition falls back to index 0.
int volumeIndex(const DiskFacts &disk)
{
    int best = -1;
    for (int i = 0; i < disk.blocks.size(); ++i) {
        const BlockFacts &block = disk.blocks.at(i);
        if (!block.isPartition || block.isContainer)
            continue;
        if (best < 0 || block.partitionNumber < disk.blocks.at(best).partitionNumber)
            best = i;
    }
    if (best >= 0)
        return best;
    return disk.blocks.isEmpty() ? -1 : 0;
}

} // namespace Platform::PenRule
