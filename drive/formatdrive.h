#pragma once

#include "common/filesystem.h"

#include <QChar>
#include <QString>

namespace Platform {
class DriveBackend;
}

// Quick-formats the pen at a letter with the job's file system through a
// backend. True only when the backend
// reports that the format took place; otherwise reason (when given) says why.
// Blocks the calling thread.
bool formatDrive(QChar letter, FileSystem fileSystem, Platform::DriveBackend *backend, QString *reason = nullptr);
