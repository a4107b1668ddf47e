#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <memory>
#include <vector>

// A private bus that this process takes for its system bus, with mocked
// services (python-dbusmock) on it, so that tests can show what a real
// machine cannot: a USB disk, the disk holding /, a logind. Must be started
// before anything in the process talks to the system bus.
class MockSystemBus
{
public:
    static constexpr const char *Python = "/usr/bin/python3";

    ~MockSystemBus()
    {
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000))
                (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }

    // Why the mock cannot run here, or empty.
    static QString missing()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/dbus-daemon")))
            return QStringLiteral("dbus-daemon is not installed");
        QProcess probe;
        probe.start(QString::fromLatin1(Python), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            return QStringLiteral("python3-dbusmock is not installed");
        return {};
    }

    bool start()
    {
        auto daemon = std::make_unique<QProcess>();
        daemon->start(QStringLiteral("/usr/bin/dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon->waitForStarted(5000) || !daemon->waitForReadyRead(5000))
            return false;
        m_address = QString::fromUtf8(daemon->readLine()).trimmed();
        m_processes.push_back(std::move(daemon));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
        return !m_address.isEmpty() && QDBusConnection::systemBus().isConnected();
    }

    // Starts python-dbusmock with a template and waits until its name is on
    // the bus.
    bool startMock(const QString &templateName, const QString &busName, const QString &parameters = QString())
    {
        auto mock = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        mock->setProcessEnvironment(environment);
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->setStandardOutputFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                              QStringLiteral("--template"), templateName};
        if (!parameters.isEmpty())
            arguments << QStringLiteral("--parameters") << parameters;
        mock->start(QString::fromLatin1(Python), arguments);
        if (!mock->waitForStarted(5000))
            return false;
        m_processes.push_back(std::move(mock));
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (QDBusConnection::systemBus().interface()->isServiceRegistered(busName))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QString address() const { return m_address; }

private:
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
