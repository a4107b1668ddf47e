#include "copy/sourcereader.h"

#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/filestamp.h"
#include "copy/longpath.h"
#include "copy/sourcedigester.h"
#include "copy/sourcedigests.h"
#include "platform/penpath.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    , m_digester(new SourceDigester(queue, this))
{
    m_digestPool.setMaxThreadCount(1);
    m_digestPool.start(m_digester);
}

SourceReader::~SourceReader()
{
    m_digester->done();
    m_digestPool.waitForDone();
}

void SourceReader::setFileList(const FileList &list)
{
    // Reset first, so that no block of this set is numbered by the last one.
    m_queue->reset();
    const quint64 epoch = m_queue->epoch();
    if (const std::shared_ptr<SourceDigests> digests = list.digests()) {
        m_queue->setConsumers(m_queue->consumers() + 1);
        m_digester->startSet(digests);
    } else {
        m_digester->abort();
    }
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
    m_digester->abort();
    m_queue->clear();
}

void SourceReader::stopping()
{
    // A reader waiting for a free slot or buffer is let go, so that shutting
    // down never waits for a writer that is gone.
    abortCopy();
    m_digester->done();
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

namespace {

// Fills the buffer unless the file ends first; -1 on an error.
qint64 readFully(int fd, char *buffer, size_t wanted)
{
    size_t got = 0;
    while (got < wanted) {
        const ssize_t count = ::read(fd, buffer + got, wanted - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        got += size_t(count);
    }
    return qint64(got);
}

bool unchangedSince(int fd, const FileStamp &opened)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && FileStamp::of(st) == opened;
}

} // namespace

SourceReader::Outcome SourceReader::readEntry(const FileEntry &entry, bool final, quint64 epoch)
{
    DataBlock block;
    block.targetPath = entry.targetPath;
    block.relativeNative = entry.relativeNative;
    block.sizepc = entry.sizepc;
    block.attributes = entry.attributes;
    block.valid = true;

    Outcome outcome;
    switch (entry.kind) {
    case FileEntry::Directory:
        block.isDir = true;
        block.units = entry.sizepc;
        block.last = final;
        outcome.refused = !m_queue->addBlock(block, epoch);
        outcome.ended = block.last;
        return outcome;
    case FileEntry::DeadLink:
        qCDebug(lcCopy) << "link left out:" << entry.sourcePath << entry.problem;
        Q_EMIT linkSkipped(Platform::PenPath::display(entry.relativeNative), entry.problem);
        return outcome;
    case FileEntry::Uncopyable:
        return failSource(block, entry, entry.problem, final, epoch);
    case FileEntry::File:
        break;
    }

    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a
    // regular file reads the same with it.
    const int fd = LongPath::open(entry.sourceNative, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failSource(block, entry, tr("it cannot be opened: %1").arg(qt_error_string(errno)), final, epoch);
    struct stat st
    {
    };
    QString failure;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        failure = tr("it is no longer a regular file");
    else if (FileStamp::of(st) != entry.stamp)
        failure = tr("it changed after the set listed it");
    if (!failure.isEmpty()) {
        ::close(fd);
        return failSource(block, entry, failure, final, epoch);
    }
    outcome = readFile(block, fd, FileStamp::of(st), entry, final, epoch);
    ::close(fd);
    return outcome;
}

SourceReader::Outcome SourceReader::readFile(DataBlock &block, int fd, const FileStamp &opened, const FileEntry &entry,
                                             bool final, quint64 epoch)
{
    Outcome outcome;
    QString failure;
    const qint64 size = opened.size;
    qint64 position = 0;
    do {
        char *buffer = m_queue->reserveBuffer(epoch);
        if (!buffer) {
            outcome.refused = true;
            return outcome;
        }
        // Asking for no more than the file still holds spares the read that
        // would only find its end.
        const size_t wanted = size_t(qMin<qint64>(size - position, FifoDataBuffer::BlockSize));
        const qint64 count = readFully(fd, buffer, wanted);
        if (count < 0) {
            failure = tr("it cannot be read: %1").arg(qt_error_string(errno));
            break;
        }
        const qint64 before = position;
        position += count;
        block.data = m_queue->takeReserved(count);
        block.fileEnd = position >= size;
        // A file's last unit comes with its end, the others with its bytes.
        const qint64 byteUnits = qMax(0, entry.sizepc - 1);
        block.units = block.fileEnd ? entry.sizepc - int(size > 0 ? before * byteUnits / size : 0)
                                    : int(position * byteUnits / size - before * byteUnits / size);
        // The end of the file goes out only once the file is known to be as
        // it was when it was opened: a file written meanwhile, shorter or
        // longer, would give a torn copy and a digest of nothing real.
        if ((count == 0 && !block.fileEnd) || (block.fileEnd && !unchangedSince(fd, opened))) {
            failure = tr("it changed while it was read");
            break;
        }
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
    return failSource(block, entry, failure, final, epoch);
}

SourceReader::Outcome SourceReader::failSource(DataBlock &block, const FileEntry &entry, const QString &failure,
                                               bool final, quint64 epoch)
{
    qCWarning(lcCopy).noquote() << "source entry failed:" << entry.sourcePath << failure;
    Q_EMIT sourceFileFailed(Platform::PenPath::display(entry.relativeNative), failure);
    Outcome outcome;
    block.data.clear();
    block.fileEnd = true;
    block.sourceFailed = true;
    block.last = final;
    outcome.refused = !m_queue->addBlock(block, epoch);
    outcome.ended = block.last;
    return outcome;
}
