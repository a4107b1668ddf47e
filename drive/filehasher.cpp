#include "drive/filehasher.h"

#include <QFile>

FileHasher::FileHasher(QCryptographicHash::Algorithm algorithm, int chunkSize)
    : m_algorithm(algorithm)
    , m_chunkSize(chunkSize)
{
}

QByteArray FileHasher::digest(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(m_algorithm);
    QByteArray chunk(m_chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            return {};
        if (read == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), read));
    }
    return hash.result();
}

bool FileHasher::sameContent(const QString &first, const QString &second) const
{
    const QByteArray a = digest(first);
    if (a.isEmpty())
        return false;
    const QByteArray b = digest(second);
    return !b.isEmpty() && a == b;
}
