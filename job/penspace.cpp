#include "job/penspace.h"

#include "copy/allocationestimate.h"
#include "copy/filelist.h"
#include "platform/drivebackend.h"

QList<PenSpace> PenSpace::of(const JobParameters &parameters, const Platform::DriveBackend *drives,
                             const QList<QChar> &pens, quint64 *contentBytes)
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
    for (const QChar letter : pens) {
        PenSpace space;
        space.letter = letter;
        quint64 total = 0;
        quint64 free = 0;
        if (drives)
            drives->volumeSizes(letter, &total, &free);
        space.cluster = AllocationEstimate::clusterFor(parameters.format, parameters.fileSystem, total,
                                                       drives ? drives->allocationUnit(letter) : 0);
        space.needed = estimate.bytes(space.cluster, parameters.format ? parameters.fileSystem : FileSystem::Fat32);
        space.available = parameters.format ? total : free;
        space.fits = space.needed <= space.available;
        spaces.append(space);
    }
    return spaces;
}
