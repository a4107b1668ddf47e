/*
 * Asks logind over the system bus for a lock and keeps the returned file descriptor in m_lock,
 * whose presence is the whole state. Release drops it, which closes the descriptor, and so does
 * destruction. Elsewhere than on Linux the same interface is built without a lock, so acquire
 * fails and nothing is ever held.
 */
#include "platform/sleepinhibitor.h"

#include <QLoggingCategory>

#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#endif

Q_LOGGING_CATEGORY(lcSleepInhibitor, "vexo.platform.sleep", QtInfoMsg)

namespace Platform {

#ifdef Q_OS_LINUX

// The descriptor logind handed out; the lock lasts while it is open.
struct SleepInhibitor::Lock
{
    QDBusUnixFileDescriptor descriptor;
};

SleepInhibitor::SleepInhibitor() = default;

SleepInhibitor::~SleepInhibitor()
{
    release();
}

bool SleepInhibitor::acquire(const QString &reason, QString *error)
{
    if (isHeld())
        return true;
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    request.setArguments({QStringLiteral("sleep:idle"), QStringLiteral("Vexo"), reason, QStringLiteral("block")});
    // Blocks the calling thread until logind answers, for at most five seconds.
    const QDBusMessage reply = QDBusConnection::systemBus().call(request, QDBus::Block, 5000);
    // An error reply or an empty one gives an invalid descriptor here, so the list needs no check
    // of its own.
    const QDBusUnixFileDescriptor descriptor = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    if (reply.type() != QDBusMessage::ReplyMessage || !descriptor.isValid()) {
        // The caller says it once, in its own words.
        const QString text =
            QStringLiteral("no sleep lock from logind (%1)")
                .arg(reply.errorMessage().isEmpty() ? QStringLiteral("no answer") : reply.errorMessage());
        qCDebug(lcSleepInhibitor).noquote() << text;
        if (error)
            *error = text;
        return false;
    }
    // The copy keeps the descriptor open after the reply is gone.
    m_lock = std::make_unique<Lock>(Lock{descriptor});
    qCDebug(lcSleepInhibitor) << "sleep lock taken";
    return true;
}

void SleepInhibitor::release()
{
    if (!m_lock)
        return;
    m_lock.reset();
    qCDebug(lcSleepInhibitor) << "sleep lock released";
}

#else

// Empty, but the unique_ptr needs a complete type to destroy.
struct SleepInhibitor::Lock
{
};

SleepInhibitor::SleepInhibitor() = default;
SleepInhibitor::~SleepInhibitor() = default;

bool SleepInhibitor::acquire(const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("no sleep lock on this system");
    return false;
}

void SleepInhibitor::release()
{
}

#endif

bool SleepInhibitor::isHeld() const
{
    return m_lock != nullptr;
}

} // namespace Platform
