/*
 * Tests the copy pipeline end to end against real folders that stand in for pens. A reader cuts
 * the files of a scanned list into blocks and puts them in a bounded queue, and one writer per pen
 * takes every block and writes it below that pen's folder. Most cases scan a source tree, build an
 * Engine, start some or all writers, run a set and compare the pens with the source. Holding a
 * writer back fills the queue and brings the reader to a known halt, which the abort, shutdown and
 * changed-file cases rely on. Spies collect the workers' signals, so waits must run the event
 * loop.
 */
#include "copy/abstractthread.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/sourcedigests.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "copy/writethrottle.h"
#include "drive/integritycheck.h"
#include "platform/fileattributes.h"
#include "platform/virtual/virtualdrives.h"

#include "queuedspy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <limits>
#include <memory>

#include <unistd.h>

namespace {

// Typed qint64 so that sizes built from it, such as 24 * MiB, are 64-bit products.
constexpr qint64 MiB = 1024 * 1024;

// The content repeats every 251 bytes, which does not divide a block: at 4 MiB the pattern stands
// at offset 94, so a swapped or repeated block changes the digest. A different seed gives
// different bytes at the same size. A failed check returns from this helper alone; the calling
// test runs on.
void writeFile(const QString &path, qint64 size, char seed = 'a')
{
    // The parent folders are made first, so callers can name nested paths directly.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray pattern(251, Qt::Uninitialized);
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = char(seed + i);
    // One repeat more than fits is made and then cut: 1000 bytes take 1000 / 251 + 1 = 4 repeats,
    // 1004 bytes, cut to 1000. Size 0 makes one repeat and cuts it to nothing.
    const QByteArray data = pattern.repeated(int(size / pattern.size()) + 1).left(size);
    QCOMPARE(file.write(data), size);
}

// Unlike writeFile, this expects the parent folder to exist already.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

// Relative path -> content digest (folders map to "dir").
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> result;
    // Hidden is needed for names that begin with a dot; without it a lost dot file would go
    // unnoticed.
    QDirIterator it(root, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // next() must come before fileInfo(), which describes the entry just stepped to.
        const QString path = it.next();
        // The extra 1 drops the slash after the root, so the root must be passed without a
        // trailing slash: "/t/E/docs/f1" under "/t/E" becomes "docs/f1".
        const QString relative = path.mid(root.size() + 1);
        if (it.fileInfo().isDir()) {
            result.insert(relative, "dir");
        } else {
            // Opening a link reads its target, so a link to a file gets the same digest as a plain
            // copy of that file. A file that cannot be opened gets no entry, and so shows up as a
            // missing key in a comparison.
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                result.insert(relative, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5));
        }
    }
    return result;
}

// The list records the source as it is at this moment. Tests that need a vanished or altered file
// change the tree after this call and before the set runs.
FileList scan(const QString &source)
{
    FileList list;
    list.build(source, nullptr);
    list.computeUnits();
    return list;
}

// ReadWrite keeps the content, where WriteOnly would truncate it, and setFileTime needs an open
// file. Returns false if either step fails.
bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// The rchar counter covers what the whole process, all threads included, got from read calls,
// whether it came from disk or from the page cache. That makes it repeatable on a warm cache.
// Returns -1 when the counter cannot be had.
qint64 bytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // Six characters is the length of "rchar:", so "rchar: 1234" yields 1234.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// The engine as the controller wires it: one queue, one reader, one writer
// per pen, each worker on a pool thread of its own.
struct Engine
{
    // The reader is started here, but the writers are merely created. A test can therefore start
    // some of them and leave others out, to stop the queue from draining.
    Engine(int writers, Platform::DriveBackend *backend)
        : queue(writers)
    {
        // Each worker keeps its thread until done() ends it, so a smaller pool would leave the
        // last worker waiting for a thread. With no writers this is one thread, for the reader.
        pool.setMaxThreadCount(writers + 1);
        reader = new SourceReader(&queue);
        for (int n = 0; n < writers; ++n) {
            auto *writer = new TargetWriter(&queue, backend);
            // The spies are attached before the writer can start, so no early signal is missed.
            results.append(std::make_shared<QueuedSpy>(writer, &TargetWriter::finishedCopyResult));
            copied.append(std::make_shared<QueuedSpy>(writer, &TargetWriter::fileCopied));
            // The parameter hides the member of the same name, hence this->.
            this->writers.append(writer);
        }
        pool.start(reader);
    }
    // Ends every worker, waits for the pool and only then deletes them, since a runnable must not
    // be deleted while its thread is inside it. Deleting by hand also requires that the pool does
    // not delete the workers itself.
    ~Engine()
    {
        reader->done();
        for (TargetWriter *writer : std::as_const(writers)) {
            // A writer that a test held back goes through the pool here too, so all writers end
            // the same way.
            if (!started.contains(writer))
                pool.start(writer);
            writer->done();
        }
        pool.waitForDone();
        delete reader;
        qDeleteAll(writers);
    }
    void startWriters()
    {
        for (TargetWriter *writer : std::as_const(writers))
            startWriter(writer);
    }
    void startWriter(TargetWriter *writer)
    {
        // Starting one runnable twice would run it on two threads at once. Tests do call
        // startWriter for one writer and startWriters later, so the second call has to pass over
        // it.
        if (!started.contains(writer)) {
            started.append(writer);
            pool.start(writer);
        }
    }
    // Gives the n-th letter to the n-th writer, so there may be no more letters than writers.
    // Letters and consumer count are set before setFileList, because the reader's thread is
    // already running and may put its first block at once.
    void run(const QString &letters, const FileList &list)
    {
        for (int n = 0; n < letters.size(); ++n)
            writers.at(n)->setLetter(letters.at(n));
        queue.setConsumers(int(letters.size()));
        reader->setFileList(list);
    }
    // Waits until each writer has reported at least count sets since the engine was built. The 20
    // seconds apply to each writer in turn, not to the whole wait. qWaitFor runs the event loop,
    // which a sleep would not. Without writers it returns true at once.
    bool waitForResults(int count = 1)
    {
        for (const auto &spy : std::as_const(results)) {
            if (!QTest::qWaitFor([&] { return spy->count() >= count; }, 20000))
                return false;
        }
        return true;
    }
    // Argument 0 of the signal is the pen's letter and argument 1 the outcome. The set index
    // counts from 0, and the entry must exist, so call waitForResults first.
    bool result(int writer, int set = 0) const { return results.at(writer)->at(set).at(1).toBool(); }

    QThreadPool pool;
    // Declared as a member, it outlives the workers that point to it, since the destructor body
    // deletes them before members go.
    FifoDataBuffer queue;
    SourceReader *reader = nullptr;
    // writers, results and copied run in parallel: index n means the same pen in all three.
    QList<TargetWriter *> writers;
    // The writers already handed to the pool; the destructor uses it to find those held back.
    QList<TargetWriter *> started;
    QList<std::shared_ptr<QueuedSpy>> results;
    QList<std::shared_ptr<QueuedSpy>> copied;
};

// A worker with a countdown of work: each doWork takes one off pending and adds one to worked, and
// hasWork turns false at zero. Set pending before the worker starts, as a test does not take the
// lock for it.
class Worker : public AbstractThread
{
public:
    int pending = 0;
    int worked = 0;

protected:
    bool hasWork() override { return pending > 0; }
    void doWork() override
    {
        QMutexLocker locker(&m_lock);
        --pending;
        ++worked;
    }
};

// A worker whose one piece of work holds it until the test lets it go.
class HeldWorker : public AbstractThread
{
public:
    // Released by the worker as it enters its work, so a test can wait until it is surely busy.
    QSemaphore entered;
    // Acquired by the worker inside its work; the test releases it to let the work end.
    QSemaphore release;
    bool pending = false;

protected:
    bool hasWork() override { return pending; }
    void doWork() override
    {
        entered.release();
        release.acquire();
        // The lock is taken only after the wait, so m_lock stays free for as long as the work is
        // held.
        QMutexLocker locker(&m_lock);
        // Without this hasWork would stay true, and the worker would go back in and block on the
        // semaphore again.
        pending = false;
    }
};

} // namespace

// One temporary folder with a subfolder per pen letter serves all tests, and init empties it
// before each of them and before each data row. Everything else, such as source trees and engines,
// belongs to the single test.
class TestCopyEngine : public QObject
{
    Q_OBJECT

private:
    // Declared before m_drives, so the folder is removed after the drives object that was opened
    // on it is gone.
    QTemporaryDir m_pens;
    std::unique_ptr<Platform::VirtualDrives> m_drives;

    // The folder that plays the pen: letter E is the subfolder "E" of m_pens.
    QString pen(QChar letter) const { return m_pens.filePath(QString(letter)); }

private Q_SLOTS:
    // Runs once, ahead of all tests; if the check fails, Qt Test does not run the others.
    void initTestCase()
    {
        QString error;
        m_drives = Platform::VirtualDrives::open(m_pens.path(), &error);
        QVERIFY2(m_drives, qPrintable(error));
    }

    void init()
    {
        for (const QString &name : QDir(m_pens.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QDir(m_pens.filePath(name)).removeRecursively());
        // All three folders are made anew, which also brings back a pen that the previous test
        // removed.
        for (QChar letter : QStringLiteral("EFG"))
            QVERIFY(QDir(m_pens.path()).mkdir(QString(letter)));
    }

    // A worker with nothing to do goes to sleep straight away, and that first sleep comes without
    // a wake signal. One wakeUp then gives one wake and, as there is still no work, a second
    // sleep.
    void workerSleepsWakesAndStops()
    {
        QThreadPool pool;
        auto *worker = new Worker;
        QueuedSpy slept(worker, &AbstractThread::threadGoSleep);
        QueuedSpy woke(worker, &AbstractThread::threadWakeUp);
        pool.start(worker);
        // The first sleep must be seen before wakeUp, so that the call meets a sleeping worker.
        QTRY_COMPARE(slept.count(), 1);
        worker->wakeUp();
        QTRY_COMPARE(slept.count(), 2);
        QCOMPARE(woke.count(), 1);

        worker->done();
        // The delete below depends on this wait: the worker has to be out of the pool first.
        QVERIFY(pool.waitForDone(10000));
        delete worker;
    }

    void workerRunsBackToBackWithoutSleeping()
    {
        QThreadPool pool;
        auto *worker = new Worker;
        worker->pending = 5;
        QueuedSpy slept(worker, &AbstractThread::threadGoSleep);
        QueuedSpy woke(worker, &AbstractThread::threadWakeUp);
        // Starts at -1, so a handler that did not run cannot be mistaken for zero pieces worked.
        std::atomic<int> worked{-1};
        // The direct connection runs the handler on the worker's own thread at the moment it goes
        // to sleep, so it reads the counter on the thread that changes it. The atomic carries the
        // value over to the test thread.
        QObject::connect(
            worker, &AbstractThread::threadGoSleep, worker, [&] { worked = worker->worked; }, Qt::DirectConnection);
        pool.start(worker);
        QTRY_COMPARE(slept.count(), 1);
        QCOMPARE(worked.load(), 5);
        QCOMPARE(woke.count(), 0);
        worker->done();
        QVERIFY(pool.waitForDone(10000));
        delete worker;
    }

    // Asked while it works, a worker reports idle once that work has ended;
    // asked while it sleeps, at once; and once per asking.
    void workerReportsIdleAfterItsWorkInHand()
    {
        QThreadPool pool;
        auto *worker = new HeldWorker;
        worker->pending = true;
        QueuedSpy idle(worker, &AbstractThread::idle);
        pool.start(worker);
        // Makes sure the request below arrives in the middle of the work and not before it.
        QVERIFY(worker->entered.tryAcquire(1, 10000));
        worker->reportWhenIdle();
        // Runs the event loop for a while, so that a signal sent too early would be delivered and
        // counted.
        QTest::qWait(50);
        QCOMPARE(idle.count(), 0);
        worker->release.release();
        QTRY_COMPARE(idle.count(), 1);

        // Waking the worker sends it to sleep again, but nobody has asked for a report, so the
        // count must stay at 1.
        worker->wakeUp();
        QTest::qWait(50);
        QCOMPARE(idle.count(), 1);
        worker->reportWhenIdle();
        QTRY_COMPARE(idle.count(), 2);

        worker->done();
        QVERIFY(pool.waitForDone(10000));
        delete worker;
    }

    // The expected sizes take a block to be 4 MiB. Files do not share blocks: each starts a new
    // one, and its last block carries fileEnd.
    void readerSplitsFilesIntoBlocks_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QList<int>>("blockSizes");
        QTest::addColumn<QList<bool>>("fileEnds");
        const int block = FifoDataBuffer::BlockSize;
        QTest::newRow("4 MiB") << QList<qint64>{4 * MiB} << QList<int>{block} << QList<bool>{true};
        QTest::newRow("4 MiB + 1") << QList<qint64>{4 * MiB + 1} << QList<int>{block, 1} << QList<bool>{false, true};
        // The 1-byte file gets a block to itself; 10 MiB then splits into 4 + 4 + 2 MiB, where 2 *
        // block / 4 is the 2 MiB rest.
        QTest::newRow("10 MiB final") << QList<qint64>{1, 10 * MiB} << QList<int>{1, block, block, 2 * block / 4}
                                      << QList<bool>{true, false, false, true};
        // An empty file still sends one block, of size 0 with fileEnd set; otherwise no pen would
        // learn of it.
        QTest::newRow("zero bytes") << QList<qint64>{0} << QList<int>{0} << QList<bool>{true};
    }

    // No writer exists here: the test itself is the single consumer, fetching each block by its
    // running number and handing it back.
    void readerSplitsFilesIntoBlocks()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QList<int>, blockSizes);
        QFETCH(QList<bool>, fileEnds);
        QTemporaryDir source;
        // The names f0, f1 keep the files in the order in which the rows list their sizes.
        for (int n = 0; n < sizes.size(); ++n)
            writeFile(source.filePath(QStringLiteral("f%1").arg(n)), sizes.at(n));

        Engine engine(0, m_drives.get());
        engine.queue.setConsumers(1);
        engine.reader->setFileList(scan(source.path()));
        for (int n = 0; n < blockSizes.size(); ++n) {
            QVERIFY(QTest::qWaitFor([&] { return engine.queue.hasBlock(n); }, 10000));
            const DataBlock block = engine.queue.getBlock(n);
            QVERIFY(block.valid);
            QVERIFY(!block.isDir);
            QCOMPARE(block.data.size(), blockSizes.at(n));
            QCOMPARE(block.fileEnd, fileEnds.at(n));
            // The last flag belongs to the final block of the set, not of each file.
            QCOMPARE(block.last, n == blockSizes.size() - 1);
            engine.queue.blockDone();
        }
        QVERIFY(!engine.queue.hasBlock(int(blockSizes.size())));
    }

    // Sets that end in something without data. Consumers wait for a block marked last, so one must
    // come even then. A vanished file counts as a failure of the source, while a broken link is
    // merely skipped.
    void endOfDataAlwaysComes_data()
    {
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<bool>("sourceFailed");
        QTest::newRow("empty list") << QString() << false << false;
        QTest::newRow("directory") << QStringLiteral("dir") << true << false;
        QTest::newRow("broken link") << QStringLiteral("broken") << false << false;
        QTest::newRow("vanished file") << QStringLiteral("vanished") << false << true;
    }

    void endOfDataAlwaysComes()
    {
        QFETCH(QString, final);
        QFETCH(bool, isDir);
        QFETCH(bool, sourceFailed);
        QTemporaryDir source;
        if (final == u"dir")
            QDir(source.path()).mkdir(final);
        else if (final == u"broken")
            QFile::link(source.filePath(QStringLiteral("nowhere")), source.filePath(final));
        else if (final == u"vanished")
            writeFile(source.filePath(final), 10);
        // The scan comes before the removal, so the list still names the file that the reader will
        // not find.
        const FileList list = scan(source.path());
        if (final == u"vanished")
            QFile::remove(source.filePath(final));

        Engine engine(0, m_drives.get());
        // Both spies exist before setFileList gives the reader its work, so neither signal can
        // slip by.
        QueuedSpy failed(engine.reader, &SourceReader::sourceFileFailed);
        QueuedSpy skipped(engine.reader, &SourceReader::linkSkipped);
        engine.queue.setConsumers(1);
        engine.reader->setFileList(list);
        QVERIFY(QTest::qWaitFor([&] { return engine.queue.hasBlock(0); }, 10000));
        const DataBlock block = engine.queue.getBlock(0);
        QVERIFY(block.valid && block.last);
        QVERIFY(block.data.isEmpty());
        QCOMPARE(block.isDir, isDir);
        QCOMPARE(block.sourceFailed, sourceFailed);
        QCOMPARE(failed.count(), sourceFailed ? 1 : 0);
        QCOMPARE(skipped.count(), final == u"broken" ? 1 : 0);
        if (!failed.isEmpty())
            QCOMPARE(failed.first().at(0).toString(), final);
        QVERIFY(!engine.queue.hasBlock(1));
    }

    // Copies a tree of awkward names, depths, sizes and links to two pens and expects both to
    // match the source by content digest.
    void everyPenGetsTheSameTree()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("docs/a b.txt")), 1000);
        // 5 MiB goes over the queue as two blocks, here under a name outside ASCII.
        writeFile(source.filePath(QStringLiteral("docs/ñandú €.txt")), 5 * MiB);
        writeFile(source.filePath(QStringLiteral(".hidden/.dot")), 3);
        // Characters that a shell or a wildcard match would act on have to be taken literally.
        writeFile(source.filePath(QStringLiteral("$(echo x); rm -rf *'\"`&|<>.txt")), 17);
        writeFile(source.filePath(QStringLiteral("1/2/3/4/5/6/7/8/9/10/11/12/deep.bin")), 4 * MiB + 1);
        writeFile(source.filePath(QStringLiteral("zero/empty.txt")), 0);
        writeFile(source.filePath(QStringLiteral("readonly.txt")), 12);
        QFile::setPermissions(source.filePath(QStringLiteral("readonly.txt")), QFile::ReadOwner);
        QVERIFY(QDir().mkpath(source.filePath(QStringLiteral("empty folder/inner"))));
        QVERIFY(
            QFile::link(source.filePath(QStringLiteral("docs/a b.txt")), source.filePath(QStringLiteral("link.txt"))));
        QVERIFY(QFile::link(source.filePath(QStringLiteral("gone")), source.filePath(QStringLiteral("broken"))));
        // Each name stays below the usual limit of 255, but the relative path comes to 5 * 120 + 4
        // slashes + 9 = 613 characters.
        const QString longName(120, u'L');
        writeFile(source.filePath(QStringList(5, longName).join(u'/') + QStringLiteral("/long.txt")), 9);
        const FileList list = scan(source.path());
        // An older, longer copy on the pen is replaced, not appended to.
        writeFile(pen(u'E') + QStringLiteral("/docs/a b.txt"), 5000, 'z');

        Engine engine(2, m_drives.get());
        QueuedSpy skipped(engine.reader, &SourceReader::linkSkipped);
        engine.startWriters();
        engine.run(QStringLiteral("EF"), list);
        QVERIFY(engine.waitForResults());

        // The snapshot follows link.txt to its target, so the pens are expected to hold a plain
        // file with that content. The broken link is skipped by the reader and has no counterpart
        // there.
        QMap<QString, QByteArray> expected = snapshot(source.path());
        expected.remove(QStringLiteral("broken"));
        // The reader reports a skipped link once per set, not once per pen.
        QCOMPARE(skipped.count(), 1);
        for (int n = 0; n < 2; ++n) {
            QCOMPARE(engine.results.at(n)->count(), 1);
            QCOMPARE(engine.results.at(n)->first().at(0).value<QChar>(), QStringLiteral("EF").at(n));
            QVERIFY(engine.result(n));
            QCOMPARE(snapshot(pen(QStringLiteral("EF").at(n))), expected);
            // The units that a writer reports file by file must add up to the list's total, less
            // the share of the skipped link. The lookup result is used unchecked, so the list has
            // to contain that entry.
            int units = 0;
            for (const QList<QVariant> &signal : engine.copied.at(n)->calls())
                units += signal.at(0).toInt();
            const FileEntry &brokenEntry =
                *std::find_if(list.entries().cbegin(), list.entries().cend(),
                              [](const FileEntry &e) { return e.targetPath.endsWith(u"broken"); });
            QCOMPARE(units, list.totalUnits() - brokenEntry.sizepc);
        }
        const QString copy = pen(u'F') + QStringLiteral("/readonly.txt");
        QCOMPARE(Platform::FileAttributes::derived(copy),
                 Platform::FileAttributes::derived(source.filePath(QStringLiteral("readonly.txt"))));
        // Needed besides the comparison above, which would also hold if neither file were
        // read-only.
        QVERIFY(Platform::FileAttributes::derived(copy) & Platform::Attribute::ReadOnly);
        QVERIFY(!QFileInfo(pen(u'E') + QStringLiteral("/link.txt")).isSymLink());
        // Both writers went idle, ready for the next set.
        QCOMPARE(engine.writers.at(0)->letter(), QChar(u'0'));
        // Each block has been handed back by both writers, so no slot is still taken.
        QCOMPARE(engine.queue.heldBlocks(), 0);
    }

    void theSourceIsReadOncePerSet()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("big.bin")), 24 * MiB);
        writeFile(source.filePath(QStringLiteral("small/one")), 100);
        const FileList list = scan(source.path());

        Engine engine(3, m_drives.get());
        engine.startWriters();
        // Read after the scan and the start of the workers, so that only the set itself is
        // measured.
        const qint64 before = bytesReadByProcess();
        QVERIFY(before >= 0);
        engine.run(QStringLiteral("EFG"), list);
        QVERIFY(engine.waitForResults());
        const qint64 read = bytesReadByProcess() - before;
        QVERIFY(engine.result(0) && engine.result(1) && engine.result(2));
        // Three pens share one read of about 24 MiB; a read per pen would come to 72 MiB. The
        // upper bound leaves nearly 1 MiB for other reads in the process.
        QVERIFY2(read >= 24 * MiB && read < 25 * MiB, qPrintable(QString::number(read)));
    }

    // With the MD5 check on, the digests of the source come from the set's
    // one read of it: the whole job reads the source once and each copy once.
    void theSourceIsReadOncePerSetCheckIncluded()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("big.bin")), 24 * MiB);
        writeFile(source.filePath(QStringLiteral("small/one")), 100, 'k');
        FileList list = scan(source.path());
        // Must be set before the set runs, as the digests are gathered while the reader reads.
        list.keepDigests(true);

        Engine engine(3, m_drives.get());
        engine.startWriters();
        const qint64 before = bytesReadByProcess();
        engine.run(QStringLiteral("EFG"), list);
        QVERIFY(engine.waitForResults());
        QVERIFY(engine.result(0) && engine.result(1) && engine.result(2));
        // The checks lie inside the measured span, and each gets the list that carries the
        // digests.
        for (QChar letter : QStringLiteral("EFG")) {
            IntegrityCheck check(m_drives.get(), IntegrityMode::Md5);
            QVERIFY2(check.run(letter, list), qPrintable(check.failure()));
        }
        const qint64 read = bytesReadByProcess() - before;
        const qint64 size = 24 * MiB + 100;
        // One read of the source plus one of each of three copies makes 4 * size. Reading the
        // source again for each check would give 7 * size, far over the limit.
        QVERIFY2(read >= 4 * size && read < 4 * size + MiB, qPrintable(QString::number(read)));

        // A copy that differs from what the set read is caught with the same
        // digests.
        writeFile(pen(u'F') + QStringLiteral("/small/one"), 100, 'j');
        IntegrityCheck check(m_drives.get(), IntegrityMode::Md5);
        // The altered copy is again 100 bytes long, so its size does not give it away and the
        // digest has to.
        QVERIFY(!check.run(u'F', list));
        QCOMPARE(check.failure(), QStringLiteral("small/one differs from the source"));
    }

    // In one row the pen's folder is missing altogether; in the other a plain file named docs
    // stands where the folder has to go.
    void aFailingPenFailsAloneAndKeepsTheOthersMoving_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("pen removed") << QStringLiteral("removed");
        QTest::newRow("folder blocked by a file") << QStringLiteral("blocked");
    }

    void aFailingPenFailsAloneAndKeepsTheOthersMoving()
    {
        QFETCH(QString, fault);
        QTemporaryDir source;
        // The 40 small files and the three blocks of the large one make 43 blocks, more than the
        // queue holds. The failed writer must go on handing blocks back, or the reader would stall
        // and pen E would not finish.
        for (int n = 0; n < 40; ++n)
            writeFile(source.filePath(QStringLiteral("docs/f%1").arg(n)), 1000 + n);
        writeFile(source.filePath(QStringLiteral("docs/big")), 9 * MiB);
        const FileList list = scan(source.path());
        if (fault == u"removed")
            QVERIFY(QDir(pen(u'F')).removeRecursively());
        else
            writeFile(pen(u'F') + QStringLiteral("/docs"), 1);

        Engine engine(2, m_drives.get());
        engine.startWriters();
        engine.run(QStringLiteral("EF"), list);
        QVERIFY(engine.waitForResults());
        QVERIFY(engine.result(0));
        QVERIFY(!engine.result(1));
        QCOMPARE(snapshot(pen(u'E')), snapshot(source.path()));
        // A pen that is gone is never brought back as an empty folder.
        QCOMPARE(QFileInfo::exists(pen(u'F')), fault != u"removed");
        QCOMPARE(engine.queue.heldBlocks(), 0);
    }

    // The file in the middle of the list is gone by the time it is read. Both pens fail, the
    // failure is reported once, and the files after it are still copied.
    void anUnreadableSourceFileFailsEveryPen()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("a")), 10);
        writeFile(source.filePath(QStringLiteral("b")), 10);
        writeFile(source.filePath(QStringLiteral("c")), 10);
        const FileList list = scan(source.path());
        QFile::remove(source.filePath(QStringLiteral("b")));

        Engine engine(2, m_drives.get());
        QueuedSpy failed(engine.reader, &SourceReader::sourceFileFailed);
        engine.startWriters();
        engine.run(QStringLiteral("EF"), list);
        QVERIFY(engine.waitForResults());
        QVERIFY(!engine.result(0));
        QVERIFY(!engine.result(1));
        QCOMPARE(failed.count(), 1);
        QVERIFY(QFileInfo::exists(pen(u'E') + QStringLiteral("/c")));
        QVERIFY(!QFileInfo::exists(pen(u'E') + QStringLiteral("/b")));
    }

    // A change can come between two reads of the file or between the listing and the first read;
    // the reason text tells the two apart.
    void aFileThatChangesWhileItIsCopiedFailsEveryPen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("whileRead");
        QTest::addColumn<QString>("reason");
        QTest::newRow("rewritten in place while read")
            << QStringLiteral("rewritten") << true << QStringLiteral("it changed while it was read");
        QTest::newRow("grown while read")
            << QStringLiteral("grown") << true << QStringLiteral("it changed while it was read");
        QTest::newRow("rewritten in place after the listing")
            << QStringLiteral("rewritten") << false << QStringLiteral("it changed after the set listed it");
        QTest::newRow("grown after the listing")
            << QStringLiteral("grown") << false << QStringLiteral("it changed after the set listed it");
    }

    void aFileThatChangesWhileItIsCopiedFailsEveryPen()
    {
        QFETCH(QString, change);
        QFETCH(bool, whileRead);
        QFETCH(QString, reason);
        QTemporaryDir source;
        // 31 one-block files, then a file whose second block waits for a
        // free buffer while pen F's writer is held: the file can change
        // between the reads of its blocks.
        for (int n = 0; n < 31; ++n)
            writeFile(source.filePath(QStringLiteral("a%1").arg(n, 2, 10, QLatin1Char('0'))), 100);
        const QString large = source.filePath(QStringLiteral("b-large"));
        writeFile(large, 12 * MiB);
        writeFile(source.filePath(QStringLiteral("c-after")), 100);
        // A time of its own, so that a change within the clock's tick shows.
        QVERIFY(setModified(large, QDateTime::currentDateTime().addDays(-1)));
        FileList list = scan(source.path());
        list.keepDigests(true);
        // "grown" appends 1000 bytes, so the size changes. "rewritten" puts 12 MiB over the old 12
        // MiB, so the size stays and the modification time has to tell.
        const auto changeIt = [&] {
            QFile file(large);
            QVERIFY(file.open(change == u"grown" ? QIODevice::Append : QIODevice::ReadWrite));
            const QByteArray bytes(change == u"grown" ? 1000 : int(12 * MiB), 'x');
            QCOMPARE(file.write(bytes), bytes.size());
        };
        if (!whileRead)
            changeIt();

        Engine engine(2, m_drives.get());
        QueuedSpy failed(engine.reader, &SourceReader::sourceFileFailed);
        engine.startWriter(engine.writers.at(0));
        engine.run(QStringLiteral("EF"), list);
        // Full means that pen F's writer has released nothing: 31 small blocks and the first block
        // for b-large take all the slots. The reader cannot put another block until F's writer
        // starts, which makes this the moment for a change during the read.
        QTRY_COMPARE_WITH_TIMEOUT(engine.queue.heldBlocks(), FifoDataBuffer::SlotCount, 20000);
        if (whileRead)
            changeIt();
        // Starts just pen F's writer, as the other one is already running; the queue then drains.
        engine.startWriters();
        QVERIFY(engine.waitForResults());

        // Neither pen holds the file nor counts, and the check has no digest
        // of it to pass it with.
        QVERIFY(!engine.result(0));
        QVERIFY(!engine.result(1));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("b-large"));
        // Only the start of the text is fixed, so the message may go on with details.
        QVERIFY2(failed.first().at(1).toString().startsWith(reason), qPrintable(failed.first().at(1).toString()));
        for (QChar letter : QStringLiteral("EF")) {
            QVERIFY(!QFileInfo::exists(pen(letter) + QStringLiteral("/b-large")));
            // The set goes on after the failed file, so the one behind it still arrives.
            QVERIFY(QFileInfo::exists(pen(letter) + QStringLiteral("/c-after")));
        }
        QVERIFY(list.digests()->digest("b-large").isEmpty());
        QVERIFY(!list.digests()->digest("c-after").isEmpty());
    }

    // Stopping the workers for good lets go of a reader that waits for room
    // in a full queue, even when nobody aborted the set first.
    void shutdownReleasesAReaderWaitingOnAFullQueue()
    {
        QTemporaryDir source;
        for (int n = 0; n < 31; ++n)
            writeFile(source.filePath(QStringLiteral("a%1").arg(n, 2, 10, QLatin1Char('0'))), 100);
        writeFile(source.filePath(QStringLiteral("b-large")), 12 * MiB);
        Engine engine(2, m_drives.get());
        engine.startWriter(engine.writers.at(0));
        // Pen F's writer is not started, so the blocks stay held and the queue fills up.
        engine.run(QStringLiteral("EF"), scan(source.path()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.queue.heldBlocks(), FifoDataBuffer::SlotCount, 20000);

        // Calls done() without an abort before it. The engine's destructor calls it again later
        // and starts the writer held back here, so done() has to bear being called twice and ahead
        // of the start.
        engine.reader->done();
        for (TargetWriter *writer : std::as_const(engine.writers))
            writer->done();
        QVERIFY(engine.pool.waitForDone(10000));
    }

    // A read-only copy that an earlier job left on the pen is replaced, also
    // for a writer that may not write to it.
    void aReadOnlyFileFromAnEarlierJobIsReplaced()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("docs/ro.txt")), 100, 'n');
        writeFile(pen(u'E') + QStringLiteral("/docs/ro.txt"), 5000, 'z');
        // Rights for other users matter because the copy may run as one: QTemporaryDir makes its
        // folder for the owner alone, and such a user could not even enter it.
        const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        for (const QString &folder : {source.path(), source.filePath(QStringLiteral("docs")), m_pens.path(), pen(u'E'),
                                      pen(u'E') + QStringLiteral("/docs")})
            QVERIFY(QFile::setPermissions(folder, everyone));
        QVERIFY(QFile::setPermissions(source.filePath(QStringLiteral("docs/ro.txt")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        // Others may read this file but not write to it. It can still be replaced, since removing
        // a name is governed by the rights on its folder.
        QVERIFY(QFile::setPermissions(pen(u'E') + QStringLiteral("/docs/ro.txt"), QFile::ReadOwner | QFile::ReadOther));
        const FileList list = scan(source.path());

        // Root writes through any mode, so the copy runs as nobody here.
        const bool root = ::geteuid() == 0;
        // The group goes first, because without root's user id the process could no longer change
        // it. The way back runs in reverse. The engine is built after the switch, so its threads
        // start with the lowered ids.
        if (root) {
            QCOMPARE(::setegid(65534), 0);
            QCOMPARE(::seteuid(65534), 0);
        }
        Engine engine(1, m_drives.get());
        engine.startWriters();
        engine.run(QStringLiteral("E"), list);
        // Kept in a variable and checked after the ids are restored; a failing check here would
        // return with the process still running as nobody.
        const bool finished = engine.waitForResults();
        if (root) {
            QCOMPARE(::seteuid(0), 0);
            QCOMPARE(::setegid(0), 0);
        }
        QVERIFY(finished);
        QVERIFY(engine.result(0));
        QCOMPARE(snapshot(pen(u'E')), snapshot(source.path()));
    }

    // A writer whose set is aborted between two files lets go of its pen at
    // once, so that nothing it holds open keeps the pen from being unmounted.
    void abortedWriterLetsGoOfItsPen()
    {
        QTemporaryDir source;
        // One-block files, more than the queue holds while pen F's writer
        // does not fetch: pen E's writer waits between two files.
        for (int n = 0; n < FifoDataBuffer::SlotCount + 8; ++n)
            writeFile(source.filePath(QStringLiteral("sub/a%1").arg(n, 2, 10, QLatin1Char('0'))), 100);
        Engine engine(2, m_drives.get());
        engine.startWriter(engine.writers.at(0));
        engine.run(QStringLiteral("EF"), scan(source.path()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.queue.heldBlocks(), FifoDataBuffer::SlotCount, 20000);
        // Pen E's writer has now copied everything the full queue holds, and no further block can
        // come in, so it is waiting between two files.
        QTRY_COMPARE_WITH_TIMEOUT(engine.copied.at(0)->count(), FifoDataBuffer::SlotCount, 20000);
        // The links in /proc/self/fd show resolved paths, so the pen's path must be resolved as
        // well or a temporary folder behind a link would not match.
        const QString root = QFileInfo(pen(u'E')).canonicalFilePath();
        const auto openOnPen = [&root] {
            QStringList open;
            for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd"))
                                           .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                const QString target = fd.symLinkTarget();
                // The added slash keeps a neighbour whose name merely begins the same, such as
                // "E2" next to "E", from matching.
                if (target == root || target.startsWith(root + u'/'))
                    open.append(target);
            }
            return open;
        };
        // Proves that the writer does hold something open on the pen; otherwise the empty list
        // expected further down would show nothing.
        QVERIFY(!openOnPen().isEmpty());

        engine.reader->abortCopy();
        for (TargetWriter *writer : std::as_const(engine.writers))
            writer->abort();
        // The idle report comes once the writer has ended its work in hand, so the open files are
        // looked at after the abort has taken effect.
        QueuedSpy idle(engine.writers.at(0), &AbstractThread::idle);
        engine.writers.at(0)->reportWhenIdle();
        QTRY_COMPARE_WITH_TIMEOUT(idle.count(), 1, 10000);
        QCOMPARE(openOnPen(), QStringList());
        // An aborted set reports no result, neither success nor failure.
        QCOMPARE(engine.results.at(0)->count(), 0);
    }

    // The pause is the time due for the total at the given rate, less the time already passed, and
    // at least 0. A rate of 0 means no limit.
    void throttlePausesUntilTheBytesAreDue_data()
    {
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("rate");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qint64>("pause");
        QTest::newRow("no rate never pauses") << quint64(100 * MiB) << quint64(0) << qint64(0) << qint64(0);
        QTest::newRow("one second's worth at once") << quint64(4 * MiB) << quint64(4 * MiB) << qint64(0) << qint64(1000);
        // 8 MiB at 4 MiB/s is due after 2000 ms; 1500 have passed, so 500 remain.
        QTest::newRow("part of the due time passed") << quint64(8 * MiB) << quint64(4 * MiB) << qint64(1500)
                                                     << qint64(500);
        // 1 MiB at 4 MiB/s is due after 250 ms, and 900 have passed, so there is nothing to wait
        // for.
        QTest::newRow("slower than the rate") << quint64(MiB) << quint64(4 * MiB) << qint64(900) << qint64(0);
        // 4096 / 1048576 of a second is 3.9 ms, which is cut to 3.
        QTest::newRow("a small write") << quint64(4096) << quint64(1024 * 1024) << qint64(0) << qint64(3);
        // 3 * 2^61 over 2^62 is 1.5 seconds. Multiplying the total by 1000 first would not fit in
        // 64 bits.
        QTest::newRow("huge rates do not overflow") << (quint64(3) << 61) << (quint64(1) << 62) << qint64(0)
                                                    << qint64(1500);
        // 2^62 seconds do not fit in a qint64 as milliseconds, so the pause stops at the largest
        // value.
        QTest::newRow("huge totals do not overflow") << (quint64(1) << 62) << quint64(1) << qint64(0)
                                                     << std::numeric_limits<qint64>::max();
    }

    void throttlePausesUntilTheBytesAreDue()
    {
        QFETCH(quint64, total);
        QFETCH(quint64, rate);
        QFETCH(qint64, elapsed);
        QFETCH(qint64, pause);
        QCOMPARE(WriteThrottle::pauseAfter(total, rate, std::chrono::milliseconds(elapsed)).count(), pause);
    }

    void aPenWithAWriteRateIsWrittenNoFasterThanIt()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("big.bin")), 8 * MiB);
        writeText(m_drives->settingsFile(u'E'), "rate=4M\n");
        // The guard also runs when a failed check returns early; a settings file left behind would
        // slow pen E in later tests.
        const auto cleanup = qScopeGuard([this] { QFile::remove(m_drives->settingsFile(u'E')); });
        // Confirms that "4M" is understood as 4 MiB per second before the timing is measured
        // against it.
        QCOMPARE(m_drives->writeRate(u'E'), quint64(4 * MiB));

        Engine engine(2, m_drives.get());
        engine.startWriters();
        QElapsedTimer clock;
        clock.start();
        engine.run(QStringLiteral("EF"), scan(source.path()));
        QVERIFY(engine.waitForResults());
        // 8 MiB at 4 MiB/s is due after two seconds; only a lower bound is
        // asserted, a busy machine may take longer.
        QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(engine.result(0));
        QVERIFY(engine.result(1));
        QCOMPARE(QFileInfo(pen(u'E') + QStringLiteral("/big.bin")).size(), 8 * MiB);
    }

    void anAbortEndsAWriteRatePause()
    {
        QTemporaryDir source;
        // At one KiB per second this file would hold its writer for hours.
        writeFile(source.filePath(QStringLiteral("big.bin")), 8 * MiB);
        writeText(m_drives->settingsFile(u'E'), "rate=1K\n");
        const auto cleanup = qScopeGuard([this] { QFile::remove(m_drives->settingsFile(u'E')); });

        Engine engine(1, m_drives.get());
        engine.startWriters();
        engine.run(QStringLiteral("E"), scan(source.path()));
        // Waits until bytes have reached the file, so the writer is at work and already owes a
        // long pause.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pen(u'E') + QStringLiteral("/big.bin")).size() > 0, 10000);
        engine.reader->abortCopy();
        engine.writers.at(0)->abort();
        QueuedSpy idle(engine.writers.at(0), &AbstractThread::idle);
        engine.writers.at(0)->reportWhenIdle();
        // The whole file would take 8 * 1024 = 8192 seconds at this rate, so idle within five
        // seconds means that the pause was cut short.
        QTRY_COMPARE_WITH_TIMEOUT(idle.count(), 1, 5000);
    }

    // Aborts a set while one file is half written, then runs another on the same engine to show
    // that no block, file or result of the first carries over.
    void abortInTheMiddleOfAFileThenACleanSet()
    {
        QTemporaryDir source;
        // 31 one-block files, then a file whose second block finds the queue
        // full while pen F's writer is not fetching.
        for (int n = 0; n < 31; ++n)
            writeFile(source.filePath(QStringLiteral("a%1").arg(n, 2, 10, QLatin1Char('0'))), 100);
        writeFile(source.filePath(QStringLiteral("b-large")), 12 * MiB);
        writeFile(source.filePath(QStringLiteral("c-after")), 100);
        const FileList first = scan(source.path());

        Engine engine(2, m_drives.get());
        engine.startWriter(engine.writers.at(0));
        engine.run(QStringLiteral("EF"), first);
        // Pen E has finished the 31 small files but not b-large, whose later blocks cannot enter
        // the full queue.
        QTRY_COMPARE_WITH_TIMEOUT(engine.copied.at(0)->count(), 31, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.queue.heldBlocks(), FifoDataBuffer::SlotCount, 20000);

        engine.reader->abortCopy();
        for (TargetWriter *writer : std::as_const(engine.writers))
            writer->abort();
        // Checked without waiting: by the time the aborts return, all slots are free, including
        // blocks that pen F's writer had not fetched.
        QCOMPARE(engine.queue.heldBlocks(), 0);

        QTemporaryDir nextSource;
        writeFile(nextSource.filePath(QStringLiteral("next/one.txt")), 5 * MiB, 'q');
        writeFile(nextSource.filePath(QStringLiteral("next/two.txt")), 7, 'r');
        const FileList next = scan(nextSource.path());
        // Pen F's writer runs here for the first time, after it has been aborted, and has to begin
        // with the new set.
        engine.startWriters();
        engine.run(QStringLiteral("EF"), next);
        QVERIFY(engine.waitForResults());
        QVERIFY(engine.result(0));
        QVERIFY(engine.result(1));
        // One result for two sets: the aborted one gave none.
        QCOMPARE(engine.results.at(0)->count(), 1);
        // The half-written file of the aborted set is gone; nothing of it
        // reached the next set.
        QVERIFY(!QFileInfo::exists(pen(u'E') + QStringLiteral("/b-large")));
        QVERIFY(!QFileInfo::exists(pen(u'E') + QStringLiteral("/c-after")));
        // Files completed before the abort stay on the pen; a30 is the last of the 31.
        QVERIFY(QFileInfo::exists(pen(u'E') + QStringLiteral("/a30")));
        // Pen E still holds the small files of the aborted set, so only its next folder is
        // compared. Pen F received nothing from that set and must match as a whole.
        QCOMPARE(snapshot(pen(u'E') + QStringLiteral("/next")), snapshot(nextSource.filePath(QStringLiteral("next"))));
        QCOMPARE(snapshot(pen(u'F')), snapshot(nextSource.path()));
        QCOMPARE(engine.queue.heldBlocks(), 0);
    }
};

// Provides a main with a QCoreApplication, whose event loop the waits need, and no display. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestCopyEngine)
#include "tst_copyengine.moc"
