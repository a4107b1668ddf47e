#include "drive/integritycheck.h"

#include "drive/drivelog.h"
#include "drive/filehasher.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QFile>
#include <QFileInfo>

bool checkIntegrity(QChar letter, const QList<FileEntry> &entries, int integrityMode)
{
    return checkIntegrity(letter, entries, integrityMode, Platform::drives());
}

bool checkIntegrity(QChar letter, const QList<FileEntry> &entries, int integrityMode,
                    Platform::DriveBackend *backend)
{
    const FileHasher hasher(QCryptographicHash::Md5, 4096);
    for (const FileEntry &entry : entries) {
        if (QFileInfo(entry.sourcePath).isDir())
            continue;
        const QString target = backend ? backend->pathOnPen(letter, entry.targetPath) : QString();
        const bool passed = integrityMode == IntegrityMd5 ? !target.isEmpty() && hasher.sameContent(entry.sourcePath, target)
                                                          : !target.isEmpty() && QFile::exists(target);
        if (!passed) {
            qCDebug(lcDrive).noquote() << "integrity of" << letter << "failed at" << entry.targetPath;
            return false;
        }
    }
    return true;
}
