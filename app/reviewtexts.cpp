/*
 * Turns a job file and its measured size into the texts of the Review page and at most one reason
 * why the job cannot start. The values of a folder job are filled in first; a disk image then
 * replaces those that do not apply to it and returns early. The checks run in a fixed order and
 * the first one that fails supplies the problem.
 */
#include "app/reviewtexts.h"

#include "app/formrules.h"
#include "app/sizetext.h"
#include "app/sourcerules.h"
#include "storage/jobfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace {

// The struct has no tr() of its own, so the translation context is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("ReviewTexts", text);
}

} // namespace

ReviewTexts ReviewTexts::of(const JobFile &job, quint64 sourceSize, const QLocale &locale)
{
    ReviewTexts texts;
    const bool ntfs = job.ntfs();
    texts.sourceFolder = QDir::toNativeSeparators(job.sourcePath);
    texts.totalSize = SizeText::of(sourceSize);

    // A label the pens cannot take whole is refused below, never shown cut.
    texts.penLabel = job.penLabel.isEmpty() ? tr("Undefined") : job.penLabel;

    if (!job.groupBoxIntegrity)
        texts.verification = tr("No");
    else
        texts.verification = job.radioButtonCheckMd5 ? QStringLiteral("MD5") : tr("Quick");

    texts.fileSystem = !job.groupBoxFormat ? tr("No") : ntfs ? QStringLiteral("NTFS") : QStringLiteral("FAT32");
    // The autorun lock counts only together with a format: ticked without one, it still reads
    // "No".
    texts.virusProtection = job.groupBoxFormat && job.groupBoxVirusProt ? tr("Yes") : tr("No");
    if (job.groupBoxFormat)
        texts.formatWarning = tr("WARNING: Format ERASES the USB pens. Everything on every pen of this job is deleted "
                                 "for good before the copy. Plug in only pens whose files may be lost.");
    texts.copies = locale.toString(job.spinBoxTotalCopies);
    texts.ports = job.continuousPorts ? tr("%1, each on its own").arg(locale.toString(job.spinBoxThreadNum))
                                      : locale.toString(job.spinBoxThreadNum);

    if (!job.sourceImage.isEmpty()) {
        // An image is written whole: it brings its own file systems and
        // label, and every pen is read back.
        texts.sourceFolder = QDir::toNativeSeparators(job.sourceImage);
        // Zero here means a size not known beforehand, not an empty source, so it is no problem as
        // it would be for a folder.
        if (sourceSize == 0)
            texts.totalSize = tr("measured when the job starts");
        texts.penLabel = tr("the image's own");
        texts.verification = job.imageSha256.isEmpty()
                                 ? tr("each pen read back and compared")
                                 : tr("each pen read back and compared; the image must have the SHA-256 %1")
                                       .arg(job.imageSha256);
        texts.fileSystem = tr("No: the image is written over the whole pen");
        texts.virusProtection = tr("No");
        texts.formatWarning = tr("WARNING: The image is written over the whole USB pen. Everything on every pen "
                                 "of this job is deleted for good. Plug in only pens whose files may be lost.");
        texts.problem = SourceRules::imageProblem(job.sourceImage);
        if (texts.problem.isEmpty())
            texts.problem = SourceRules::checksumProblem(job.imageSha256);
        if (texts.problem.isEmpty())
            texts.problem = job.conflict();
        // Leaves before the folder's checks, which would judge the source path and the label,
        // neither of which an image job uses.
        return texts;
    }

    // A job that cannot do its work is stopped here, before any pen is touched.
    const QString sourceProblem = SourceRules::problem(job.sourcePath);
    // The source comes before its size: a path that fails the rules is named as such, not reported
    // as an empty folder.
    if (!sourceProblem.isEmpty())
        texts.problem = sourceProblem;
    else if (sourceSize == 0)
        texts.problem = SourceRules::emptyProblem();
    else if (const QString refused = FormRules::labelRefusal(job.penLabel, job.groupBoxFormat, ntfs);
             !refused.isEmpty())
        texts.problem = refused;
    else
        texts.problem = job.conflict();
    return texts;
}
