#pragma once

#include "copy/filelist.h"

#include <QString>

// What one operations step does to one pen, copied from the job each time a
// step is handed over, so that the job may change while the step runs.
struct OperationSettings
{
    bool formatEnabled = false;
    bool labelEnabled = false;
    bool integrityEnabled = false;
    bool virusProtectionEnabled = false;
    bool ejectEnabled = false;
    // 0 = FAT32, 1 = NTFS; read by the protection even when no format runs.
    int fileSystem = 0;
    FileList files;
    // 1 = compare MD5 digests; any other value = only check that copies exist.
    int integrityMode = 0;
    QString label;
    QString sourcePath;
};
