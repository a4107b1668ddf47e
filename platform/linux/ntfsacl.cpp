/*
 * Reads and writes a file's NTFS security descriptor as raw bytes held in one extended attribute,
 * addressed by path or by open file descriptor. Each public form wraps its system call in a small
 * callable, so that the size query, the retries and the error wording are shared. Locking builds
 * on the path forms: it picks a descriptor for a file or a folder, writes it, reads it back and
 * succeeds only when the bytes match. Failures return false, with a message when the caller passed
 * somewhere to put it.
 */
#include "platform/linux/ntfsacl.h"

#include "platform/linux/ntfssecurity.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <sys/xattr.h>

Q_LOGGING_CATEGORY(lcNtfsAcl, "vexo.platform.linux.acl", QtInfoMsg)

namespace Platform::NtfsAcl {

namespace {

using Getter = std::function<ssize_t(void *buffer, size_t size)>;
using Setter = std::function<int(const void *value, size_t size)>;

QString cause(int errorCode)
{
    switch (errorCode) {
    case ENODATA:
    case ENOTSUP:
        return QStringLiteral("the file system keeps no NTFS security descriptors (it is not an ntfs-3g mount)");
    case EINVAL:
        return QStringLiteral("the file system refused the descriptor as invalid");
    default:
        return qt_error_string(errorCode);
    }
}

// Returns false in every case, so that callers can return its result directly. The error code
// comes in as an argument because building the message may itself change errno.
bool fail(QString *error, const QString &what, const QString &name, int errorCode)
{
    if (error)
        *error = QStringLiteral("Cannot %1 the security descriptor of %2: %3").arg(what, name, cause(errorCode));
    return false;
}

// ntfs-3g answers a buffer that is too small with EIO rather than ERANGE, so
// the size is asked first and asked again if the descriptor grew meanwhile.
bool readWith(const Getter &get, const QString &name, QByteArray *descriptor, QString *error)
{
    // If the descriptor grows from 80 to 100 bytes between the two calls, the read into 80 bytes
    // fails and the next round asks again and gets 100. After three such rounds the read is
    // reported as ERANGE.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return fail(error, QStringLiteral("read"), name, errno);
        QByteArray buffer(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = get(buffer.data(), size_t(buffer.size()));
        if (got >= 0) {
            // The descriptor may have shrunk since its size was asked; the bytes past what was
            // read are uninitialised and must not reach the caller.
            buffer.truncate(got);
            *descriptor = buffer;
            return true;
        }
        if (errno != ERANGE && errno != EIO)
            return fail(error, QStringLiteral("read"), name, errno);
    }
    return fail(error, QStringLiteral("read"), name, ERANGE);
}

bool writeWith(const Setter &set, const QString &name, const QByteArray &descriptor, QString *error)
{
    // The attribute always exists on ntfs-3g, so it is replaced, never created.
    if (set(descriptor.constData(), size_t(descriptor.size())) != 0)
        return fail(error, QStringLiteral("write"), name, errno);
    return true;
}

} // namespace

bool read(const QString &path, QByteArray *descriptor, QString *error)
{
    // The callable captures this by reference, so the encoded path has to outlive the calls made
    // in readWith.
    const QByteArray native = QFile::encodeName(path);
    const Getter get = [&](void *buffer, size_t size) {
        return ::lgetxattr(native.constData(), AttributeName, buffer, size);
    };
    return readWith(get, path, descriptor, error);
}

bool read(int fd, QByteArray *descriptor, QString *error)
{
    const Getter get = [fd](void *buffer, size_t size) { return ::fgetxattr(fd, AttributeName, buffer, size); };
    return readWith(get, QStringLiteral("descriptor %1").arg(fd), descriptor, error);
}

bool write(const QString &path, const QByteArray &descriptor, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    const Setter set = [&](const void *value, size_t size) {
        return ::lsetxattr(native.constData(), AttributeName, value, size, 0);
    };
    return writeWith(set, path, descriptor, error);
}

bool write(int fd, const QByteArray &descriptor, QString *error)
{
    const Setter set = [fd](const void *value, size_t size) { return ::fsetxattr(fd, AttributeName, value, size, 0); };
    return writeWith(set, QStringLiteral("descriptor %1").arg(fd), descriptor, error);
}

bool lock(const QString &path, QString *error)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (error)
            *error = QStringLiteral("Cannot lock %1: %2").arg(path, qt_error_string(errno));
        return false;
    }
    // The path calls act on a link itself and do not follow it, so a link is refused here before
    // anything is written.
    if (S_ISLNK(st.st_mode)) {
        if (error)
            *error = QStringLiteral("Cannot lock %1: it is a symbolic link").arg(path);
        return false;
    }
    const auto target = S_ISDIR(st.st_mode) ? NtfsSecurity::Target::Folder : NtfsSecurity::Target::File;
    const QByteArray wanted = NtfsSecurity::lockDescriptor(target);
    if (!write(path, wanted, error))
        return false;

    QByteArray kept;
    if (!read(path, &kept, error))
        return false;
    // Decoding only supplies wording for the log and the error; the byte comparison below decides
    // the result.
    QString decodeError;
    const auto decoded = NtfsSecurity::decode(kept, &decodeError);
    if (decoded)
        qCDebug(lcNtfsAcl) << "locked" << path << decoded->toText();
    else
        qCDebug(lcNtfsAcl) << "locked" << path << "but its descriptor reads back damaged:" << decodeError;
    // Even a descriptor that decodes well fails here if one byte differs. What was written is not
    // rolled back, so after this failure the file keeps whatever the file system stored.
    if (kept != wanted) {
        if (error)
            *error = QStringLiteral("Cannot lock %1: the file system kept a different security descriptor (%2)")
                         .arg(path, decoded ? decoded->toText() : decodeError);
        return false;
    }
    return true;
}

} // namespace Platform::NtfsAcl
