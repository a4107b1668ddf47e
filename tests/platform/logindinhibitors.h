/*
 * Asks logind over the system bus, waiting at most five seconds, and turns each entry of the reply
 * into one line of text. A failed call gives a single line starting "ListInhibitors failed: ", so
 * it differs from an empty list.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

// The locks logind on the system bus holds now, as "what who why mode".
inline QStringList logindInhibitors()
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
        // All six fields are read in the order of logind's reply, although uid and pid go unused.
        argument >> what >> who >> why >> mode >> uid >> pid;
        argument.endStructure();
        result.append(QStringList{what, who, why, mode}.join(u' '));
    }
    argument.endArray();
    return result;
}
