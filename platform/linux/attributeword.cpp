/*
 * Reads and writes a file's attribute word through one of three stores, chosen by storeForType()
 * from a type name or by storeOf() from the file itself. Apart from a derived read by path, read()
 * and write() work on an open descriptor and pass through readOpen() or writeOpen() to the FAT,
 * NTFS or mode-based code. The inner functions give back a bare reason, which fail() wraps at the
 * outer level into a sentence with the file's name. A write to FAT or NTFS is read back and
 * compared before it counts as done.
 */
#include "platform/linux/attributeword.h"

#include "platform/drivebackend.h"
#include "platform/fileattributes.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform::AttributeWord {

namespace {

constexpr quint32 Settable = Attribute::ReadOnly | Attribute::Hidden | Attribute::System | Attribute::Archive;

// The bits FAT directory entries hold, without the volume-label bit.
constexpr quint32 FatBits = Settable | Attribute::Directory;

QString cause(Store store, int errorCode)
{
    if (store == Store::Fat && errorCode == ENOTTY)
        return QStringLiteral("it is not on a FAT file system (the FAT attribute call is unknown there)");
    if (store == Store::Ntfs && (errorCode == ENODATA || errorCode == ENOTSUP))
        return QStringLiteral("it is not on an ntfs-3g mount (no NTFS attribute word)");
    return qt_error_string(errorCode);
}

// Returning false lets a caller write "ok || fail(...)", which fills the message and gives the
// result in one expression.
bool fail(QString *error, const char *what, const QString &name, const QString &reason)
{
    if (error)
        *error = QStringLiteral("Cannot %1 the attributes of %2: %3").arg(QLatin1String(what), name, reason);
    return false;
}

QString descriptorName(int fd)
{
    return QStringLiteral("descriptor %1").arg(fd);
}

// The bits a word sets: only the settable ones, and read-only never on a
// folder.
quint32 storedWord(quint32 word, bool folder)
{
    // For a folder the word 0x31 (read-only, directory, archive) is cut to 0x20; for a file it
    // becomes 0x21.
    quint32 stored = word & Settable;
    if (folder)
        stored &= ~Attribute::ReadOnly;
    return stored;
}

bool isFolder(int fd, bool *folder, QString *reason)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    *folder = S_ISDIR(st.st_mode);
    return true;
}

bool readFat(int fd, quint32 *word, QString *reason)
{
    __u32 attributes = 0;
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0) {
        *reason = cause(Store::Fat, errno);
        return false;
    }
    *word = attributes & FatBits;
    // Windows reports a file with no attribute at all as normal.
    if (*word == 0)
        *word = Attribute::Normal;
    return true;
}

bool writeFat(int fd, quint32 word, QString *reason)
{
    // The driver keeps the directory and volume bits itself.
    __u32 attributes = word;
    if (::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes) != 0) {
        *reason = cause(Store::Fat, errno);
        return false;
    }
    return true;
}

bool decodeNtfs(ssize_t size, const char *bytes, quint32 *word, QString *reason)
{
    if (size < 0) {
        *reason = cause(Store::Ntfs, errno);
        return false;
    }
    // An attribute longer than the reader's 4-byte buffer has already failed above with a negative
    // size, so this catches a shorter one.
    if (size != 4) {
        *reason = QStringLiteral("the NTFS attribute word has %1 bytes instead of 4").arg(size);
        return false;
    }
    *word = qFromBigEndian<quint32>(bytes);
    return true;
}

bool readNtfs(int fd, quint32 *word, QString *reason)
{
    char bytes[4] = {};
    return decodeNtfs(::fgetxattr(fd, NtfsAttributeName, bytes, sizeof bytes), bytes, word, reason);
}

bool writeNtfs(int fd, quint32 word, QString *reason)
{
    char bytes[4];
    // A word with no bit left is stored as normal rather than as zero. kept() masks the normal bit
    // out of what is read back, so the comparison is still 0 against 0.
    qToBigEndian(word ? word : Attribute::Normal, bytes);
    if (::fsetxattr(fd, NtfsAttributeName, bytes, sizeof bytes, 0) != 0) {
        *reason = cause(Store::Ntfs, errno);
        return false;
    }
    return true;
}

// Whether what a store kept holds the bits written; ntfs-3g and FAT add the
// directory bit, and ntfs-3g may keep bits of its own (compressed, sparse).
bool kept(quint32 written, quint32 readBack, QString *reason)
{
    const quint32 got = readBack & Settable;
    if (got == written)
        return true;
    *reason = QStringLiteral("the file system kept 0x%1 instead of 0x%2")
                  .arg(got, 2, 16, QLatin1Char('0'))
                  .arg(written, 2, 16, QLatin1Char('0'));
    return false;
}

// FAT needs an open file for its ioctls; folders open read-only as well.
int openNoFollow(const QString &path, QString *reason)
{
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from hanging on a
    // FIFO that has no writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        *reason = errno == ELOOP ? QStringLiteral("it is a symbolic link") : qt_error_string(errno);
    return fd;
}

bool readOpen(int fd, Store store, quint32 *word, QString *reason)
{
    switch (store) {
    case Store::Fat:
        return readFat(fd, word, reason);
    case Store::Ntfs:
        return readNtfs(fd, word, reason);
    case Store::Derived:
        break;
    }
    *reason = QStringLiteral("a derived word needs the file's name, not a descriptor");
    return false;
}

bool writeOpen(int fd, Store store, quint32 word, QString *reason)
{
    bool folder = false;
    if (!isFolder(fd, &folder, reason))
        return false;
    const quint32 stored = storedWord(word, folder);
    quint32 readBack = 0;
    switch (store) {
    case Store::Fat:
        // The chain stops at the first step that fails, and the reason reported is that step's.
        // The read-back finds bits that the driver dropped without returning an error.
        return writeFat(fd, stored, reason) && readFat(fd, &readBack, reason) && kept(stored, readBack, reason);
    case Store::Ntfs:
        return writeNtfs(fd, stored, reason) && readNtfs(fd, &readBack, reason) && kept(stored, readBack, reason);
    case Store::Derived:
        break;
    }
    // There is no read-back here: the mode can hold read-only alone, so a word with hidden, system
    // or archive in it would not compare equal.
    if (FileAttributes::applyDerived(fd, stored))
        return true;
    *reason = qt_error_string(errno);
    return false;
}

} // namespace

Store storeForType(const QString &fileSystemType)
{
    const QString type = fileSystemType.toLower();
    if (type == QLatin1String("vfat") || type == QLatin1String("msdos") || type == QLatin1String("fat"))
        return Store::Fat;
    if (type == QLatin1String("ntfs") || type == QLatin1String("ntfs3"))
        return Store::Ntfs;
    return Store::Derived;
}

Store storeOf(int fd)
{
    struct statfs fs
    {
    };
    if (::fstatfs(fd, &fs) == 0 && fs.f_type == MSDOS_SUPER_MAGIC)
        return Store::Fat;
    char bytes[4];
    // The buffer holds just the four bytes of the word; an error or an answer of another length
    // counts as not NTFS.
    if (::fgetxattr(fd, NtfsAttributeName, bytes, sizeof bytes) == 4)
        return Store::Ntfs;
    return Store::Derived;
}

Store storeOf(const QString &path)
{
    QString reason;
    const int fd = openNoFollow(path, &reason);
    // A path that cannot be opened, a symbolic link among them, falls to the derived store and
    // reports no error.
    if (fd < 0)
        return Store::Derived;
    const Store store = storeOf(fd);
    ::close(fd);
    return store;
}

bool read(int fd, Store store, quint32 *word, QString *error)
{
    QString reason;
    return readOpen(fd, store, word, &reason) || fail(error, "read", descriptorName(fd), reason);
}

bool read(const QString &path, Store store, quint32 *word, QString *error)
{
    if (store == Store::Derived) {
        *word = FileAttributes::derived(path);
        // Zero can stand for a failed lookup because a file that exists has at least the directory
        // or the archive bit.
        return *word || fail(error, "read", path, qt_error_string(errno));
    }
    QString reason;
    const int fd = openNoFollow(path, &reason);
    if (fd < 0)
        return fail(error, "read", path, reason);
    const bool ok = readOpen(fd, store, word, &reason);
    ::close(fd);
    return ok || fail(error, "read", path, reason);
}

bool write(int fd, Store store, quint32 word, QString *error)
{
    QString reason;
    return writeOpen(fd, store, word, &reason) || fail(error, "write", descriptorName(fd), reason);
}

bool write(const QString &path, Store store, quint32 word, QString *error)
{
    QString reason;
    const int fd = openNoFollow(path, &reason);
    if (fd < 0)
        return fail(error, "write", path, reason);
    // The reason is already text when the descriptor is closed, so close() cannot disturb the
    // errno it was made from.
    const bool ok = writeOpen(fd, store, word, &reason);
    ::close(fd);
    return ok || fail(error, "write", path, reason);
}

} // namespace Platform::AttributeWord
