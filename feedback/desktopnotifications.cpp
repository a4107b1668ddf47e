#include "feedback/desktopnotifications.h"

#include "feedback/feedbacklog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString AppName = QStringLiteral("Vexo");
// The name the installed program gives its desktop entry and its theme icon.
const QString DesktopEntry = QStringLiteral("org.norvane.Vexo");
const QString DefaultAction = QStringLiteral("default");

constexpr uint ClosedByOperator = 2;
constexpr uchar NormalUrgency = 1;
constexpr uchar CriticalUrgency = 2;

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
    if (!m_bus.isConnected())
        return;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopNotifications::capabilitiesReplied);
}

bool DesktopNotifications::isServiceAvailable(const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(Service).value())
        return true;
    return bus.interface()->activatableServiceNames().value().contains(Service);
}

void DesktopNotifications::show(const QString &title, const QString &body, bool critical, int timeoutMsecs)
{
    m_closeWanted = false;
    const Request request{title, body, critical, timeoutMsecs};
    // The id of the notification to replace is not known before the answer.
    if (m_pending) {
        m_next = request;
        return;
    }
    send(request);
}

void DesktopNotifications::close()
{
    m_next.reset();
    if (m_pending) {
        m_closeWanted = true;
        return;
    }
    closeNow();
}

void DesktopNotifications::send(const Request &request)
{
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The program plays its own sound for each kind of message.
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(request.critical ? CriticalUrgency : NormalUrgency)},
        {QStringLiteral("desktop-entry"), DesktopEntry},
        {QStringLiteral("suppress-sound"), true},
    };
    message.setArguments({AppName, m_id, DesktopEntry, request.title,
                          m_markup ? request.body.toHtmlEscaped() : request.body,
                          QStringList{DefaultAction, tr("Show")}, hints, request.timeoutMsecs});
    m_pending = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopNotifications::replied);
    qCDebug(lcFeedback) << "notification" << request.title << "replacing" << m_id;
}

void DesktopNotifications::replied(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    m_pending = false;
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        // The service may be gone for good; one warning says so, repeats go to the trace.
        if (!m_warned)
            qCWarning(lcFeedback).noquote() << "the desktop's notification service did not show the message:"
                                            << reply.error().message();
        else
            qCDebug(lcFeedback) << "notification failed:" << reply.error().message();
        m_warned = true;
        m_id = 0;
    } else {
        m_id = reply.value();
    }
    if (m_closeWanted) {
        m_closeWanted = false;
        closeNow();
    } else if (m_next) {
        const Request next = *m_next;
        m_next.reset();
        send(next);
    }
}

void DesktopNotifications::closeNow()
{
    if (m_id == 0)
        return;
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message.setArguments({m_id});
    m_bus.send(message);
    qCDebug(lcFeedback) << "notification closed" << m_id;
    m_id = 0;
}

void DesktopNotifications::capabilitiesReplied(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QStringList> reply = *watcher;
    if (!reply.isError())
        m_markup = reply.value().contains(QStringLiteral("body-markup"));
}

void DesktopNotifications::notificationClosed(uint id, uint reason)
{
    if (id == 0 || id != m_id)
        return;
    // An expired notification is shown anew by the next call; one the
    // operator dismissed has been seen.
    m_id = 0;
    if (reason == ClosedByOperator)
        emit answered();
}

void DesktopNotifications::actionInvoked(uint id, const QString &actionKey)
{
    if (id != 0 && id == m_id && actionKey == DefaultAction)
        emit answered();
}
