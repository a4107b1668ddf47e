#include "copy/sourcereader.h"

#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"

#include <QFile>
#include <QFileInfo>

struct SourceReader::Outcome
{
    // A block carrying the end of the data went out.
    bool ended = false;
    // The set changed under the reader: nothing more goes out for this entry.
    bool refused = false;
};

SourceReader::SourceReader(FifoDataBuffer *queue, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
{
}

void SourceReader::setFileList(const FileList &list)
{
    // Reset first, so that no block of this set is numbered by the last one.
    m_queue->reset();
    const quint64 epoch = m_queue->epoch();
    {
        QMutexLocker locker(&m_lock);
        m_entries = list.entries();
        m_endPending = true;
        m_epoch = epoch;
    }
    wakeUp();
}

void SourceReader::abortCopy()
{
    {
        QMutexLocker locker(&m_lock);
        m_entries.clear();
        m_endPending = false;
    }
    m_queue->clear();
}

bool SourceReader::hasWork()
{
    return !m_entries.isEmpty() || m_endPending;
}

void SourceReader::doWork()
{
    FileEntry entry;
    bool haveEntry = false;
    bool final = false;
    quint64 epoch = 0;
    {
        QMutexLocker locker(&m_lock);
        if (!m_entries.isEmpty()) {
            entry = m_entries.takeFirst();
            haveEntry = true;
        }
        final = m_entries.isEmpty() && m_endPending;
        if (final)
            m_endPending = false;
        epoch = m_epoch;
    }

    const Outcome outcome = haveEntry ? readEntry(entry, final, epoch) : Outcome();
    if (final && !outcome.ended && !outcome.refused)
        m_queue->addBlock(DataBlock::endMark(), epoch);
}

SourceReader::Outcome SourceReader::readEntry(const FileEntry &entry, bool final, quint64 epoch)
{
    DataBlock block;
    block.targetPath = entry.targetPath;
    block.sizepc = entry.sizepc;
    block.attributes = entry.attributes;
    block.valid = true;
    const QFileInfo info(entry.sourcePath);
    block.isDir = info.isDir();

    Outcome outcome;
    if (block.isDir) {
        block.last = final;
        outcome.refused = !m_queue->addBlock(block, epoch);
        outcome.ended = block.last;
        return outcome;
    }
    if (info.isSymLink() && !info.exists()) {
        qCDebug(lcCopy) << "broken link left out:" << entry.sourcePath;
        Q_EMIT brokenLinkSkipped(entry.sourcePath);
        return outcome;
    }
    return readFile(block, entry, final, epoch);
}

SourceReader::Outcome SourceReader::readFile(DataBlock &block, const FileEntry &entry, bool final, quint64 epoch)
{
    Outcome outcome;
    QFile file(entry.sourcePath);
    QString failure;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const qint64 size = file.size();
        qint64 position = 0;
        do {
            char *buffer = m_queue->reserveBuffer(epoch);
            if (!buffer) {
                outcome.refused = true;
                return outcome;
            }
            const qint64 count = size > 0 ? file.read(buffer, FifoDataBuffer::BlockSize) : 0;
            if (count < 0 || (count == 0 && position < size)) {
                // An error, or a file that shrank under us: never loop on it.
                failure = count < 0 ? file.errorString() : QStringLiteral("the file ended before its size");
                break;
            }
            position += count;
            block.data = m_queue->takeReserved(count);
            block.fileEnd = position >= size;
            block.last = final && block.fileEnd;
            if (!m_queue->addBlock(block, epoch)) {
                outcome.refused = true;
                return outcome;
            }
            block.data.clear();
        } while (!block.fileEnd);
        if (failure.isEmpty()) {
            outcome.ended = block.last;
            return outcome;
        }
    } else {
        failure = file.errorString();
    }

    qCDebug(lcCopy) << "source file failed:" << entry.sourcePath << failure;
    Q_EMIT sourceFileFailed(entry.sourcePath, failure);
    block.data.clear();
    block.fileEnd = true;
    block.sourceFailed = true;
    block.last = final;
    outcome.refused = !m_queue->addBlock(block, epoch);
    outcome.ended = block.last;
    return outcome;
}
