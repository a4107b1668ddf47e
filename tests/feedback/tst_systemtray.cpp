/*
 * Checks how tray messages are shown, repeated and ended over three channels: balloons, a desktop
 * notification service, and none, which leaves just the sound. RecordingTray overrides the two
 * output steps, so balloons and sounds land in lists while the rest of SystemTray runs unchanged.
 * Most tests drive repetition by hand through fireRepeatTimer and need not wait for real time. The
 * service tests use a mock daemon on a private bus that initTestCase starts first; each of them
 * starts the daemon before making its tray and stops it at the end.
 */
#include "feedback/systemtray.h"

#include "feedback/desktopnotifications.h"
#include "notificationdaemonmock.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimerEvent>

#include <memory>

// Q_INIT_RESOURCE declares an external function, so it must be expanded outside any namespace.
// Inside the anonymous one below it would refer to a function that does not exist.
static void initResources()
{
    Q_INIT_RESOURCE(vexo_resources);
}

namespace {

// The arguments of one showBalloon() call, so that a repeated balloon can be compared with the
// first.
struct Balloon
{
    QString title;
    QString message;
    QSystemTrayIcon::MessageIcon icon;
    int msecs;
};

// A tray whose channel the test decides, recording the balloons and sounds
// that would reach the desktop.
class RecordingTray : public SystemTray
{
public:
    explicit RecordingTray(Channel channel)
        : SystemTray(channel, nullptr)
    {
    }

    QList<Balloon> balloons;
    QList<QUrl> sounds;

protected:
    void showBalloon(const QString &title, const QString &message, MessageIcon icon, int msecs) override
    {
        balloons.append({title, message, icon, msecs});
    }
    // Keeps the address of the file and not the effect; tests read that file and compare its bytes
    // with the resource.
    void playSound(QSoundEffect *sound) override { sounds.append(sound->source()); }
};

// A tray told that balloons can be shown, reaching the desktop as the program does.
class OpenTray : public SystemTray
{
public:
    OpenTray()
        : SystemTray(Channel::Balloon, nullptr)
    {
    }
};

// Asks the dispatcher of the current thread, so it needs a running application object. An empty
// list means that no repetition is pending.
QList<QAbstractEventDispatcher::TimerInfo> timersOf(QObject *object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object);
}

// Delivers the tray's one running timer, as the event loop would after five seconds.
bool fireRepeatTimer(QObject *tray)
{
    const auto timers = timersOf(tray);
    // No timer means nothing repeats, and several would mean that an older message still runs;
    // both make the calling test fail.
    if (timers.size() != 1)
        return false;
    // The event carries the id of the registered timer, as a real expiry would. sendEvent()
    // returns after the tray has handled it, so callers can check the result at once.
    QTimerEvent event(timers.first().timerId);
    QCoreApplication::sendEvent(tray, &event);
    return true;
}

// Reads resources and files on disk alike, since QFile opens both. A file that cannot be opened
// gives an empty array.
QByteArray bytesOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable, or unsets it for a null value, until the end of a scope.
class ScopedEnvironment
{
public:
    // The old value is saved before the body overwrites it. qgetenv() gives a null array for an
    // unset variable, so the destructor unsets it again.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_saved(qgetenv(name))
    {
        set(value);
    }
    ~ScopedEnvironment() { set(m_saved); }

private:
    void set(const QByteArray &value)
    {
        // Tests for null and not for empty, so a variable that was set to an empty string is
        // restored as such.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }
    // Just the pointer is kept, so the name must outlive this object; string literals do.
    const char *m_name;
    QByteArray m_saved;
};

// Lets the application's event loop start and quit, as it does when the program ends.
void quitApplication()
{
    // quit() has no effect before the loop runs, so the call is queued and carried out once exec()
    // has started.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    QCoreApplication::exec();
}

// The ending expected on the text of balloons and service notifications alike.
const QString ClickHint = QStringLiteral("\n\nClick on the message to stop appearing.");

} // namespace

class TestSystemTray : public QObject
{
    Q_OBJECT

private:
    NotificationDaemonMock m_mock;
    // Empty when the service tests can run; otherwise the reason, which they give when they skip.
    QString m_serviceMissing;

private slots:
    void initTestCase();
    void noTrayNorServiceLeavesTheSound();
    void serviceWhereThereIsNoTray();
    void withoutChannelOnlyTheSoundCalls();
    void serviceShowsRepeatsAndWithdraws();
    void answeringTheNotificationStopsRepetition_data();
    void answeringTheNotificationStopsRepetition();
    void soundsArePreparedInTypeOrder();
    void messageShowsBalloonAndPlaysItsSound_data();
    void messageShowsBalloonAndPlaysItsSound();
    void balloonRepeatsWithoutSound();
    void balloonComesBackByItself();
    void clickStopsRepetition();
    void hideShowsLastBalloonBriefly();
    void newerMessageReplacesOlder();
    void missingSoundsLeaveBalloonsAlone();
    void soundCopiesStayInTheUsersFolderUntilQuit_data();
    void soundCopiesStayInTheUsersFolderUntilQuit();
};

void TestSystemTray::initTestCase()
{
    initResources();
    // A missing resource would read as empty bytes in later comparisons, so stop here if the
    // sounds are not built in.
    QVERIFY(QFile::exists(QStringLiteral(":/sons/removePens")));
    // The tray asks the session bus for a notification service, so it gets a
    // private one that this test fills or leaves empty.
    m_serviceMissing = NotificationDaemonMock::missing();
    const bool bus = m_mock.startBus();
    // A bus that fails to start is an error only if nothing was reported missing. Otherwise the
    // service tests skip and the others still run.
    if (m_serviceMissing.isEmpty())
        QVERIFY(bus);
}

void TestSystemTray::noTrayNorServiceLeavesTheSound()
{
    // Precondition: the platform the tests run on must offer no tray.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    // Together these two lines demand exactly one warning for two trays: the first consumes one
    // match and fails if none comes, the second fails on a further one.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no tray and no notification service")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("no tray")));
    SystemTray tray;
    SystemTray second;
    QCOMPARE(tray.channel(), SystemTray::Channel::None);
    QCOMPARE(second.channel(), SystemTray::Channel::None);
    QVERIFY(!tray.isAvailable());
    QCOMPARE(tray.findChildren<QSoundEffect *>().size(), 3);
    QVERIFY(!tray.findChild<DesktopNotifications *>());

    // With no channel there is nothing on screen to click away, so even a request to change pens
    // must not start repeating.
    tray.showMessage(QStringLiteral("Insert"), QStringLiteral("Insert 2 USB pens."), RemovePens);
    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
    tray.hideMessage();
    emit tray.QSystemTrayIcon::messageClicked();
    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
}

void TestSystemTray::serviceWhereThereIsNoTray()
{
    if (!m_serviceMissing.isEmpty())
        QSKIP(qPrintable(m_serviceMissing));
    // The daemon has to be on the bus before the tray is made, because the channel is already
    // settled when the constructor returns.
    QVERIFY(m_mock.startDaemon());
    {
        // The inner scope deletes the tray while the daemon is still running.
        SystemTray tray;
        QCOMPARE(tray.channel(), SystemTray::Channel::DesktopService);
        QVERIFY(tray.isAvailable());
        QVERIFY(tray.findChild<DesktopNotifications *>());
        QCOMPARE(tray.findChildren<QSoundEffect *>().size(), 3);
    }
    QVERIFY(m_mock.stopDaemon());
}

void TestSystemTray::withoutChannelOnlyTheSoundCalls()
{
    RecordingTray tray(SystemTray::Channel::None);
    for (VexoMessageType type : {EndJob, RemovePens, ErrorMessage})
        tray.showMessage(QStringLiteral("Title"), QStringLiteral("Text"), type);
    tray.hideMessage();
    emit tray.QSystemTrayIcon::messageClicked();
    // The tray has no timer here, so this event belongs to none of its own; it must not bring up a
    // balloon.
    QTimerEvent stray(1);
    QCoreApplication::sendEvent(&tray, &stray);

    QCOMPARE(tray.sounds.size(), 3);
    // In the order of the types sent above, so index i of both lists is the same message.
    const QStringList resources{":/sons/endJob", ":/sons/removePens", ":/sons/errorMessage"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bytesOf(tray.sounds.at(i).toLocalFile()), bytesOf(resources.at(i)));
    QVERIFY(tray.balloons.isEmpty());
    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
}

void TestSystemTray::serviceShowsRepeatsAndWithdraws()
{
    if (!m_serviceMissing.isEmpty())
        QSKIP(qPrintable(m_serviceMissing));
    QVERIFY(m_mock.startDaemon());
    // The counts below are totals, so calls recorded by earlier tests have to go first.
    QVERIFY(NotificationDaemonMock::clearCalls());
    RecordingTray tray(SystemTray::Channel::DesktopService);
    auto *notifications = tray.findChild<DesktopNotifications *>();
    QVERIFY(notifications);

    tray.showMessage(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), RemovePens);
    QCOMPARE(tray.sounds.size(), 1);
    QCOMPARE(bytesOf(tray.sounds.first().toLocalFile()), bytesOf(QStringLiteral(":/sons/removePens")));
    QVERIFY(tray.balloons.isEmpty());
    QVERIFY(tray.isRepeating());
    QCOMPARE(timersOf(&tray).size(), 1);
    // The id comes back from the service asynchronously and is 0 until then. Repeating before it
    // arrives would leave no notification to replace.
    QTRY_VERIFY(notifications->currentId() != 0);
    const uint id = notifications->currentId();

    QVERIFY(fireRepeatTimer(&tray));
    QVERIFY(fireRepeatTimer(&tray));
    // One call from showMessage() and one from each of the two timer events. They cross the bus,
    // so the count is polled.
    QTRY_COMPARE(NotificationDaemonMock::calls(QStringLiteral("Notify")).size(), 3);
    const QList<QVariantList> calls = NotificationDaemonMock::calls(QStringLiteral("Notify"));
    QList<uint> replaced;
    for (const QVariantList &call : calls) {
        // Positions in the Notify call: 0 is the application, 1 the id to replace, 3 the title, 4
        // the text and 7 the timeout in milliseconds.
        QCOMPARE(call.value(0).toString(), QStringLiteral("Vexo"));
        QCOMPARE(call.value(3).toString(), QStringLiteral("Remove pens."));
        QCOMPARE(call.value(4).toString(), QStringLiteral("Remove the USB pens.") + ClickHint);
        QCOMPARE(call.value(7).toInt(), 5000);
        replaced.append(call.value(1).toUInt());
    }
    // The first call replaces nothing and so sends 0; both repeats send the id received, which
    // updates one notification instead of stacking three.
    QCOMPARE(replaced, (QList<uint>{0, id, id}));
    QCOMPARE(tray.sounds.size(), 1);

    tray.hideMessage();
    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
    // On this channel hiding withdraws the notification by its id, where the balloon channel shows
    // a last short balloon.
    QTRY_COMPARE(NotificationDaemonMock::calls(QStringLiteral("CloseNotification")).size(), 1);
    QCOMPARE(NotificationDaemonMock::calls(QStringLiteral("CloseNotification")).first().value(0).toUInt(), id);
    QVERIFY(tray.balloons.isEmpty());
    QVERIFY(m_mock.stopDaemon());
}

void TestSystemTray::answeringTheNotificationStopsRepetition_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QVariant>("detail");
    QTest::newRow("clicked") << "ActionInvoked"
                             << "us" << QVariant(QStringLiteral("default"));
    // Both values are unsigned to match the "uu" signature: the notification's id and the reason
    // it closed, where 2 stands for a dismissal by the user.
    QTest::newRow("dismissed") << "NotificationClosed"
                               << "uu" << QVariant(2u);
}

void TestSystemTray::answeringTheNotificationStopsRepetition()
{
    QFETCH(QString, signal);
    QFETCH(QString, signature);
    QFETCH(QVariant, detail);
    if (!m_serviceMissing.isEmpty())
        QSKIP(qPrintable(m_serviceMissing));
    QVERIFY(m_mock.startDaemon());
    RecordingTray tray(SystemTray::Channel::DesktopService);
    auto *notifications = tray.findChild<DesktopNotifications *>();
    tray.showMessage(QStringLiteral("Vexo job finished."), QStringLiteral("Vexo job finished."), EndJob);
    // The signal below has to name this notification, so its id must be known first.
    QTRY_VERIFY(notifications->currentId() != 0);

    QVERIFY(NotificationDaemonMock::emitSignal(signal, signature, {notifications->currentId(), detail}));
    // The signal travels over the bus, so the tray stops some time after emitSignal() returns.
    QTRY_VERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
    QVERIFY(m_mock.stopDaemon());
}

void TestSystemTray::soundsArePreparedInTypeOrder()
{
    OpenTray tray;
    // findChildren() lists direct children in the order they were added, so the index shows the
    // order in which the sounds were made.
    const QList<QSoundEffect *> sounds = tray.findChildren<QSoundEffect *>();
    QCOMPARE(sounds.size(), 3);
    const QStringList resources{":/sons/endJob", ":/sons/removePens", ":/sons/errorMessage"};
    for (int i = 0; i < sounds.size(); ++i) {
        QSoundEffect *sound = sounds.at(i);
        QVERIFY(sound->source().isLocalFile());
        QCOMPARE(bytesOf(sound->source().toLocalFile()), bytesOf(resources.at(i)));
        // Loading finishes through the event loop, so the wait keeps it running. The status is
        // compared afterwards because loading can also end in an error.
        QVERIFY2(QTest::qWaitFor([sound] { return sound->status() != QSoundEffect::Loading; }, 10000),
                 "sound still loading");
        QCOMPARE(sound->status(), QSoundEffect::Ready);
    }

    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Job finished."), EndJob);
    QVERIFY(tray.isRepeating());
    tray.hideMessage();
    QVERIFY(!tray.isRepeating());
}

void TestSystemTray::messageShowsBalloonAndPlaysItsSound_data()
{
    QTest::addColumn<VexoMessageType>("type");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QSystemTrayIcon::MessageIcon>("icon");

    QTest::newRow("end of job") << EndJob << ":/sons/endJob" << QSystemTrayIcon::Information;
    QTest::newRow("pens to change") << RemovePens << ":/sons/removePens" << QSystemTrayIcon::Information;
    // The error is the one type here with the critical icon.
    QTest::newRow("error") << ErrorMessage << ":/sons/errorMessage" << QSystemTrayIcon::Critical;
}

void TestSystemTray::messageShowsBalloonAndPlaysItsSound()
{
    QFETCH(VexoMessageType, type);
    QFETCH(QString, sound);
    QFETCH(QSystemTrayIcon::MessageIcon, icon);

    RecordingTray tray(SystemTray::Channel::Balloon);
    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Remove the USB pens."), type);

    QCOMPARE(tray.sounds.size(), 1);
    QVERIFY(tray.sounds.first().isLocalFile());
    const QByteArray played = bytesOf(tray.sounds.first().toLocalFile());
    // Shows that the copy is a real WAV file and not empty, so the next comparison cannot pass on
    // two empty arrays.
    QVERIFY(played.startsWith("RIFF"));
    QCOMPARE(played, bytesOf(sound));

    QCOMPARE(tray.balloons.size(), 1);
    const Balloon balloon = tray.balloons.first();
    QCOMPARE(balloon.title, QStringLiteral("Vexo"));
    QCOMPARE(balloon.message, QStringLiteral("Remove the USB pens.") + ClickHint);
    // The ending is spelled out again, so that changing ClickHint alone does not change what is
    // expected here.
    QVERIFY(balloon.message.endsWith(QStringLiteral("\n\nClick on the message to stop appearing.")));
    QCOMPARE(balloon.icon, icon);
    QCOMPARE(balloon.msecs, 5000);

    QVERIFY(tray.isRepeating());
    const auto timers = timersOf(&tray);
    QCOMPARE(timers.size(), 1);
    // The interval equals the time a balloon stays up, so the next one is due as the last one
    // ends.
    QCOMPARE(timers.first().interval, 5000);
}

void TestSystemTray::balloonRepeatsWithoutSound()
{
    RecordingTray tray(SystemTray::Channel::Balloon);
    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Insert 2 USB pens."), RemovePens);
    QVERIFY(fireRepeatTimer(&tray));
    QVERIFY(fireRepeatTimer(&tray));

    // The sound belongs to showMessage() alone: one sound, but 1 + 2 = 3 balloons.
    QCOMPARE(tray.sounds.size(), 1);
    QCOMPARE(tray.balloons.size(), 3);
    for (const Balloon &balloon : std::as_const(tray.balloons)) {
        QCOMPARE(balloon.title, QStringLiteral("Vexo"));
        QCOMPARE(balloon.message, QStringLiteral("Insert 2 USB pens.") + ClickHint);
        QCOMPARE(balloon.icon, QSystemTrayIcon::Information);
        QCOMPARE(balloon.msecs, 5000);
    }
    QVERIFY(tray.isRepeating());
}

void TestSystemTray::balloonComesBackByItself()
{
    RecordingTray tray(SystemTray::Channel::Balloon);
    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Insert 1 USB pen."), RemovePens);
    // Here the real timer runs. The second balloon is due after about five seconds, and the limit
    // of twenty leaves room for a slow machine.
    QVERIFY(QTest::qWaitFor([&] { return tray.balloons.size() >= 2; }, 20000));
    QCOMPARE(tray.balloons.at(1).message, tray.balloons.at(0).message);
    QCOMPARE(tray.sounds.size(), 1);
}

void TestSystemTray::clickStopsRepetition()
{
    RecordingTray tray(SystemTray::Channel::Balloon);
    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Remove the USB pens."), RemovePens);
    // Emitted through QSystemTrayIcon, the class that declares the signal, just as a real click
    // would be.
    emit tray.QSystemTrayIcon::messageClicked();

    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());
    // Hiding after a click must add nothing: the count stays at 1, without the short last balloon.
    tray.hideMessage();
    QCOMPARE(tray.balloons.size(), 1);
    QCOMPARE(tray.sounds.size(), 1);
}

void TestSystemTray::hideShowsLastBalloonBriefly()
{
    RecordingTray tray(SystemTray::Channel::Balloon);
    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Insert 2 USB pens."), RemovePens);
    tray.hideMessage();

    QCOMPARE(tray.balloons.size(), 2);
    const Balloon last = tray.balloons.last();
    QCOMPARE(last.title, QStringLiteral("Vexo"));
    QCOMPARE(last.message, QStringLiteral("Insert 2 USB pens.") + ClickHint);
    QCOMPARE(last.icon, QSystemTrayIcon::Information);
    // The last balloon is the same message shown for 100 ms instead of 5000, so it takes the place
    // of the long one and soon goes.
    QCOMPARE(last.msecs, 100);
    QVERIFY(!tray.isRepeating());
    QVERIFY(timersOf(&tray).isEmpty());

    // Nothing repeats any more, so a second hide shows no further balloon.
    tray.hideMessage();
    QCOMPARE(tray.balloons.size(), 2);
    QCOMPARE(tray.sounds.size(), 1);
}

void TestSystemTray::newerMessageReplacesOlder()
{
    RecordingTray tray(SystemTray::Channel::Balloon);
    tray.showMessage(QStringLiteral("First"), QStringLiteral("Insert 2 USB pens."), RemovePens);
    tray.showMessage(QStringLiteral("Second"), QStringLiteral("Job finished."), EndJob);
    QCOMPARE(tray.sounds.size(), 2);
    // The second message takes over the repetition; a second timer would keep the first message
    // coming back.
    QCOMPARE(timersOf(&tray).size(), 1);

    QVERIFY(fireRepeatTimer(&tray));
    // One balloon for each message and one for the timer event, which must carry the newer text.
    QCOMPARE(tray.balloons.size(), 3);
    QCOMPARE(tray.balloons.last().title, QStringLiteral("Second"));
    QCOMPARE(tray.balloons.last().message, QStringLiteral("Job finished.") + ClickHint);

    tray.hideMessage();
    QVERIFY(timersOf(&tray).isEmpty());
}

void TestSystemTray::missingSoundsLeaveBalloonsAlone()
{
    // A runtime folder that is a plain file defeats even a privileged user.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString notADirectory = dir.filePath(QStringLiteral("file"));
    QFile blocker(notADirectory);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Must be set before the tray is made, since the sound copies are created in its constructor.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QFile::encodeName(notADirectory));
    // One warning for each of the three sounds. The test also fails if fewer come.
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Error on SystemTray: Create Temporary File for sound\\.")));
    RecordingTray tray(SystemTray::Channel::Balloon);

    QVERIFY(tray.findChildren<QSoundEffect *>().isEmpty());
    tray.showMessage(QStringLiteral("Vexo"), QStringLiteral("Job finished."), EndJob);
    // Without its sound the message still shows and repeats.
    QVERIFY(tray.sounds.isEmpty());
    QCOMPARE(tray.balloons.size(), 1);
    QVERIFY(tray.isRepeating());
}

void TestSystemTray::soundCopiesStayInTheUsersFolderUntilQuit_data()
{
    QTest::addColumn<bool>("loginSession");
    QTest::newRow("runtime folder of a login session") << true;
    QTest::newRow("cache folder without one") << false;
}

void TestSystemTray::soundCopiesStayInTheUsersFolderUntilQuit()
{
    QFETCH(bool, loginSession);
    // Both folders are declared before the environment guards and the tray, so they are removed
    // last, after the tray is gone and the variables are restored.
    QTemporaryDir runtimeDir;
    QTemporaryDir cacheDir;
    QVERIFY(runtimeDir.isValid() && cacheDir.isValid());
    // The null value unsets the variable, which is how a system without a login session looks to
    // the tray.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR",
                                    loginSession ? QFile::encodeName(runtimeDir.path()) : QByteArray());
    // Set in both rows, so the test does not write to the real cache of the user running it.
    const ScopedEnvironment cache("XDG_CACHE_HOME", QFile::encodeName(cacheDir.path()));
    const QString expectedFolder = loginSession ? runtimeDir.path() : cacheDir.path();

    // Like the program's, this tray is not deleted before the event loop has quit.
    const auto tray = std::make_unique<OpenTray>();
    const QList<QSoundEffect *> sounds = tray->findChildren<QSoundEffect *>();
    QCOMPARE(sounds.size(), 3);
    QStringList copies;
    for (QSoundEffect *sound : sounds) {
        const QString copy = sound->source().toLocalFile();
        QVERIFY2(copy.startsWith(expectedFolder + u'/'), qPrintable(copy));
        QVERIFY(QFileInfo(copy).fileName().startsWith(QStringLiteral("vexo-")));
        QVERIFY(QFile::exists(copy));
        // The paths are noted now, because they are needed after the files have gone.
        copies << copy;
    }

    // The copies must disappear on quitting, while the tray itself still exists; deleting the tray
    // is not what removes them.
    quitApplication();
    for (const QString &copy : copies)
        QVERIFY2(!QFile::exists(copy), qPrintable(copy));
    // The objects that own the files must be gone as well, not just the files.
    QVERIFY(tray->findChildren<QTemporaryFile *>().isEmpty());
}

// Timers, queued calls and sound loading need an application object, which this macro creates.
QTEST_MAIN(TestSystemTray)
#include "tst_systemtray.moc"
