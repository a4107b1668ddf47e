// vexo-imagebench IMAGE [PENS]: reads a disk image once through the image
// reader, as an image job's set does, with its digests, into PENS consumers
// (2 by default) that take each block and drop it; prints the time to
// measure the image, the rate of the set's stream, and the rate of SHA-256
// here through libcrypto and through QCryptographicHash.

#include "copy/abstractthread.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/imagedigests.h"
#include "copy/imagereader.h"
#include "copy/imagesource.h"
#include "copy/sha256.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include <sys/stat.h>

namespace {

// Stands for a pen that writes as fast as blocks come.
class Drain : public AbstractThread
{
public:
    explicit Drain(FifoDataBuffer *queue)
        : m_queue(queue)
    {
        // Direct, because main() starts no event loop that could deliver a queued call; wakeUp()
        // therefore runs in the thread that emits newBlock.
        connect(queue, &FifoDataBuffer::newBlock, this, &AbstractThread::wakeUp, Qt::DirectConnection);
    }
    bool finished() const { return m_finished.load(); }
    bool failed() const { return m_failed.load(); }

protected:
    bool hasWork() override { return !m_finished.load() && m_queue->hasBlock(m_sequence); }
    void doWork() override
    {
        DataBlock block = m_queue->getBlock(m_sequence);
        // An invalid block leaves m_sequence as it was, so the next call asks for the same block
        // again.
        if (!block.valid)
            return;
        m_sequence = (m_sequence + 1) % FifoDataBuffer::SequenceModulus;
        const bool last = block.last;
        // Once set, a failure stays set, whatever later blocks say.
        m_failed = m_failed.load() || block.sourceFailed;
        // Lets go of the block before the queue is told that this consumer is done with it.
        block = DataBlock();
        m_queue->blockDone();
        // Stored last: main() polls finished() and only then reads failed(), so the failure flag
        // must already hold its final value.
        m_finished = last;
    }

private:
    FifoDataBuffer *m_queue;
    int m_sequence = 0;
    std::atomic<bool> m_finished = false;
    std::atomic<bool> m_failed = false;
};

// Decimal megabytes a second: 500,000,000 bytes in 2,000,000,000 ns is 500 / 2 = 250. A time of
// zero gives 0 instead of a division by zero.
double rate(qint64 bytes, qint64 ns)
{
    return ns > 0 ? double(bytes) / 1e6 / (double(ns) / 1e9) : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    // Text that is not a number becomes 0 and so ends in the usage message.
    const int pens = arguments.size() > 1 ? arguments.at(1).toInt() : 2;
    if (arguments.isEmpty() || arguments.size() > 2 || pens < 1 || pens > 22) {
        err << "usage: vexo-imagebench IMAGE [PENS]\n";
        return 2;
    }
    const QString image = arguments.first();

    QElapsedTimer timer;
    timer.start();
    QString error;
    const qint64 size = ImageSource::measure(image, {}, &error);
    if (size < 0) {
        err << "the image cannot be read: " << error << "\n";
        return 1;
    }
    const qint64 measured = timer.nsecsElapsed();
    struct stat st
    {
    };
    ::stat(QFile::encodeName(image).constData(), &st);
    FileList list;
    list.setImage(image, size, FileStamp::of(st));

    FifoDataBuffer queue(pens);
    auto *reader = new ImageReader(&queue);
    QList<Drain *> drains;
    QThreadPool pool;
    // One thread for the reader and one for each drain, 3 for the default 2 pens. The pool's own
    // limit follows the processor's thread count, and a drain beyond it would have to wait for a
    // thread.
    pool.setMaxThreadCount(pens + 1);
    pool.start(reader);
    for (int n = 0; n < pens; ++n) {
        drains.append(new Drain(&queue));
        pool.start(drains.last());
    }
    auto digests = std::make_shared<ImageDigests>();
    // Restarted once the reader and the drains are with the pool, so that creating them does not
    // count in the rate.
    timer.restart();
    queue.setConsumers(pens);
    reader->setImage(list, digests);
    const bool complete = digests->waitForSet({});
    // The time is taken when the last drain has seen the last block, so the slowest consumer sets
    // the rate.
    for (Drain *drain : std::as_const(drains)) {
        while (!drain->finished())
            QThread::msleep(1);
    }
    const qint64 streamed = timer.nsecsElapsed();
    bool failed = !complete;
    for (Drain *drain : std::as_const(drains))
        failed = failed || drain->failed();
    // Everyone is told to end before the pool is waited for, and the objects are deleted only
    // after that, when no pool thread can still be inside them.
    reader->done();
    for (Drain *drain : std::as_const(drains))
        drain->done();
    pool.waitForDone();
    delete reader;
    qDeleteAll(drains);
    if (failed) {
        err << "the set failed\n";
        return 1;
    }

    // The hash rates, on a buffer in memory.
    const QByteArray data(256 * 1024 * 1024, 'v');
    // Both hashes read the same 268,435,456 bytes, so their results can also be compared; a
    // difference is printed beside the rates.
    timer.restart();
    const QByteArray ours = Sha256::of(data);
    const qint64 libcrypto = timer.nsecsElapsed();
    timer.restart();
    const QByteArray qts = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    const qint64 qt = timer.nsecsElapsed();

    out << "image " << image << ": " << size << " bytes, sha256 " << digests->sha256Hex() << "\n";
    out << "measure: " << QString::number(double(measured) / 1e9, 'f', 3) << " s\n";
    out << "one set to " << pens << " pens: " << QString::number(double(streamed) / 1e9, 'f', 3) << " s, "
        << QString::number(rate(size, streamed), 'f', 0) << " MB/s\n";
    out << "sha256: libcrypto " << QString::number(rate(data.size(), libcrypto), 'f', 0) << " MB/s, QCryptographicHash "
        << QString::number(rate(data.size(), qt), 'f', 0) << " MB/s" << (ours == qts ? "" : " (digests differ!)")
        << "\n";
    return 0;
}
