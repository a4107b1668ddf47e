/*
 * Decides whether a job can run at all and gathers the causes as translated sentences; an empty
 * list means that none was found. The settings are judged first, then the source, with a disk
 * image and a folder each going their own way. Faults in the settings add up, while a source that
 * is missing or of the wrong kind ends the checks at once, because the later ones build on it. No
 * state is kept between calls. The drive backend may be null; the checks that ask it are then
 * skipped.
 */
#include "job/jobvalidator.h"

#include "common/driveletter.h"
#include "common/volumelabel.h"
#include "copy/filelist.h"
#include "copy/imagechecksum.h"
#include "copy/imagesource.h"
#include "copy/longpath.h"
#include "platform/drivebackend.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace {

// A few named files tell the operator what to mend; a thousand would hide it.
constexpr int MaxNamedFiles = 5;

// The whole relative path must equal the name, so an autorun.inf in a subfolder does not count,
// while AUTORUN.INF at the top does.
bool bringsAutorun(const FileList &files)
{
    for (const FileEntry &entry : files.entries()) {
        if (DriveLetter::relativePart(entry.targetPath).compare(QLatin1String("autorun.inf"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList JobValidator::settingsReasons(const JobParameters &p, const Platform::DriveBackend *drives)
{
    QStringList reasons;
    if (p.totalCopies < 1 || p.totalCopies > MaxCopies)
        reasons << tr("The job asks for %n copies; it can make 1 to %1.", nullptr, p.totalCopies).arg(MaxCopies);
    const int maxPorts = JobParameters::mostPorts(p.totalCopies);
    // Checked even when the copies were refused above: a job of 0 copies on 0 ports gets both
    // reasons.
    if (p.portsUsb < 1 || p.portsUsb > maxPorts)
        reasons << tr("The job uses %n USB port(s); it can use 1 to %1 (no more than the copies, and a pen needs "
                      "a drive letter of its own).",
                      nullptr, p.portsUsb)
                       .arg(maxPorts);

    // An image brings its own file systems and labels: the pens' settings
    // do not apply to it.
    if (p.imageJob())
        return reasons;
    if (!p.label.isEmpty()) {
        const QString refused = VolumeLabel::refusal(p.label, VolumeLabel::checkedAgainst(p.format, p.fileSystem));
        if (!refused.isEmpty())
            reasons << tr("The label \"%1\" cannot be written: %2").arg(p.label, refused);
    }
    // Without a format the pens keep the file system they have, so what the system can format does
    // not matter.
    if (p.format && drives) {
        const FileSystem chosen = p.fileSystem;
        if (!drives->canFormat(chosen))
            reasons << tr("Pens cannot be formatted with %1 on this system.")
                           .arg(chosen == FileSystem::Ntfs ? QStringLiteral("NTFS") : QStringLiteral("FAT32"));
    }
    // NTFS chosen without a format is refused too: the chosen file system only reaches a pen by
    // formatting it.
    if (p.virusProtection && !(p.format && p.fileSystem == FileSystem::Ntfs))
        reasons << tr("The protection against viruses needs the pens formatted with NTFS.");
    return reasons;
}

QStringList JobValidator::reasons(const JobParameters &p, const Platform::DriveBackend *drives, quint64 *sourceBytes)
{
    // Set before any check, so that an early return leaves 0 and not the caller's old value.
    if (sourceBytes)
        *sourceBytes = 0;
    // Refused settings do not end the checks: the operator sees them together with what is wrong
    // with the source.
    QStringList reasons = settingsReasons(p, drives);

    if (p.imageJob()) {
        reasons << imageReasons(p, drives, sourceBytes);
        return reasons;
    }
    if (p.sourcePath.isEmpty()) {
        reasons << tr("The job names no source folder.");
        return reasons;
    }
    const QFileInfo source(p.sourcePath);
    if (!source.exists()) {
        reasons << tr("The source folder %1 does not exist.").arg(p.sourcePath);
        return reasons;
    }
    if (!source.isDir()) {
        reasons << tr("The source %1 is a file, not a folder.").arg(p.sourcePath);
        return reasons;
    }
    // Listing a folder takes the read permission, reaching its entries the execute permission.
    if (!source.isReadable() || !source.isExecutable()) {
        reasons << tr("The source folder %1 cannot be read.").arg(p.sourcePath);
        return reasons;
    }
    // Asked before the tree is walked, so that pens are not scanned as a source.
    if (drives && drives->holdsPens(p.sourcePath)) {
        reasons << tr("The source folder %1 is, or holds, the pens: the job would write into its own source.")
                       .arg(p.sourcePath);
        return reasons;
    }

    FileList files;
    // No abort check is passed: the caller waits until the whole tree is listed.
    files.build(p.sourcePath, nullptr);
    int fileCount = 0;
    QStringList unreadable;
    QStringList special;
    for (const FileEntry &entry : files.entries()) {
        const QString path = QDir::toNativeSeparators(entry.sourcePath);
        switch (entry.kind) {
        case FileEntry::Directory:
        case FileEntry::DeadLink: // holds nothing; the copy names it and leaves it out
            break;
        case FileEntry::Uncopyable:
            special << (entry.problem.isEmpty() ? path : tr("%1 (%2)").arg(path, entry.problem));
            break;
        case FileEntry::File:
            ++fileCount;
            // A negative size counts as 0; cast as it is, -1 would add 18446744073709551615 bytes.
            // Files found unreadable below are counted all the same.
            if (sourceBytes)
                *sourceBytes += quint64(std::max<qint64>(0, entry.size));
            // By the name's bytes and through its folders, as the copy opens it.
            if (!LongPath::mayAccess(entry.sourceNative, R_OK))
                unreadable << path;
            break;
        }
    }
    // Folders, dead links and entries that cannot be copied do not count as files, so a source of
    // nothing else is refused here.
    if (fileCount == 0)
        reasons << tr("The source folder %1 holds no file.").arg(p.sourcePath);
    // The count covers them all, the names only the first: 8 unreadable files are reported as 8,
    // with 5 named.
    if (!unreadable.isEmpty())
        reasons << tr("%n source file(s) cannot be read: %1", nullptr, int(unreadable.size()))
                       .arg(unreadable.mid(0, MaxNamedFiles).join(QStringLiteral(", ")));
    if (!special.isEmpty())
        reasons << tr("%n source entry(s) cannot be copied: %1", nullptr, int(special.size()))
                       .arg(special.mid(0, MaxNamedFiles).join(QStringLiteral(", ")));
    if (p.virusProtection && p.label.isEmpty() && !bringsAutorun(files))
        reasons << tr("The protection against viruses locks the pen's autorun.inf, which only a label or the source "
                      "brings: give the pens a label.");
    return reasons;
}

QStringList JobValidator::imageReasons(const JobParameters &p, const Platform::DriveBackend *drives,
                                       quint64 *imageBytes)
{
    QStringList reasons;
    // An image job is recognised before the folder is looked at, so a job naming both ends up
    // here.
    if (!p.sourcePath.isEmpty()) {
        reasons << tr("The job names both a source folder and a disk image; it takes one of them.");
        return reasons;
    }
    const QFileInfo image(p.sourceImage);
    if (!image.exists()) {
        reasons << tr("The disk image %1 does not exist.").arg(p.sourceImage);
        return reasons;
    }
    if (!image.isFile()) {
        reasons << tr("The disk image %1 is not a file.").arg(p.sourceImage);
        return reasons;
    }
    if (drives && drives->holdsPens(image.absoluteFilePath())) {
        reasons << tr("The disk image %1 lies among the pens' own files: the job would write into its own source.")
                       .arg(p.sourceImage);
        return reasons;
    }
    ImageSource source(p.sourceImage);
    QString refusal;
    if (!source.open(&refusal)) {
        reasons << tr("The disk image %1 cannot be used: %2").arg(p.sourceImage, refusal);
        return reasons;
    }
    QString unusable;
    // The checksum itself is dropped; Monitor::start() reads it again. An unusable one does not
    // return early, so the image's size is still handed out.
    ImageChecksum::besideImage(p.sourceImage, &unusable);
    if (!unusable.isEmpty())
        reasons << unusable;
    // Where the packing does not tell the size, the job measures it once
    // before its first set.
    if (imageBytes)
        *imageBytes = quint64(std::max<qint64>(0, source.knownSize()));
    return reasons;
}
