#pragma once

#include "common/jobparameters.h"

#include <QChar>
#include <QList>

namespace Platform {
class DriveBackend;
}

// What a job's copy takes on each pen, as the pen's file system allocates
// it, and whether the pen has that room: the numbers the space check of a
// set goes by, for a caller that only looks.
struct PenSpace
{
    QChar letter;
    quint64 needed = 0;    // bytes, files and folders in whole clusters
    quint32 cluster = 0;   // the cluster counted
    quint64 available = 0; // the pen's size when the job formats it, else its free bytes
    bool fits = false;

    // The source's files' own bytes, and one entry per pen.
    static QList<PenSpace> of(const JobParameters &parameters, const Platform::DriveBackend *drives,
                              const QList<QChar> &pens, quint64 *contentBytes = nullptr);
};
