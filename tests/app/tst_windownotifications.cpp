/*
 * Runs one whole copy job against a mocked notification service and reads back the calls that
 * reached it. The bus and then the daemon are started before a window is built, so the window's
 * SystemTray finds the service and picks it as its channel. The job first lacks a pen and asks for
 * one; a new pen folder then lets it finish, which must close the first notification and send a
 * second.
 */
#include "app/pencopier.h"
#include "feedback/systemtray.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include "feedback/notificationdaemonmock.h"

#include <QDir>
#include <QTest>

// A window on a desktop without a tray: the job calls the operator through
// the desktop's notification service, from the window down to the bus.
class TestWindowNotifications : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;
    NotificationDaemonMock mock;

    // Argument 3 of Notify is the title. value() gives an empty text, not an assertion, if a call
    // has fewer arguments.
    static QStringList notifiedTitles()
    {
        QStringList titles;
        for (const QVariantList &call : NotificationDaemonMock::calls(QStringLiteral("Notify")))
            titles.append(call.value(3).toString());
        return titles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the tests of the class too.
        if (const QString missing = NotificationDaemonMock::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(": no mocked notification service")));
        QVERIFY(mock.startBus());
        QVERIFY(mock.startDaemon());
        env.setUp();
        env.store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));
    }

    void jobCallsTheOperatorThroughTheService()
    {
        PenCopier window(env.drives());
        const QList<SystemTray *> trays = window.findChildren<SystemTray *>();
        QCOMPARE(trays.size(), 1);
        QCOMPARE(trays.first()->channel(), SystemTray::Channel::DesktopService);

        auto *ui = window.form();
        env.chooseSource(window);
        ui->spinBoxTotalCopies->setValue(1);
        ui->spinBoxThreadNum->setValue(1);
        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);

        QTRY_COMPARE(notifiedTitles(), QStringList{QStringLiteral("Vexo needs more USB pens.")});
        const QVariantList asked = NotificationDaemonMock::calls(QStringLiteral("Notify")).first();
        QCOMPARE(asked.value(0).toString(), QStringLiteral("Vexo"));
        QVERIFY(asked.value(4).toString().contains(QStringLiteral("Click on the message to stop appearing.")));

        // The pen arrives: the call is withdrawn, and the end is a new notification.
        QVERIFY(QDir(env.pens().path()).mkdir(QStringLiteral("E")));
        // The folder stands for the pen and must exist before the rescan.
        env.drives()->rescan();
        QTRY_COMPARE_WITH_TIMEOUT(ui->stackedWidgetSteps->currentWidget(), ui->tabReport, 30000);
        // value(1) is empty until the second call arrives, so it can be polled.
        QTRY_COMPARE(notifiedTitles().value(1), QStringLiteral("Vexo job finished."));
        QCOMPARE(notifiedTitles().size(), 2);
        const QList<QVariantList> closed = NotificationDaemonMock::calls(QStringLiteral("CloseNotification"));
        QCOMPARE(closed.size(), 1);
        QVERIFY(closed.first().value(0).toUInt() != 0);
        // Argument 1 is the id to replace; 0 asks for a new notification.
        QCOMPARE(NotificationDaemonMock::calls(QStringLiteral("Notify")).at(1).value(1).toUInt(), 0u);
    }
};

QTEST_MAIN(TestWindowNotifications)
#include "tst_windownotifications.moc"
