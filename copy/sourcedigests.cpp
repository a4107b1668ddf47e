/*
 * Keeps digests and failures by path under one lock, with a state that waiting checks watch:
 * beginSet() sets it running, finishSet() or abandonSet() ends it and wakes them.
 */
#include "copy/sourcedigests.h"

#include "common/lockedwait.h"

void SourceDigests::beginSet()
{
    QMutexLocker locker(&m_lock);
    m_digests.clear();
    m_failed.clear();
    m_state = Running;
    m_changed.wakeAll();
}

void SourceDigests::add(const QByteArray &relative, const QByteArray &digest)
{
    QMutexLocker locker(&m_lock);
    m_digests.insert(relative, digest);
}

void SourceDigests::addFailure(const QByteArray &relative)
{
    QMutexLocker locker(&m_lock);
    m_failed.insert(relative);
    m_digests.remove(relative);
}

void SourceDigests::finishSet()
{
    QMutexLocker locker(&m_lock);
    // A set already abandoned stays so, even when its finish comes late.
    if (m_state == Running)
        m_state = Finished;
    m_changed.wakeAll();
}

void SourceDigests::abandonSet()
{
    QMutexLocker locker(&m_lock);
    m_state = Abandoned;
    m_changed.wakeAll();
}

bool SourceDigests::waitForSet(const std::function<bool()> &aborted) const
{
    QMutexLocker locker(&m_lock);
    // Before the first beginSet() the state is Abandoned, so the wait returns false at once.
    while (m_state == Running) {
        if (aborted && aborted())
            return false;
        lockedWait(m_changed, m_lock, QDeadlineTimer(100));
    }
    return m_state == Finished;
}

QByteArray SourceDigests::digest(const QByteArray &relative) const
{
    QMutexLocker locker(&m_lock);
    // A failed path and one never added both give an empty digest.
    return m_failed.contains(relative) ? QByteArray() : m_digests.value(relative);
}
