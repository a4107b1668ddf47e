/*
 * Hashes files through raw descriptors, one chunk at a time; the path overload opens and closes
 * the file around the descriptor overload. An empty result means failure, as even an empty file
 * has a digest with bytes in it.
 */
#include "drive/filehasher.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

FileHasher::FileHasher(QCryptographicHash::Algorithm algorithm, int chunkSize)
    : m_algorithm(algorithm)
    , m_chunkSize(chunkSize)
{
}

QByteArray FileHasher::digest(const QString &path) const
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QByteArray result = digest(fd, {});
    ::close(fd);
    return result;
}

QByteArray FileHasher::digest(int fd, const AbortCheck &aborted, QString *error) const
{
    QCryptographicHash hash(m_algorithm);
    QByteArray chunk(m_chunkSize, Qt::Uninitialized);
    for (;;) {
        // Asked before every read, the first included, and again after an interrupted one.
        if (aborted && aborted()) {
            if (error)
                *error = QStringLiteral("stopped");
            return {};
        }
        const ssize_t count = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            if (error)
                *error = qt_error_string(errno);
            return {};
        }
        if (count == 0)
            break;
        // Only count bytes are valid: a 1.5 MiB file may end with a half-filled default chunk,
        // whose rest still holds older data.
        hash.addData(QByteArrayView(chunk.constData(), count));
    }
    return hash.result();
}

bool FileHasher::sameContent(const QString &first, const QString &second) const
{
    const QByteArray a = digest(first);
    if (a.isEmpty())
        return false;
    // The second file is read only once the first has given a digest.
    const QByteArray b = digest(second);
    return !b.isEmpty() && a == b;
}
