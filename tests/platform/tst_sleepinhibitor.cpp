#include "platform/sleepinhibitor.h"

#include "mocksystembus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QTest>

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

} // namespace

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
        inhibitor.release();
    }

    void holdsTheLockUntilReleased()
    {
        QVERIFY(m_bus.startMock(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")));
        QCOMPARE(inhibitors(), QStringList());
        {
            Platform::SleepInhibitor inhibitor;
            QString error;
            QVERIFY2(inhibitor.acquire(QStringLiteral("Copying to USB pens"), &error), qPrintable(error));
            QVERIFY(inhibitor.isHeld());
            QVERIFY(inhibitor.acquire(QStringLiteral("again"), &error));
            QCOMPARE(inhibitors(), QStringList{QStringLiteral("sleep:idle Vexo Copying to USB pens block")});
            inhibitor.release();
            QVERIFY(!inhibitor.isHeld());
            QTRY_COMPARE(inhibitors(), QStringList());

            QVERIFY(inhibitor.acquire(QStringLiteral("second job"), &error));
            QCOMPARE(inhibitors().size(), 1);
        }
        // Destroyed while held: the lock goes with it.
        QTRY_COMPARE(inhibitors(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSleepInhibitor)
#include "tst_sleepinhibitor.moc"
