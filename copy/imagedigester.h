#pragma once

#include "copy/queuedigester.h"
#include "copy/sha256.h"

#include <QByteArray>

#include <memory>

class ImageDigests;

// Hashes an image's stream from the blocks the reader queued, as they pass,
// whole and by chunks, so that each pen's read-back is compared without
// reading the image again (see QueueDigester). The hashes of the current set
// belong to the pool thread.
class ImageDigester : public QueueDigester
{
    Q_OBJECT

public:
    explicit ImageDigester(FifoDataBuffer *queue, QObject *parent = nullptr);

    // Consumes the coming set from its first block, filling digests.
    void startSet(std::shared_ptr<ImageDigests> digests);

protected:
    void beginHashing() override;
    void hashBlock(const DataBlock &block, SetDigests &digests) override;
    void handOver(SetDigests &digests, bool last) override;
    void dropHandOver() override;

private:
    void hash(const char *data, qint64 size);

    Sha256 m_whole;
    Sha256 m_chunk;
    // Bytes of the stream hashed, and of them in the current chunk.
    qint64 m_size = 0;
    qint64 m_chunkFill = 0;
    // Chunk digests of the block in hand, not yet handed over.
    QByteArray m_chunks;
    bool m_failed = false;
};
