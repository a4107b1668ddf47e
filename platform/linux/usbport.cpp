#include "platform/linux/usbport.h"

#include <QRegularExpression>

namespace UsbPort {

QString fromSymlinks(const QStringList &symlinks)
{
    // udev's path of a USB disk: the controller, "usb-0:" (or "usbv2-0:" and
    // the like) with the hub ports joined by dots, then ":config.interface".
    static const QRegularExpression byPath(
        QStringLiteral("^/dev/disk/by-path/(.+-usb(?:v\\d+)?-\\d+:\\d+(?:\\.\\d+)*):\\d+\\.\\d+(?:-.*)?$"));
    QString port;
    for (const QString &link : symlinks) {
        const QRegularExpressionMatch match = byPath.match(link);
        if (!match.hasMatch())
            continue;
        // A disk may carry both the old and a newer form of the path; the
        // shortest prefix, the old "usb-" one, names the port the same way
        // on every version of udev.
        const QString candidate = match.captured(1);
        if (port.isEmpty() || candidate.size() < port.size())
            port = candidate;
    }
    return port;
}

} // namespace UsbPort
