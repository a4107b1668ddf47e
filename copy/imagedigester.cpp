/*
 * Turns queued blocks into a digest of the whole stream and one per chunk. beginHashing() clears
 * the running state, hashBlock() feeds both hashes and gathers finished chunk digests, and
 * handOver() passes them to the shared ImageDigests. A failed source or a gap in the offsets sets
 * m_failed, which lasts until the next beginHashing() and makes the last hand-over abandon the
 * set.
 */
#include "copy/imagedigester.h"

#include "copy/datablock.h"
#include "copy/imagedigests.h"

ImageDigester::ImageDigester(FifoDataBuffer *queue, QObject *parent)
    : QueueDigester(queue, parent)
{
}

void ImageDigester::startSet(std::shared_ptr<ImageDigests> digests)
{
    startDigests(std::move(digests));
}

void ImageDigester::beginHashing()
{
    m_whole.reset();
    m_chunk.reset();
    m_size = 0;
    m_chunkFill = 0;
    m_failed = false;
    m_chunks.clear();
}

void ImageDigester::hashBlock(const DataBlock &block, SetDigests &)
{
    if (block.sourceFailed) {
        m_failed = true;
    } else if (!m_failed && !block.isEndMark()) {
        // The reader sends the stream in order; a block out of place would
        // give digests of some other stream.
        if (block.offset != m_size)
            m_failed = true;
        else
            hash(block.data.constData(), block.data.size());
    }
}

void ImageDigester::handOver(SetDigests &set, bool last)
{
    auto &digests = static_cast<ImageDigests &>(set);
    // The tail shorter than ChunkSize gets its digest here; a stream ending on a chunk boundary
    // left m_chunkFill at 0 and adds none.
    if (last && !m_failed && m_chunkFill > 0)
        m_chunks.append(m_chunk.result());
    if (!m_chunks.isEmpty() && !m_failed)
        digests.addChunks(m_chunks);
    m_chunks.clear();
    if (!last)
        return;
    if (m_failed)
        digests.abandonSet();
    else
        digests.finishSet(m_size, m_whole.result());
}

void ImageDigester::dropHandOver()
{
    m_chunks.clear();
}

void ImageDigester::hash(const char *data, qint64 size)
{
    m_whole.addData(data, size);
    m_size += size;
    // The chunks need not line up with the blocks.
    while (size > 0) {
        // With m_chunkFill at 60000, a block of 10000 bytes gives 5536 to close the chunk and 4464
        // to the next.
        const qint64 take = qMin(size, ImageDigests::ChunkSize - m_chunkFill);
        m_chunk.addData(data, take);
        data += take;
        size -= take;
        m_chunkFill += take;
        if (m_chunkFill == ImageDigests::ChunkSize) {
            m_chunks.append(m_chunk.result());
            m_chunk.reset();
            m_chunkFill = 0;
        }
    }
}
