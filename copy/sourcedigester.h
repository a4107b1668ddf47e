#pragma once

#include "copy/abstractthread.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMutex>

#include <memory>

class FifoDataBuffer;
class SourceDigests;

// One more consumer of the queue beside the writers: it hashes each source
// file from the blocks the reader queued, as they pass, so that a set's
// integrity check never reads the source again and the reader's loop never
// waits for a digest.
//
// Lock order: m_lock (the worker lock), then m_stateLock, then the queue's
// lock. The state lock guards m_sequence, m_digests and m_set; the hash of the
// current file belongs to the pool thread alone.
class SourceDigester : public AbstractThread
{
    Q_OBJECT

public:
    explicit SourceDigester(FifoDataBuffer *queue, QObject *parent = nullptr);

    // Consumes the coming set from its first block, filling digests.
    void startSet(std::shared_ptr<SourceDigests> digests);
    // Stops consuming; the set's digests are abandoned.
    void abort();
    bool active() const;

protected:
    bool hasWork() override;
    void doWork() override;

private:
    FifoDataBuffer *m_queue;

    mutable QMutex m_stateLock;
    int m_sequence = 0;
    std::shared_ptr<SourceDigests> m_digests;
    quint64 m_set = 0;

    QCryptographicHash m_hash{QCryptographicHash::Md5};
    QByteArray m_file;
    quint64 m_fileSet = 0;
};
