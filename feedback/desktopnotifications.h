#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusPendingCallWatcher;

// Calls the operator through the desktop's notification service
// (org.freedesktop.Notifications), for desktops without a tray that shows
// balloons. It keeps at most one notification on screen: showing again
// replaces it in place, closing withdraws it. Calls never block: the service
// answers later, and what was asked meanwhile is sent once the answer is in,
// so a quick repeat never opens a second notification.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                  QObject *parent = nullptr);

    // Whether the bus has a notification service running or ready to start.
    static bool isServiceAvailable(const QDBusConnection &bus = QDBusConnection::sessionBus());

    // The id the service gave the notification on screen, or 0.
    uint currentId() const { return m_id; }
    // Whether a call is out and its answer not yet in.
    bool isWaitingForService() const { return m_pending; }

    void show(const QString &title, const QString &body, bool critical, int timeoutMsecs);
    void close();

signals:
    // The operator clicked the notification or dismissed it.
    void answered();

private slots:
    void notificationClosed(uint id, uint reason);
    void actionInvoked(uint id, const QString &actionKey);

private:
    struct Request
    {
        QString title;
        QString body;
        bool critical = false;
        int timeoutMsecs = 0;
    };

    void send(const Request &request);
    void replied(QDBusPendingCallWatcher *watcher);
    void closeNow();
    void capabilitiesReplied(QDBusPendingCallWatcher *watcher);
    QVariant iconImage();

    QDBusConnection m_bus;
    uint m_id = 0;
    bool m_pending = false;
    bool m_closeWanted = false;
    bool m_warned = false;
    // Until the service says otherwise, it is taken to read markup, as the
    // common desktops do; the body is escaped for it.
    bool m_markup = true;
    std::optional<Request> m_next;
    // Drawn once; invalid when the icon could not be drawn.
    bool m_iconRendered = false;
    QVariant m_iconImage;
};
