/*
 * Talks to the notification service by asynchronous D-Bus calls and tracks one notification id.
 * While a Notify is unanswered, show() parks its request and close() leaves a flag; replied()
 * stores the id and then carries out whichever is waiting. That id goes into the next Notify as
 * the one to replace, and the service's signals are matched against it. The capabilities asked for
 * in the constructor decide whether later bodies are escaped.
 */
#include "feedback/desktopnotifications.h"

#include "feedback/feedbacklog.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QVariantMap>

namespace {

// The program's icon as raw pixels, the one form every notification service
// shows: the theme icon named by the desktop entry exists only once the
// program is installed.
struct NotificationImage
{
    int width = 0;
    int height = 0;
    // Bytes per row as QImage reports them: 48 pixels of 4 channels make 192.
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray pixels;
};

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which must be
// done at global scope.
Q_DECLARE_METATYPE(NotificationImage)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image)
{
    // The service expects the structure (iiibiiay), so the order and types of the fields are
    // fixed, and operator>> must read them the same way.
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample
        >> image.channels >> image.pixels;
    argument.endStructure();
    return argument;
}

constexpr int IconSize = 48;

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString AppName = QStringLiteral("Vexo");
// The name the installed program gives its desktop entry and its theme icon.
const QString DesktopEntry = QStringLiteral("org.norvane.Vexo");
const QString DefaultAction = QStringLiteral("default");

constexpr uint ClosedByOperator = 2;
// The urgency hint is a byte in the notification specification; uchar makes QtDBus send it as one,
// where an int would go out as another type.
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
    // Needed before the first message that carries the icon: QtDBus cannot send a type it does not
    // know.
    qDBusRegisterMetaType<NotificationImage>();
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    if (!m_bus.isConnected())
        return;
    // The answer is not waited for; a show() that comes before it works with the default of
    // m_markup.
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
    // A show() after a close() wins: the close still waiting is dropped, and the new request
    // replaces the notification instead.
    m_closeWanted = false;
    const Request request{title, body, critical, timeoutMsecs};
    // The id of the notification to replace is not known before the answer.
    if (m_pending) {
        // Only the newest request waits: of three quick calls A, B and C, A is sent, then C after
        // A's answer, and B never.
        m_next = request;
        return;
    }
    send(request);
}

void DesktopNotifications::close()
{
    m_next.reset();
    if (m_pending) {
        // The Notify already sent may still open a notification whose id comes only with the
        // answer, so replied() does the closing.
        m_closeWanted = true;
        return;
    }
    closeNow();
}

void DesktopNotifications::send(const Request &request)
{
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The program plays its own sound for each kind of message.
    QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(request.critical ? CriticalUrgency : NormalUrgency)},
        {QStringLiteral("desktop-entry"), DesktopEntry},
        {QStringLiteral("suppress-sound"), true},
    };
    if (const QVariant image = iconImage(); image.isValid())
        hints.insert(QStringLiteral("image-data"), image);
    // An m_id of 0 asks for a new notification, another value for a replacement in place. The
    // actions are a flat list of key and label pairs.
    message.setArguments({AppName, m_id, DesktopEntry, request.title,
                          m_markup ? request.body.toHtmlEscaped() : request.body, QStringList{DefaultAction, tr("OK")},
                          hints, request.timeoutMsecs});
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
            qCWarning(lcFeedback).noquote()
                << "the desktop's notification service did not show the message:" << reply.error().message();
        else
            qCDebug(lcFeedback) << "notification failed:" << reply.error().message();
        m_warned = true;
        // With no id, the next Notify opens a new notification and closeNow() has nothing to
        // withdraw.
        m_id = 0;
    } else {
        m_id = reply.value();
    }
    // The flag and m_next are never set together: close() empties m_next, and show() clears the
    // flag.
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
    // Forgotten at once, so that the NotificationClosed this call brings about matches no id and
    // is not taken for the operator's answer.
    m_id = 0;
}

QVariant DesktopNotifications::iconImage()
{
    if (m_iconRendered)
        return m_iconImage;
    // Set before the attempt, so that an icon that cannot be read is tried and logged once; send()
    // then leaves the hint out.
    m_iconRendered = true;
    QImageReader reader(QStringLiteral(":/icon"));
    reader.setScaledSize(QSize(IconSize, IconSize));
    // This format stores the bytes as red, green, blue, alpha on every platform, which fits the 8
    // bits and 4 channels preset in NotificationImage.
    const QImage icon = reader.read().convertToFormat(QImage::Format_RGBA8888);
    if (icon.isNull()) {
        qCDebug(lcFeedback) << "no icon for notifications:" << reader.errorString();
        return m_iconImage;
    }
    NotificationImage image;
    image.width = icon.width();
    image.height = icon.height();
    image.rowStride = int(icon.bytesPerLine());
    // This constructor copies the pixels, which must outlive the local QImage.
    image.pixels = QByteArray(reinterpret_cast<const char *>(icon.constBits()), qsizetype(icon.sizeInBytes()));
    m_iconImage = QVariant::fromValue(image);
    return m_iconImage;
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
    // Passes over notifications that are not the current one, including one withdrawn by
    // closeNow().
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
