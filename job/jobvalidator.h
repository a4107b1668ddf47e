#pragma once

#include "common/jobparameters.h"

#include <QCoreApplication>
#include <QStringList>

namespace Platform {
class DriveBackend;
}

// Everything about a job that can be known before a pen is touched, checked
// in one place for the window and the command-line runner: a job that could
// only fail pen after pen is refused when it is loaded, with its reasons.
class JobValidator
{
    Q_DECLARE_TR_FUNCTIONS(JobValidator)

public:
    static constexpr int MaxCopies = JobParameters::MaxCopies;
    static constexpr int MaxPorts = JobParameters::MaxPorts;

    // The reasons the job cannot run, one sentence each; empty when it can.
    // Reads the source folder's tree (not its files' contents); sourceBytes,
    // when given, receives the bytes of the files it found.
    static QStringList reasons(const JobParameters &parameters, const Platform::DriveBackend *drives,
                               quint64 *sourceBytes = nullptr);

    // Only the checks that need no file system: counts, label and options.
    static QStringList settingsReasons(const JobParameters &parameters, const Platform::DriveBackend *drives);

private:
    // A disk image instead of a folder: it opens as an image; imageBytes,
    // when given, receives its size where its packing tells it (else 0).
    static QStringList imageReasons(const JobParameters &parameters, const Platform::DriveBackend *drives,
                                    quint64 *imageBytes);
};
