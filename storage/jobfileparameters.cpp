/*
 * Turns the settings of a job file into the parameters of a run. It first copies them field by
 * field, then, for an image job, overrides those that do not apply; the overrides have to come
 * last, as they undo copied values.
 */
#include "storage/jobfileparameters.h"

#include "storage/jobfile.h"

namespace JobFileParameters {

JobParameters of(const JobFile &job, quint64 sourceSize)
{
    JobParameters parameters;
    parameters.virusProtection = job.groupBoxVirusProt;
    parameters.format = job.groupBoxFormat;
    parameters.integrity = job.groupBoxIntegrity;
    parameters.integrityMode = job.md5() ? IntegrityMode::Md5 : IntegrityMode::Quick;
    // Both choices ticked, or neither, gives FAT32: ntfs() wants NTFS ticked and FAT32 not.
    parameters.fileSystem = job.ntfs() ? FileSystem::Ntfs : FileSystem::Fat32;
    parameters.label = job.penLabel;
    parameters.sourcePath = job.sourcePath;
    parameters.portsUsb = job.spinBoxThreadNum;
    parameters.continuousPorts = job.continuousPorts;
    parameters.totalCopies = job.spinBoxTotalCopies;
    parameters.sourceSize = sourceSize;
    parameters.sourceImage = job.sourceImage;
    parameters.imageSha256 = job.imageSha256;
    if (parameters.imageJob()) {
        // An image brings its own file systems and labels, and is always
        // read back from each pen.
        parameters.format = false;
        parameters.label.clear();
        parameters.virusProtection = false;
        // Only the switch is forced: integrityMode keeps the job's choice, Quick unless MD5 is
        // ticked.
        parameters.integrity = true;
    }
    return parameters;
}

} // namespace JobFileParameters
