#include "copy/imagedigester.h"

#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/imagedigests.h"

ImageDigester::ImageDigester(FifoDataBuffer *queue, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
{
    connect(queue, &FifoDataBuffer::newBlock, this, &AbstractThread::wakeUp, Qt::DirectConnection);
}

void ImageDigester::startSet(std::shared_ptr<ImageDigests> digests)
{
    digests->beginSet();
    {
        QMutexLocker locker(&m_stateLock);
        if (m_digests && m_digests != digests)
            m_digests->abandonSet();
        m_digests = std::move(digests);
        m_sequence = 0;
        ++m_set;
    }
    wakeUp();
}

void ImageDigester::abort()
{
    QMutexLocker locker(&m_stateLock);
    if (m_digests)
        m_digests->abandonSet();
    m_digests.reset();
    m_sequence = 0;
    ++m_set;
}

bool ImageDigester::active() const
{
    QMutexLocker locker(&m_stateLock);
    return bool(m_digests);
}

bool ImageDigester::hasWork()
{
    QMutexLocker locker(&m_stateLock);
    return m_digests && m_queue->hasBlock(m_sequence);
}

void ImageDigester::doWork()
{
    DataBlock block;
    std::shared_ptr<ImageDigests> digests;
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
    if (m_hashedSet != set) {
        m_hashedSet = set;
        m_whole.reset();
        m_chunk.reset();
        m_size = 0;
        m_chunkFill = 0;
        m_failed = false;
        m_chunks.clear();
    }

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
    const bool last = block.last;
    block = DataBlock();
    m_queue->blockDone();

    // Handed over only while the set is still the one hashed: the same
    // digests may already have begun a newer set.
    QMutexLocker locker(&m_stateLock);
    if (m_set != set) {
        m_chunks.clear();
        return;
    }
    if (last && !m_failed && m_chunkFill > 0)
        m_chunks.append(m_chunk.result());
    if (!m_chunks.isEmpty() && !m_failed)
        digests->addChunks(m_chunks);
    m_chunks.clear();
    if (last) {
        if (m_failed)
            digests->abandonSet();
        else
            digests->finishSet(m_size, m_whole.result());
        m_digests.reset();
        m_sequence = 0;
    } else {
        m_sequence = (m_sequence + 1) % FifoDataBuffer::SequenceModulus;
    }
}

void ImageDigester::hash(const char *data, qint64 size)
{
    m_whole.addData(data, size);
    m_size += size;
    // The chunks need not line up with the blocks.
    while (size > 0) {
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
