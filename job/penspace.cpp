#include "job/penspace.h"

#include "copy/allocationestimate.h"
#include "copy/filelist.h"
#include "platform/drivebackend.h"

QList<PenSpace> PenSpace::of(const JobParameters &parameters, const Platform::DriveBackend *drives,
                             const QList<Platform::VolumeEntry> &volumes, quint64 *contentBytes)
{
    AllocationEstimate estimate;
    // The walk of the copy's own scan, so that the list is the copy's.
    FileList::walk(parameters.sourcePath, nullptr, [&estimate](FileEntry &&entry) {
        if (entry.kind == FileEntry::File)
            estimate.addFile(entry.relativeNative, entry.size);
        else if (entry.kind == FileEntry::Directory)
            estimate.addFolder(entry.relativeNative);
        return true;
    });
    if (contentBytes)
        *contentBytes = estimate.contentBytes();
    QList<PenSpace> spaces;
    for (const Platform::VolumeEntry &volume : volumes) {
        if (volume.letter.isNull())
            continue;
        PenSpace space;
        space.letter = volume.letter;
        space.size = volume.size;
        // A pen to be formatted is not asked.
        const quint32 own = drives && !parameters.format ? drives->allocationUnit(volume.letter) : 0;
        space.cluster = AllocationEstimate::clusterFor(parameters.format, parameters.fileSystem, volume.size, own);
        space.needed = estimate.bytes(space.cluster, parameters.format ? parameters.fileSystem : FileSystem::Fat32);
        space.fits = space.needed <= space.size;
        spaces.append(space);
    }
    return spaces;
}
