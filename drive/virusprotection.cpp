#include "drive/virusprotection.h"

#include "drive/drivelog.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>
#include <QFile>

namespace {

bool refuse(QString *reason, const char *text)
{
    if (reason)
        *reason = QCoreApplication::translate("Drive", text);
    return false;
}

} // namespace

bool protectAgainstVirus(QChar letter, FileSystem fileSystem, Platform::DriveBackend *backend, QString *reason)
{
    if (!backend) {
        qCWarning(lcDrive) << "protection of" << letter << ": no drive backend installed";
        return refuse(reason, "no drive backend");
    }
    // The condition is the job's choice, not the pen's actual file system.
    if (fileSystem != FileSystem::Ntfs) {
        qCWarning(lcDrive) << "protection of" << letter << ": job file system is not NTFS";
        return refuse(reason, "the protection needs NTFS");
    }
    const QString path = backend->pathOnPen(letter, QStringLiteral("%1:/autorun.inf"));
    if (path.isEmpty() || !QFile::exists(path)) {
        qCWarning(lcDrive) << "protection of" << letter << ": no autorun.inf";
        return refuse(reason, "the pen has no autorun.inf to protect");
    }
    using namespace Platform::Attribute;
    if (!backend->setAttributes(path, ReadOnly | Hidden | System)) {
        qCWarning(lcDrive).noquote() << "protection of" << letter << ": attributes of" << path << "refused";
        return refuse(reason, "the attributes of autorun.inf were refused");
    }
    return lockAutorunFile(letter, path, backend) || refuse(reason, "autorun.inf could not be locked");
}

bool lockAutorunFile(QChar letter, const QString &path, Platform::DriveBackend *backend)
{
    QString error;
    if (!backend->lockFile(letter, path, &error)) {
        qCWarning(lcDrive).noquote() << "lock of" << path << "failed:" << error;
        return false;
    }
    qCDebug(lcDrive).noquote() << "locked" << path;
    return true;
}
