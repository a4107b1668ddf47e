/*
 * Formats a drive through a backend once it is known to exist and to support the chosen file
 * system. Each failure is logged and ends in refuse, which passes on the reason.
 */
#include "drive/formatdrive.h"

#include "drive/drivelog.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>

namespace {

// Always returns false, so that a caller can set the reason and fail in one statement; a null
// reason is skipped.
bool refuse(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool formatDrive(QChar letter, FileSystem chosen, Platform::DriveBackend *backend, QString *reason)
{
    // Used for log and message text only; the backend is given chosen itself.
    const char *name = chosen == FileSystem::Ntfs ? "NTFS" : "FAT32";
    if (!backend) {
        qCWarning(lcDrive) << "format of" << letter << ": no drive backend installed";
        return refuse(reason, QCoreApplication::translate("Drive", "no drive backend"));
    }
    if (!backend->canFormat(chosen)) {
        qCWarning(lcDrive) << "format of" << letter << ":" << name << "cannot be made here";
        return refuse(
            reason,
            QCoreApplication::translate("Drive", "%1 cannot be formatted on this system").arg(QLatin1String(name)));
    }
    QString error;
    if (!backend->format(letter, chosen, QString(), &error)) {
        qCWarning(lcDrive).noquote() << "format of" << letter << "as" << name << "failed:" << error;
        return refuse(reason, error);
    }
    qCDebug(lcDrive) << "formatted" << letter << "as" << name;
    return true;
}
