/*
 * Turns the passing blocks into one MD5 per file: blocks of one path add to the running hash until
 * fileEnd stores the result.
 */
#include "copy/sourcedigester.h"

#include "copy/datablock.h"
#include "copy/sourcedigests.h"

SourceDigester::SourceDigester(FifoDataBuffer *queue, QObject *parent)
    : QueueDigester(queue, parent)
{
}

void SourceDigester::startSet(std::shared_ptr<SourceDigests> digests)
{
    startDigests(std::move(digests));
}

void SourceDigester::beginHashing()
{
    m_file.clear();
    m_hash.reset();
}

void SourceDigester::hashBlock(const DataBlock &block, SetDigests &set)
{
    auto &digests = static_cast<SourceDigests &>(set);
    if (block.sourceFailed) {
        digests.addFailure(block.relativeNative);
        beginHashing();
    } else if (!block.isDir && !block.isEndMark()) {
        // A file of three blocks resets the hash at its first only; m_file matches for the other
        // two.
        if (m_file != block.relativeNative) {
            m_file = block.relativeNative;
            m_hash.reset();
        }
        m_hash.addData(block.data);
        if (block.fileEnd) {
            digests.add(block.relativeNative, m_hash.result());
            beginHashing();
        }
    }
}

void SourceDigester::handOver(SetDigests &set, bool last)
{
    // Earlier blocks need nothing here, as hashBlock() has already added their digests.
    if (last)
        static_cast<SourceDigests &>(set).finishSet();
}
