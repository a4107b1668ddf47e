/*
 * Runs an ImageReader on real files with two consumers, and checks that both get the same blocks
 * and that the digests fit the image. A Rig holds the queue, the reader and two Collectors in a
 * pool of three threads; run() starts a set, waitForPens() waits until both Collectors took a last
 * block, and the check helpers compare what they kept. Holding one Collector fills the three-block
 * queue and stops the reader mid-stream, which gives the tests a steady point to change the file,
 * abort or shut down. Failures have to arrive both as imageFailed and as a closing failed block.
 */
#include "copy/abstractthread.h"
#include "copy/datablock.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/imagedigests.h"
#include "copy/imagereader.h"
#include "copy/imagesource.h"
#include "copy/sha256.h"

#include "imagefixtures.h"
#include "queuedspy.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

#include <sys/stat.h>

using namespace ImageFixtures;

// Lets the two enums be column types for addColumn() and QFETCH in the tables below.
Q_DECLARE_METATYPE(ImageFixtures::Format)
Q_DECLARE_METATYPE(ImageFixtures::Filter)

namespace {

// Three blocks, the last short, and a short last chunk.
constexpr qint64 ImageSize = 9 * MiB + 12345;

// Stands for a pen's writer: a consumer of the queue that keeps what each
// block said and a copy of its bytes, so that the reader's buffers go back to
// the pool as a writer's would. It can be held, as a slow pen is.
class Collector : public AbstractThread
{
public:
    // What is kept of one block after it is given back to the queue; its bytes go to m_stream
    // instead.
    struct Seen
    {
        qint64 offset = -1;
        qint64 size = 0;
        int units = 0;
        bool fileEnd = false;
        bool last = false;
        bool sourceFailed = false;
        QString targetPath;
        QByteArray relative;
    };

    explicit Collector(FifoDataBuffer *queue)
        : m_queue(queue)
    {
        // Direct, so that the wake-up runs at once in the thread that announces the block. A
        // queued call would wait until the thread that owns this object runs its event loop.
        connect(queue, &FifoDataBuffer::newBlock, this, &AbstractThread::wakeUp, Qt::DirectConnection);
    }

    void setHeld(bool held)
    {
        {
            // The new value is stored before the wake-up below, so that a worker woken by it finds
            // m_held already changed.
            QMutexLocker locker(&m_lock);
            m_held = held;
        }
        wakeUp();
    }
    // For the next set; only between sets.
    void reset()
    {
        // The sequence goes back to 0 because each set is collected from block 0 on. m_held is
        // left alone: tests hold a pen before run(), which calls this, and the hold must last into
        // the set.
        QMutexLocker locker(&m_lock);
        m_sequence = 0;
        m_finished = false;
        m_seen.clear();
        m_stream.clear();
    }
    bool finished()
    {
        QMutexLocker locker(&m_lock);
        return m_finished;
    }
    QList<Seen> seen()
    {
        QMutexLocker locker(&m_lock);
        return m_seen;
    }
    QByteArray stream()
    {
        QMutexLocker locker(&m_lock);
        return m_stream;
    }

protected:
    // A held pen reports no work even when its next block is waiting, so that block stays in the
    // queue. After the last block it reports none either, until reset().
    bool hasWork() override { return !m_held && !m_finished && m_queue->hasBlock(m_sequence); }
    void doWork() override
    {
        // Kept to the end of the function, so finished() cannot return true before blockDone() was
        // called for the last block.
        QMutexLocker locker(&m_lock);
        DataBlock block = m_queue->getBlock(m_sequence);
        if (!block.valid)
            return;
        // Sequence numbers wrap: after SequenceModulus - 1 comes 0 again.
        m_sequence = (m_sequence + 1) % FifoDataBuffer::SequenceModulus;
        m_seen.append({block.offset, block.data.size(), block.units, block.fileEnd, block.last, block.sourceFailed,
                       block.targetPath, block.relativeNative});
        // A deep copy of the bytes, since the block's own buffer is given up below.
        m_stream.append(block.data.constData(), block.data.size());
        m_finished = block.last;
        // Lets go of the block before the queue is told, so that this pen no longer refers to its
        // buffer when blockDone() counts it as finished.
        block = DataBlock();
        m_queue->blockDone();
    }

private:
    FifoDataBuffer *m_queue;
    int m_sequence = 0;
    bool m_held = false;
    bool m_finished = false;
    QList<Seen> m_seen;
    QByteArray m_stream;
};

// A set's engine for an image job as the controller wires it: one queue,
// the reader, and two consumers standing for the pens' writers. The queue
// holds three blocks, so a held pen stops the reader soon.
struct Rig
{
    Rig()
        : queue(2, nullptr, 3)
    {
        // One thread each for the reader and the two pens. They stay in the pool until done(), so
        // with fewer threads one of them would never start.
        pool.setMaxThreadCount(3);
        reader = new ImageReader(&queue);
        // The spy is connected before the reader is started, so no failure can come too early for
        // it.
        failed = std::make_unique<QueuedSpy>(reader, &ImageReader::imageFailed);
        for (int n = 0; n < 2; ++n)
            pens.append(new Collector(&queue));
        pool.start(reader);
        for (Collector *pen : std::as_const(pens))
            pool.start(pen);
    }
    ~Rig()
    {
        // All three are told to stop before the wait, as the wait has no time limit. Only when the
        // pool is idle may the objects be deleted, since until then their threads still use them
        // and the queue.
        reader->done();
        for (Collector *pen : std::as_const(pens))
            pen->done();
        pool.waitForDone();
        delete reader;
        qDeleteAll(pens);
    }
    void run(const FileList &list, std::shared_ptr<ImageDigests> digests)
    {
        // The pens are reset before the reader gets the list. The other way round, a reset could
        // wipe blocks already collected, and a lost m_finished would let waitForPens() run into
        // its limit.
        for (Collector *pen : std::as_const(pens))
            pen->reset();
        queue.setConsumers(int(pens.size()));
        reader->setImage(list, std::move(digests));
    }
    bool waitForPens()
    {
        // Runs the event loop while it waits, so queued signals are delivered meanwhile. It
        // returns false when 20 seconds pass without both pens having their last block.
        return QTest::qWaitFor([this] { return pens.at(0)->finished() && pens.at(1)->finished(); }, 20000);
    }

    QThreadPool pool;
    FifoDataBuffer queue;
    ImageReader *reader = nullptr;
    QList<Collector *> pens;
    std::unique_ptr<QueuedSpy> failed;
};

// Takes the file's state at the moment of listing; any later write or change of time makes the
// file differ from this stamp.
FileStamp stampOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return FileStamp::of(st);
}

// The image listed as the controller lists it: measured, then stamped.
FileList listed(const QString &path, qint64 size = -1)
{
    FileList list;
    QString error;
    // A negative size means the true one is measured. A caller that passes a size gets it listed
    // as it is, even if it is false, and the file is not unpacked here.
    if (size < 0)
        size = ImageSource::measure(path, {}, &error);
    list.setImage(path, size, stampOf(path));
    return list;
}

} // namespace

class TestImageReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Both pens saw the same blocks: in order, each with its place in the
    // stream, whole but the last, together worth the entry's units.
    void checkBlocks(Rig &rig, const FileList &list, const QByteArray &image)
    {
        const FileEntry &entry = list.entries().first();
        for (Collector *pen : std::as_const(rig.pens)) {
            // A failing check returns from this helper only. The test is marked as failed, but its
            // caller may go on with the next statement.
            QVERIFY(pen->stream() == image);
            const QList<Collector::Seen> seen = pen->seen();
            // Rounded up: two whole blocks and one more byte give (2 * BlockSize + 1 + BlockSize -
            // 1) / BlockSize = 3.
            QCOMPARE(seen.size(), (image.size() + FifoDataBuffer::BlockSize - 1) / FifoDataBuffer::BlockSize);
            qint64 offset = 0;
            int units = 0;
            for (qsizetype i = 0; i < seen.size(); ++i) {
                const bool final = i == seen.size() - 1;
                QCOMPARE(seen.at(i).offset, offset);
                // The last block carries what is left, each one before it exactly BlockSize. The
                // running offset thus also proves that there is no gap and no overlap.
                QCOMPARE(seen.at(i).size, final ? image.size() - offset : qint64(FifoDataBuffer::BlockSize));
                QCOMPARE(seen.at(i).fileEnd, final);
                QCOMPARE(seen.at(i).last, final);
                QVERIFY(!seen.at(i).sourceFailed);
                QCOMPARE(seen.at(i).targetPath, entry.targetPath);
                QCOMPARE(seen.at(i).relative, entry.relativeNative);
                offset += seen.at(i).size;
                units += seen.at(i).units;
            }
            // The units of the blocks have to add up to the entry's own count, neither more nor
            // less.
            QCOMPARE(units, entry.sizepc);
        }
    }

    void checkDigests(const ImageDigests &digests, const QByteArray &image)
    {
        // Comes first, because the reader finishes the digests in its own thread; the values below
        // are compared only once this returned true.
        QVERIFY(digests.waitForSet({}));
        QVERIFY(digests.complete());
        QCOMPARE(digests.size(), image.size());
        QCOMPARE(digests.sha256(), Sha256::of(image));
        QCOMPARE(digests.sha256Hex(), QString::fromLatin1(Sha256::of(image).toHex()));
        const qint64 chunks = (image.size() + ImageDigests::ChunkSize - 1) / ImageDigests::ChunkSize;
        QCOMPARE(digests.chunkCount(), chunks);
        for (qint64 i = 0; i < chunks; ++i) {
            // mid() stops at the end of the image, so the last chunk's digest is expected over its
            // short rest, without padding.
            if (digests.chunk(i) != Sha256::of(image.mid(i * ImageDigests::ChunkSize, ImageDigests::ChunkSize)))
                QFAIL(qPrintable(QStringLiteral("chunk %1 differs").arg(i)));
        }
        // One past the last chunk and a negative index both give an empty digest.
        QVERIFY(digests.chunk(chunks).isEmpty());
        QVERIFY(digests.chunk(-1).isEmpty());
    }

    // The set failed: every pen saw the stream end with a failed block and,
    // unless the file was written meanwhile, nothing but the image's own
    // bytes before it; the digests are gone.
    void checkFailed(Rig &rig, const ImageDigests &digests, const QString &reason, const QByteArray &image,
                     bool written = false)
    {
        // Exactly one message for the whole set, not one for each pen.
        QCOMPARE(rig.failed->count(), 1);
        const QString said = rig.failed->first().at(0).toString();
        QVERIFY2(said.contains(reason), qPrintable(said));
        for (Collector *pen : std::as_const(rig.pens)) {
            const QList<Collector::Seen> seen = pen->seen();
            QVERIFY(!seen.isEmpty());
            QVERIFY(seen.last().sourceFailed);
            QVERIFY(seen.last().last);
            // The closing block carries no bytes: it only tells the pens that the stream is over
            // and bad. The blocks before it look like those of a sound set, so a pen learns of the
            // failure only here.
            QCOMPARE(seen.last().size, qint64(0));
            for (qsizetype i = 0; i + 1 < seen.size(); ++i)
                QVERIFY(!seen.at(i).sourceFailed && !seen.at(i).last);
            QVERIFY(written || image.startsWith(pen->stream()));
        }
        QVERIFY(!digests.waitForSet({}));
        QVERIFY(!digests.complete());
        QCOMPARE(digests.chunkCount(), qint64(0));
        QVERIFY(digests.sha256().isEmpty());
    }

private Q_SLOTS:
    void everyPenGetsTheImageOnceReadAndItsDigests_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<Filter>("filter");
        QTest::newRow("raw") << Format::Raw << Filter::None;
        QTest::newRow("gzip") << Format::Raw << Filter::Gzip;
        QTest::newRow("xz") << Format::Raw << Filter::Xz;
        QTest::newRow("zip") << Format::Zip << Filter::None;
    }

    void everyPenGetsTheImageOnceReadAndItsDigests()
    {
        QFETCH(Format, format);
        QFETCH(Filter, filter);
        const QByteArray image = pattern(ImageSize);
        const QString file = path(QStringLiteral("image.data"));
        QVERIFY(packImage(file, format, filter, image));
        const FileList list = listed(file);
        // Shows that measuring gave the unpacked size; the packed file may have quite another one.
        QCOMPARE(list.entries().first().size, ImageSize);

        Rig rig;
        auto digests = std::make_shared<ImageDigests>();
        rig.run(list, digests);
        QVERIFY(rig.waitForPens());
        QCOMPARE(rig.failed->count(), 0);
        checkBlocks(rig, list, image);
        checkDigests(*digests, image);
        QTRY_COMPARE(rig.queue.heldBlocks(), 0);

        // A set without digests reads the same; the next set's digests are
        // its own.
        rig.run(list, nullptr);
        // Works on the same rig, so it also shows that the reader and the queue can take a second
        // set after a finished one.
        QVERIFY(rig.waitForPens());
        checkBlocks(rig, list, image);
        QCOMPARE(rig.failed->count(), 0);
    }

    void anImageThatCannotBeReadWholeFailsTheSet_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("xz damaged in the middle")
            << QStringLiteral("xz damaged") << QStringLiteral("it cannot be read: ");
        QTest::newRow("gzip cut short") << QStringLiteral("gzip cut") << QStringLiteral("it cannot be read: ");
        QTest::newRow("stream longer than listed")
            << QStringLiteral("listed short") << QStringLiteral("it holds more than the %1 bytes").arg(ImageSize - 1);
        QTest::newRow("stream shorter than listed")
            << QStringLiteral("listed long")
            << QStringLiteral("it ended after %1 bytes, not %2").arg(ImageSize).arg(ImageSize + 1);
        QTest::newRow("changed after the listing")
            << QStringLiteral("changed") << QStringLiteral("it changed after the set listed it");
        QTest::newRow("no image at all") << QStringLiteral("tar") << QStringLiteral("is a tar archive, not an image");
    }

    void anImageThatCannotBeReadWholeFailsTheSet()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const QByteArray image = pattern(ImageSize);
        const QString file = path(QStringLiteral("faulty.data"));
        const Filter filter = fault == u"xz damaged" ? Filter::Xz : fault == u"gzip cut" ? Filter::Gzip : Filter::None;
        QVERIFY(packImage(file, fault == u"tar" ? Format::Tar : Format::Raw, filter, image));
        if (fault == u"xz damaged" || fault == u"gzip cut") {
            QByteArray packed = readAll(file);
            // Keeps 70 percent, so 1000 packed bytes become 700. In the other case 16 bytes in the
            // middle are altered, each for certain, as xor with a nonzero value never gives the
            // old byte.
            if (fault == u"gzip cut")
                packed.truncate(packed.size() * 7 / 10);
            else
                for (qsizetype i = packed.size() / 2; i < packed.size() / 2 + 16; ++i)
                    packed[i] = char(packed.at(i) ^ 0x5a);
            QVERIFY(writeAll(file, packed));
        }
        // A size is passed in every case, so listed() does not measure. The tar could not be
        // measured at all, and the two false sizes have to reach the reader as they are.
        qint64 size = ImageSize;
        if (fault == u"listed short")
            size = ImageSize - 1;
        else if (fault == u"listed long")
            size = ImageSize + 1;
        const FileList list = listed(file, size);
        if (fault == u"changed") {
            QFile touched(file);
            QVERIFY(touched.open(QIODevice::ReadWrite));
            // Needs an open file, and ReadWrite does not truncate it. Bytes and length stay the
            // same, so the reader must refuse the file for its changed stamp alone.
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }

        Rig rig;
        auto digests = std::make_shared<ImageDigests>();
        rig.run(list, digests);
        QVERIFY(rig.waitForPens());
        checkFailed(rig, *digests, reason, image);
        QTRY_COMPARE(rig.queue.heldBlocks(), 0);
    }

    void anImageWrittenWhileItIsReadFailsTheSet_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten in place") << QStringLiteral("rewritten");
        QTest::newRow("grown") << QStringLiteral("grown");
    }

    void anImageWrittenWhileItIsReadFailsTheSet()
    {
        QFETCH(QString, change);
        // Seven blocks against a queue of three, so when the held pen stops the reader, a good
        // part of the file is still unread.
        const QByteArray image = pattern(6 * FifoDataBuffer::BlockSize + 100);
        const QString file = path(QStringLiteral("changing.img"));
        QVERIFY(packImage(file, Format::Raw, Filter::None, image));
        // A time of its own, so that a change within the clock's tick shows.
        {
            QFile aged(file);
            QVERIFY(aged.open(QIODevice::ReadWrite));
            QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        const FileList list = listed(file);

        Rig rig;
        auto digests = std::make_shared<ImageDigests>();
        rig.pens.at(1)->setHeld(true);
        rig.run(list, digests);
        // Three held blocks mean the queue is full and the reader can go no further, so the write
        // below surely falls into the middle of the set.
        QTRY_COMPARE_WITH_TIMEOUT(rig.queue.heldBlocks(), 3, 20000);
        {
            QFile written(file);
            // ReadWrite starts at the beginning and keeps the length, so "rewritten" replaces the
            // bytes one for one; Append leaves the old bytes and adds 1000 behind them.
            QVERIFY(written.open(change == u"grown" ? QIODevice::Append : QIODevice::ReadWrite));
            const QByteArray bytes = change == u"grown" ? QByteArray(1000, 'x') : pattern(image.size(), 7);
            QCOMPARE(written.write(bytes), bytes.size());
        }
        // The written file was closed at the end of the scope above, which flushes its buffer.
        // Released earlier, the reader might finish before the change is on disk.
        rig.pens.at(1)->setHeld(false);
        QVERIFY(rig.waitForPens());
        checkFailed(rig, *digests, QStringLiteral("it changed while it was read"), image, true);
    }

    // An abort lets go of a reader that waits for a held pen, tells of no
    // failure, and leaves nothing of the set to the next one.
    void anAbortMidStreamThenACleanSet()
    {
        const QByteArray first = pattern(8 * FifoDataBuffer::BlockSize, 1);
        const QString firstFile = path(QStringLiteral("first.img.xz"));
        QVERIFY(packImage(firstFile, Format::Raw, Filter::Xz, first));

        Rig rig;
        auto digests = std::make_shared<ImageDigests>();
        rig.pens.at(1)->setHeld(true);
        rig.run(listed(firstFile), digests);
        QTRY_COMPARE_WITH_TIMEOUT(rig.queue.heldBlocks(), 3, 20000);
        rig.reader->abortCopy();
        // Compared once, without retries: when abortCopy() returns, the queue must already be
        // empty, although one pen is still held and never took its blocks.
        QCOMPARE(rig.queue.heldBlocks(), 0);
        QVERIFY(!digests->waitForSet({}));
        rig.pens.at(1)->setHeld(false);

        const QByteArray next = pattern(ImageSize, 2);
        const QString nextFile = path(QStringLiteral("next.img"));
        QVERIFY(packImage(nextFile, Format::Raw, Filter::None, next));
        const FileList list = listed(nextFile);
        // The same digests object is used again after its aborted set. The checks below show that
        // it holds the new image only, and that run() dropped what the pens kept of the first.
        rig.run(list, digests);
        QVERIFY(rig.waitForPens());
        QCOMPARE(rig.failed->count(), 0);
        checkBlocks(rig, list, next);
        checkDigests(*digests, next);
    }

    // Stopping the workers for good lets go of a reader that waits for room
    // in a full queue, even when nobody aborted the set first.
    void shutdownReleasesAReaderWaitingOnAFullQueue()
    {
        const QString file = path(QStringLiteral("long.img"));
        QVERIFY(packImage(file, Format::Raw, Filter::None, pattern(8 * FifoDataBuffer::BlockSize)));
        auto rig = std::make_unique<Rig>();
        rig->pens.at(1)->setHeld(true);
        rig->run(listed(file), std::make_shared<ImageDigests>());
        QTRY_COMPARE_WITH_TIMEOUT(rig->queue.heldBlocks(), 3, 20000);
        // No abortCopy() before this, and the second pen is still held: done() alone has to end
        // the reader's wait.
        rig->reader->done();
        for (Collector *pen : std::as_const(rig->pens))
            pen->done();
        // Limited to 10 seconds, so that a stuck thread is reported here, before the rig's
        // destructor, which waits without a limit. That destructor calls done() once more on all
        // three, so done() has to bear a second call.
        QVERIFY(rig->pool.waitForDone(10000));
    }
};

QTEST_GUILESS_MAIN(TestImageReader)
#include "tst_imagereader.moc"
