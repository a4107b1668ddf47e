#include "copy/fifodatabuffer.h"

#include "common/lockedwait.h"

#include <algorithm>
#include <atomic>

#include <sys/mman.h>

namespace {

// Asks for huge pages under a new pool buffer before its first touch: on these
// machines every first touch of a small page costs more than copying it.
void preferHugePages(char *data, qsizetype size)
{
    constexpr quintptr Huge = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(data) + Huge - 1) & ~(Huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(Huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

FifoDataBuffer::FifoDataBuffer(int consumers, QObject *parent, int slotCount)
    : QObject(parent)
    , m_consumers(consumers)
    , m_slots(std::clamp(slotCount, 1, SlotCount))
    , m_freeSlots(m_slots)
{
}

bool FifoDataBuffer::addBlock(const DataBlock &block, quint64 epoch)
{
    m_freeSlots.acquire();
    {
        QMutexLocker locker(&m_lock);
        if (epoch != AnyEpoch && epoch != m_epoch) {
            m_freeSlots.release();
            return false;
        }
        m_blocks.append(block);
        m_blocks.last().readCount = 0;
        // A block is counted as filled the moment it is visible, so that a
        // consumer that takes the slot under the lock never waits for it.
        m_filledSlots.release();
    }
    Q_EMIT newBlock();
    return true;
}

bool FifoDataBuffer::hasBlock(int sequence) const
{
    QMutexLocker locker(&m_lock);
    const int i = qMax(0, sequence - m_base);
    return i < m_blocks.size();
}

DataBlock FifoDataBuffer::getBlock(int sequence)
{
    QMutexLocker locker(&m_lock);
    const int i = qMax(0, sequence - m_base);
    if (i >= m_blocks.size())
        return DataBlock();

    DataBlock &held = m_blocks[i];
    ++held.readCount;
    DataBlock copy = held;
    if (copy.readCount >= m_consumers) {
        bool released = false;
        while (!m_blocks.isEmpty() && m_blocks.first().readCount >= m_consumers) {
            m_filledSlots.acquire();
            m_blocks.removeFirst();
            m_base = (m_base + 1) % SequenceModulus;
            m_freeSlots.release();
            released = true;
        }
        if (released && m_producerWaits)
            m_bufferFreed.wakeAll();
    }
    return copy;
}

void FifoDataBuffer::setConsumers(int n)
{
    QMutexLocker locker(&m_lock);
    m_consumers = n;
}

bool FifoDataBuffer::setSlotCount(int slotCount)
{
    QMutexLocker locker(&m_lock);
    const int n = std::clamp(slotCount, 1, SlotCount);
    if (!m_blocks.isEmpty() || m_reserved >= 0)
        return false;
    if (n > m_slots)
        m_freeSlots.release(n - m_slots);
    else if (n < m_slots && !m_freeSlots.tryAcquire(m_slots - n))
        return false;
    // Buffers beyond the new bound go, unless a consumer still reads one.
    for (int i = n; i < m_slots; ++i) {
        if (m_pool[size_t(i)].isDetached())
            m_pool[size_t(i)] = QByteArray();
    }
    m_slots = n;
    return true;
}

int FifoDataBuffer::consumers() const
{
    QMutexLocker locker(&m_lock);
    return m_consumers;
}

void FifoDataBuffer::reset()
{
    QMutexLocker locker(&m_lock);
    dropAllLocked();
    m_base = 0;
}

void FifoDataBuffer::clear()
{
    QMutexLocker locker(&m_lock);
    dropAllLocked();
}

void FifoDataBuffer::dropAllLocked()
{
    const int held = int(m_blocks.size());
    m_blocks.clear();
    if (held > 0) {
        m_filledSlots.acquire(held);
        m_freeSlots.release(held);
    }
    ++m_epoch;
    m_bufferFreed.wakeAll();
}

quint64 FifoDataBuffer::epoch() const
{
    QMutexLocker locker(&m_lock);
    return m_epoch;
}

int FifoDataBuffer::heldBlocks() const
{
    QMutexLocker locker(&m_lock);
    return int(m_blocks.size());
}

char *FifoDataBuffer::reserveBuffer(quint64 epoch)
{
    QMutexLocker locker(&m_lock);
    for (;;) {
        if (epoch != AnyEpoch && epoch != m_epoch)
            return nullptr;
        // The lowest free buffer is the one most recently let go: reading
        // into it finds its lines still in the cache, and buffers the copy
        // never needs are never touched.
        for (int i = 0; i < m_slots; ++i) {
            QByteArray &buffer = m_pool[i];
            if (buffer.isNull()) {
                buffer = QByteArray(BlockSize, Qt::Uninitialized);
                preferHugePages(buffer.data(), buffer.size());
            } else if (buffer.isDetached()) {
                // The last other owner let go on another thread; see its reads
                // of the bytes as finished before this thread overwrites them.
                std::atomic_thread_fence(std::memory_order_acquire);
                buffer.resize(BlockSize);
            } else {
                continue;
            }
            m_reserved = i;
            return buffer.data();
        }
        m_producerWaits = true;
        lockedWait(m_bufferFreed, m_lock);
        m_producerWaits = false;
    }
}

QByteArray FifoDataBuffer::takeReserved(qsizetype size)
{
    QMutexLocker locker(&m_lock);
    Q_ASSERT(m_reserved >= 0);
    QByteArray &buffer = m_pool[m_reserved];
    buffer.resize(size);
    m_reserved = -1;
    return buffer;
}

void FifoDataBuffer::blockDone()
{
    QMutexLocker locker(&m_lock);
    if (m_producerWaits)
        m_bufferFreed.wakeAll();
}
