#pragma once

#include "copy/queuedigester.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <memory>

class SourceDigests;

// Hashes each source file of a folder's set from the blocks the reader
// queued, as they pass, for the MD5 check of the set's pens (see
// QueueDigester). The hash of the current file belongs to the pool thread.
class SourceDigester : public QueueDigester
{
    Q_OBJECT

public:
    explicit SourceDigester(FifoDataBuffer *queue, QObject *parent = nullptr);

    // Consumes the coming set from its first block, filling digests.
    void startSet(std::shared_ptr<SourceDigests> digests);

protected:
    void beginHashing() override;
    void hashBlock(const DataBlock &block, SetDigests &digests) override;
    void handOver(SetDigests &digests, bool last) override;

private:
    QCryptographicHash m_hash{QCryptographicHash::Md5};
    QByteArray m_file;
};
