#pragma once

#include "common/filesystem.h"
#include "platform/volumeentry.h"

#include <QChar>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace Platform {

class PenLock;

using ::FileSystem;

// Windows meanings of the attribute word, which the rest of the program speaks.
namespace Attribute {
inline constexpr quint32 ReadOnly = 0x1;
inline constexpr quint32 Hidden = 0x2;
inline constexpr quint32 System = 0x4;
inline constexpr quint32 Directory = 0x10;
inline constexpr quint32 Archive = 0x20;
inline constexpr quint32 Normal = 0x80;
} // namespace Attribute

// What openDevice() opens a pen's whole medium for.
enum class DeviceAccess { Read, Write };

// Everything the operating system does for us with pens. One backend is
// chosen at start; its operations may be called at the same time from pool
// threads (for different letters) and from the GUI thread. Signals are
// delivered on the GUI thread.
class DriveBackend : public QObject
{
    Q_OBJECT

public:
    explicit DriveBackend(QObject *parent = nullptr);
    ~DriveBackend() override;

    // A short human description, e.g. "virtual pens in /tmp/pens".
    virtual QString description() const = 0;

    // Letters of the hot-pluggable pens present now, upper case.
    virtual QList<QChar> presentPens() const = 0;

    // Every volume the backend sees, pens by letter first, then the others
    // with why each is not a pen. The default lists the present pens.
    virtual QList<VolumeEntry> volumes() const;

    // The physical port the pen at a letter is plugged into (see
    // VolumeEntry::port); empty when the backend cannot tell or no pen is
    // there. The default looks it up in volumes().
    virtual QString port(QChar letter) const;

    // Whether a program can plug pens here (virtual pens), for a run with
    // nobody at the ports; the default says only a person can.
    virtual bool canPlugPens() const;
    // Plugs a new, empty pen at a free letter; false with the reason when it
    // cannot.
    virtual bool plugPen(QChar letter, QString *error);
    // Reports at once what arrived or left since the last report, for a
    // caller that must not wait for the backend's own pace. The default has
    // nothing to catch up with.
    virtual void refresh();

    // Whether the volume at a letter is a hot-pluggable disk, that is a pen;
    // volumeArrived() also reports volumes that are not (a disc, a fixed disk).
    virtual bool isHotPluggable(QChar letter) const = 0;

    // Total and free bytes of a pen's volume; false (and both 0) when the
    // volume cannot be read.
    virtual bool volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const = 0;

    // The size of the blocks the pen's present file system gives its files
    // (its cluster), 0 when it cannot be told. It never mounts anything. The
    // default asks the file system mounted at the pen's root folder, if one is.
    virtual quint32 allocationUnit(QChar letter) const;

    // Folder where the pen's files live, without a trailing separator; empty
    // when no such pen is present.
    virtual QString rootPath(QChar letter) const = 0;

    // rootPath(), or empty with the reason the pen's files cannot be reached
    // (its file system cannot be mounted, it left), a phrase for the job log.
    virtual QString reachRoot(QChar letter, QString *reason) const;

    // Letter of the volume that holds an existing or future path, QChar() if
    // none.
    virtual QChar letterOfPath(const QString &path) const = 0;

    // The most bytes per second a writer should put on the pen, 0 when it
    // need not hold back: a backend that stands in for slow pens says so
    // here. The default never holds back.
    virtual quint64 writeRate(QChar letter) const;

    // Whether a file system can be formatted here at all.
    virtual bool canFormat(FileSystem fileSystem) const = 0;

    virtual bool format(QChar letter, FileSystem fileSystem, const QString &label, QString *error) = 0;
    virtual bool setLabel(QChar letter, const QString &label, QString *error) = 0;
    virtual bool eject(QChar letter, QString *error) = 0;

    // Drops what the system keeps in memory of the pen's medium beyond the
    // pages of its files, which a reader drops through the file itself, so
    // that what is read next comes from the pen; false with the reason when
    // that cannot be done. The default keeps nothing more.
    virtual bool dropCache(QChar letter, QString *error);

    // Pens of disk-image jobs are whole drives: while set, each pen is its
    // drive, one letter per drive whatever partitions or file systems it
    // holds, and partitions that appear on it or vanish (a written image's
    // table read anew) are no arrivals or removals. Its identity is the
    // drive's, so a pen stays the same pen across its write. Off by default.
    virtual void setWholePens(bool whole);
    // The size in bytes of the pen's whole medium, what an image is written
    // to; 0 when the letter has no pen or the backend cannot tell.
    virtual quint64 deviceSize(QChar letter) const;
    // The pen's whole medium opened for reading or writing; the caller
    // closes it. For writing, every file system of the pen's drive is let go
    // of first (all of them, not only what this program mounted). Opened for
    // direct I/O where the medium takes it, which *direct tells; -1 with the
    // reason otherwise. The default cannot.
    virtual int openDevice(QChar letter, DeviceAccess access, bool *direct, QString *error);
    // After a write of the whole medium: the system reads the pen's new
    // partition table; the pen keeps its letter. The default has nothing to
    // do.
    virtual bool settleDevice(QChar letter, QString *error);

    // Lets go of a pen that a job leaves before its eject: unmounts what this
    // program mounted of it, and nothing else, so that it can be pulled out.
    // False with the reason when that fails; *unmounted tells whether
    // anything was. The default mounts nothing.
    virtual bool release(QChar letter, bool *unmounted, QString *error);

    // File attribute word (see Attribute); the default derives it from the
    // POSIX mode and name, as on any plain Linux file system.
    virtual quint32 attributes(const QString &path) const;
    virtual bool setAttributes(const QString &path, quint32 word);

    // Whether the word of files on this pen is the derived one of the default
    // setAttributes(), so that a writer holding a file open may apply it to
    // the descriptor. False unless a backend says so, because a backend that
    // stores a real word must always be asked through setAttributes().
    virtual bool derivesAttributes(QChar letter) const;

    // The job's source folder: the disk that holds it is never a pen while
    // it is set (empty clears it). Backends whose pens cannot hold a source
    // ignore it.
    virtual void setSourceFolder(const QString &folder);

    // Locks a file on a pen against change and deletion.
    virtual bool lockFile(QChar letter, const QString &path, QString *error) = 0;

    // Takes the exclusive hold on this backend's pens for a job; null with a
    // message naming the holder when another program has it. The default is
    // one lock per user for the real pens of the machine.
    virtual std::unique_ptr<PenLock> lockPens(QString *error);

    // Something that tells this volume from every other for as long as it is
    // plugged, whatever letter it is given: a pen plugged again under
    // another letter is still known. Empty when the letter has no volume.
    // The default is the device and inode of the pen's root folder.
    virtual QString volumeIdentity(QChar letter) const;

    // Why the letter no longer names the volume recorded as identity (the
    // pen left, another took its place, it is no pen any more), a phrase
    // for the job log; empty while it does. An empty identity was never
    // recorded, so only what is no pen at all is refused.
    virtual QString identityChange(QChar letter, const QString &identity) const;

    // The pen's root folder opened for work below it (never through a link),
    // once it is known to be the volume recorded as identity; -1 with the
    // reason otherwise, and *changed set when the letter names something
    // else now rather than a pen that cannot be reached. The caller closes
    // the descriptor.
    virtual int openRoot(QChar letter, const QString &identity, QString *reason, bool *changed = nullptr) const;

    // The root opened as descriptor, as a folder path that is never
    // resolved again through the pen's letter or mount point; joinOnPen()
    // makes paths below it.
    static QString descriptorRoot(int descriptor);

    // Whether a folder is, or holds, the storage of pens other than the one
    // it lies on: a source there would be written by the job. A source on a
    // pen (a master pen) holds only its own, which the job leaves out. The
    // default asks about the present pens.
    virtual bool holdsPens(const QString &path) const;

    // The one place where paths on a pen are made: a target template is "%1:"
    // followed by the path relative to the pen's root, its components split
    // at '/' only (a backslash is part of a name). Empty when the pen is
    // absent or a component is empty, "." or "..", so that the path never
    // leaves the pen's root; never creates anything.
    QString pathOnPen(QChar letter, const QString &targetTemplate) const;

    // How pathOnPen() joins a root taken from rootPath() and a target
    // template, for a caller that checked the root once for a whole set. It
    // touches nothing: a pen gone since then fails when its files are opened.
    static QString joinOnPen(const QString &root, const QString &targetTemplate, QString *refusal = nullptr);

protected:
    // The block size of the file system mounted at a folder, 0 when none is
    // mounted right there.
    static quint32 blockSizeOfMount(const QString &mountPoint);

    // What identityChange() and openRoot() say, in the job log's words.
    static QString penRemoved();
    static QString penReplaced();
    static QString penNowALink();

Q_SIGNALS:
    void volumeArrived(QChar letter);
    void volumeRemoved(QChar letter);
    // Something appeared at a letter that is not a pen, and why; once each
    // time it appears.
    void volumeRefused(QChar letter, const QString &reason);
};

} // namespace Platform
