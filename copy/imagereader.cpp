#include "copy/imagereader.h"

#include "copy/copylog.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/imagedigester.h"
#include "copy/imagedigests.h"
#include "copy/imagesource.h"

ImageReader::ImageReader(FifoDataBuffer *queue, QObject *parent)
    : AbstractThread(parent)
    , m_queue(queue)
    , m_digester(new ImageDigester(queue, this))
{
    m_digestPool.setMaxThreadCount(1);
    m_digestPool.start(m_digester);
}

ImageReader::~ImageReader()
{
    m_digester->done();
    m_digestPool.waitForDone();
}

void ImageReader::setImage(const FileList &list, std::shared_ptr<ImageDigests> digests)
{
    // Reset first, so that no block of this set is numbered by the last one.
    m_queue->reset();
    const quint64 epoch = m_queue->epoch();
    if (digests) {
        m_queue->setConsumers(m_queue->consumers() + 1);
        m_digester->startSet(std::move(digests));
    } else {
        m_digester->abort();
    }
    {
        QMutexLocker locker(&m_lock);
        m_entries = list.entries();
        m_pending = true;
        m_epoch = epoch;
    }
    wakeUp();
}

void ImageReader::abortCopy()
{
    {
        QMutexLocker locker(&m_lock);
        m_entries.clear();
        m_pending = false;
    }
    m_digester->abort();
    m_queue->clear();
}

void ImageReader::stopping()
{
    // A reader waiting for a free slot or buffer is let go, so that shutting
    // down never waits for a writer that is gone.
    abortCopy();
    m_digester->done();
}

bool ImageReader::hasWork()
{
    return m_pending;
}

void ImageReader::doWork()
{
    QList<FileEntry> entries;
    quint64 epoch = 0;
    {
        QMutexLocker locker(&m_lock);
        if (!m_pending)
            return;
        entries.swap(m_entries);
        m_pending = false;
        epoch = m_epoch;
    }
    if (entries.size() == 1 && entries.first().kind == FileEntry::File) {
        readImage(entries.first(), epoch);
    } else {
        DataBlock block;
        block.targetPath = QStringLiteral("%1:/");
        block.valid = true;
        failImage(block, tr("the job holds no image to read"), epoch);
    }
}

void ImageReader::readImage(const FileEntry &entry, quint64 epoch)
{
    DataBlock block;
    block.targetPath = entry.targetPath;
    block.relativeNative = entry.relativeNative;
    block.sizepc = entry.sizepc;
    block.attributes = entry.attributes;
    block.valid = true;
    block.offset = 0;

    ImageSource source(entry.sourcePath);
    QString failure;
    if (!source.open(&failure))
        return failImage(block, failure, epoch);
    if (source.stamp() != entry.stamp)
        return failImage(block, tr("it changed after the set listed it"), epoch);
    if (!readStream(block, source, entry, epoch, &failure) && !failure.isEmpty())
        failImage(block, failure, epoch);
}

// False when the stream could not go out whole: with a reason, or without one
// when the set changed under the reader and nothing more goes out.
bool ImageReader::readStream(DataBlock &block, ImageSource &source, const FileEntry &entry, quint64 epoch,
                             QString *failure)
{
    const qint64 size = entry.size;
    // A file written meanwhile shows as damaged data or a wrong length first:
    // the change is the reason worth telling.
    const auto fail = [&](const QString &reason) {
        *failure = source.unchanged() ? reason : tr("it changed while it was read");
        // The reserved buffer goes back to the pool unused.
        m_queue->takeReserved(0);
        return false;
    };
    // An image's last unit comes with its end, the others with its bytes.
    const qint64 byteUnits = qMax(0, entry.sizepc - 1);
    qint64 position = 0;
    do {
        char *buffer = m_queue->reserveBuffer(epoch);
        if (!buffer)
            return false;
        // Asking for no more than the stream still holds keeps every block
        // but the last whole, and the blocks on the medium's boundaries.
        const qint64 wanted = qMin<qint64>(size - position, FifoDataBuffer::BlockSize);
        const qint64 count = source.read(buffer, wanted, failure);
        if (count < 0)
            return fail(*failure);
        if (count < wanted)
            return fail(tr("it ended after %1 bytes, not %2").arg(position + count).arg(size));
        const qint64 before = position;
        position += count;
        block.fileEnd = position >= size;
        // The end goes out only once the packing's own checks of the whole
        // stream have passed, the stream has nothing beyond the size, and the
        // file is as it was when it was opened.
        if (block.fileEnd) {
            char beyond = 0;
            const qint64 more = source.read(&beyond, 1, failure);
            if (more < 0)
                return fail(*failure);
            if (more > 0)
                return fail(tr("it holds more than the %1 bytes it was measured at").arg(size));
            if (!source.unchanged())
                return fail(QString());
        }
        block.data = m_queue->takeReserved(count);
        block.offset = before;
        block.units = block.fileEnd ? entry.sizepc - int(size > 0 ? before * byteUnits / size : 0)
                                    : int(position * byteUnits / size - before * byteUnits / size);
        block.last = block.fileEnd;
        if (!m_queue->addBlock(block, epoch))
            return false;
        block.data.clear();
    } while (!block.fileEnd);
    return true;
}

void ImageReader::failImage(DataBlock &block, const QString &failure, quint64 epoch)
{
    qCWarning(lcCopy).noquote() << "image failed:" << block.targetPath << failure;
    Q_EMIT imageFailed(failure);
    block.data.clear();
    block.units = 0;
    block.fileEnd = true;
    block.sourceFailed = true;
    block.last = true;
    m_queue->addBlock(block, epoch);
}
