#include "drive/formatdrive.h"

#include "drive/drivelog.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

bool formatDrive(QChar letter, int fileSystem)
{
    return formatDrive(letter, fileSystem, Platform::drives());
}

bool formatDrive(QChar letter, int fileSystem, Platform::DriveBackend *backend)
{
    const Platform::FileSystem chosen = fileSystem == 1 ? Platform::FileSystem::Ntfs : Platform::FileSystem::Fat32;
    const char *name = chosen == Platform::FileSystem::Ntfs ? "NTFS" : "FAT32";
    if (!backend) {
        qCWarning(lcDrive) << "format of" << letter << ": no drive backend installed";
        return false;
    }
    if (!backend->canFormat(chosen)) {
        qCDebug(lcDrive) << "format of" << letter << ":" << name << "cannot be made here";
        return false;
    }
    QString error;
    if (!backend->format(letter, chosen, QString(), &error)) {
        qCDebug(lcDrive).noquote() << "format of" << letter << "as" << name << "failed:" << error;
        return false;
    }
    qCDebug(lcDrive) << "formatted" << letter << "as" << name;
    return true;
}
