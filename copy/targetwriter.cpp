#include "copy/targetwriter.h"

#include "common/driveletter.h"
#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "platform/drivebackend.h"
#include "platform/fileattributes.h"
#include "platform/platform.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TargetWriter::TargetWriter(FifoDataBuffer *queue, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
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
}

void TargetWriter::setLetter(QChar letter)
{
    QMutexLocker locker(&m_stateLock);
    m_letter = letter;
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
    if (m_filePen != m_pen && m_inFile)
        return true;
    return m_letter != DriveLetter::None && m_queue->hasBlock(m_sequence);
}

void TargetWriter::doWork()
{
    DataBlock block;
    QChar letter;
    quint64 pen = 0;
    {
        // Fetching under the state lock keeps an abort from slipping between
        // reading the sequence and counting the fetch.
        QMutexLocker locker(&m_stateLock);
        letter = m_letter;
        pen = m_pen;
        if (letter != DriveLetter::None)
            block = m_queue->getBlock(m_sequence);
    }
    if (m_filePen != pen) {
        if (m_inFile)
            discardFile();
        m_filePen = pen;
        m_madeDirectories.clear();
        takePen(letter);
    }
    if (!block.valid)
        return;

    const bool ok = writeBlock(block, letter);
    const bool last = block.last;
    block = DataBlock();
    m_queue->blockDone();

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
        qCDebug(lcCopy) << "pen" << letter << "copied:" << result;
        Q_EMIT finishedCopyResult(letter, result);
    }
}

void TargetWriter::takePen(QChar letter)
{
    Platform::DriveBackend *backend = Platform::drives();
    const bool present = backend && letter != DriveLetter::None;
    m_root = present ? backend->rootPath(letter) : QString();
    m_derivedAttributes = present && backend->derivesAttributes(letter);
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

    if (block.isDir) {
        const QString path = Platform::DriveBackend::joinOnPen(m_root, block.targetPath);
        if (!makeDirectory(path)) {
            qCDebug(lcCopy) << "cannot create" << block.targetPath << "on pen" << letter;
            return false;
        }
        // A derived word never changes a folder.
        if (!m_derivedAttributes)
            Platform::drives()->setAttributes(path, block.attributes);
        Q_EMIT fileCopied(block.sizepc);
        return true;
    }

    if (!m_inFile) {
        m_inFile = true;
        m_fileFailed = false;
        m_filePath = Platform::DriveBackend::joinOnPen(m_root, block.targetPath);
        if (m_filePath.isEmpty() || !makeDirectory(m_filePath.left(m_filePath.lastIndexOf(u'/'))) || !openFile()) {
            qCDebug(lcCopy) << "cannot open" << block.targetPath << "on pen" << letter << qt_error_string(errno);
            m_fileFailed = true;
        }
    }
    if (!m_fileFailed && !writeAll(block.data)) {
        qCDebug(lcCopy) << "cannot write" << m_filePath << qt_error_string(errno);
        m_fileFailed = true;
    }
    if (!block.fileEnd)
        return !m_fileFailed;

    if (!finishFile(block.attributes))
        return false;
    Q_EMIT fileCopied(block.sizepc);
    return true;
}

bool TargetWriter::openFile()
{
    m_fd = ::open(QFile::encodeName(m_filePath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return m_fd >= 0;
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
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// Closes the current file; false unless every byte of it reached the pen.
bool TargetWriter::finishFile(quint32 attributes)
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
        qCDebug(lcCopy) << "cannot close" << m_filePath << qt_error_string(errno);
        return false;
    }
    if (!m_derivedAttributes)
        Platform::drives()->setAttributes(m_filePath, attributes);
    return true;
}

// An incomplete copy is removed, so that nothing half-written looks whole.
void TargetWriter::discardFile()
{
    m_inFile = false;
    m_fileFailed = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_filePath.isEmpty())
        ::unlink(QFile::encodeName(m_filePath).constData());
}

// Creates path and its missing parents, but never the pen's root: a pen that
// is gone must fail, not reappear as an empty folder.
bool TargetWriter::makeDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (m_madeDirectories.contains(path))
        return true;
    const QString &root = m_root;
    if (root.isEmpty() || (path != root && !path.startsWith(root + u'/')))
        return false;

    const QStringList parts = path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    QString current = root;
    for (const QString &part : parts) {
        current += u'/' + part;
        if (m_madeDirectories.contains(current))
            continue;
        // mkdir makes one level only, so a vanished root stays vanished.
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0777) != 0) {
            struct stat st {};
            if (errno != EEXIST || ::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return false;
        }
        m_madeDirectories.insert(current);
    }
    m_madeDirectories.insert(path);
    return true;
}
