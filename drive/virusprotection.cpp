#include "drive/virusprotection.h"

#include "drive/drivelog.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QFile>

bool protectAgainstVirus(QChar letter, int fileSystem)
{
    return protectAgainstVirus(letter, fileSystem, Platform::drives());
}

bool protectAgainstVirus(QChar letter, int fileSystem, Platform::DriveBackend *backend)
{
    if (!backend) {
        qCWarning(lcDrive) << "protection of" << letter << ": no drive backend installed";
        return false;
    }
    // The condition is the job's choice, not the pen's actual file system.
    if (fileSystem != 1) {
        qCDebug(lcDrive) << "protection of" << letter << ": job file system is not NTFS";
        return false;
    }
    const QString path = backend->pathOnPen(letter, QStringLiteral("%1:/autorun.inf"));
    if (path.isEmpty() || !QFile::exists(path)) {
        qCDebug(lcDrive) << "protection of" << letter << ": no autorun.inf";
        return false;
    }
    using namespace Platform::Attribute;
    if (!backend->setAttributes(path, ReadOnly | Hidden | System)) {
        qCDebug(lcDrive).noquote() << "protection of" << letter << ": attributes of" << path << "refused";
        return false;
    }
    return lockAutorunFile(letter, path, backend);
}

bool lockAutorunFile(QChar letter, const QString &path, Platform::DriveBackend *backend)
{
    QString error;
    if (!backend->lockFile(letter, path, &error)) {
        qCDebug(lcDrive).noquote() << "lock of" << path << "failed:" << error;
        return false;
    }
    qCDebug(lcDrive).noquote() << "locked" << path;
    return true;
}
