/*
 * Tests desktop notifications end to end: the class sends its calls over a private session bus to
 * a mocked daemon, whose call log is read back and decoded into NotifyCall records. initTestCase()
 * starts the bus before anything uses the session bus, then the daemon, and both are shared by the
 * tests. init() empties the log, so each test counts calls from zero. Replies and signals arrive
 * through the event loop, which is why results are polled for or waited on.
 */
#include "feedback/desktopnotifications.h"

#include "notificationdaemonmock.h"

#include <QDBusMetaType>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Stands outside any namespace because Q_INIT_RESOURCE declares an external function and can't be
// used inside one. The explicit call matters when the resources sit in a static library, where the
// linker may otherwise drop their registration.
static void initResources()
{
    Q_INIT_RESOURCE(vexo_resources);
}

namespace {

// The icon a Notify call carried as raw pixels.
struct IconPixels
{
    int width = 0;
    int height = 0;
    // Bytes from one row to the next, which is width times channels when rows have no padding.
    int rowStride = 0;
    bool hasAlpha = false;
    int bitsPerSample = 0;
    int channels = 0;
    QByteArray pixels;
};

IconPixels iconPixels(const QVariant &hint)
{
    IconPixels icon;
    // Qt leaves a structure of an unregistered type as a QDBusArgument. It has to be const here:
    // that selects the reading overload of beginStructure(), while the non-const one starts
    // writing.
    const QDBusArgument argument = hint.value<QDBusArgument>();
    argument.beginStructure();
    // Extraction follows the order on the wire, so these fields can't be reordered on their own.
    argument >> icon.width >> icon.height >> icon.rowStride >> icon.hasAlpha >> icon.bitsPerSample >> icon.channels
        >> icon.pixels;
    argument.endStructure();
    return icon;
}

// One Notify call as the daemon received it.
struct NotifyCall
{
    QString appName;
    // Zero asks for a new notification; another value names the one to replace.
    uint replacesId = 0;
    QString icon;
    QString title;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

// Queries the daemon on each use, oldest call first, so it can be polled with QTRY_COMPARE while
// calls are still coming in.
QList<NotifyCall> notifyCalls()
{
    QList<NotifyCall> result;
    for (const QVariantList &arguments : NotificationDaemonMock::calls(QStringLiteral("Notify"))) {
        // Keeps the at() calls below in range; a malformed call is left out and shows up as a
        // wrong count.
        if (arguments.size() != 8)
            continue;
        // Filled by position, so the order must match the fields of NotifyCall. qdbus_cast copes
        // with the list and the map whether Qt has already converted them or still holds them as a
        // QDBusArgument.
        result.append({arguments.at(0).toString(), arguments.at(1).toUInt(), arguments.at(2).toString(),
                       arguments.at(3).toString(), arguments.at(4).toString(), qdbus_cast<QStringList>(arguments.at(5)),
                       qdbus_cast<QVariantMap>(arguments.at(6)), arguments.at(7).toInt()});
    }
    return result;
}

QList<uint> closedIds()
{
    QList<uint> result;
    for (const QVariantList &arguments : NotificationDaemonMock::calls(QStringLiteral("CloseNotification")))
        result.append(arguments.value(0).toUInt());
    return result;
}

// Lets a signal the daemon has already sent reach its receivers.
void deliverPendingSignals()
{
    // A fixed wait with the event loop running, for tests that expect nothing to happen and so
    // have no condition to poll for.
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

} // namespace

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private:
    NotificationDaemonMock m_mock;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, so none runs without the mock.
        if (const QString missing = NotificationDaemonMock::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(": no mocked notification service")));
        initResources();
        QVERIFY(m_mock.startBus());
        // Needs the bus first, since the daemon is handed the address that startBus() read.
        QVERIFY(m_mock.startDaemon());
    }

    // Fails when no daemon is running, so a test that stops it must start it again before it ends.
    void init() { QVERIFY(NotificationDaemonMock::clearCalls()); }

    void serviceIsFoundOnTheBus()
    {
        QVERIFY(DesktopNotifications::isServiceAvailable());
        // Returns only once the name has left the bus, so the next query can't still see the old
        // owner.
        QVERIFY(m_mock.stopDaemon());
        QVERIFY(!DesktopNotifications::isServiceAvailable());
        QVERIFY(m_mock.startDaemon());
        QVERIFY(DesktopNotifications::isServiceAvailable());
    }

    void notifyCarriesTheMessage_data()
    {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("urgency");

        QTest::newRow("pens to change") << false << QStringLiteral("Insert 2 USB pens.")
                                        << QStringLiteral("Insert 2 USB pens.") << 1;
        // The body may be read as markup, so its angle brackets and ampersand must be sent as
        // entities. A critical message carries urgency 2, the other row 1.
        QTest::newRow("job stopped") << true << QStringLiteral("Cannot read <b&c>.txt")
                                     << QStringLiteral("Cannot read &lt;b&amp;c&gt;.txt") << 2;
    }

    void notifyCarriesTheMessage()
    {
        QFETCH(bool, critical);
        QFETCH(QString, body);
        QFETCH(QString, sent);
        QFETCH(int, urgency);

        DesktopNotifications notifications;
        notifications.show(QStringLiteral("Vexo needs more USB pens."), body, critical, 5000);
        // The id stays 0 until the daemon's reply has been handled, so this also waits for the
        // call to be logged.
        QTRY_VERIFY(notifications.currentId() != 0);

        const QList<NotifyCall> calls = notifyCalls();
        QCOMPARE(calls.size(), 1);
        const NotifyCall call = calls.first();
        QCOMPARE(call.appName, QStringLiteral("Vexo"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.icon, QStringLiteral("org.norvane.Vexo"));
        QCOMPARE(call.title, QStringLiteral("Vexo needs more USB pens."));
        QCOMPARE(call.body, sent);
        QCOMPARE(call.actions.value(0), QStringLiteral("default"));
        // Actions are a flat list of key and label pairs, so two entries are one action.
        QCOMPARE(call.actions.size(), 2);
        QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), urgency);
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.norvane.Vexo"));
        QCOMPARE(call.hints.value(QStringLiteral("suppress-sound")).toBool(), true);
        QCOMPARE(call.timeout, 5000);

        // The theme icon exists only once installed, so the pixels go along.
        const IconPixels icon = iconPixels(call.hints.value(QStringLiteral("image-data")));
        QCOMPARE(icon.width, 48);
        QCOMPARE(icon.height, 48);
        QCOMPARE(icon.rowStride, 48 * 4);
        QVERIFY(icon.hasAlpha);
        QCOMPARE(icon.bitsPerSample, 8);
        QCOMPARE(icon.channels, 4);
        // 48 rows of 192 bytes make 9216 bytes.
        QCOMPARE(icon.pixels.size(), 48 * 48 * 4);
        // Fewer than 4608 zero bytes: an icon that failed to render would be all or mostly zero,
        // though its size and format would be right.
        QVERIFY(icon.pixels.count(char(0)) < icon.pixels.size() / 2);
    }

    void repeatReplacesTheSameNotification()
    {
        DesktopNotifications notifications;
        notifications.show(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), false, 5000);
        QTRY_VERIFY(notifications.currentId() != 0);
        const uint id = notifications.currentId();

        // The id is known by now, so both repeats go out at once as calls of their own, which
        // gives three in all.
        notifications.show(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), false, 5000);
        notifications.show(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), false, 5000);
        QTRY_COMPARE(notifyCalls().size(), 3);
        const QList<NotifyCall> calls = notifyCalls();
        QCOMPARE(calls.at(1).replacesId, id);
        QCOMPARE(calls.at(2).replacesId, id);
        QCOMPARE(notifications.currentId(), id);
    }

    void quickRepeatsWaitForTheFirstId()
    {
        DesktopNotifications notifications;
        // Sent before the service has answered the first: none may open a second notification.
        notifications.show(QStringLiteral("First"), QStringLiteral("one"), false, 5000);
        notifications.show(QStringLiteral("Second"), QStringLiteral("two"), false, 5000);
        notifications.show(QStringLiteral("Third"), QStringLiteral("three"), true, 5000);
        // Three shows make two calls: First goes out at once, and Third takes the place of Second
        // while the id is awaited.
        QTRY_COMPARE(notifyCalls().size(), 2);
        // Gives a surplus third call time to arrive before the count is taken again.
        deliverPendingSignals();

        const QList<NotifyCall> calls = notifyCalls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).title, QStringLiteral("First"));
        QCOMPARE(calls.at(0).replacesId, 0u);
        QCOMPARE(calls.at(1).title, QStringLiteral("Third"));
        QVERIFY(calls.at(1).replacesId != 0);
        // The daemon answers a replacement with the id it was given, so the current id must stay
        // the same.
        QTRY_COMPARE(notifications.currentId(), calls.at(1).replacesId);
    }

    void closeWithdrawsIt_data()
    {
        QTest::addColumn<bool>("waitForId");
        QTest::newRow("after the service answered") << true;
        // Here close() has no id to send yet, so the request must be held until the reply brings
        // one.
        QTest::newRow("before the service answered") << false;
    }

    void closeWithdrawsIt()
    {
        QFETCH(bool, waitForId);

        DesktopNotifications notifications;
        notifications.show(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), false, 5000);
        uint id = 0;
        if (waitForId) {
            QTRY_VERIFY(notifications.currentId() != 0);
            id = notifications.currentId();
        }
        notifications.close();
        QTRY_COMPARE(closedIds().size(), 1);
        if (waitForId)
            QCOMPARE(closedIds().first(), id);
        else
            QVERIFY(closedIds().first() != 0);
        QCOMPARE(notifications.currentId(), 0u);

        // With nothing shown any more, a second close must send no request.
        notifications.close();
        deliverPendingSignals();
        QCOMPARE(closedIds().size(), 1);
        QCOMPARE(notifyCalls().size(), 1);
    }

    void operatorsAnswer_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<QVariant>("detail");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("stillShown");

        // The signature describes the id and the detail: "us" is a number and a string, "uu" two
        // numbers. Only a click on the default action or a dismissal counts as an answer, and only
        // a closing signal ends the notification.
        QTest::newRow("clicked") << "ActionInvoked"
                                 << "us" << true << QVariant(QStringLiteral("default")) << true << true;
        QTest::newRow("dismissed") << "NotificationClosed"
                                   << "uu" << true << QVariant(2u) << true << false;
        QTest::newRow("expired") << "NotificationClosed"
                                 << "uu" << true << QVariant(1u) << false << false;
        QTest::newRow("another action") << "ActionInvoked"
                                        << "us" << true << QVariant(QStringLiteral("other")) << false << true;
        QTest::newRow("another program's notification dismissed") << "NotificationClosed"
                                                                  << "uu" << false << QVariant(2u) << false << true;
        QTest::newRow("another program's notification clicked")
            << "ActionInvoked"
            << "us" << false << QVariant(QStringLiteral("default")) << false << true;
    }

    void operatorsAnswer()
    {
        QFETCH(QString, signal);
        QFETCH(QString, signature);
        QFETCH(bool, ours);
        QFETCH(QVariant, detail);
        QFETCH(bool, answered);
        QFETCH(bool, stillShown);

        DesktopNotifications notifications;
        QSignalSpy spy(&notifications, &DesktopNotifications::answered);
        notifications.show(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), false, 5000);
        QTRY_VERIFY(notifications.currentId() != 0);
        const uint id = notifications.currentId();

        // Adding 1000 gives an id this object doesn't hold: with id 3, the signal names 1003 and
        // must change nothing.
        QVERIFY(NotificationDaemonMock::emitSignal(signal, signature, {ours ? id : id + 1000, detail}));
        // Some rows expect no signal, so there is a fixed wait here instead of polling.
        deliverPendingSignals();
        QCOMPARE(spy.size(), answered ? 1 : 0);
        QCOMPARE(notifications.currentId(), stillShown ? id : 0u);

        // A notification that is gone is opened anew; one still shown is replaced.
        notifications.show(QStringLiteral("Remove pens."), QStringLiteral("Remove the USB pens."), false, 5000);
        QTRY_COMPARE(notifyCalls().size(), 2);
        QCOMPARE(notifyCalls().at(1).replacesId, stillShown ? id : 0u);
    }

    void serviceGoneWarnsOnce()
    {
        DesktopNotifications notifications;
        QVERIFY(m_mock.stopDaemon());
        // Accepts one matching warning and fails the test if it never comes. With failOnWarning()
        // below, a second one fails the test too, so three attempts must warn exactly once.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^the desktop's notification service did not show")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("notification service")));
        QSignalSpy spy(&notifications, &DesktopNotifications::answered);
        for (int i = 0; i < 3; ++i) {
            notifications.show(QStringLiteral("Vexo job finished."), QStringLiteral("Vexo job finished."), false, 5000);
            // Lets each attempt end before the next show(), as otherwise the later ones would be
            // merged while waiting and would not be attempts of their own.
            QTRY_VERIFY(!notifications.isWaitingForService());
        }
        notifications.close();
        QCOMPARE(notifications.currentId(), 0u);
        QCOMPARE(spy.size(), 0);
        // The daemon is shared, and init() of a following test would fail without it.
        QVERIFY(m_mock.startDaemon());
    }
};

// Creates only a QCoreApplication, so the icon's pixels have to be produced without a GUI
// application.
QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
