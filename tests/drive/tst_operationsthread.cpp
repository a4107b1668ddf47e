/*
 * Tests the worker that formats and labels a pen before a copy and protects, checks and ejects it
 * afterwards. startWorker runs it in a pool, where it sleeps until a test hands it a pen. Its
 * signals come back queued, and listen() turns them into lines in m_events. stepEvents waits for
 * the next sleep and returns the lines gathered until then, so a test calls it after a hand-over
 * and compares the whole sequence. The fake's calls() tells what really reached the backend.
 */
#include "drive/operationsthread.h"
#include "fakedrives.h"
#include "platform/virtual/virtualdrives.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

// Lets a test ask whether the worker still has a pen.
class ProbedOperationsThread : public OperationsThread
{
public:
    using OperationsThread::hasWork;
    using OperationsThread::OperationsThread;
};

class TestOperationsThread : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDrives> m_fake;
    std::unique_ptr<Platform::VirtualDrives> m_virtual;
    // A pool of the test's own, so waitForDone() waits for the worker and for nothing else in the
    // process.
    QThreadPool m_pool;
    ProbedOperationsThread *m_worker = nullptr;
    // Context of the connections. It lives in the test's thread, so the queued lambdas run there,
    // and deleting it drops reports that are still undelivered.
    QObject *m_receiver = nullptr;
    QStringList m_events;
    // The ticket the worker's reports must carry.
    quint64 m_ticket = 0;
    // The identity the last step before the copy left the pen with.
    QString m_identity;

    // In milliseconds. It only bounds the wait for a worker that hangs; a step that ends sooner is
    // not held up.
    static constexpr int Patience = 30000;

    QString pen(QChar letter) const { return m_dir->path() + u'/' + letter; }

    void record(const QString &event) { m_events.append(event); }

    // Signals reach the test as they reach the controller: queued, in order.
    void listen()
    {
        auto queued = Qt::QueuedConnection;
        static const QMap<PenOperation, QString> names{{PenOperation::Format, "Format"},
                                                       {PenOperation::Label, "Label"},
                                                       {PenOperation::VirusProtection, "VirusProtection"},
                                                       {PenOperation::Integrity, "Integrity"},
                                                       {PenOperation::Eject, "Eject"}};
        connect(
            m_worker, &OperationsThread::operationStarted, m_receiver,
            [this](QChar letter, PenOperation operation, quint64 ticket) {
                // A mismatch fails the test but returns only from this lambda, so the event is
                // then missing from m_events as well.
                QCOMPARE(ticket, m_ticket);
                record(QStringLiteral("start%1 %2").arg(names.value(operation)).arg(letter));
            },
            queued);
        connect(
            m_worker, &OperationsThread::operationFinished, m_receiver,
            [this](QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket) {
                QCOMPARE(ticket, m_ticket);
                // A failure always says why, a success never has a reason.
                QCOMPARE(reason.isEmpty(), ok);
                record(QStringLiteral("do%1Result %2 %3")
                           .arg(names.value(operation))
                           .arg(letter)
                           .arg(ok ? "true" : "false"));
            },
            queued);
        connect(
            m_worker, &OperationsThread::beforeCopyFinished, m_receiver,
            [this](QChar, const QString &identity, quint64 ticket) {
                QCOMPARE(ticket, m_ticket);
                // Kept for the hand-over after the copy, which must name the volume that the
                // format made and not the one before it.
                m_identity = identity;
                record("finishedOperationsStep1");
            },
            queued);
        connect(
            m_worker, &OperationsThread::afterCopyFinished, m_receiver,
            [this](QChar, quint64 ticket) {
                QCOMPARE(ticket, m_ticket);
                record("finishedOperationsStep2");
            },
            queued);
        connect(
            m_worker, &OperationsThread::penLost, m_receiver,
            [this](QChar letter, const QString &reason, quint64 ticket) {
                QCOMPARE(ticket, m_ticket);
                record(QStringLiteral("penLost %1 %2").arg(letter).arg(reason));
            },
            queued);
        // The marker goes through the same queue to the same receiver as the reports, so once
        // "sleep" is in the list, the reports sent before it are there too.
        connect(
            m_worker, &AbstractThread::threadGoSleep, m_receiver, [this] { record("sleep"); }, queued);
    }

    // Waits until the worker has gone back to sleep after its step and
    // returns what it reported on the way.
    QStringList stepEvents()
    {
        // On failure the macro does a plain return, which a function returning a list cannot have,
        // hence the lambda around it. After a time-out the events so far are still returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m_events.contains("sleep"), Patience); }();
        QStringList events = m_events;
        // Emptied so that the next call waits for a new sleep and does not take this one for it.
        m_events.clear();
        events.removeAll("sleep");
        return events;
    }

    void startWorker(Platform::DriveBackend *backend)
    {
        m_worker = new ProbedOperationsThread(backend);
        // Connected before the worker runs, or its first sleep could be missed and the wait below
        // would time out.
        listen();
        m_pool.start(m_worker);
        QTRY_VERIFY_WITH_TIMEOUT(m_events.contains("sleep"), Patience);
        // The sleep of an idle worker is dropped here, so the first stepEvents() waits for a real
        // step.
        m_events.clear();
    }

    // Settings with all five operations on; a test switches off what it does not want. The file
    // list and source path stay empty and are filled in where a test needs them.
    static OperationSettings everything()
    {
        OperationSettings settings;
        settings.formatEnabled = true;
        settings.labelEnabled = true;
        settings.virusProtectionEnabled = true;
        settings.integrityEnabled = true;
        settings.ejectEnabled = true;
        settings.fileSystem = FileSystem::Ntfs;
        settings.integrityMode = IntegrityMode::Md5;
        settings.label = QStringLiteral("HOLIDAY");
        return settings;
    }

    void stopWorker()
    {
        // The order matters: done() lets the sleeping worker leave its loop, waitForDone() returns
        // once the pool thread is out of it, and only then may the object be deleted.
        m_worker->done();
        m_pool.waitForDone();
        delete m_worker;
        m_worker = nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir("E"));
        QVERIFY(QDir(m_dir->path()).mkdir("F"));
        m_fake = std::make_unique<FakeDrives>(m_dir->path());
        m_receiver = new QObject;
        m_events.clear();
        m_ticket = 0;
        m_pool.setMaxThreadCount(2);
        startWorker(m_fake.get());
    }

    void cleanup()
    {
        // A test that failed while the format was held leaves the worker blocked in
        // formatRelease.acquire(). The spare permits let it go on; without them stopWorker() would
        // wait forever.
        m_fake->formatRelease.release(100);
        stopWorker();
        delete m_receiver;
        // The worker has ended by now, so the backends it used can go, and after them the
        // directory they work in.
        m_virtual.reset();
        m_fake.reset();
        m_dir.reset();
    }

    void beforeCopyFormatsThenLabels()
    {
        m_worker->startBeforeCopy('E', everything());
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel E",
                                            "doLabelResult E true", "finishedOperationsStep1"}));
        // Labelling also sets the attributes of the new autorun.inf, so only the first two calls
        // are compared.
        QCOMPARE(m_fake->calls().mid(0, 2), (QStringList{"format E NTFS ", "label E HOLIDAY"}));
        QVERIFY(!m_worker->hasWork());
    }

    void swapIsJudgedFromTheFormattedVolume_data()
    {
        QTest::addColumn<bool>("swapped");
        QTest::newRow("freshly formatted pen") << false;
        QTest::newRow("pen swapped after its format") << true;
    }

    void swapIsJudgedFromTheFormattedVolume()
    {
        QFETCH(bool, swapped);
        OperationSettings settings;
        settings.formatEnabled = true;
        settings.ejectEnabled = true;
        // The fake's identity is the letter and a count: "E 0" here, "E 1" after the format, and
        // "E 2" when the test swaps the pen. Judged by "E 0", even the freshly formatted pen would
        // look like a stranger.
        const QString joined = m_fake->volumeIdentity('E');
        m_worker->startBeforeCopy('E', settings, 0, joined);
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "finishedOperationsStep1"}));
        // The format made a new volume, which is the pen from now on.
        QVERIFY(m_identity != joined && !m_identity.isEmpty());
        if (swapped)
            m_fake->swapPen('E');
        // Handing over m_identity instead of the joined one lets the worker accept its own new
        // volume and still notice a swap made since.
        m_worker->startAfterCopy('E', settings, 0, m_identity);
        // Another pen in its place is not ejected, and the step says no more.
        const QStringList expected =
            swapped ? QStringList{"penLost E another pen took its place"}
                    : QStringList{"startEject E", "doEjectResult E true", "finishedOperationsStep2"};
        QCOMPARE(stepEvents(), expected);
        QCOMPARE(m_fake->calls().contains("eject E"), !swapped);
    }

    void penNotTheSetsIsNotTouched_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("before the copy") << true;
        QTest::newRow("after the copy") << false;
    }

    void penNotTheSetsIsNotTouched()
    {
        QFETCH(bool, before);
        const QString joined = m_fake->volumeIdentity('E');
        // The set knew the pen as "E 0" and the letter now holds "E 1", so the worker must give it
        // up before its first operation.
        m_fake->swapPen('E');
        if (before)
            m_worker->startBeforeCopy('E', everything(), 0, joined);
        else
            m_worker->startAfterCopy('E', everything(), 0, joined);
        QCOMPARE(stepEvents(), QStringList{"penLost E another pen took its place"});
        QVERIFY(m_fake->calls().isEmpty());
        QVERIFY(!m_worker->hasWork());
    }

    void reportsCarryTheTicketOfTheirHandOver()
    {
        // The lambdas in listen() compare each report's ticket with this value, so one that came
        // with another number would fail the test.
        m_ticket = 41;
        m_worker->startBeforeCopy('E', everything(), 41);
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel E",
                                            "doLabelResult E true", "finishedOperationsStep1"}));
    }

    void failedFormatEndsTheStep()
    {
        m_fake->formatOutcome = FakeDrives::Outcome::TimeOut;
        m_worker->startBeforeCopy('E', everything());
        // The label is skipped after the failed format, but the finish is still reported, so
        // whoever waits for the step gets an answer.
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E false", "finishedOperationsStep1"}));
        QCOMPARE(m_fake->calls(), QStringList{"format E NTFS "});
    }

    void disabledOperationsLeaveOnlyTheFinish()
    {
        // Default settings have every operation off, yet each hand-over still ends with its finish
        // report.
        m_worker->startBeforeCopy('E', OperationSettings());
        QCOMPARE(stepEvents(), QStringList{"finishedOperationsStep1"});
        m_worker->startAfterCopy('E', OperationSettings());
        QCOMPARE(stepEvents(), QStringList{"finishedOperationsStep2"});
        QVERIFY(m_fake->calls().isEmpty());
        QVERIFY(!m_worker->hasWork());
    }

    // In the first row the failed protection also skips the integrity check, although it is
    // switched on. In the second row protection is off, so the check runs and fails by itself. The
    // eject follows in both.
    void afterCopyFailureLeavesOnlyTheEject_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::addColumn<QStringList>("events");
        // No autorun.inf on the pen to protect, and a file that never arrived.
        QTest::newRow("protection failed")
            << true
            << QStringList{"startVirusProtection E", "doVirusProtectionResult E false", "startEject E",
                           "doEjectResult E true", "finishedOperationsStep2"};
        QTest::newRow("check failed") << false
                                      << QStringList{"startIntegrity E", "doIntegrityResult E false", "startEject E",
                                                     "doEjectResult E true", "finishedOperationsStep2"};
    }

    void afterCopyFailureLeavesOnlyTheEject()
    {
        QFETCH(bool, protect);
        QFETCH(QStringList, events);
        OperationSettings settings = everything();
        settings.virusProtectionEnabled = protect;
        FileEntry missing;
        // Neither the source nor the pen holds absent.txt, so the integrity check cannot pass.
        missing.sourcePath = m_dir->path() + "/absent.txt";
        missing.targetPath = "%1:/absent.txt";
        settings.files.entries().append(missing);
        m_worker->startAfterCopy('E', settings);
        QCOMPARE(stepEvents(), events);
        // Format and label are on in these settings too, but they belong to the step before the
        // copy and do not run here.
        QCOMPARE(m_fake->calls(), QStringList{"eject E"});
    }

    void labelLeavesAutorunToASourceThatHasOne()
    {
        OperationSettings settings = everything();
        settings.formatEnabled = false;
        FileEntry autorun;
        // Spelt differently from the autorun.inf that labelling writes, so the source's file must
        // be recognised whatever its case.
        autorun.sourcePath = m_dir->path() + "/AutoRun.inf";
        autorun.targetPath = "%1:/AutoRun.inf";
        settings.files.entries().append(autorun);
        m_worker->startBeforeCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startLabel E", "doLabelResult E true", "finishedOperationsStep1"}));
        QVERIFY(!QFile::exists(pen('E') + "/autorun.inf"));
        // No attribute call follows the label, which also shows that no autorun.inf was written.
        QCOMPARE(m_fake->calls(), QStringList{"label E HOLIDAY"});
    }

    void abortDuringFormatStopsTheStep()
    {
        m_fake->holdFormat = true;
        m_worker->startBeforeCopy('E', everything());
        // Waits until the worker is inside format(), so that the abort falls in the middle of the
        // operation and not before it.
        QVERIFY(m_fake->formatEntered.tryAcquire(1, Patience));
        m_worker->abortOperations();
        m_fake->formatRelease.release();
        // The running format is finished and reported, but then neither the label nor the finish
        // of the step follows.
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true"}));
        QVERIFY(!m_worker->hasWork());
        QCOMPARE(m_fake->calls(), QStringList{"format E NTFS "});
    }

    void abortWhileIdleIsClearedByTheNextHandOver()
    {
        // The worker is asleep, so there is no step to stop. If the abort were still in force at
        // the next hand-over, the eject would not run.
        m_worker->abortOperations();
        OperationSettings settings;
        settings.ejectEnabled = true;
        m_worker->startAfterCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startEject E", "doEjectResult E true", "finishedOperationsStep2"}));
    }

    void handOverDuringAnAbortedStepIsKept()
    {
        m_fake->holdFormat = true;
        m_worker->startBeforeCopy('E', everything());
        QVERIFY(m_fake->formatEntered.tryAcquire(1, Patience));
        m_worker->abortOperations();
        OperationSettings next;
        next.labelEnabled = true;
        next.label = QStringLiteral("NEXT");
        // Handed over after the abort while the format of E is still held. The abort holds for E
        // only, so F must go through its whole step.
        m_worker->startBeforeCopy('F', next);
        m_fake->formatRelease.release();
        // One wait covers both pens, since the worker turns to F without sleeping in between. E
        // has no finish of its own; the one in the list belongs to F.
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel F",
                                            "doLabelResult F true", "finishedOperationsStep1"}));
        // 0x3 is hidden and read-only together, set on the autorun.inf that was made for F.
        QCOMPARE(m_fake->calls(), (QStringList{"format E NTFS ", "label F NEXT", "attributes autorun.inf 0x3"}));
        QVERIFY(!m_worker->hasWork());
    }

    void wholeJobOnAVirtualPen()
    {
        // A folder of its own for the virtual pens keeps them apart from the source tree and from
        // the fake's E and F.
        QVERIFY(QDir(m_dir->path()).mkdir("pens"));
        QVERIFY(QDir(m_dir->path() + "/pens").mkdir("E"));
        m_virtual = Platform::VirtualDrives::open(m_dir->path() + "/pens", nullptr);
        QVERIFY(m_virtual);
        // init started a worker on the fake. It has to end before startWorker() puts another in
        // m_worker, or the first would be lost while running.
        stopWorker();
        startWorker(m_virtual.get());
        const QString penE = m_dir->path() + "/pens/E";
        QFile stale(penE + "/stale.txt");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        const QString source = m_dir->path() + "/source";
        QVERIFY(QDir().mkpath(source + "/docs"));
        QFile file(source + "/docs/a.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("some text") > 0);
        file.close();
        OperationSettings settings = everything();
        // The list is built before the first hand-over and stays in the settings, so the check
        // after the copy goes by the same files.
        settings.files.build(source, nullptr);
        settings.sourcePath = source;

        m_worker->startBeforeCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel E",
                                            "doLabelResult E true", "finishedOperationsStep1"}));
        QVERIFY(!QFile::exists(penE + "/stale.txt"));
        // The test does the copying itself here, between the two steps of the worker.
        QVERIFY(QDir().mkpath(penE + "/docs"));
        QVERIFY(QFile::copy(source + "/docs/a.txt", penE + "/docs/a.txt"));

        m_worker->startAfterCopy('E', settings);
        // Protection succeeds because the label step left an autorun.inf on the pen; without that
        // file it fails, as another test shows.
        QCOMPARE(stepEvents(), (QStringList{"startVirusProtection E", "doVirusProtectionResult E true",
                                            "startIntegrity E", "doIntegrityResult E true", "startEject E",
                                            "doEjectResult E true", "finishedOperationsStep2"}));
        // Ejecting moved the pen's folder below "ejected", so its files and its volume file are
        // looked up there.
        const QString ejected = m_dir->path() + "/pens/ejected/E-1";
        QVERIFY(QFile::exists(ejected + "/autorun.inf"));
        QSettings volume(ejected + ".volume", QSettings::IniFormat);
        QCOMPARE(volume.value("fileSystem").toString(), QStringLiteral("NTFS"));
        QCOMPARE(volume.value("label").toString(), QStringLiteral("HOLIDAY"));
        // The locked entry comes from the protection step, which had the backend lock autorun.inf.
        QCOMPARE(volume.value("locked").toStringList(), QStringList{"autorun.inf"});
    }
};

// Queued signals need an application object and its event handling; this main supplies both
// without a display.
QTEST_GUILESS_MAIN(TestOperationsThread)
#include "tst_operationsthread.moc"
