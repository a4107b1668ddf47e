/*
 * Exercises a bounded queue of numbered data blocks that one producer fills and a fixed number of
 * consumers, given to the constructor, empties. A block stays until it has been fetched as often
 * as there are consumers; then the base moves on and a waiting producer gets its slot. The tests
 * play the consumers themselves by calling getBlock() repeatedly, and start a thread just for
 * producer calls expected to block. A 200 ms wait that runs out shows such a call is stuck, and a
 * 10 s wait that succeeds shows it was let go.
 */
#include "copy/fifodatabuffer.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// The payload is the number in decimal, so blockFor(32) carries "32" and the data alone tells
// which block came out.
DataBlock blockFor(int n)
{
    DataBlock block;
    block.targetPath = QStringLiteral("%1:/f%2").arg(n);
    block.data = QByteArray::number(n);
    block.valid = true;
    block.fileEnd = true;
    return block;
}

// Runs on the caller's thread, so count must not exceed the free slots: one block more would wait
// for a fetch that the same thread has yet to make. Numbers start at 0 on each call.
void fill(FifoDataBuffer &queue, int count)
{
    for (int n = 0; n < count; ++n)
        QVERIFY(queue.addBlock(blockFor(n)));
}

} // namespace

class TestFifoDataBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constants()
    {
        FifoDataBuffer queue(2);
        QCOMPARE(queue.blockSize(), 4194304);
        QCOMPARE(FifoDataBuffer::SlotCount, 32);
    }

    // A queue that shares the memory bound holds no more blocks than its
    // share, which changes only while it holds none.
    void aSmallerShareHoldsFewerBlocks()
    {
        FifoDataBuffer queue(1);
        QVERIFY(queue.setSlotCount(4));
        fill(queue, 4);
        // The fifth block meets four full slots, so adding it needs a thread of its own.
        std::unique_ptr<QThread> producer(QThread::create([&queue] { queue.addBlock(blockFor(4)); }));
        producer->start();
        QVERIFY(!producer->wait(QDeadlineTimer(200)));
        QCOMPARE(queue.heldBlocks(), 4);
        QVERIFY(!queue.setSlotCount(8));
        // With one consumer a single fetch frees slot 0. The waiting block 4 takes it, so the
        // count is back at four once the producer has ended.
        QVERIFY(queue.getBlock(0).valid);
        QVERIFY(producer->wait(QDeadlineTimer(10000)));
        QCOMPARE(queue.heldBlocks(), 4);

        // The share can change only on an empty queue, hence the reset before each new
        // setSlotCount().
        queue.reset();
        QVERIFY(queue.setSlotCount(6));
        fill(queue, 6);
        QCOMPARE(queue.heldBlocks(), 6);
        queue.reset();
        QVERIFY(queue.setSlotCount(FifoDataBuffer::SlotCount + 5));
        fill(queue, FifoDataBuffer::SlotCount);
        QCOMPARE(queue.heldBlocks(), FifoDataBuffer::SlotCount);
    }

    void a33rdBlockWaitsForTheSlowestConsumer()
    {
        FifoDataBuffer queue(2);
        fill(queue, FifoDataBuffer::SlotCount);
        std::unique_ptr<QThread> producer(QThread::create([&queue] { queue.addBlock(blockFor(32)); }));
        producer->start();

        // The fast consumer may run through everything; that frees nothing.
        for (int sequence = 0; sequence < FifoDataBuffer::SlotCount; ++sequence)
            QVERIFY(queue.getBlock(sequence).valid);
        // Each block now has one of the two reads it needs, so all 32 slots are still taken.
        QVERIFY(!producer->wait(QDeadlineTimer(200)));
        QCOMPARE(queue.heldBlocks(), FifoDataBuffer::SlotCount);

        // This is the second read of block 0. It leaves 31 blocks, and the waiting block 32 makes
        // 32 again.
        const DataBlock oldest = queue.getBlock(0);
        QCOMPARE(oldest.data, QByteArray("0"));
        QVERIFY(producer->wait(QDeadlineTimer(10000)));
        QCOMPARE(queue.heldBlocks(), FifoDataBuffer::SlotCount);
        QCOMPARE(queue.getBlock(32).data, QByteArray("32"));
    }

    void theSecondFetchReleases()
    {
        FifoDataBuffer queue(2);
        fill(queue, 2);
        const DataBlock first = queue.getBlock(0);
        // readCount includes the fetch that returns it: 1 here, 2 for the fetch that releases the
        // block.
        QCOMPARE(first.readCount, 1);
        QCOMPARE(queue.heldBlocks(), 2);
        QVERIFY(queue.hasBlock(1));

        const DataBlock second = queue.getBlock(0);
        QCOMPARE(second.readCount, 2);
        QCOMPARE(second.data, first.data);
        QCOMPARE(queue.heldBlocks(), 1);
        // Base moved on: sequence 1 is now the head, sequence 2 not there yet.
        QVERIFY(queue.hasBlock(1));
        QVERIFY(!queue.hasBlock(2));
        QCOMPARE(queue.getBlock(1).data, QByteArray("1"));
    }

    void sequenceBelowBaseIsServedAsHead()
    {
        FifoDataBuffer queue(1);
        fill(queue, 3);
        // A single consumer releases on the first fetch, so after two fetches the base is 2.
        // Asking for 0 then yields block 2.
        queue.getBlock(0);
        queue.getBlock(1);
        QVERIFY(queue.hasBlock(0));
        QCOMPARE(queue.getBlock(0).data, QByteArray("2"));
    }

    void placeholderOnEmptyQueue()
    {
        FifoDataBuffer queue(2);
        // Fetching from an empty queue returns at once instead of waiting. It must leave no trace
        // either: the block added later still reports a first read.
        const DataBlock block = queue.getBlock(0);
        QVERIFY(!block.valid);
        QVERIFY(block.targetPath.isEmpty());
        QVERIFY(block.data.isEmpty());
        QVERIFY(!block.fileEnd && !block.isDir && !block.last && !block.sourceFailed);
        QCOMPARE(block.readCount, 0);
        QCOMPARE(block.attributes, 0u);
        QCOMPARE(queue.heldBlocks(), 0);
        fill(queue, 1);
        QCOMPARE(queue.getBlock(0).readCount, 1);
    }

    void newBlockAfterEachAdd()
    {
        FifoDataBuffer queue(1);
        QSignalSpy spy(&queue, &FifoDataBuffer::newBlock);
        fill(queue, 3);
        QCOMPARE(spy.count(), 3);
    }

    void aFinishedSetLeavesNothingAndResetRenumbers()
    {
        FifoDataBuffer queue(2);
        fill(queue, 3);
        // The first pass leaves every block with one read; the second releases them one after the
        // other.
        for (int consumer = 0; consumer < 2; ++consumer) {
            for (int sequence = 0; sequence < 3; ++sequence)
                QVERIFY(queue.getBlock(sequence).valid);
        }
        QCOMPARE(queue.heldBlocks(), 0);
        queue.reset();
        fill(queue, 1);
        QVERIFY(queue.hasBlock(0));
        // Shows that the base is back at 0. Had numbering gone on from 3, sequence 1 would lie
        // below the base and count as present.
        QVERIFY(!queue.hasBlock(1));
    }

    void clearReleasesAWaitingProducerAndRefusesItsBlock()
    {
        FifoDataBuffer queue(1);
        fill(queue, FifoDataBuffer::SlotCount);
        // The epoch is taken before clear(), so the block must be refused whether the producer was
        // already waiting or reaches addBlock() afterwards.
        const quint64 epoch = queue.epoch();
        // Starts as true, so that only a real refusal can turn it false. It is read after the
        // thread has ended.
        bool added = true;
        std::unique_ptr<QThread> producer(QThread::create([&] { added = queue.addBlock(blockFor(99), epoch); }));
        producer->start();
        queue.clear();
        QVERIFY(producer->wait(QDeadlineTimer(10000)));
        QVERIFY(!added);
        QCOMPARE(queue.heldBlocks(), 0);

        // Every slot is free again.
        queue.reset();
        fill(queue, FifoDataBuffer::SlotCount);
        QCOMPARE(queue.heldBlocks(), FifoDataBuffer::SlotCount);
    }

    void clearReleasesAProducerWaitingForABuffer()
    {
        FifoDataBuffer queue(1);
        const quint64 epoch = queue.epoch();
        // Reserve, take, add is the order for filling a buffer. After 32 rounds queued blocks hold
        // the buffers, so one more reservation has to wait.
        for (int n = 0; n < FifoDataBuffer::SlotCount; ++n) {
            QVERIFY(queue.reserveBuffer(epoch));
            DataBlock block = blockFor(n);
            block.data = queue.takeReserved(1);
            QVERIFY(queue.addBlock(block, epoch));
        }
        // A non-null start value, never dereferenced, so that a null afterwards can only come from
        // reserveBuffer().
        char *buffer = reinterpret_cast<char *>(1);
        std::unique_ptr<QThread> producer(QThread::create([&] { buffer = queue.reserveBuffer(epoch); }));
        producer->start();
        queue.clear();
        QVERIFY(producer->wait(QDeadlineTimer(10000)));
        QVERIFY(!buffer);
    }

    void buffersAreReused()
    {
        FifoDataBuffer queue(2);
        const quint64 epoch = queue.epoch();
        QSet<const char *> seen;
        for (int n = 0; n < 3 * FifoDataBuffer::SlotCount; ++n) {
            char *buffer = queue.reserveBuffer(epoch);
            QVERIFY(buffer);
            // The byte is written into the reserved memory first; takeReserved(1) then hands that
            // one byte out as the block's data.
            buffer[0] = char(n);
            DataBlock block = blockFor(n);
            block.data = queue.takeReserved(1);
            // constData() does not detach. data() could copy a shared array and record an address
            // that is not the queue's buffer.
            seen.insert(block.data.constData());
            QVERIFY(queue.addBlock(block, epoch));
            block = DataBlock();
            // Both reads happen within the round, so block n is released and the next reservation
            // need not wait.
            for (int consumer = 0; consumer < 2; ++consumer)
                QCOMPARE(queue.getBlock(n).data.at(0), char(n));
            queue.blockDone();
        }
        // 96 rounds may show at most 32 different addresses, which is possible only if buffers
        // come back into use.
        QVERIFY(seen.size() <= FifoDataBuffer::SlotCount);
    }
};

QTEST_GUILESS_MAIN(TestFifoDataBuffer)
#include "tst_fifodatabuffer.moc"
