#include "jobtestsupport.h"
#include "platform/mocksystembus.h"

#include <QDBusArgument>
#include <QDBusMessage>

using namespace JobTest;

namespace {

// The locks logind holds now, as "what who why mode".
QStringList inhibitors()
{
    const QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    const QDBusMessage reply = QDBusConnection::systemBus().call(request, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("ListInhibitors failed: ") + reply.errorMessage()};
    QStringList result;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0;
        uint pid = 0;
        argument.beginStructure();
        argument >> what >> who >> why >> mode >> uid >> pid;
        argument.endStructure();
        result.append(QStringList{what, who, why, mode}.join(u' '));
    }
    argument.endArray();
    return result;
}

// Keeps the warnings that say the machine may sleep, and hands every message
// on to the test framework.
class SleepWarnings
{
public:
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
class TestMonitorSleep : public QObject
{
    Q_OBJECT

private:
    MockSystemBus m_bus;
    std::unique_ptr<QTemporaryDir> m_pens;
    std::unique_ptr<QTemporaryDir> m_source;
    std::unique_ptr<Platform::VirtualDrives> m_drives;
    quint64 m_sourceSize = 0;

    void openPens(const QString &letters)
    {
        for (QChar letter : letters)
            QVERIFY(QDir().mkpath(m_pens->path() + u'/' + letter));
        m_drives = Platform::VirtualDrives::open(m_pens->path(), nullptr);
        QVERIFY(m_drives);
    }

    JobParameters job(int copies, int ports) const
    {
        JobParameters p;
        p.sourcePath = m_source->path();
        p.sourceSize = m_sourceSize;
        p.totalCopies = copies;
        p.portsUsb = ports;
        return p;
    }

    static QString heldLock() { return QStringLiteral("sleep:idle Vexo Vexo is copying onto USB pens block"); }

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString missing = MockSystemBus::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(": no mocked logind")));
        QVERIFY(m_bus.start());
    }

    void init()
    {
        m_pens = std::make_unique<QTemporaryDir>();
        m_source = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pens->isValid() && m_source->isValid());
        m_sourceSize = makeSource(m_source->path());
    }

    void cleanup()
    {
        m_drives.reset();
        m_pens.reset();
        m_source.reset();
    }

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
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        const QStringList said = warnings.texts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.at(0).count(QLatin1String("may sleep")) == 1 && said.at(0).contains(QLatin1String("logind")),
                 qPrintable(said.at(0)));
    }

    void heldWhileTheJobRunsReleasedWhenItFinishes()
    {
        QVERIFY(m_bus.startMock(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")));
        QCOMPARE(inhibitors(), QStringList());
        openPens("EF");
        SleepWarnings warnings;
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QStringList duringTheCopy;
        connect(&monitor, &Monitor::updateLog, &monitor, [&duringTheCopy](const QString &line) {
            if (line.contains(QLatin1String("Starting the copying process")))
                duringTheCopy = inhibitors();
        });
        monitor.setParameters(job(2, 2));
        monitor.start();
        QCOMPARE(inhibitors(), QStringList{heldLock()});
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        QCOMPARE(duringTheCopy, QStringList{heldLock()});
        // logind drops the lock when its descriptor closes.
        QTRY_COMPARE(inhibitors(), QStringList());
        QCOMPARE(warnings.texts(), QStringList());

        // The next job takes it again.
        QVERIFY(QDir().mkpath(m_pens->path() + "/G"));
        m_drives->rescan();
        monitor.setParameters(job(1, 1));
        monitor.start();
        QCOMPARE(inhibitors(), QStringList{heldLock()});
        QVERIFY(finished.wait(30000));
        QTRY_COMPARE(inhibitors(), QStringList());
    }

    void releasedWhenTheJobIsAborted()
    {
        openPens("");
        MonitorProbe monitor(m_drives.get());
        monitor.setParameters(job(2, 2));
        monitor.start();
        // Waiting for pens is part of the job: the machine stays awake.
        QCOMPARE(monitor.m_state, Monitor::WaitingForPens);
        QCOMPARE(inhibitors(), QStringList{heldLock()});
        monitor.abortProcess();
        QTRY_COMPARE(inhibitors(), QStringList());
    }

    void releasedWhenTheControllerGoesMidJob()
    {
        openPens("");
        {
            MonitorProbe monitor(m_drives.get());
            monitor.setParameters(job(2, 2));
            monitor.start();
            QCOMPARE(inhibitors(), QStringList{heldLock()});
        }
        QTRY_COMPARE(inhibitors(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMonitorSleep)
#include "tst_monitorsleep.moc"
