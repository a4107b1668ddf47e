#include "copy/sourcedigester.h"

#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/sourcedigests.h"

SourceDigester::SourceDigester(FifoDataBuffer *queue, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
{
    connect(queue, &FifoDataBuffer::newBlock, this, &AbstractThread::wakeUp, Qt::DirectConnection);
}

void SourceDigester::startSet(std::shared_ptr<SourceDigests> digests)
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

void SourceDigester::abort()
{
    QMutexLocker locker(&m_stateLock);
    if (m_digests)
        m_digests->abandonSet();
    m_digests.reset();
    m_sequence = 0;
    ++m_set;
}

bool SourceDigester::active() const
{
    QMutexLocker locker(&m_stateLock);
    return bool(m_digests);
}

bool SourceDigester::hasWork()
{
    QMutexLocker locker(&m_stateLock);
    return m_digests && m_queue->hasBlock(m_sequence);
}

void SourceDigester::doWork()
{
    DataBlock block;
    std::shared_ptr<SourceDigests> digests;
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
    if (m_fileSet != set) {
        m_fileSet = set;
        m_file.clear();
        m_hash.reset();
    }

    if (block.sourceFailed) {
        digests->addFailure(block.relativeNative);
        m_file.clear();
        m_hash.reset();
    } else if (!block.isDir && !block.isEndMark()) {
        if (m_file != block.relativeNative) {
            m_file = block.relativeNative;
            m_hash.reset();
        }
        m_hash.addData(block.data);
        if (block.fileEnd) {
            digests->add(block.relativeNative, m_hash.result());
            m_file.clear();
            m_hash.reset();
        }
    }
    const bool last = block.last;
    block = DataBlock();
    m_queue->blockDone();

    QMutexLocker locker(&m_stateLock);
    if (m_set != set)
        return;
    if (last) {
        digests->finishSet();
        m_digests.reset();
        m_sequence = 0;
    } else {
        m_sequence = (m_sequence + 1) % FifoDataBuffer::SequenceModulus;
    }
}
