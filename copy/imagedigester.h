#pragma once

#include "copy/abstractthread.h"
#include "copy/sha256.h"

#include <QMutex>

#include <memory>

class FifoDataBuffer;
class ImageDigests;

// One more consumer of the queue beside the writers, for image jobs: it
// hashes the image's stream from the blocks the reader queued, as they pass,
// whole and by chunks, so that each pen's read-back is compared without
// reading the image again and the reader's loop never waits for a digest.
//
// Lock order: m_lock (the worker lock), then m_stateLock, then the queue's
// lock or the digests' lock. The state lock guards m_sequence, m_digests and
// m_set; the hashes of the current set belong to the pool thread alone.
class ImageDigester : public AbstractThread
{
    Q_OBJECT

public:
    explicit ImageDigester(FifoDataBuffer *queue, QObject *parent = nullptr);

    // Consumes the coming set from its first block, filling digests.
    void startSet(std::shared_ptr<ImageDigests> digests);
    // Stops consuming; the set's digests are abandoned.
    void abort();
    bool active() const;

protected:
    bool hasWork() override;
    void doWork() override;

private:
    void hash(const char *data, qint64 size);

    FifoDataBuffer *m_queue;

    mutable QMutex m_stateLock;
    int m_sequence = 0;
    std::shared_ptr<ImageDigests> m_digests;
    quint64 m_set = 0;

    Sha256 m_whole;
    Sha256 m_chunk;
    // Bytes of the stream hashed, and of them in the current chunk.
    qint64 m_size = 0;
    qint64 m_chunkFill = 0;
    // Chunk digests of the block in hand, not yet handed over.
    QByteArray m_chunks;
    bool m_failed = false;
    quint64 m_hashedSet = 0;
};
