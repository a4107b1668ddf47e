/*
 * Takes blocks from the queue in sequence and hashes them outside the state lock, so abort() or a
 * new set can come in between. Each such change raises m_set, and doWork() compares it with the
 * copy it took before it hands over or moves on.
 */
#include "copy/queuedigester.h"

#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/setdigests.h"

QueueDigester::QueueDigester(FifoDataBuffer *queue, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
{
    connect(queue, &FifoDataBuffer::newBlock, this, &AbstractThread::wakeUp, Qt::DirectConnection);
}

void QueueDigester::startDigests(std::shared_ptr<SetDigests> digests)
{
    digests->beginSet();
    {
        QMutexLocker locker(&m_stateLock);
        // The same digests may be started again: beginSet() has just reset them, so abandoning
        // them here would end the new set.
        if (m_digests && m_digests != digests)
            m_digests->abandonSet();
        m_digests = std::move(digests);
        m_sequence = 0;
        ++m_set;
    }
    wakeUp();
}

void QueueDigester::abort()
{
    QMutexLocker locker(&m_stateLock);
    if (m_digests)
        m_digests->abandonSet();
    m_digests.reset();
    m_sequence = 0;
    ++m_set;
}

bool QueueDigester::active() const
{
    QMutexLocker locker(&m_stateLock);
    return bool(m_digests);
}

bool QueueDigester::hasWork()
{
    QMutexLocker locker(&m_stateLock);
    return m_digests && m_queue->hasBlock(m_sequence);
}

void QueueDigester::dropHandOver()
{
}

void QueueDigester::doWork()
{
    DataBlock block;
    std::shared_ptr<SetDigests> digests;
    quint64 set = 0;
    {
        QMutexLocker locker(&m_stateLock);
        if (!m_digests)
            return;
        digests = m_digests;
        set = m_set;
        block = m_queue->getBlock(m_sequence);
    }
    if (!block.valid)
        return;
    // m_set is at least 1 once digests are set, so the very first block finds 0 here and begins
    // afresh.
    if (m_hashedSet != set) {
        m_hashedSet = set;
        beginHashing();
    }
    hashBlock(block, *digests);
    const bool last = block.last;
    // Lets go of the block's data before the queue is told that it is done.
    block = DataBlock();
    m_queue->blockDone();

    QMutexLocker locker(&m_stateLock);
    // Handed over only while the set is still the one hashed: the same
    // digests may already have begun a newer set.
    if (m_set != set) {
        dropHandOver();
        return;
    }
    handOver(*digests, last);
    if (last) {
        m_digests.reset();
        m_sequence = 0;
    } else {
        m_sequence = (m_sequence + 1) % FifoDataBuffer::SequenceModulus;
    }
}
