#pragma once

#include "common/jobparameters.h"
#include "platform/volumeentry.h"

#include <QChar>
#include <QList>

namespace Platform {
class DriveBackend;
}
class AllocationEstimate;

// What a job's copy takes on each pen, as the pen's file system allocates
// it, beside the pen's size: the numbers the space check of a set goes by,
// for a caller that only looks. Nothing is mounted to find them; the free
// space of a pen that is not formatted is checked when a job takes it.
struct PenSpace
{
    QChar letter;
    quint64 needed = 0;  // bytes, files and folders in whole clusters
    quint32 cluster = 0; // the cluster counted
    quint64 size = 0;    // the pen's size
    bool fits = false;   // needed <= size

    // What the estimate takes on the pen at a letter of so many bytes, with
    // the cluster its copy will meet: the format's, else the pen's own (asked
    // of the backend only when it is not formatted), else FAT32's by size.
    static PenSpace on(const AllocationEstimate &estimate, bool format, FileSystem fileSystem,
                       const Platform::DriveBackend *drives, QChar letter, quint64 size);
    // One entry per pen of the list (entries without a letter are no pens);
    // contentBytes gets the source files' own bytes.
    static QList<PenSpace> of(const JobParameters &parameters, const Platform::DriveBackend *drives,
                              const QList<Platform::VolumeEntry> &volumes, quint64 *contentBytes = nullptr);
    // The same for a disk image, which takes each pen's whole medium (no
    // cluster is counted); its size is measured where its packing does not
    // tell it. False with the reason when the image cannot be read.
    static bool ofImage(const QString &image, const Platform::DriveBackend *drives,
                        const QList<Platform::VolumeEntry> &volumes, QList<PenSpace> *spaces, quint64 *imageBytes,
                        QString *error);
};
