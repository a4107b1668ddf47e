#pragma once

#include "copy/datablock.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QWaitCondition>

#include <array>

// The bounded queue through which one read of the source reaches every pen of
// a set. A block stays until every consumer has fetched it; each consumer walks
// the queue with a sequence number of its own.
//
// The block bytes come from a pool of reused buffers (a fresh 4 MiB buffer
// costs a first touch of every page), so the data of all blocks alive at once
// stays within the 128 MiB bound.
//
// Lock order: m_lock is the only lock; the free-slot wait of addBlock() and
// the buffer wait of reserveBuffer() happen without it or release it.
class FifoDataBuffer : public QObject
{
    Q_OBJECT

public:
    static constexpr int BufferSize = 0x8000000;
    static constexpr int BlockSize = 0x400000;
    static constexpr int SlotCount = BufferSize / BlockSize;
    static constexpr int SequenceModulus = 1000000000;
    // Passed to addBlock() by callers that do not care which set is current.
    static constexpr quint64 AnyEpoch = 0;

    // slotCount (at most SlotCount) bounds the blocks held at once, and so the
    // queue's memory, where several queues share the bound.
    explicit FifoDataBuffer(int consumers, QObject *parent = nullptr, int slotCount = SlotCount);

    // Waits for a free slot. Returns false, adding nothing, when the queue was
    // cleared or reset since the caller read epoch().
    bool addBlock(const DataBlock &block, quint64 epoch = AnyEpoch);
    bool hasBlock(int sequence) const;
    DataBlock getBlock(int sequence);
    void setConsumers(int n);
    // Bounds the blocks held at once anew (at most SlotCount), for a queue
    // that holds none; false, changing nothing, while it holds some.
    bool setSlotCount(int slotCount);
    int consumers() const;
    int blockSize() const { return BlockSize; }

    // Starts a new set: drops whatever an earlier set left and numbers the
    // next block 0.
    void reset();
    // Drops every held block and releases a producer waiting for a slot or a
    // buffer; blocks it was about to add for the old set are refused.
    void clear();
    // Changes with every reset() and clear().
    quint64 epoch() const;
    int heldBlocks() const;

    // Producer side of the buffer pool: a pooled buffer of BlockSize bytes to
    // read into, waiting while all are in use; null when the set changed.
    char *reserveBuffer(quint64 epoch);
    // The first size bytes of the reserved buffer, shared, for a block.
    QByteArray takeReserved(qsizetype size);
    // Consumers call this after dropping their copy of a block, so that a
    // producer waiting for a buffer looks again.
    void blockDone();

Q_SIGNALS:
    void newBlock();

private:
    void dropAllLocked();

    mutable QMutex m_lock;
    QList<DataBlock> m_blocks;
    int m_base = 0;
    int m_consumers;
    int m_slots;
    quint64 m_epoch = 1;
    QSemaphore m_freeSlots;
    QSemaphore m_filledSlots{0};

    std::array<QByteArray, SlotCount> m_pool;
    int m_reserved = -1;
    bool m_producerWaits = false;
    QWaitCondition m_bufferFreed;
};
