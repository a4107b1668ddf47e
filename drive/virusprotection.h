#pragma once

#include "common/filesystem.h"

#include <QChar>
#include <QString>

namespace Platform {
class DriveBackend;
}

// Locks the pen's "autorun.inf" against change and deletion, so that a virus
// cannot replace it. Only when the job's file system is NTFS and the file
// exists on the volume recorded as identity (see DriveBackend::openRoot()):
// it is made read-only, hidden and system, then locked through the backend.
// True only when both took place. Blocks the calling thread. When it fails,
// reason (when given) says why.
bool protectAgainstVirus(QChar letter, FileSystem fileSystem, Platform::DriveBackend *backend,
                         const QString &identity = QString(), QString *reason = nullptr);

// The lock itself, done natively by the backend.
bool lockAutorunFile(QChar letter, const QString &path, Platform::DriveBackend *backend);
