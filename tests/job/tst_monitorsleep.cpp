/*
 * Runs jobs against a private system bus and reads the list of logind inhibitors before, during
 * and after them. The order of the tests matters: the first needs a bus without logind, the second
 * puts the mock on it, and the later ones rely on the mock still being there. The bus is shared by
 * all tests, while the pens and folders are set up afresh for each.
 */
#include "jobtestsupport.h"
#include "platform/logindinhibitors.h"
#include "platform/mocksystembus.h"

using namespace JobTest;

namespace {

// Keeps the warnings that say the machine may sleep, and hands every message
// on to the test framework.
class SleepWarnings
{
public:
    // The handler has to be a plain function, so its state is static and is cleared here for each
    // test. Only one object may live at a time: a second would save this class's own handler as
    // the previous one, and it would then call itself without end.
    SleepWarnings()
    {
        s_texts.clear();
        s_previous = qInstallMessageHandler(&SleepWarnings::handle);
    }
    ~SleepWarnings() { qInstallMessageHandler(s_previous); }

    QStringList texts() const { return s_texts; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The match is on the lower-case word in warnings only; messages of other types are passed
        // on uncounted.
        if (type == QtWarningMsg && text.contains(QLatin1String("sleep")))
            s_texts.append(text);
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QStringList s_texts;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

// The controller keeps the machine awake from a job's start to its end,
// through logind as a desktop session has it (python-dbusmock on a private
// system bus).
class TestMonitorSleep : public QObject, private JobFolders
{
    Q_OBJECT

private:
    MockSystemBus m_bus;
    // One inhibitor as the helper lists it: what is held off, by whom, why, and the mode. In block
    // mode logind holds sleep off for as long as the lock exists, where delay would only postpone
    // it.
    static QString heldLock() { return QStringLiteral("sleep:idle Vexo Vexo is copying onto USB pens block"); }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so a machine without the mocking tools
        // reports no failures.
        if (const QString missing = MockSystemBus::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(": no mocked logind")));
        QVERIFY(m_bus.start());
    }

    void init() { setUpFolders(); }
    void cleanup() { tearDownFolders(); }

    // Runs first, before logind is on the bus.
    void withoutLogindTheJobRunsAndSaysSoOnce()
    {
        openPens("EF");
        SleepWarnings warnings;
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(2, 2));
        monitor.start();
        QVERIFY(finished.wait(30000));
        // The job ends with the same result as in the test with logind: a lock that can't be had
        // must not cost any copies.
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        const QStringList said = warnings.texts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.at(0).count(QLatin1String("may sleep")) == 1 && said.at(0).contains(QLatin1String("logind")),
                 qPrintable(said.at(0)));
    }

    void heldWhileTheJobRunsReleasedWhenItFinishes()
    {
        // The mock is left running, so the two tests below find logind on the bus without starting
        // it.
        QVERIFY(m_bus.startMock(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")));
        QCOMPARE(logindInhibitors(), QStringList());
        openPens("EF");
        SleepWarnings warnings;
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QStringList duringTheCopy;
        // The query is made from inside the log signal, while the controller is in the middle of
        // its job. Looking only before and after would miss a lock dropped too early.
        connect(&monitor, &Monitor::updateLog, &monitor, [&duringTheCopy](const QString &line) {
            if (line.contains(QLatin1String("Starting the copying process")))
                duringTheCopy = logindInhibitors();
        });
        monitor.setParameters(job(2, 2));
        monitor.start();
        // No event loop has run since start, so the lock must be taken before start returns.
        QCOMPARE(logindInhibitors(), QStringList{heldLock()});
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        QCOMPARE(duringTheCopy, QStringList{heldLock()});
        // logind drops the lock when its descriptor closes.
        QTRY_COMPARE(logindInhibitors(), QStringList());
        QCOMPARE(warnings.texts(), QStringList());

        // The next job takes it again.
        QVERIFY(QDir().mkpath(m_pens->path() + "/G"));
        m_drives->rescan();
        monitor.setParameters(job(1, 1));
        monitor.start();
        QCOMPARE(logindInhibitors(), QStringList{heldLock()});
        QVERIFY(finished.wait(30000));
        QTRY_COMPARE(logindInhibitors(), QStringList());
    }

    void releasedWhenTheJobIsAborted()
    {
        // Without pens the job can't get beyond waiting, which leaves it in a steady state to look
        // at.
        openPens("");
        MonitorProbe monitor(m_drives.get());
        monitor.setParameters(job(2, 2));
        monitor.start();
        // Waiting for pens is part of the job: the machine stays awake.
        QCOMPARE(monitor.jobState(), Monitor::WaitingForPens);
        QCOMPARE(logindInhibitors(), QStringList{heldLock()});
        monitor.abortProcess();
        QTRY_COMPARE(logindInhibitors(), QStringList());
    }

    void releasedWhenTheControllerGoesMidJob()
    {
        // The inner block destroys the probe while its job still waits for pens. Nothing calls
        // abortProcess here, so the destruction alone has to release the lock.
        openPens("");
        {
            MonitorProbe monitor(m_drives.get());
            monitor.setParameters(job(2, 2));
            monitor.start();
            QCOMPARE(logindInhibitors(), QStringList{heldLock()});
        }
        QTRY_COMPARE(logindInhibitors(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMonitorSleep)
#include "tst_monitorsleep.moc"
