/*
 * Protects autorun.inf in steps, each of which ends the work when it fails: the root is opened
 * against the recorded identity, the file is checked and given its attributes, and
 * lockAutorunFile() then asks the backend for the lock. A failure is logged and put into the
 * caller's reason, fixed texts by way of refuse(). Attributes set before a failed lock are not
 * taken back.
 */
#include "drive/virusprotection.h"

#include "drive/drivelog.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false whatever happens, so that a caller can give the reason and fail in one statement.
bool refuse(QString *reason, const char *text)
{
    if (reason)
        *reason = QCoreApplication::translate("Drive", text);
    return false;
}

} // namespace

bool protectAgainstVirus(QChar letter, FileSystem fileSystem, Platform::DriveBackend *backend, const QString &identity,
                         QString *reason)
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
    // Worked on below the pen's root as it was opened, so that a link or
    // another pen put at the letter meanwhile is never touched.
    QString why;
    const int root = backend->openRoot(letter, identity, &why);
    if (root < 0) {
        qCWarning(lcDrive).noquote() << "protection of" << letter << ":" << why;
        if (reason)
            *reason = why;
        return false;
    }
    // The path built next comes from this descriptor and is used up to the lock, so it is closed
    // only when the function returns.
    const auto closeRoot = qScopeGuard([root] { ::close(root); });
    const QString path = Platform::DriveBackend::joinOnPen(Platform::DriveBackend::descriptorRoot(root),
                                                           QStringLiteral("%1:/autorun.inf"));
    struct stat status = {};
    // AT_SYMLINK_NOFOLLOW looks at the entry itself: a link or a folder named autorun.inf is
    // refused just as a missing file is.
    if (::fstatat(root, "autorun.inf", &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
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
