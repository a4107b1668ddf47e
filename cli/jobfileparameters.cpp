/*
 * Copies a job file's settings into the parameters a run takes, with the MD5 and NTFS choices as 1
 * or 0. The source size comes from the caller, which may pass 0 and fill it in later.
 */
#include "cli/jobfileparameters.h"

#include "storage/jobfile.h"

namespace JobFileParameters {

JobParameters of(const JobFile &job, quint64 sourceSize)
{
    JobParameters parameters;
    parameters.virusProtection = job.groupBoxVirusProt;
    parameters.format = job.groupBoxFormat;
    parameters.integrity = job.groupBoxIntegrity;
    parameters.integrityMd5 = job.md5() ? 1 : 0;
    parameters.fileSystem = job.ntfs() ? 1 : 0;
    parameters.label = job.penLabel;
    parameters.sourcePath = job.sourcePath;
    parameters.portsUsb = job.spinBoxThreadNum;
    parameters.totalCopies = job.spinBoxTotalCopies;
    parameters.sourceSize = sourceSize;
    return parameters;
}

} // namespace JobFileParameters
