#pragma once

#include "common/filesystem.h"
#include "copy/filelist.h"

#include <QString>

#include <memory>

class ImageDigests;

// What one operations step does to one pen, copied from the job each time a
// step is handed over, so that the job may change while the step runs.
struct OperationSettings
{
    bool formatEnabled = false;
    bool labelEnabled = false;
    bool integrityEnabled = false;
    bool virusProtectionEnabled = false;
    bool ejectEnabled = false;
    // What a format makes; read by the protection even when no format runs.
    FileSystem fileSystem = FileSystem::Fat32;
    FileList files;
    IntegrityMode integrityMode = IntegrityMode::Quick;
    QString label;
    QString sourcePath;
    // For a disk image written over the whole medium: the digests its set's
    // read took, which the check compares the medium with instead of files,
    // and the SHA-256 the image must have (empty when none is expected).
    std::shared_ptr<ImageDigests> image;
    QString imageSha256;
};
