#pragma once

#include "platform/mocksystembus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QVariantList>

#include <memory>

// A private bus that this process takes for its session bus, with
// python-dbusmock's notification daemon on it while a test wants one. The
// daemon records every call, so a test reads back exactly what the program
// asked of the desktop. Set up before anything in the process talks to the
// session bus.
class NotificationDaemonMock
{
public:
    static constexpr const char *Python = MockSystemBus::Python;
    static constexpr const char *Service = "org.freedesktop.Notifications";
    static constexpr const char *Path = "/org/freedesktop/Notifications";

    ~NotificationDaemonMock()
    {
        stopDaemon();
        stop(m_bus.get());
    }

    // Why the mock cannot run here, or empty: it needs what the system bus mock needs.
    static QString missing() { return MockSystemBus::missing(); }

    // Without a private bus the process gets none, so that no desktop of the
    // machine running the tests can answer in the mock's place.
    bool startBus()
    {
        m_bus = std::make_unique<QProcess>();
        m_bus->start(QStringLiteral("/usr/bin/dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus->waitForStarted(5000) || !m_bus->waitForReadyRead(5000)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vexo-test-bus");
            return false;
        }
        m_address = QString::fromUtf8(m_bus->readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        return !m_address.isEmpty() && QDBusConnection::sessionBus().isConnected();
    }

    bool startDaemon()
    {
        m_daemon = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_daemon->setProcessEnvironment(environment);
        m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon->setStandardOutputFile(QProcess::nullDevice());
        m_daemon->start(QString::fromLatin1(Python),
                        {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                         QStringLiteral("--template"), QStringLiteral("notification_daemon")});
        return m_daemon->waitForStarted(5000) && waitForService(true);
    }

    bool stopDaemon()
    {
        if (!m_daemon)
            return true;
        stop(m_daemon.get());
        m_daemon.reset();
        return waitForService(false);
    }

    // The arguments of every call of a method, oldest first.
    static QList<QVariantList> calls(const QString &method)
    {
        QDBusMessage request = mockCall(QStringLiteral("GetMethodCalls"));
        request.setArguments({method});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(request, QDBus::Block, 5000);
        QList<QVariantList> result;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return result;
        const QDBusArgument records = reply.arguments().constFirst().value<QDBusArgument>();
        records.beginArray();
        while (!records.atEnd()) {
            qulonglong timestamp = 0;
            QVariantList arguments;
            records.beginStructure();
            records >> timestamp >> arguments;
            records.endStructure();
            result.append(arguments);
        }
        records.endArray();
        return result;
    }

    static bool clearCalls()
    {
        return QDBusConnection::sessionBus().call(mockCall(QStringLiteral("ClearCalls")), QDBus::Block, 5000).type()
               == QDBusMessage::ReplyMessage;
    }

    // Lets the daemon send one of its signals, as if the desktop did.
    static bool emitSignal(const QString &name, const QString &signature, const QVariantList &arguments)
    {
        QVariantList wrapped;
        for (const QVariant &argument : arguments)
            wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
        QDBusMessage request = mockCall(QStringLiteral("EmitSignal"));
        request.setArguments({QString::fromLatin1(Service), name, signature, wrapped});
        return QDBusConnection::sessionBus().call(request, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

private:
    static QDBusMessage mockCall(const QString &method)
    {
        return QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
    }

    static bool waitForService(bool present)
    {
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(Service)).value()
                == present)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static void stop(QProcess *process)
    {
        if (!process || process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(3000);
    }

    QString m_address;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_daemon;
};
