#include "copy/sourcereader.h"

#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"

#include <QFile>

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

} // namespace

SourceReader::Outcome SourceReader::readEntry(const FileEntry &entry, bool final, quint64 epoch)
{
    DataBlock block;
    block.targetPath = entry.targetPath;
    block.sizepc = entry.sizepc;
    block.attributes = entry.attributes;
    block.valid = true;

    // One open serves to tell a folder from a file and to read the file; a
    // link is followed, as the scan listed it. A folder that cannot be opened
    // still is a folder to create.
    const QByteArray native = QFile::encodeName(entry.sourcePath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    const int openError = errno;
    struct stat st {};
    const bool known = fd >= 0 ? ::fstat(fd, &st) == 0 : ::stat(native.constData(), &st) == 0;
    if (fd >= 0 && !known) {
        const QString failure = qt_error_string(errno);
        ::close(fd);
        return failSource(block, entry, failure, final, epoch);
    }
    block.isDir = known && S_ISDIR(st.st_mode);

    Outcome outcome;
    if (block.isDir) {
        if (fd >= 0)
            ::close(fd);
        block.last = final;
        outcome.refused = !m_queue->addBlock(block, epoch);
        outcome.ended = block.last;
        return outcome;
    }
    if (fd < 0) {
        struct stat link {};
        if (openError == ENOENT && ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            qCDebug(lcCopy) << "broken link left out:" << entry.sourcePath;
            Q_EMIT brokenLinkSkipped(entry.sourcePath);
            return outcome;
        }
        return failSource(block, entry, qt_error_string(openError), final, epoch);
    }
    outcome = readFile(block, fd, qint64(st.st_size), entry, final, epoch);
    ::close(fd);
    return outcome;
}

SourceReader::Outcome SourceReader::readFile(DataBlock &block, int fd, qint64 size, const FileEntry &entry,
                                             bool final, quint64 epoch)
{
    Outcome outcome;
    QString failure;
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
        if (count < 0 || (count == 0 && position < size)) {
            // An error, or a file that shrank under us: never loop on it.
            failure = count < 0 ? qt_error_string(errno) : QStringLiteral("the file ended before its size");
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
    return failSource(block, entry, failure, final, epoch);
}

SourceReader::Outcome SourceReader::failSource(DataBlock &block, const FileEntry &entry, const QString &failure,
                                               bool final, quint64 epoch)
{
    qCDebug(lcCopy) << "source file failed:" << entry.sourcePath << failure;
    Q_EMIT sourceFileFailed(entry.sourcePath, failure);
    Outcome outcome;
    block.data.clear();
    block.fileEnd = true;
    block.sourceFailed = true;
    block.last = final;
    outcome.refused = !m_queue->addBlock(block, epoch);
    outcome.ended = block.last;
    return outcome;
}
