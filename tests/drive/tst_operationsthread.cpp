#include "drive/operationsthread.h"
#include "fakedrives.h"
#include "platform/platform.h"
#include "platform/virtual/virtualdrives.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

// Lets a test ask whether the worker still has a pen.
class ProbedOperationsThread : public OperationsThread
{
public:
    using OperationsThread::hasWork;
};

class TestOperationsThread : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDrives> m_fake;
    std::unique_ptr<Platform::VirtualDrives> m_virtual;
    QThreadPool m_pool;
    ProbedOperationsThread *m_worker = nullptr;
    QObject *m_receiver = nullptr;
    QStringList m_events;

    static constexpr int Patience = 30000;

    QString pen(QChar letter) const { return m_dir->path() + u'/' + letter; }

    void record(const QString &event) { m_events.append(event); }

    // Signals reach the test as they reach the controller: queued, in order.
    void listen()
    {
        auto queued = Qt::QueuedConnection;
        auto started = [this](const char *name) {
            return [this, name](QChar letter) { record(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(letter)); };
        };
        auto result = [this](const char *name) {
            return [this, name](QChar letter, bool ok) {
                record(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(letter).arg(ok ? "true" : "false"));
            };
        };
        connect(m_worker, &OperationsThread::startFormat, m_receiver, started("startFormat"), queued);
        connect(m_worker, &OperationsThread::startLabel, m_receiver, started("startLabel"), queued);
        connect(m_worker, &OperationsThread::startVirusProtection, m_receiver, started("startVirusProtection"), queued);
        connect(m_worker, &OperationsThread::startIntegrity, m_receiver, started("startIntegrity"), queued);
        connect(m_worker, &OperationsThread::startEject, m_receiver, started("startEject"), queued);
        connect(m_worker, &OperationsThread::doFormatResult, m_receiver, result("doFormatResult"), queued);
        connect(m_worker, &OperationsThread::doLabelResult, m_receiver, result("doLabelResult"), queued);
        connect(m_worker, &OperationsThread::doVirusProtectionResult, m_receiver, result("doVirusProtectionResult"), queued);
        connect(m_worker, &OperationsThread::doIntegrityResult, m_receiver, result("doIntegrityResult"), queued);
        connect(m_worker, &OperationsThread::doEjectResult, m_receiver, result("doEjectResult"), queued);
        connect(m_worker, &OperationsThread::finishedOperationsStep1, m_receiver, [this] { record("finishedOperationsStep1"); }, queued);
        connect(m_worker, &OperationsThread::finishedOperationsStep2, m_receiver, [this] { record("finishedOperationsStep2"); }, queued);
        connect(m_worker, &AbstractThread::threadGoSleep, m_receiver, [this] { record("sleep"); }, queued);
    }

    // Waits until the worker has gone back to sleep after its step and
    // returns what it reported on the way.
    QStringList stepEvents()
    {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m_events.contains("sleep"), Patience); }();
        QStringList events = m_events;
        m_events.clear();
        events.removeAll("sleep");
        return events;
    }

    void startWorker()
    {
        m_worker = new ProbedOperationsThread;
        listen();
        m_pool.start(m_worker);
        QTRY_VERIFY_WITH_TIMEOUT(m_events.contains("sleep"), Patience);
        m_events.clear();
    }

    static OperationSettings everything()
    {
        OperationSettings settings;
        settings.formatEnabled = true;
        settings.labelEnabled = true;
        settings.virusProtectionEnabled = true;
        settings.integrityEnabled = true;
        settings.ejectEnabled = true;
        settings.fileSystem = 1;
        settings.integrityMode = 1;
        settings.label = QStringLiteral("HOLIDAY");
        return settings;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir("E"));
        QVERIFY(QDir(m_dir->path()).mkdir("F"));
        m_fake = std::make_unique<FakeDrives>(m_dir->path());
        Platform::setDrives(m_fake.get());
        m_receiver = new QObject;
        m_events.clear();
        m_pool.setMaxThreadCount(2);
        startWorker();
    }

    void cleanup()
    {
        m_fake->formatRelease.release(100);
        m_worker->done();
        m_pool.waitForDone();
        delete m_worker;
        delete m_receiver;
        Platform::setDrives(nullptr);
        m_virtual.reset();
        m_fake.reset();
        m_dir.reset();
    }

    void beforeCopyFormatsThenLabels()
    {
        m_worker->startBeforeCopy('E', everything());
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel E",
                                            "doLabelResult E true", "finishedOperationsStep1"}));
        QCOMPARE(m_fake->calls().mid(0, 2), (QStringList{"format E NTFS ", "label E HOLIDAY"}));
        QVERIFY(!m_worker->hasWork());
    }

    void failedFormatIsStillFollowedByTheLabel()
    {
        m_fake->formatOutcome = FakeDrives::Outcome::TimeOut;
        m_worker->startBeforeCopy('E', everything());
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E false", "startLabel E",
                                            "doLabelResult E true", "finishedOperationsStep1"}));
    }

    void disabledOperationsLeaveOnlyTheFinish()
    {
        m_worker->startBeforeCopy('E', OperationSettings());
        QCOMPARE(stepEvents(), QStringList{"finishedOperationsStep1"});
        m_worker->startAfterCopy('E', OperationSettings());
        QCOMPARE(stepEvents(), QStringList{"finishedOperationsStep2"});
        QVERIFY(m_fake->calls().isEmpty());
        QVERIFY(!m_worker->hasWork());
    }

    void afterCopyProtectsChecksAndEjectsEvenAfterFailures()
    {
        OperationSettings settings = everything();
        // No autorun.inf on the pen and a file that never arrived: both fail.
        FileEntry missing;
        missing.sourcePath = m_dir->path() + "/absent.txt";
        missing.targetPath = "%1:/absent.txt";
        settings.files.entries().append(missing);
        m_worker->startAfterCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startVirusProtection E", "doVirusProtectionResult E false",
                                            "startIntegrity E", "doIntegrityResult E false", "startEject E",
                                            "doEjectResult E true", "finishedOperationsStep2"}));
        QCOMPARE(m_fake->calls(), QStringList{"eject E"});
    }

    void labelLeavesAutorunToASourceThatHasOne()
    {
        OperationSettings settings = everything();
        settings.formatEnabled = false;
        FileEntry autorun;
        autorun.sourcePath = m_dir->path() + "/AutoRun.inf";
        autorun.targetPath = "%1:/AutoRun.inf";
        settings.files.entries().append(autorun);
        m_worker->startBeforeCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startLabel E", "doLabelResult E true", "finishedOperationsStep1"}));
        QVERIFY(!QFile::exists(pen('E') + "/autorun.inf"));
        QCOMPARE(m_fake->calls(), QStringList{"label E HOLIDAY"});
    }

    void abortDuringFormatStopsTheStep()
    {
        m_fake->holdFormat = true;
        m_worker->startBeforeCopy('E', everything());
        QVERIFY(m_fake->formatEntered.tryAcquire(1, Patience));
        m_worker->abortOperations();
        m_fake->formatRelease.release();
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true"}));
        QVERIFY(!m_worker->hasWork());
        QCOMPARE(m_fake->calls(), QStringList{"format E NTFS "});
    }

    void abortWhileIdleIsClearedByTheNextHandOver()
    {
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
        m_worker->startBeforeCopy('F', next);
        m_fake->formatRelease.release();
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel F",
                                            "doLabelResult F true", "finishedOperationsStep1"}));
        QCOMPARE(m_fake->calls(), (QStringList{"format E NTFS ", "label F NEXT", "attributes autorun.inf 0x3"}));
        QVERIFY(!m_worker->hasWork());
    }

    void wholeJobOnAVirtualPen()
    {
        QVERIFY(QDir(m_dir->path()).mkdir("pens"));
        QVERIFY(QDir(m_dir->path() + "/pens").mkdir("E"));
        m_virtual = Platform::VirtualDrives::open(m_dir->path() + "/pens", nullptr);
        QVERIFY(m_virtual);
        Platform::setDrives(m_virtual.get());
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
        settings.files.build(source, nullptr);
        settings.sourcePath = source;

        m_worker->startBeforeCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startFormat E", "doFormatResult E true", "startLabel E",
                                            "doLabelResult E true", "finishedOperationsStep1"}));
        QVERIFY(!QFile::exists(penE + "/stale.txt"));
        QVERIFY(QDir().mkpath(penE + "/docs"));
        QVERIFY(QFile::copy(source + "/docs/a.txt", penE + "/docs/a.txt"));

        m_worker->startAfterCopy('E', settings);
        QCOMPARE(stepEvents(), (QStringList{"startVirusProtection E", "doVirusProtectionResult E true",
                                            "startIntegrity E", "doIntegrityResult E true", "startEject E",
                                            "doEjectResult E true", "finishedOperationsStep2"}));
        const QString ejected = m_dir->path() + "/pens/ejected/E-1";
        QVERIFY(QFile::exists(ejected + "/autorun.inf"));
        QSettings volume(ejected + ".volume", QSettings::IniFormat);
        QCOMPARE(volume.value("fileSystem").toString(), QStringLiteral("NTFS"));
        QCOMPARE(volume.value("label").toString(), QStringLiteral("HOLIDAY"));
        QCOMPARE(volume.value("locked").toStringList(), QStringList{"autorun.inf"});
    }
};

QTEST_GUILESS_MAIN(TestOperationsThread)
#include "tst_operationsthread.moc"
