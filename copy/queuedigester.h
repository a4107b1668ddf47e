#pragma once

#include "copy/abstractthread.h"

#include <QMutex>

#include <memory>

class FifoDataBuffer;
class SetDigests;
struct DataBlock;

// One more consumer of the queue beside the writers: it hashes a set's blocks
// as they pass, on a thread of its own, so that a set's check never reads the
// source again and the reader's loop never waits for a digest. A subclass
// says what a block adds to its digests and what it hands over to them.
//
// Lock order: m_lock (the worker lock), then m_stateLock, then the queue's
// lock or the digests' own. The state lock guards m_sequence, m_digests and
// m_set; what a subclass hashes belongs to the pool thread alone.
class QueueDigester : public AbstractThread
{
    Q_OBJECT

public:
    // Stops consuming; the set's digests are abandoned.
    void abort();
    bool active() const;

protected:
    QueueDigester(FifoDataBuffer *queue, QObject *parent);

    // Consumes the coming set from its first block, filling digests.
    void startDigests(std::shared_ptr<SetDigests> digests);

    bool hasWork() override;
    void doWork() override;

    // A new set's first block comes: whatever was hashed before goes.
    virtual void beginHashing() = 0;
    // Hashes one block; on the pool thread, no lock held.
    virtual void hashBlock(const DataBlock &block, SetDigests &digests) = 0;
    // Gives the digests what the block yielded, under the state lock, while
    // the set is still the one hashed; last ends the set.
    virtual void handOver(SetDigests &digests, bool last) = 0;
    // The set changed while the block was hashed: what it yielded goes.
    virtual void dropHandOver();

private:
    FifoDataBuffer *m_queue;

    mutable QMutex m_stateLock;
    int m_sequence = 0;
    std::shared_ptr<SetDigests> m_digests;
    quint64 m_set = 0;
    // The set whose blocks were hashed last, on the pool thread.
    quint64 m_hashedSet = 0;
};
