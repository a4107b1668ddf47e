/*
 * Takes sleep locks against a mocked logind and reads back which locks the mock lists. The tests
 * depend on their order: the first needs the bus without logind, and the second starts the mock on
 * that same bus.
 */
#include "platform/sleepinhibitor.h"

#include "logindinhibitors.h"
#include "mocksystembus.h"

#include <QTest>

class TestSleepInhibitor : public QObject
{
    Q_OBJECT

private:
    MockSystemBus m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString missing = MockSystemBus::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(": no mocked logind")));
        QVERIFY(m_bus.start());
    }

    void withoutLogindTheJobGoesOn()
    {
        Platform::SleepInhibitor inhibitor;
        QString error;
        QVERIFY(!inhibitor.acquire(QStringLiteral("copying"), &error));
        QVERIFY2(error.startsWith(QLatin1String("no sleep lock from logind")), qPrintable(error));
        QVERIFY(!inhibitor.isHeld());
        // Releasing a lock that was not obtained has to be harmless.
        inhibitor.release();
    }

    void holdsTheLockUntilReleased()
    {
        QVERIFY(m_bus.startMock(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")));
        QCOMPARE(logindInhibitors(), QStringList());
        {
            Platform::SleepInhibitor inhibitor;
            QString error;
            QVERIFY2(inhibitor.acquire(QStringLiteral("Copying to USB pens"), &error), qPrintable(error));
            QVERIFY(inhibitor.isHeld());
            // A second acquire while the lock is held succeeds without adding a lock or changing
            // the reason, so the list still shows the first text.
            QVERIFY(inhibitor.acquire(QStringLiteral("again"), &error));
            QCOMPARE(logindInhibitors(), QStringList{QStringLiteral("sleep:idle Vexo Copying to USB pens block")});
            inhibitor.release();
            QVERIFY(!inhibitor.isHeld());
            // Polled, because logind learns of the released lock in its own time.
            QTRY_COMPARE(logindInhibitors(), QStringList());

            QVERIFY(inhibitor.acquire(QStringLiteral("second job"), &error));
            QCOMPARE(logindInhibitors().size(), 1);
        }
        // Destroyed while held: the lock goes with it.
        QTRY_COMPARE(logindInhibitors(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSleepInhibitor)
#include "tst_sleepinhibitor.moc"
