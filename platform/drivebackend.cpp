/*
 * Supplies the defaults a backend inherits, many of them resting on the rootPath() and
 * presentPens() that a subclass must provide. Some only answer that nothing needs doing or that
 * the operation is not possible here. Identity is checked in a chain: volumeIdentity() reads it,
 * identityChange() compares it with a recorded one, and openRoot() does so before and after
 * opening. The class has no fields of its own, so these answers are worked out anew at each call.
 */
#include "platform/drivebackend.h"

#include "platform/fileattributes.h"
#include "platform/penlock.h"
#include "platform/penpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Platform {

DriveBackend::DriveBackend(QObject *parent)
    : QObject(parent)
{
}

DriveBackend::~DriveBackend() = default;

quint32 DriveBackend::attributes(const QString &path) const
{
    return FileAttributes::derived(path);
}

bool DriveBackend::setAttributes(const QString &path, quint32 word)
{
    return FileAttributes::applyDerived(path, word);
}

bool DriveBackend::derivesAttributes(QChar) const
{
    return false;
}

// The reason is written only when the root is empty; otherwise the caller's string keeps what it
// held.
QString DriveBackend::reachRoot(QChar letter, QString *reason) const
{
    const QString root = rootPath(letter);
    if (root.isEmpty() && reason)
        *reason = tr("the pen is not present");
    return root;
}

quint32 DriveBackend::allocationUnit(QChar letter) const
{
    return blockSizeOfMount(rootPath(letter));
}

// A folder on the same device as its parent is no mount point, so its block size would be that of
// the disk around it and 0 is returned. A failing stat gives 0 as well.
quint32 DriveBackend::blockSizeOfMount(const QString &mountPoint)
{
    if (mountPoint.isEmpty())
        return 0;
    const QByteArray native = QFile::encodeName(mountPoint);
    struct stat rootStat
    {
    };
    struct stat parentStat
    {
    };
    // Only a file system of the pen's own, mounted at its root, says
    // anything of the pen.
    if (::stat(native.constData(), &rootStat) != 0 || ::stat((native + "/..").constData(), &parentStat) != 0
        || rootStat.st_dev == parentStat.st_dev)
        return 0;
    struct statvfs fs
    {
    };
    // Sizes above 16 MiB (1 << 24) count as unknown, which also keeps the cast below from cutting
    // the value; 4096 is returned as it is.
    if (::statvfs(native.constData(), &fs) != 0 || fs.f_bsize == 0 || fs.f_bsize > (1UL << 24))
        return 0;
    return quint32(fs.f_bsize);
}

bool DriveBackend::dropCache(QChar, QString *)
{
    return true;
}

void DriveBackend::setWholePens(bool)
{
}

quint64 DriveBackend::deviceSize(QChar) const
{
    return 0;
}

int DriveBackend::openDevice(QChar, DeviceAccess, bool *direct, QString *error)
{
    if (direct)
        *direct = false;
    if (error)
        *error = tr("these pens cannot be written whole");
    return -1;
}

bool DriveBackend::settleDevice(QChar, QString *)
{
    return true;
}

bool DriveBackend::release(QChar, bool *unmounted, QString *)
{
    if (unmounted)
        *unmounted = false;
    return true;
}

std::unique_ptr<PenLock> DriveBackend::lockPens(QString *error)
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    // The user's number keeps users apart in the shared temporary folder: user 1000 gets a folder
    // ending in -1000.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/vexo-%1").arg(::getuid());
    return PenLock::acquire(folder + QStringLiteral("/vexo-pens.lock"), error);
}

QString DriveBackend::volumeIdentity(QChar letter) const
{
    const QString root = rootPath(letter);
    struct stat status = {};
    if (root.isEmpty() || ::stat(QFile::encodeName(root).constData(), &status) != 0)
        return {};
    // The inode is needed beside the device because pens that are plain folders of one file system
    // share the device number.
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

QString DriveBackend::identityChange(QChar letter, const QString &identity) const
{
    if (identity.isEmpty())
        return {};
    const QString now = volumeIdentity(letter);
    if (now == identity)
        return {};
    return now.isEmpty() ? penRemoved() : penReplaced();
}

// Checks the identity, opens the folder, then checks again, because the pen can be swapped between
// the first check and the open. With an empty identity only the comparison of descriptor and path
// is left. On success neither reason nor changed is written, so a caller sets its flag beforehand.
int DriveBackend::openRoot(QChar letter, const QString &identity, QString *reason, bool *changed) const
{
    const auto refuse = [reason, changed](const QString &why, bool other) {
        if (reason)
            *reason = why;
        if (changed)
            *changed = other;
        return -1;
    };
    if (const QString change = identityChange(letter, identity); !change.isEmpty())
        return refuse(change, true);
    QString why;
    const QString root = reachRoot(letter, &why);
    if (root.isEmpty())
        return refuse(why, false);
    const QByteArray native = QFile::encodeName(root);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since the calls that build the message may overwrite errno.
        const int error = errno;
        // O_NOFOLLOW makes a link in the last component fail, and together with O_DIRECTORY the
        // error can be ENOTDIR instead of ELOOP.
        if (error == ELOOP || error == ENOTDIR)
            return refuse(penNowALink(), true);
        return refuse(error == ENOENT ? penRemoved() : qt_error_string(error), error == ENOENT);
    }
    // What was opened must still be the volume, and still sit where its root is.
    struct stat opened = {};
    struct stat named = {};
    // identityChange() looks at the path again, while fstat() tells what the descriptor really
    // holds; both must agree, or work below the descriptor could land on another volume.
    QString change = identityChange(letter, identity);
    if (change.isEmpty()
        && (::fstat(fd, &opened) != 0 || ::stat(native.constData(), &named) != 0 || opened.st_dev != named.st_dev
            || opened.st_ino != named.st_ino))
        change = penReplaced();
    if (!change.isEmpty()) {
        ::close(fd);
        return refuse(change, true);
    }
    return fd;
}

QString DriveBackend::penRemoved()
{
    return tr("the pen was removed");
}

QString DriveBackend::penReplaced()
{
    return tr("another pen took its place");
}

QString DriveBackend::penNowALink()
{
    return tr("the pen's folder is now a link");
}

// The path is good only inside this process and while the descriptor stays open.
QString DriveBackend::descriptorRoot(int descriptor)
{
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

bool DriveBackend::holdsPens(const QString &path) const
{
    // Links are resolved on both sides so that the texts can be compared; a folder that does not
    // exist resolves to an empty path and holds nothing.
    const QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    const QChar own = letterOfPath(path);
    for (QChar letter : presentPens()) {
        if (letter == own)
            continue;
        const QString root = QFileInfo(rootPath(letter)).canonicalFilePath();
        // The added slash stops at whole names: /mnt/a holds /mnt/a/b but not /mnt/ab.
        if (!root.isEmpty() && (root == folder || root.startsWith(folder + u'/')))
            return true;
    }
    return false;
}

void DriveBackend::setSourceFolder(const QString &)
{
}

QList<VolumeEntry> DriveBackend::volumes() const
{
    QList<VolumeEntry> pens;
    for (QChar letter : presentPens()) {
        VolumeEntry entry;
        entry.letter = letter;
        entry.device = rootPath(letter);
        quint64 freeBytes = 0;
        // The result is not checked: a pen that cannot be read stays in the list, with the size 0
        // that volumeSizes() gives on failure.
        volumeSizes(letter, &entry.size, &freeBytes);
        pens.append(entry);
    }
    return pens;
}

QString DriveBackend::port(QChar letter) const
{
    // Goes through the virtual volumes(), so a backend that fills in ports there need not override
    // this; its volumes() must not call port() in turn.
    for (const VolumeEntry &entry : volumes()) {
        if (entry.letter == letter)
            return entry.port;
    }
    return {};
}

quint64 DriveBackend::writeRate(QChar) const
{
    return 0;
}

bool DriveBackend::canPlugPens() const
{
    return false;
}

bool DriveBackend::plugPen(QChar, QString *error)
{
    if (error)
        *error = tr("these pens are plugged by hand");
    return false;
}

void DriveBackend::refresh()
{
}

QString DriveBackend::pathOnPen(QChar letter, const QString &targetTemplate) const
{
    return joinOnPen(rootPath(letter), targetTemplate);
}

QString DriveBackend::joinOnPen(const QString &root, const QString &targetTemplate, QString *refusal)
{
    QStringView relative = targetTemplate;
    // "%1:docs/a.txt" becomes "docs/a.txt"; a template without the prefix is taken whole as the
    // relative path.
    if (relative.startsWith(QLatin1String("%1:")))
        relative = relative.mid(3);
    const QByteArray joined = PenPath::join(QFile::encodeName(root), QFile::encodeName(relative.toString()), refusal);
    return joined.isEmpty() ? QString() : QFile::decodeName(joined);
}

} // namespace Platform
