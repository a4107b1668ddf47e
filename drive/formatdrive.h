#pragma once

#include <QChar>

namespace Platform {
class DriveBackend;
}

#include <QString>

// Quick-formats the pen at a letter with the job's file system (1 = NTFS,
// anything else = FAT32) through a backend. True only when the backend
// reports that the format took place; otherwise reason (when given) says why.
// Blocks the calling thread.
bool formatDrive(QChar letter, int fileSystem, Platform::DriveBackend *backend, QString *reason = nullptr);
