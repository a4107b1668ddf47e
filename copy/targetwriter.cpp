#include "copy/targetwriter.h"

#include "common/driveletter.h"
#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>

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

bool TargetWriter::writeBlock(const DataBlock &block, QChar letter)
{
    if (block.isEndMark())
        return true;
    if (block.sourceFailed) {
        if (m_inFile)
            discardFile();
        return false;
    }

    Platform::DriveBackend *backend = Platform::drives();
    if (block.isDir) {
        const QString path = backend ? backend->pathOnPen(letter, block.targetPath) : QString();
        if (!makeDirectory(letter, path)) {
            qCDebug(lcCopy) << "cannot create" << block.targetPath << "on pen" << letter;
            return false;
        }
        backend->setAttributes(path, block.attributes);
        Q_EMIT fileCopied(block.sizepc);
        return true;
    }

    if (!m_inFile) {
        m_inFile = true;
        m_fileFailed = false;
        const QString path = backend ? backend->pathOnPen(letter, block.targetPath) : QString();
        m_file.setFileName(path);
        if (path.isEmpty() || !makeDirectory(letter, QFileInfo(path).path())
            || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            qCDebug(lcCopy) << "cannot open" << block.targetPath << "on pen" << letter << m_file.errorString();
            m_fileFailed = true;
        }
    }
    if (!m_fileFailed && !block.data.isEmpty()
        && m_file.write(block.data.constData(), block.data.size()) != block.data.size()) {
        qCDebug(lcCopy) << "cannot write" << m_file.fileName() << m_file.errorString();
        m_fileFailed = true;
    }
    if (!block.fileEnd)
        return !m_fileFailed;

    if (!finishFile())
        return false;
    backend->setAttributes(m_file.fileName(), block.attributes);
    Q_EMIT fileCopied(block.sizepc);
    return true;
}

// Closes the current file; false unless every byte of it reached the pen.
bool TargetWriter::finishFile()
{
    m_inFile = false;
    if (m_fileFailed) {
        discardFile();
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        qCDebug(lcCopy) << "cannot close" << m_file.fileName() << m_file.errorString();
        return false;
    }
    return true;
}

// An incomplete copy is removed, so that nothing half-written looks whole.
void TargetWriter::discardFile()
{
    m_inFile = false;
    m_fileFailed = false;
    if (m_file.isOpen())
        m_file.close();
    if (!m_file.fileName().isEmpty())
        QFile::remove(m_file.fileName());
}

// Creates path and its missing parents, but never the pen's root: a pen that
// is gone must fail, not reappear as an empty folder.
bool TargetWriter::makeDirectory(QChar letter, const QString &path)
{
    if (path.isEmpty())
        return false;
    if (m_madeDirectories.contains(path))
        return true;
    const QString root = Platform::drives()->pathOnPen(letter, QStringLiteral("%1:"));
    if (root.isEmpty() || (path != root && !path.startsWith(root + u'/')))
        return false;

    const QStringList parts = path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    QString current = root;
    for (const QString &part : parts) {
        current += u'/' + part;
        if (m_madeDirectories.contains(current))
            continue;
        // mkdir makes one level only, so a vanished root stays vanished.
        if (!QFileInfo(current).isDir() && !QDir().mkdir(current))
            return false;
        m_madeDirectories.insert(current);
    }
    m_madeDirectories.insert(path);
    return true;
}
