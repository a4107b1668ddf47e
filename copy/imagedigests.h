#pragma once

#include "copy/setdigests.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>

// The SHA-256 digests of a disk image's stream as one set's read of it saw
// them: one of the whole stream, and one of each ChunkSize bytes of it (the
// last chunk may be shorter), so that a pen's read-back can say where its
// medium differs. Shared by the digester that fills it and every pen's check;
// its own lock guards it.
class ImageDigests : public SetDigests
{
public:
    static constexpr qint64 ChunkSize = 64 * 1024;
    static constexpr int DigestSize = 32;

    // Filling side, called by the digester. A set starts by forgetting what
    // an earlier one found; chunks come in stream order.
    void beginSet() override;
    // The digests of the next chunks, DigestSize bytes each, one after the
    // other.
    void addChunks(const QByteArray &digests);
    // The whole stream has passed: its size and digest.
    void finishSet(qint64 size, const QByteArray &sha256);
    // Ends the set without digests: the image could not be read whole, or
    // the set was aborted.
    void abandonSet() override;

    // Waits until the set finished; false when it was abandoned or the abort
    // check says stop (asked every tenth of a second).
    bool waitForSet(const std::function<bool()> &aborted) const;
    // The set finished with every digest.
    bool complete() const;
    // The stream's size; -1 until complete.
    qint64 size() const;
    // The 32 bytes of the whole stream's digest; empty until complete.
    QByteArray sha256() const;
    // The same as 64 lowercase hexadecimal digits.
    QString sha256Hex() const;
    // The 32 bytes of the digest of chunk index (bytes index * ChunkSize
    // onwards); empty when that chunk has not passed.
    QByteArray chunk(qint64 index) const;
    // The chunks that have passed; all of them once complete.
    qint64 chunkCount() const;

private:
    mutable QMutex m_lock;
    mutable QWaitCondition m_changed;
    // The chunk digests one after the other, DigestSize bytes each: a large
    // image has hundreds of thousands.
    QByteArray m_chunks;
    QByteArray m_sha256;
    qint64 m_size = -1;
    enum State { Running, Finished, Abandoned } m_state = Abandoned;
};
