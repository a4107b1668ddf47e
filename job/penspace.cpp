/*
 * Works out, ahead of a job, whether its content fits each listed pen. For files, of() sums the
 * source in one AllocationEstimate and on() turns that sum into bytes pen by pen, since the
 * cluster can differ between pens. For an image, ofImage() measures once and holds the same byte
 * count against each pen's whole medium.
 */
#include "job/penspace.h"

#include "copy/allocationestimate.h"
#include "copy/filelist.h"
#include "copy/imagesource.h"
#include "platform/drivebackend.h"

PenSpace PenSpace::on(const AllocationEstimate &estimate, bool format, FileSystem fileSystem,
                      const Platform::DriveBackend *drives, QChar letter, quint64 size)
{
    PenSpace space;
    space.letter = letter;
    space.size = size;
    // A pen to be formatted is not asked (nor mounted).
    const quint32 own = drives && !format ? drives->allocationUnit(letter) : 0;
    space.cluster = AllocationEstimate::clusterFor(format, fileSystem, size, own);
    // A pen that keeps its file system is counted by FAT32's rules with the cluster found above;
    // one to be formatted, by the rules of the file system it will get.
    space.needed = estimate.bytes(space.cluster, format ? fileSystem : FileSystem::Fat32);
    space.fits = space.needed <= space.size;
    return space;
}

QList<PenSpace> PenSpace::of(const JobParameters &parameters, const Platform::DriveBackend *drives,
                             const QList<Platform::VolumeEntry> &volumes, quint64 *contentBytes)
{
    AllocationEstimate estimate;
    // The walk of the copy's own scan, so that the list is the copy's.
    FileList::walk(parameters.sourcePath, nullptr, [&estimate](FileEntry &&entry) {
        estimate.add(entry);
        return true;
    });
    if (contentBytes)
        *contentBytes = estimate.contentBytes();
    QList<PenSpace> spaces;
    for (const Platform::VolumeEntry &volume : volumes) {
        if (volume.letter.isNull())
            continue;
        spaces.append(on(estimate, parameters.format, parameters.fileSystem, drives, volume.letter, volume.size));
    }
    return spaces;
}

bool PenSpace::ofImage(const QString &image, const Platform::DriveBackend *drives,
                       const QList<Platform::VolumeEntry> &volumes, QList<PenSpace> *spaces, quint64 *imageBytes,
                       QString *error)
{
    const qint64 measured = ImageSource::measure(image, [](qint64, qint64) { return true; }, error);
    // Must come before the cast: -1 as quint64 would be a huge size. Neither output has been
    // touched yet.
    if (measured < 0)
        return false;
    const auto bytes = quint64(measured);
    *imageBytes = bytes;
    for (const Platform::VolumeEntry &volume : volumes) {
        if (volume.letter.isNull())
            continue;
        PenSpace space;
        space.letter = volume.letter;
        space.needed = bytes;
        // The backend's 0 for an unknown size, or no backend, makes any image above 0 bytes not
        // fit.
        space.size = drives ? drives->deviceSize(volume.letter) : 0;
        space.fits = space.needed <= space.size;
        spaces->append(space);
    }
    return true;
}
