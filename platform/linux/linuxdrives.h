#pragma once

#include "platform/drivebackend.h"
#include "platform/linux/attributeword.h"
#include "platform/linux/penrule.h"

#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QVariantMap>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QDBusMessage;

namespace Platform {

// Real pens through the UDisks2 service on the system bus. The service's
// object tree is read once and then followed through its signals; every disk
// it shows is put through PenRule, and each pen gets a letter for as long as
// it stays plugged. Mounting, formatting, labelling and ejecting are asked of
// the service, so that its authorisation (polkit) decides who may.
class LinuxDrives : public DriveBackend
{
    Q_OBJECT

public:
    struct Options
    {
        bool allowLoop = false;
        bool allowFixed = false;
        // Whether the service may ask the desktop for a password; a runner
        // without a window says no and fails with the service's message.
        bool interactive = true;
    };

    using InterfaceMap = QMap<QString, QVariantMap>;
    using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

    // Connects to the service; null with a message when it does not answer.
    static std::unique_ptr<LinuxDrives> open(const Options &options, QString *error);
    // Whether the service answers on the system bus, for choosing a default.
    static bool serviceAvailable();
    ~LinuxDrives() override;

    QString description() const override;
    QList<QChar> presentPens() const override;
    bool isHotPluggable(QChar letter) const override;
    bool volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const override;
    QString rootPath(QChar letter) const override;
    // Only a file system mounted already: asking must not mount the pen.
    quint32 allocationUnit(QChar letter) const override;
    QString reachRoot(QChar letter, QString *reason) const override;
    QChar letterOfPath(const QString &path) const override;
    bool canFormat(FileSystem fileSystem) const override;
    bool format(QChar letter, FileSystem fileSystem, const QString &label, QString *error) override;
    bool setLabel(QChar letter, const QString &label, QString *error) override;
    bool eject(QChar letter, QString *error) override;
    // A pen read through ntfs-3g (or any file system in user space) is read
    // through the block device's cache: that cache is flushed and dropped,
    // through the device as the service opens it for us. A whole pen's disk
    // has its cache dropped likewise, and nothing is mounted.
    bool dropCache(QChar letter, QString *error) override;
    bool release(QChar letter, bool *unmounted, QString *error) override;
    quint32 attributes(const QString &path) const override;
    bool setAttributes(const QString &path, quint32 word) override;
    bool derivesAttributes(QChar letter) const override;
    bool lockFile(QChar letter, const QString &path, QString *error) override;
    // The medium's file system UUID with the drive's own identity (its
    // serial, or a loop device's image), so that two pens cloned from one
    // image differ and a pen keeps its identity under any letter or mount
    // point. A format gives the volume a new one. Whole pens are known by
    // their drive and its disk alone, so that a write of the whole medium
    // leaves the pen the same pen.
    QString volumeIdentity(QChar letter) const override;

    // Whole pens: each disk is one pen whatever partitions it holds, shown
    // by `--list` as the disk itself. A disk is one pen in either case; what
    // changes is what names it and what it is known by.
    void setWholePens(bool whole) override;
    // The Size of the pen's whole block device.
    quint64 deviceSize(QChar letter) const override;
    // The service opens the pen's whole block device (never a partition),
    // for direct I/O where it can. For writing, every file system of the disk
    // is unmounted first, whoever mounted it, and the device is opened
    // exclusively, so that nothing can mount a partition of it meanwhile.
    int openDevice(QChar letter, DeviceAccess access, bool *direct, QString *error) override;
    // Has the service read the pen's partition table again, then waits (at
    // most SettleLimit) until the object tree shows the partitions the kernel
    // now holds for the disk; the pen keeps its letter throughout.
    bool settleDevice(QChar letter, QString *error) override;
    static constexpr int SettleLimit = 10 * 1000;

    // Every disk the service shows, pens first by letter, then the others.
    QList<VolumeEntry> volumes() const override;

    void setSourceFolder(const QString &folder) override;

    // Turns the service's tree into disks, one per whole block device, with
    // their partitions; the plain values PenRule decides on.
    struct Disk
    {
        QString path;              // object path of the whole disk's block
        QString drivePath;         // object path of its drive, or empty
        QList<QString> blockPaths; // parallel to facts.blocks
        DiskFacts facts;
    };
    static QList<Disk> disksOf(const ManagedObjects &objects);

Q_SIGNALS:
    // The tree was evaluated anew. GUI thread.
    void treeEvaluated(QPrivateSignal);

private Q_SLOTS:
    // The service's signals, read from the message itself so that no D-Bus
    // type needs registering for a slot's signature.
    void onInterfacesAdded(const QDBusMessage &message);
    void onInterfacesRemoved(const QDBusMessage &message);
    void onPropertiesChanged(const QDBusMessage &message);

private:
    struct Pen
    {
        QChar letter;
        QString diskPath;
        QString drivePath;
        QString volumePath; // block whose file system is the pen's volume
        QString device;     // the volume's, or the disk's for whole pens
        quint64 size = 0;   // likewise
        QString fileSystem; // IdType, empty when none
        bool hasFilesystem = false;
        QStringList mountPoints;
        QSet<quint64> deviceNumbers;
        bool loop = false;
        QString port; // the physical USB port, empty when none
    };

    explicit LinuxDrives(const Options &options, const ManagedObjects &objects);
    // Puts the tree through the rule again and reports what came and went.
    // GUI thread only.
    void evaluate();
    std::optional<Pen> pen(QChar letter) const;
    // The pen's mount point, mounting it when nothing is; empty with the
    // reason, a phrase that does not name the pen, when it has no file system
    // Linux can mount.
    QString mountPointOf(QChar letter, QString *error) const;
    // Unmounts every file system of the pen's disk that the tree (or a
    // fresher copy of it) shows mounted, and whatever we mounted of it.
    bool unmountAll(const Pen &pen, QString *error, const ManagedObjects *fresh = nullptr) const;
    // The service's whole tree as it is now; none with the reason.
    std::optional<ManagedObjects> serviceObjects(QString *error) const;
    // Whether the letter still names the same disk, drive and volume.
    bool stillThePen(const Pen &pen, QString *error) const;
    // Whether the letter still names the same disk and drive, whatever its
    // partitions became.
    bool stillTheDrive(const Pen &pen, QString *error) const;
    QVariantMap callOptions() const;
    // The pen's volume opened by the service ("r" or "rw"), so that the
    // system's authorisation decides; invalid with the reason when refused.
    QDBusUnixFileDescriptor openVolume(const Pen &pen, const QString &mode, QString *error) const;
    // A block device opened by the service with open(2) flags besides the
    // mode; invalid with the service's answer otherwise.
    QDBusUnixFileDescriptor openBlock(const QString &path, const QString &mode, int flags, QDBusMessage *reply) const;
    // Flushes and drops the cache of a block device of the pen, opened.
    bool dropDeviceCache(const Pen &pen, const QDBusUnixFileDescriptor &device, QString *error) const;
    // What a disk's medium looks like in the tree: its partitions by device
    // number, and the interfaces of the disk's own object.
    struct Shape
    {
        QSet<quint64> partitions;
        QStringList interfaces;
        bool operator==(const Shape &other) const = default;
    };
    // The caller holds m_lock.
    Shape shapeInTree(const QString &diskPath) const;
    // Waits until the tree shows the disk so, or the time is up; on the GUI
    // thread it runs the events meanwhile.
    bool waitForShape(const QString &diskPath, const Shape &expected, int timeout);
    // The formatting tool seeds an NTFS serial from the clock, so pens
    // formatted in the same second would share it: each gets a random one.
    bool giveOwnSerial(const Pen &pen, QString *error);
    // Reads a block's properties from the service now, so that what a call
    // changed is known before the service's signal reaches the GUI thread.
    void refreshBlock(const QString &path);
    // Where the attribute word of files on a pen lives, by its file system
    // type; Derived when no pen holds the path.
    AttributeWord::Store storeOfPath(const QString &path) const;
    // The service's answer whether a file system can be made; none when it
    // could not be asked.
    std::optional<bool> askCanFormat(FileSystem fileSystem) const;

    const Options m_options;
    PenRuleContext m_context; // GUI thread only, but for the source set
    mutable QMutex m_lock;    // guards everything below
    ManagedObjects m_objects;
    QMap<QChar, Pen> m_pens;
    QList<VolumeEntry> m_volumes;
    QHash<QString, QString> m_refusalTraced; // disk path -> reason last traced
    // Volumes we mounted, with where; only these are ours to unmount.
    mutable QHash<QString, QString> m_mountedByUs;
    QHash<QString, QChar> m_letterOfDisk;
    // Disks that became pens lately, by when: a pen arrives only once the
    // system has had time to read what its medium holds, since a loop device
    // or a card reader shows its medium before its file system.
    QHash<QString, QElapsedTimer> m_settling;
    QSet<QString> m_waitingForLetter; // disks told once that no letter is free
    bool m_settled = false;           // the tree read at start is complete already
    bool m_whole = false;             // setWholePens()
    // Woken whenever the tree was evaluated anew.
    QWaitCondition m_treeChanged;

    // The service's answers for FAT32 and NTFS, once it gave them.
    mutable QMutex m_canFormatLock;
    mutable std::optional<bool> m_canFormat[2];
};

} // namespace Platform
