#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Platform {

// One block device of a disk as the system describes it: the whole disk or
// one of its partitions.
struct BlockFacts
{
    QString device;           // "/dev/sdb1"
    quint64 deviceNumber = 0; // as stat() gives st_dev for files on it
    quint64 size = 0;         // bytes
    QString idUsage;          // "filesystem", "raid", "crypto", "other" or empty
    QString idType;           // "vfat", "ntfs", "LVM2_member", ...
    QString idLabel;
    QStringList mountPoints;
    bool hasFilesystem = false; // the service can mount it
    bool activeSwap = false;
    bool hintSystem = false;
    bool hintIgnore = false;
    bool isPartition = false;
    bool isContainer = false; // an extended partition, which holds others
    int partitionNumber = 0;
};

// One disk: its drive's word about itself and every block on it, the whole
// disk first.
struct DiskFacts
{
    enum class Kind { Disk, Loop, Raid, Mapped };
    Kind kind = Kind::Disk;
    bool hasDrive = false;
    QString connectionBus;       // "usb", "sdio", "ata", ... or empty
    bool removable = false;      // the drive says it can be removed
    bool mediaRemovable = false; // the medium can be taken out of the drive
    bool optical = false;
    bool mediaAvailable = true;
    QString usbPort; // the physical port (see UsbPort), empty when none
    QList<BlockFacts> blocks;
};

// What the pen rule needs to know of this machine and of this run.
struct PenRuleContext
{
    // Device numbers of the file systems that hold the running program and
    // the job's source folder.
    QSet<quint64> programDevices;
    QSet<quint64> sourceDevices;
    bool allowFixed = false; // --drives=system+fixed
    bool allowLoop = false;  // --drives=system+loop
};

// Decides whether a disk is a pen, the one place where that is decided.
namespace PenRule {

// Empty when the disk is a pen; otherwise why not, in a few words for the
// operator ("holds /", "not removable", "loop device").
QString refusal(const DiskFacts &disk, const PenRuleContext &context);

// Index in disk.blocks of the block whose file system is the pen's volume:
// the first data partition, or the whole disk when it has none; -1 when the
// disk has no block at all.
int volumeIndex(const DiskFacts &disk);

// Whether a mount point belongs to the places where removable media are
// mounted for a user (/media, /run/media).
bool isMediaMountPoint(const QString &mountPoint);

} // namespace PenRule

} // namespace Platform
