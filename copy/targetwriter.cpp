#include "copy/targetwriter.h"

#include "common/driveletter.h"
#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "platform/drivebackend.h"
#include "platform/fileattributes.h"
#include "platform/penpath.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Errors after which nothing more of the set can reach the pen.
bool failsThePen(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EIO:
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return true;
    default:
        return false;
    }
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

TargetWriter::TargetWriter(FifoDataBuffer *queue, Platform::DriveBackend *backend, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
    , m_backend(backend)
    , m_letter(DriveLetter::None)
{
    // Woken straight from the reader's thread: a trip through the event loop
    // per block and per pen costs more than writing a small file.
    connect(queue, &FifoDataBuffer::newBlock, this, &AbstractThread::wakeUp, Qt::DirectConnection);
}

TargetWriter::~TargetWriter()
{
    if (m_inFile)
        discardFile();
    releasePen();
}

void TargetWriter::setLetter(QChar letter, const QString &identity, bool wholeMedium)
{
    QMutexLocker locker(&m_stateLock);
    m_letter = letter;
    m_identity = identity;
    m_wholeMedium = wholeMedium;
    m_result = true;
    m_sequence = 0;
    ++m_pen;
}

QChar TargetWriter::letter() const
{
    QMutexLocker locker(&m_stateLock);
    return m_letter;
}

void TargetWriter::abort()
{
    QMutexLocker locker(&m_stateLock);
    m_sequence = 0;
    m_letter = DriveLetter::None;
    ++m_pen;
}

bool TargetWriter::hasWork()
{
    QMutexLocker locker(&m_stateLock);
    // A pen given up (an abort) is let go at once: an open file or folder
    // would keep it from being unmounted.
    if (m_filePen != m_pen && (m_inFile || m_rootFd >= 0))
        return true;
    return m_letter != DriveLetter::None && m_queue->hasBlock(m_sequence);
}

void TargetWriter::doWork()
{
    DataBlock block;
    QChar letter;
    QString identity;
    bool wholeMedium = false;
    quint64 pen = 0;
    {
        // Fetching under the state lock keeps an abort from slipping between
        // reading the sequence and counting the fetch.
        QMutexLocker locker(&m_stateLock);
        letter = m_letter;
        identity = m_identity;
        wholeMedium = m_wholeMedium;
        pen = m_pen;
        if (letter != DriveLetter::None)
            block = m_queue->getBlock(m_sequence);
    }
    if (m_filePen != pen) {
        if (m_inFile)
            discardFile();
        m_filePen = pen;
        takePen(letter, identity, wholeMedium);
    }
    if (!block.valid)
        return;

    const bool last = block.last;
    // A chunk of a big file is reported at once, so that one big file moves
    // the bar as its bytes go.
    const bool bigChunk = block.data.size() >= FifoDataBuffer::BlockSize / 2;
    bool ok = writeBlock(block, letter);
    if (ok)
        m_unitsPending += block.units;
    const auto written = quint64(block.data.size());
    block = DataBlock();
    m_queue->blockDone();
    // The block is given back first, so that a slow pen holds no memory.
    if (m_throttle.limits() && written > 0)
        pace(written, pen);
    if (last && !flushPen(letter))
        ok = false;
    if (m_unitsPending > 0
        && (last || bigChunk || !m_sinceReport.isValid() || m_sinceReport.elapsed() >= ProgressInterval)) {
        Q_EMIT progressed(letter, m_unitsPending);
        m_unitsPending = 0;
        m_sinceReport.start();
    }

    bool report = false;
    bool result = false;
    {
        QMutexLocker locker(&m_stateLock);
        if (m_pen != pen)
            return;
        if (!ok)
            m_result = false;
        if (last) {
            report = true;
            result = m_result;
            m_sequence = 0;
            m_letter = DriveLetter::None;
        } else {
            m_sequence = (m_sequence + 1) % FifoDataBuffer::SequenceModulus;
        }
    }
    if (report) {
        releasePen();
        qCDebug(lcCopy) << "pen" << letter << "copied:" << result;
        Q_EMIT finishedCopyResult(letter, result);
    }
}

void TargetWriter::takePen(QChar letter, const QString &identity, bool wholeMedium)
{
    releasePen();
    m_unitsPending = 0;
    m_sinceReport.invalidate();
    m_penFailed = false;
    m_root.clear();
    m_rootFailure.clear();
    const bool present = m_backend && letter != DriveLetter::None;
    m_derivedAttributes = present && m_backend->derivesAttributes(letter);
    m_throttle = WriteThrottle(present ? m_backend->writeRate(letter) : 0);
    if (!present)
        return;
    if (wholeMedium) {
        // Another drive at the letter gets nothing, not even an attempt.
        if (const QString change = m_backend->identityChange(letter, identity); !change.isEmpty()) {
            m_penFailed = true;
            m_rootFailure = change;
            qCWarning(lcCopy).noquote() << "pen" << letter << "lost:" << change;
            Q_EMIT penLost(letter, change);
            return;
        }
        QString reason;
        if (!m_device.open(m_backend, letter, &reason)) {
            fail(letter, QByteArray(), tr("its medium cannot be written: %1").arg(reason), 0);
            m_penFailed = true;
        }
        return;
    }
    bool changed = false;
    m_rootFd = m_backend->openRoot(letter, identity, &m_rootFailure, &changed);
    if (m_rootFd >= 0) {
        m_root = Platform::DriveBackend::descriptorRoot(m_rootFd);
    } else if (changed) {
        // Another volume at the letter gets nothing, not even an attempt.
        m_penFailed = true;
        qCWarning(lcCopy).noquote() << "pen" << letter << "lost:" << m_rootFailure;
        Q_EMIT penLost(letter, m_rootFailure);
    }
}

void TargetWriter::pace(quint64 bytes, quint64 pen)
{
    // Short slices, so that an abort is seen within one of them.
    constexpr std::chrono::milliseconds slice(20);
    auto pause = m_throttle.wrote(bytes);
    while (pause.count() > 0) {
        {
            QMutexLocker locker(&m_stateLock);
            if (m_pen != pen)
                return;
        }
        const auto now = std::min(pause, slice);
        QThread::msleep(quint64(now.count()));
        pause -= now;
    }
}

void TargetWriter::releasePen()
{
    m_device.close();
    if (m_folderFd != m_rootFd)
        closeFd(m_folderFd);
    m_folderFd = -1;
    m_folder.clear();
    closeFd(m_rootFd);
}

bool TargetWriter::writeBlock(const DataBlock &block, QChar letter)
{
    if (block.isEndMark())
        return true;
    if (block.sourceFailed) {
        if (m_inFile)
            discardFile();
        return false;
    }
    if (block.offset >= 0)
        return writeImageBlock(block, letter);
    if (block.isDir)
        return writeFolder(block, letter);

    if (!m_inFile) {
        m_inFile = true;
        m_fileFailed = !openFile(block, letter);
    }
    if (!m_fileFailed && !writeAll(block.data)) {
        fail(letter, m_fileRelative, QString(), errno);
        m_fileFailed = true;
    }
    if (!m_fileFailed)
        startWriteBack(block.data.size());
    if (!block.fileEnd)
        return !m_fileFailed;

    if (!finishFile(block.attributes, letter))
        return false;
    Q_EMIT fileCopied(block.sizepc);
    return true;
}

bool TargetWriter::writeFolder(const DataBlock &block, QChar letter)
{
    if (m_penFailed)
        return false;
    QList<QByteArray> components;
    QString refusal;
    if (!Platform::PenPath::split(block.relativeNative, &components, &refusal)) {
        fail(letter, block.relativeNative, refusal, 0);
        return false;
    }
    int error = 0;
    if (folderBelowRoot(components, components.size(), &error) < 0) {
        fail(letter, block.relativeNative, QString(), error);
        return false;
    }
    // A derived word never changes a folder.
    if (!m_derivedAttributes)
        m_backend->setAttributes(
            QFile::decodeName(Platform::PenPath::join(QFile::encodeName(m_root), block.relativeNative)),
            block.attributes);
    Q_EMIT fileCopied(block.sizepc);
    return true;
}

bool TargetWriter::openFile(const DataBlock &block, QChar letter)
{
    m_fileRelative = block.relativeNative;
    m_fileName.clear();
    m_fileFolderFd = -1;
    if (m_penFailed)
        return false;
    QList<QByteArray> components;
    QString refusal;
    if (!Platform::PenPath::split(block.relativeNative, &components, &refusal) || components.isEmpty()) {
        fail(letter, block.relativeNative, refusal.isEmpty() ? tr("the file has no name") : refusal, 0);
        return false;
    }
    int error = 0;
    const int folder = folderBelowRoot(components, components.size() - 1, &error);
    if (folder < 0) {
        fail(letter, block.relativeNative, QString(), error);
        return false;
    }
    const QByteArray name = components.last();
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    m_fd = ::openat(folder, name.constData(), flags, 0666);
    if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP || errno == ETXTBSY)) {
        // A read-only file left by an earlier job, or a link where the file
        // belongs, is replaced: the link is never followed.
        struct stat st
        {
        };
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)
            && ::unlinkat(folder, name.constData(), 0) == 0)
            m_fd = ::openat(folder, name.constData(), flags | O_EXCL, 0666);
        else
            errno = EACCES;
    }
    if (m_fd < 0) {
        fail(letter, block.relativeNative, QString(), errno);
        return false;
    }
    m_fileFolderFd = folder;
    m_fileName = name;
    m_fileWritten = 0;
    m_pendingStart = 0;
    return true;
}

bool TargetWriter::writeImageBlock(const DataBlock &block, QChar letter)
{
    if (m_penFailed)
        return false;
    QString reason;
    if (!m_device.isOpen()) {
        // A set of files never opens the medium: an image block here is no
        // part of what the pen was given.
        fail(letter, QByteArray(), tr("the set wrote an image to a pen taken for files"), 0);
        return false;
    }
    if (!m_device.write(block.offset, block.data, &reason)) {
        fail(letter, QByteArray(), reason, 0);
        m_penFailed = true;
        m_device.close();
        return false;
    }
    return true;
}

// Starts writing the block just written to the medium, and waits for the
// range started before it: a pen never holds more than about two blocks of
// one file that it has not written, and a slow pen slows only its writer.
void TargetWriter::startWriteBack(qint64 length)
{
    const qint64 start = m_fileWritten;
    m_fileWritten += length;
    if (length > 0)
        ::sync_file_range(m_fd, start, length, SYNC_FILE_RANGE_WRITE);
    if (start > m_pendingStart) {
        ::sync_file_range(m_fd, m_pendingStart, start - m_pendingStart,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        m_pendingStart = start;
    }
}

// Flushes the pen's file system once for the whole set, which costs far less
// than a flush per file; it reports any write-back error met on the pen since
// the writer took it.
bool TargetWriter::flushPen(QChar letter)
{
    if (m_penFailed)
        return false;
    if (m_device.isOpen()) {
        QString reason;
        if (m_device.finish(&reason))
            return true;
        fail(letter, QByteArray(), reason, 0);
        return false;
    }
    if (m_rootFd < 0)
        return false;
    if (::syncfs(m_rootFd) == 0)
        return true;
    const int error = errno;
    fail(letter, QByteArray(), tr("the pen did not take the data: %1").arg(qt_error_string(error)), error);
    return false;
}

// The folder made of the first count components, created where missing,
// opened without following a link. Keeps the latest one open for the next
// file; -1 with the error when a component cannot be made or opened.
int TargetWriter::folderBelowRoot(const QList<QByteArray> &components, qsizetype count, int *error)
{
    if (m_rootFd < 0) {
        *error = ENOENT;
        return -1;
    }
    if (count == 0)
        return m_rootFd;
    QByteArray relative;
    for (qsizetype i = 0; i < count; ++i)
        relative += (i > 0 ? "/" : "") + components.at(i);
    if (m_folderFd >= 0 && relative == m_folder)
        return m_folderFd;

    int current = m_rootFd;
    for (qsizetype i = 0; i < count; ++i) {
        const char *name = components.at(i).constData();
        // mkdirat makes one level only, so a vanished root stays vanished.
        if (::mkdirat(current, name, 0777) != 0 && errno != EEXIST) {
            *error = errno;
            if (current != m_rootFd)
                ::close(current);
            return -1;
        }
        const int next = ::openat(current, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        *error = errno;
        if (current != m_rootFd)
            ::close(current);
        if (next < 0)
            return -1;
        current = next;
    }
    if (m_folderFd != m_rootFd)
        closeFd(m_folderFd);
    m_folderFd = current;
    m_folder = relative;
    return current;
}

// False on an error or on a write that takes nothing more: a full pen.
bool TargetWriter::writeAll(const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// Closes the current file; false unless every byte of it reached the pen.
bool TargetWriter::finishFile(quint32 attributes, QChar letter)
{
    m_inFile = false;
    if (m_fileFailed) {
        discardFile();
        return false;
    }
    // The descriptor still names the file, so the derived word needs no
    // lookup of its path.
    if (m_derivedAttributes)
        Platform::FileAttributes::applyDerived(m_fd, attributes);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(letter, m_fileRelative, QString(), errno);
        return false;
    }
    if (!m_derivedAttributes)
        m_backend->setAttributes(QFile::decodeName(Platform::PenPath::join(QFile::encodeName(m_root), m_fileRelative)),
                                 attributes);
    return true;
}

// An incomplete copy is removed, so that nothing half-written looks whole.
void TargetWriter::discardFile()
{
    m_inFile = false;
    m_fileFailed = false;
    closeFd(m_fd);
    if (m_fileFolderFd >= 0 && !m_fileName.isEmpty())
        ::unlinkat(m_fileFolderFd, m_fileName.constData(), 0);
    m_fileFolderFd = -1;
    m_fileName.clear();
}

void TargetWriter::fail(QChar letter, const QByteArray &relative, const QString &reason, int error)
{
    QString why = reason;
    if (why.isEmpty()) {
        switch (error) {
        case ENOSPC:
        case EDQUOT:
            why = tr("the pen is full");
            break;
        case EROFS:
            why = tr("the pen is read-only");
            break;
        case EACCES:
        case EPERM:
            why = tr("the pen refuses the write (%1)").arg(qt_error_string(error));
            break;
        case ENAMETOOLONG:
            why = tr("the name is too long for the pen's file system");
            break;
        case EILSEQ:
        case EINVAL:
            why = tr("the pen's file system cannot hold this name");
            break;
        case ENOTDIR:
        case ELOOP:
        case EEXIST:
            why = tr("a file or link on the pen stands where a folder must be");
            break;
        case ENOENT:
            if (m_rootFd >= 0)
                why = qt_error_string(error);
            else
                why = m_rootFailure.isEmpty() ? tr("the pen is gone") : m_rootFailure;
            break;
        case EIO:
        case ENODEV:
        case ENXIO:
        case ESHUTDOWN:
            why = tr("the pen is gone or failing (%1)").arg(qt_error_string(error));
            break;
        default:
            why = qt_error_string(error);
            break;
        }
    }
    const bool wholePen = failsThePen(error) || m_rootFd < 0;
    if (m_penFailed)
        return;
    m_penFailed = wholePen;
    // Without its root the pen failed as a whole, not at this file.
    const QString path = m_rootFd < 0 ? QString() : Platform::PenPath::display(relative);
    qCWarning(lcCopy).noquote() << "pen" << letter << "cannot write" << path << ":" << why;
    Q_EMIT fileFailed(letter, path, why);
}
