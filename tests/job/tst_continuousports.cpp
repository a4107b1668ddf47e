#include "cli/autopens.h"
#include "drive/operationsthread.h"
#include "jobtestsupport.h"

#include <QRegularExpression>
#include <QSemaphore>

using namespace JobTest;

// Jobs whose ports each run on their own: a pen starts as soon as it is
// plugged into a free port, beside the pens still running.
class TestContinuousPorts : public QObject, private JobFolders
{
    Q_OBJECT

private:
    QStringList ejectedCopies() const
    {
        return QDir(m_pens->path() + "/ejected").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    JobParameters continuousJob(int copies, int ports) const
    {
        JobParameters p = job(copies, ports);
        p.continuousPorts = true;
        return p;
    }

    // The states a pen's lamp was told, in order.
    static QList<PenState> statesOf(QChar letter, const QSignalSpy &spy)
    {
        QList<PenState> states;
        for (const QList<QVariant> &arguments : spy) {
            if (arguments.at(0).value<QChar>() == letter)
                states.append(arguments.at(1).value<PenState>());
        }
        return states;
    }

    // Holds the pen's operations worker as its check begins, until let go.
    struct CheckHold
    {
        QSemaphore checking;
        QSemaphore go;
    };

    static void holdCheckOf(QChar letter, OperationsThread *worker, CheckHold *hold)
    {
        QObject::connect(
            worker, &OperationsThread::operationStarted, worker,
            [letter, hold](QChar pen, PenOperation operation, quint64) {
                if (pen != letter || operation != PenOperation::Integrity)
                    return;
                hold->checking.release();
                // Never for ever: a test that fails must still end.
                hold->go.tryAcquire(1, 30000);
            },
            Qt::DirectConnection);
    }

    // A job of `copies` copies on two ports, with a check, started on pen E,
    // which is then held as its check begins.
    void startWithCheckHeld(MonitorProbe &monitor, int copies, CheckHold *hold)
    {
        holdCheckOf('E', monitor.operations(0), hold);
        JobParameters parameters = continuousJob(copies, 2);
        parameters.integrity = true;
        monitor.setParameters(parameters);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(hold->checking.available() > 0, 30000);
    }

private Q_SLOTS:
    void init() { setUpFolders(); }
    void cleanup() { tearDownFolders(); }

    void eachPortTakesTheNextPen()
    {
        openPens("");
        MonitorProbe monitor(m_drives.get());
        AutoPens operatorHands(&monitor, m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy log(&monitor, &Monitor::updateLog);
        monitor.setParameters(continuousJob(5, 2));
        monitor.start();
        QVERIFY(finished.wait(60000));

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0), QVariantList({5, 0}));
        QCOMPARE(monitor.jobState(), Monitor::Finished);
        const QStringList lines = texts(log);
        QCOMPARE(lines.last(), QStringLiteral("**Vexo job finished.**"));
        // Nobody is asked to take every pen out between pens.
        QVERIFY(lines.filter("remove the USB pens").isEmpty());
        // Letters come back as new pens while the other port still runs,
        // and each copy counts once.
        QCOMPARE(operatorHands.plugged().size(), 5);
        const QStringList copies = ejectedCopies();
        QCOMPARE(copies.size(), 5);
        for (const QString &copy : copies)
            verifyCopy(m_pens->path() + "/ejected/" + copy);
        // Each pen has its own row, copied, though its letter came back as
        // another pen while its set still ran.
        QCOMPARE(monitor.penReport().rows().size(), 5);
        for (const PenReport::Row &row : monitor.penReport().rows())
            QCOMPARE(int(row.result), int(PenReport::Result::Copied));
    }

    void aPenStartsWhileAnotherIsChecked()
    {
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        CheckHold hold;
        QSignalSpy states(&monitor, &Monitor::penStateChanged);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        startWithCheckHeld(monitor, 2, &hold);
        QCOMPARE(monitor.jobState(), Monitor::Running);
        plug("F");
        // F goes all the way while E is still held in its check.
        QTRY_VERIFY_WITH_TIMEOUT(statesOf('F', states).contains(PenState::Done), 30000);
        QVERIFY(!statesOf('E', states).contains(PenState::Done));
        QCOMPARE(monitor.m_copiesDone, 1);
        QVERIFY(finished.isEmpty());
        hold.go.release();

        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        verifyCopy(ejected('E'));
        verifyCopy(ejected('F'));
    }

    void aFreedPortAsksForItsNextPenAtOnce()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        CheckHold hold;
        holdCheckOf('F', monitor.operations(1), &hold);
        // What the operator hears, in order, against what the pens do.
        QStringList events;
        connect(&monitor, &Monitor::penStateChanged, this, [&events](QChar letter, PenState state) {
            if (letter == u'E' && state == PenState::Done)
                events << "E done";
        });
        connect(&monitor, &Monitor::enableForce, this, [&events](bool) { events << "asks"; });
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        JobParameters parameters = continuousJob(3, 2);
        parameters.integrity = true;
        monitor.setParameters(parameters);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("E done"), 30000);
        // F's set still runs, held in its check; E's port asks for its next
        // pen as E ends, though E was seen gone before: nothing else would
        // ask until F ends.
        QVERIFY(hold.checking.available() > 0);
        QVERIFY2(events.indexOf("asks", events.indexOf("E done")) >= 0, qPrintable(events.join(", ")));
        QCOMPARE(monitor.missingPens(), 1);
        plug("E");
        hold.go.release();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({3, 0}));
    }

    void aFailedPenGivesItsPortToTheNext()
    {
        openPens("EF");
        // A folder where a file must go makes this pen's copy fail.
        QVERIFY(QDir().mkpath(pen('F') + "/a.txt"));
        MonitorProbe monitor(m_drives.get());
        AutoPens operatorHands(&monitor, m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(continuousJob(2, 2));
        monitor.start();

        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0), QVariantList({2, 1}));
        QVERIFY(texts(log).filter(QRegularExpression("^\\*\\*Copy process failed for drive F")).size() == 1);
        QCOMPARE(operatorHands.plugged().size(), 1);
        verifyCopy(ejected('E'));
    }

    void aPenPulledLeavesTheOthersRunning()
    {
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        CheckHold hold;
        CheckHold holdF;
        QSignalSpy states(&monitor, &Monitor::penStateChanged);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        // F's own workers are made when its set forms: hold its check too.
        connect(monitor.m_workers, &JobWorkers::workersMade, this,
                [&holdF](JobWorkers::Pipeline *, TargetWriter *, OperationsThread *operations) {
                    holdCheckOf('F', operations, &holdF);
                });
        startWithCheckHeld(monitor, 2, &hold);
        plug("F");
        QTRY_VERIFY_WITH_TIMEOUT(holdF.checking.available() > 0, 30000);
        // F is pulled in its check; E goes on.
        QVERIFY(QDir(pen('F')).removeRecursively());
        m_drives->rescan();
        QTRY_VERIFY_WITH_TIMEOUT(statesOf('F', states).contains(PenState::Failed), 30000);
        holdF.go.release();
        hold.go.release();
        QTRY_VERIFY_WITH_TIMEOUT(statesOf('E', states).contains(PenState::Done), 30000);
        QCOMPARE(monitor.m_copiesDone, 1);
        // F's port takes the next pen.
        plug("G");
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({2, 1}));
        verifyCopy(ejected('E'));
        verifyCopy(ejected('G'));
        QVERIFY(!QDir(ejected('F')).exists());
    }

    void aLetterBackAsANewPenKeepsItsOwnRow()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        CheckHold hold;
        // F is the second pen of the first set: the second workers serve it.
        holdCheckOf('F', monitor.operations(1), &hold);
        QSignalSpy states(&monitor, &Monitor::penStateChanged);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        JobParameters parameters = continuousJob(3, 2);
        parameters.integrity = true;
        monitor.setParameters(parameters);
        monitor.start();

        QTRY_VERIFY_WITH_TIMEOUT(hold.checking.available() > 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(statesOf('E', states).contains(PenState::Done), 30000);
        // A new pen at E starts while E's first set still waits for F, and
        // is held in its own check while that set ends.
        CheckHold holdNext;
        connect(monitor.m_workers, &JobWorkers::workersMade, this,
                [&holdNext](JobWorkers::Pipeline *, TargetWriter *, OperationsThread *operations) {
                    holdCheckOf('E', operations, &holdNext);
                });
        plug("E");
        QTRY_VERIFY_WITH_TIMEOUT(holdNext.checking.available() > 0, 30000);
        hold.go.release();
        QTRY_VERIFY_WITH_TIMEOUT(statesOf('F', states).contains(PenState::Done), 30000);
        QCoreApplication::processEvents();
        // The new pen's row is its own, and it is not through yet.
        QCOMPARE(monitor.penReport().rows().size(), 3);
        QVERIFY(monitor.penReport().rows().last().ms < 0);
        holdNext.go.release();

        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({3, 0}));
        const QList<PenReport::Row> &rows = monitor.penReport().rows();
        QCOMPARE(rows.size(), 3);
        for (const PenReport::Row &row : rows)
            QCOMPARE(int(row.result), int(PenReport::Result::Copied));
        verifyCopy(ejected('E', 1));
        verifyCopy(ejected('E', 2));
        verifyCopy(ejected('F'));
    }

    void abortReachesEverySet()
    {
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        CheckHold hold;
        QSignalSpy states(&monitor, &Monitor::penStateChanged);
        QSignalSpy aborted(&monitor, &Monitor::abortFinished);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        startWithCheckHeld(monitor, 3, &hold);
        plug("F");
        QTRY_VERIFY_WITH_TIMEOUT(statesOf('F', states).contains(PenState::InSet), 30000);
        monitor.abortProcess();
        hold.go.release();

        QVERIFY(aborted.wait(30000));
        QCOMPARE(monitor.jobState(), Monitor::Aborted);
        const Tools::PenList incomplete = aborted.at(0).at(2).value<Tools::PenList>();
        QVERIFY(incomplete.contains('E'));
        QCOMPARE(statesOf('E', states).last(), PenState::Failed);
        QVERIFY(finished.isEmpty());
        QVERIFY(monitor.m_pens.onWork.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestContinuousPorts)
#include "tst_continuousports.moc"
