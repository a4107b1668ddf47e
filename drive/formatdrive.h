#pragma once

#include <QChar>

namespace Platform {
class DriveBackend;
}

// Quick-formats the pen at a letter with the job's file system (1 = NTFS,
// anything else = FAT32) through the installed backend. True only when the
// backend reports that the format took place. Blocks the calling thread.
bool formatDrive(QChar letter, int fileSystem);

bool formatDrive(QChar letter, int fileSystem, Platform::DriveBackend *backend);
