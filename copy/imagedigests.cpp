/*
 * Passes one set's digests from the thread that fills them to those that check them, under m_lock.
 * beginSet() enters Running, the only state in which addChunks() and finishSet() store anything,
 * so a late finish cannot revive an abandoned set. Chunks can be read while the set runs; size and
 * whole digest show only once it is Finished.
 */
#include "copy/imagedigests.h"

#include "common/lockedwait.h"

void ImageDigests::beginSet()
{
    QMutexLocker locker(&m_lock);
    m_chunks.clear();
    m_sha256.clear();
    m_size = -1;
    m_state = Running;
    m_changed.wakeAll();
}

void ImageDigests::addChunks(const QByteArray &digests)
{
    Q_ASSERT(digests.size() % DigestSize == 0);
    QMutexLocker locker(&m_lock);
    if (m_state == Running)
        m_chunks.append(digests);
}

void ImageDigests::finishSet(qint64 size, const QByteArray &sha256)
{
    QMutexLocker locker(&m_lock);
    if (m_state == Running) {
        m_size = size;
        m_sha256 = sha256;
        m_state = Finished;
    }
    m_changed.wakeAll();
}

void ImageDigests::abandonSet()
{
    QMutexLocker locker(&m_lock);
    m_chunks.clear();
    m_sha256.clear();
    m_size = -1;
    m_state = Abandoned;
    m_changed.wakeAll();
}

bool ImageDigests::waitForSet(const std::function<bool()> &aborted) const
{
    QMutexLocker locker(&m_lock);
    while (m_state == Running) {
        // Runs with m_lock held, and QMutex is not recursive: the callback must not call back into
        // this object.
        if (aborted && aborted())
            return false;
        lockedWait(m_changed, m_lock, QDeadlineTimer(100));
    }
    return m_state == Finished;
}

bool ImageDigests::complete() const
{
    QMutexLocker locker(&m_lock);
    return m_state == Finished;
}

qint64 ImageDigests::size() const
{
    QMutexLocker locker(&m_lock);
    return m_state == Finished ? m_size : -1;
}

QByteArray ImageDigests::sha256() const
{
    QMutexLocker locker(&m_lock);
    return m_state == Finished ? m_sha256 : QByteArray();
}

QString ImageDigests::sha256Hex() const
{
    // sha256() takes the lock itself, so locking here too would deadlock.
    return QString::fromLatin1(sha256().toHex());
}

QByteArray ImageDigests::chunk(qint64 index) const
{
    QMutexLocker locker(&m_lock);
    // With 96 bytes stored, indexes 0 to 2 are valid, and 2 gives bytes 64 to 95.
    if (index < 0 || index >= m_chunks.size() / DigestSize)
        return QByteArray();
    return m_chunks.mid(index * DigestSize, DigestSize);
}

qint64 ImageDigests::chunkCount() const
{
    QMutexLocker locker(&m_lock);
    return m_chunks.size() / DigestSize;
}
