/*
 * Runs the page where the operator picks a folder or a disk image and labels the pens. An edit of
 * the source text goes to sourceTextChanged: a folder that passes the rules is handed to a
 * counter, which reports progress, an estimate and the final size by signals, while an image is
 * judged at once. The button to the next page opens when that outcome is good. measuredPath holds
 * the text being counted, and reports are dropped once the field says something else. The size and
 * estimate are kept, so that a change of format or language redraws the label without a new count.
 */
#include "app/sourcepage.h"

#include "app/formrules.h"
#include "app/lineedit.h"
#include "app/sizetext.h"
#include "app/sourcerules.h"
#include "app/windowmessages.h"
#include "common/volumelabel.h"
#include "copy/calcfilessizethread.h"
#include "storage/jobfile.h"
#include "storage/tavrosettings.h"
#include "ui_pencopier.h"

#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>

namespace {

// Holds the folder of the last pick, shared by the folder and the image dialog.
const QString keyOpenDir = QStringLiteral("OPEN_DIR");

} // namespace

SourcePage::SourcePage(Ui::PenCopierClass *form, QWidget *window)
    : QObject(window)
    , ui(form)
    , window(window)
{
    sourceEdit = new LineEdit(window);
    sourceEdit->setObjectName(QStringLiteral("sourceEdit"));
    ui->horizontalLayoutSource->insertWidget(0, sourceEdit);
    auto *completer = new QCompleter(this);
    completions = new QFileSystemModel(completer);
    completions->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path lets the completion start from any drive, not from one folder.
    completions->setRootPath(QString());
    completer->setModel(completions);
    sourceEdit->setCompleter(completer);

    labelEdit = new LineEdit(window);
    labelEdit->setObjectName(QStringLiteral("labelEdit"));
    // The longest label any file system keeps; what the chosen one keeps is
    // said next to the field as the operator types.
    labelEdit->setMaxLength(VolumeLabel::NtfsLength);
    ui->horizontalLayoutPenLabel->insertWidget(0, labelEdit);
    // The advice depends on the label, the file system and whether the pens are formatted, so a
    // change of any of the three renews it.
    connect(labelEdit, &QLineEdit::textChanged, this, &SourcePage::updateLabelAdvice);
    connect(ui->radioButtonNtfs, &QAbstractButton::toggled, this, &SourcePage::updateLabelAdvice);
    connect(ui->groupBoxFormat, &QGroupBox::toggled, this, &SourcePage::updateLabelAdvice);

    imageNote = new QLabel(window);
    imageNote->setObjectName(QStringLiteral("imageNote"));
    imageNote->setWordWrap(true);
    imageNote->setTextFormat(Qt::PlainText);
    // Its lines are read whole: the page grows with them.
    imageNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    imageNote->hide();
    ui->verticalLayoutGroupSource->addWidget(imageNote);
    checksumEdit = new LineEdit(window);
    checksumEdit->setObjectName(QStringLiteral("checksumEdit"));
    // A SHA-256 is 32 bytes, written as 64 hexadecimal digits.
    checksumEdit->setMaxLength(64);
    checksumEdit->hide();
    ui->verticalLayoutGroupSource->addWidget(checksumEdit);
    connect(checksumEdit, &QLineEdit::textChanged, this, [this] { refreshProblem(); });
    connect(ui->radioButtonImage, &QAbstractButton::toggled, this, &SourcePage::kindChanged);

    // The size label still holds its template at this point. It must be read before anything
    // writes a size into the label, or the %1 would be lost.
    readTexts();
    applyFieldTexts();

    sizeCalculator = new CalcFilesSizeThread(this);
    // Queued results arrive through the event loop, possibly after the operator has typed on; the
    // slots therefore compare measuredPath with the field before they use them.
    connect(sizeCalculator, &CalcFilesSizeThread::estimateResult, this, &SourcePage::updateEstimate,
            Qt::QueuedConnection);
    connect(sizeCalculator, &CalcFilesSizeThread::sizeResult, this, &SourcePage::updateSize, Qt::QueuedConnection);
    // The same files take a different space on NTFS and FAT32, so the figure is worked out again
    // from the kept estimate, without another count.
    connect(ui->radioButtonNtfs, &QAbstractButton::toggled, this, &SourcePage::showSpaceNeeded);
    connect(ui->groupBoxFormat, &QGroupBox::toggled, this, &SourcePage::showSpaceNeeded);
    connect(sizeCalculator, &CalcFilesSizeThread::calcSize, this, &SourcePage::updateSizeCount);
    connect(sourceEdit, &QLineEdit::textChanged, this, &SourcePage::sourceTextChanged);
}

// Call it after the form has been retranslated, because readTexts takes the size template from the
// label itself. Afterwards the label is filled again: with the running count while one is under
// way, else with the space needed. For an image showSpaceNeeded does nothing, and refreshProblem
// writes the size instead.
void SourcePage::retranslate()
{
    readTexts();
    applyFieldTexts();
    if (measuring)
        ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(lastCount)));
    else
        showSpaceNeeded();
    refreshProblem();
    updateLabelAdvice();
}

void SourcePage::reset()
{
    size = 0;
    estimatePath.clear();
    ui->labelTotalSize->setText(texts.totalSize.arg(SizeText::of(0)));
    ui->labelTotalSize->setToolTip(texts.totalSizeToolTip);
    ui->labelSourceProblem->clear();
    sourceEdit->clearText();
    labelEdit->clearText();
    checksumEdit->clearText();
    // Coming back from an image, this toggles kindChanged, which hides the image's fields and
    // judges the source text as a folder again.
    ui->radioButtonFolder->setChecked(true);
}

bool SourcePage::imageChosen() const
{
    return ui->radioButtonImage->isChecked();
}

void SourcePage::kindChanged()
{
    const bool image = imageChosen();
    // The format, the label, the autorun lock and the check's kind do not
    // apply to an image: it is written whole and always read back.
    ui->groupBoxPenSettings->setEnabled(!image);
    imageNote->setVisible(image);
    checksumEdit->setVisible(image);
    completions->setFilter(image ? QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot
                                 : QDir::AllDirs | QDir::NoDotAndDotDot);
    applyFieldTexts();
    // The text stays but its meaning changes, so it is judged anew: a path that is a good folder
    // is not a good image. Going to an image also stops a count still running.
    sourceTextChanged(sourceEdit->text());
}

// Writes only the source field of the chosen kind and leaves the other as the caller passed it.
// Since a filled sourceImage is what marks an image job, a folder job needs a JobFile whose
// sourceImage is empty.
void SourcePage::fill(JobFile &job) const
{
    (imageChosen() ? job.sourceImage : job.sourcePath) = sourceEdit->enteredText();
    job.penLabel = labelEdit->enteredText();
    // Brings the checksum to one form: " AB12 " is stored as "ab12".
    if (imageChosen())
        job.imageSha256 = checksumEdit->enteredText().trimmed().toLower();
}

void SourcePage::apply(const JobFile &job)
{
    // The kind is set before the text, so that the new path is judged by the rules of its own
    // kind. The other way round, an image's path would first be checked as a folder.
    const bool image = !job.sourceImage.isEmpty();
    (image ? ui->radioButtonImage : ui->radioButtonFolder)->setChecked(true);
    sourceEdit->setText(image ? job.sourceImage : job.sourcePath);
    labelEdit->setText(job.penLabel);
    checksumEdit->setText(job.imageSha256);
}

// The size text and its tool tip come from the form, the others from tr(). They are kept with
// their %1 unfilled, so that each redraw can put in a new value.
void SourcePage::readTexts()
{
    texts.totalSize = ui->labelTotalSize->text();
    texts.totalSizeToolTip = ui->labelTotalSize->toolTip();
    texts.sourceHint = tr("[ Type the path to the source folder ]");
    texts.labelHint = tr("[ Type the pen label ]");
    texts.sourceToolTip = tr("Type the path to the source folder with the files to copy to the USB pens.");
    texts.imageHint = tr("[ Type the path to the disk image ]");
    texts.imageToolTip = tr("Type the path to the disk image to write over each USB pen.");
    //: %1 the size of the disk image once unpacked.
    texts.imageSize = tr("Size of the image: %1");
    texts.imageSizeUnknown = tr("Size of the image: measured when the job starts");
    texts.checksumHint = tr("[ SHA-256 the image must have (optional) ]");
    texts.checksumToolTip = tr("The image's SHA-256, 64 hexadecimal digits, as its maker publishes it; without one, "
                               "a .sha256 file beside the image is used when there is one.");
    texts.imageNote = tr("A disk image brings its own file systems and label: it is written over each whole pen "
                         "and each pen is read back and compared with it. The pens' settings do not apply.");
    //: Tool tip of the space needed on each pen: %1 the files' own size, %2 the size of a cluster.
    texts.spaceToolTip = tr("The files take %1. On a pen each file takes whole clusters of its file system, here "
                            "counted at %2 each, so a pen needs more than the files' size. Each pen is checked "
                            "for its own clusters when the job takes it.");
    //: Wait message to calculate source size
    texts.calculating = tr("Calculating size… %1");
}

void SourcePage::applyFieldTexts()
{
    const bool image = imageChosen();
    sourceEdit->setHint(image ? texts.imageHint : texts.sourceHint);
    labelEdit->setHint(texts.labelHint);
    sourceEdit->setToolTip(image ? texts.imageToolTip : texts.sourceToolTip);
    sourceEdit->setAccessibleName(image ? tr("Disk image") : tr("Source folder"));
    ui->addPath->setAccessibleName(image ? tr("Choose the disk image") : tr("Choose the source folder"));
    checksumEdit->setAccessibleName(tr("SHA-256 of the image"));
    imageNote->setText(texts.imageNote);
    checksumEdit->setHint(texts.checksumHint);
    checksumEdit->setToolTip(texts.checksumToolTip);
}

// Writes the problem again for the text as it stands. For a folder it starts no new count; for an
// image the whole check is repeated, which also takes in a changed checksum.
void SourcePage::refreshProblem()
{
    if (imageChosen()) {
        imageTextChanged(sourceEdit->text());
        return;
    }
    QString problem = SourceRules::problem(sourceEdit->text());
    // While a count runs, size does not yet belong to this text, so an empty source is reported
    // only after the count has ended.
    if (problem.isEmpty() && !measuring && size == 0)
        problem = SourceRules::emptyProblem();
    ui->labelSourceProblem->setText(problem);
}

void SourcePage::sourceTextChanged(const QString &text)
{
    if (imageChosen()) {
        imageTextChanged(text);
        return;
    }
    const QString problem = SourceRules::problem(text);
    // Only a path without a problem is measured. An empty measuredPath also makes the slots drop
    // late results.
    measuredPath = problem.isEmpty() ? text : QString();
    measuring = !measuredPath.isEmpty();
    lastCount = 0;
    // An empty path stops a count still running for the text before.
    sizeCalculator->setPath(measuredPath);
    // Stays shut until updateSize brings a total other than zero for this text.
    ui->page1goTo2->setEnabled(false);
    if (!problem.isEmpty()) {
        showSize(0);
        ui->labelSourceProblem->setText(problem);
        return;
    }
    ui->labelSourceProblem->clear();
    ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(0)));
}

void SourcePage::imageTextChanged(const QString &text)
{
    // A count still running for a folder is of no use any more.
    measuredPath.clear();
    measuring = false;
    sizeCalculator->setPath(QString());
    // Stays at -1 when the check cannot tell the size beforehand.
    qint64 known = -1;
    QString problem = SourceRules::imageProblem(text, &known);
    if (problem.isEmpty())
        problem = SourceRules::checksumProblem(checksumEdit->enteredText());
    // The test for a positive value keeps -1 from turning into a huge unsigned number. With known
    // at 4096 the size is 4096 and the label says 4 KB; with -1 the size is 0 and the label says
    // it is measured when the job starts.
    size = problem.isEmpty() && known > 0 ? quint64(known) : 0;
    ui->labelSourceProblem->setText(problem);
    const QString shown = !problem.isEmpty() ? texts.totalSize.arg(SizeText::of(0))
                          : known >= 0       ? texts.imageSize.arg(SizeText::of(quint64(known)))
                                             : texts.imageSizeUnknown;
    ui->labelTotalSize->setText(shown);
    ui->labelTotalSize->setToolTip(QString());
    // Unlike a folder, an image may go on with a size of 0, as its size can be unknown until the
    // job runs.
    ui->page1goTo2->setEnabled(problem.isEmpty());
}

void SourcePage::updateSizeCount(quint64 count)
{
    // Counts of a text since changed may still be on their way.
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    // Kept so that retranslate can show the running count in the new language.
    lastCount = count;
    ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(count)));
}

void SourcePage::updateSize(quint64 total)
{
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    // Must be cleared before showSize, because showSpaceNeeded leaves the label alone while a
    // count is running.
    measuring = false;
    showSize(total);
    ui->labelSourceProblem->setText(total == 0 ? SourceRules::emptyProblem() : QString());
}

// Only stores the estimate together with the path it belongs to. The label takes it up the next
// time showSpaceNeeded runs.
void SourcePage::updateEstimate(const AllocationEstimate &measured)
{
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    estimate = measured;
    estimatePath = measuredPath;
}

// Gives the files' plain size when there is no estimate for the text now in the field. Otherwise
// it counts whole clusters: those of NTFS only when the pens are formatted with it, and the
// largest of FAT32 in all other cases, including pens that keep their file system.
quint64 SourcePage::spaceNeeded() const
{
    if (size == 0 || estimatePath != sourceEdit->text())
        return size;
    const bool ntfs = ui->groupBoxFormat->isChecked() && ui->radioButtonNtfs->isChecked();
    return ntfs ? estimate.bytes(AllocationEstimate::NtfsCluster, FileSystem::Ntfs)
                : estimate.bytes(AllocationEstimate::LargestFat32Cluster, FileSystem::Fat32);
}

void SourcePage::showSpaceNeeded()
{
    if (measuring || imageChosen())
        return;
    // The same condition as in spaceNeeded: the tool tip speaks of clusters only when the figure
    // shown was counted in them.
    const bool known = size != 0 && estimatePath == sourceEdit->text();
    ui->labelTotalSize->setText(texts.totalSize.arg(SizeText::of(spaceNeeded())));
    const bool ntfs = ui->groupBoxFormat->isChecked() && ui->radioButtonNtfs->isChecked();
    const quint32 cluster = ntfs ? AllocationEstimate::NtfsCluster : AllocationEstimate::LargestFat32Cluster;
    const QString tip =
        known ? texts.spaceToolTip.arg(SizeText::of(size), SizeText::of(cluster)) : texts.totalSizeToolTip;
    ui->labelTotalSize->setToolTip(tip);
    ui->labelTotalSize->setAccessibleDescription(tip);
}

void SourcePage::showSize(quint64 total)
{
    // Set first, since showSpaceNeeded reads it. A total of 0, from a refused path or an empty
    // folder, keeps the next page shut.
    size = total;
    showSpaceNeeded();
    ui->page1goTo2->setEnabled(total != 0);
}

void SourcePage::updateLabelAdvice()
{
    const QString label = labelEdit->enteredText();
    const bool format = ui->groupBoxFormat->isChecked();
    const bool ntfs = ui->radioButtonNtfs->isChecked();
    ui->labelPenLabelAdvice->setText(FormRules::labelAdvice(label, format, ntfs));
    // A label that cannot be written reads as a problem, the rest as a note.
    ui->labelPenLabelAdvice->setStyleSheet(
        FormRules::labelRefusal(label, format, ntfs).isEmpty() ? QString() : QStringLiteral("color: #a40000;"));
}

// Asks only when the folder's autorun.inf names a label and the operator has typed one too. Yes
// keeps the typed label; no clears the field. An image has no use for either.
void SourcePage::confirmLabel()
{
    if (imageChosen())
        return;
    const QString found = SourceRules::autorunLabel(sourceEdit->enteredText());
    if (found.isEmpty() || labelEdit->isTextEmpty())
        return;
    const QString question = tr("The source folder has an autorun.inf file that sets the USB pen label "
                                "to:\n%1\n\nDo you want to replace it with the label:\n%2")
                                 .arg(found, labelEdit->enteredText());
    if (!WindowMessages::ask(window, tr("Change pen label"), question))
        labelEdit->clearText();
}

void SourcePage::chooseSource(TavroSettings *settings)
{
    // The folder already typed (or the image's), else where the last pick
    // was made.
    const QString typed = sourceEdit->enteredText();
    const QFileInfo typedInfo(typed);
    // A typed folder is opened itself, and a typed file opens the folder around it: for
    // /data/pen.img the dialog starts in /data. A path that does not exist falls back to the last
    // pick, or to the home folder before the first one.
    const QString start = typed.isEmpty()        ? settings->value(keyOpenDir, QDir::homePath())
                          : typedInfo.isDir()    ? typed
                          : typedInfo.exists()   ? typedInfo.absolutePath()
                                                 : settings->value(keyOpenDir, QDir::homePath());
    QString chosen;
    if (imageChosen()) {
        chosen = QFileDialog::getOpenFileName(
            window, tr("Choose the disk image"), start,
            tr("Disk images (*.img *.iso *.raw *.bin *.gz *.xz *.zst *.bz2 *.zip);;All files (*)"), nullptr,
            QFileDialog::DontResolveSymlinks);
    } else {
        chosen = QFileDialog::getExistingDirectory(window, tr("Choose the source folder"), start,
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    }
    // A cancelled dialog returns an empty path; the field and the remembered folder then stay as
    // they are.
    if (chosen.isEmpty())
        return;
    sourceEdit->setText(chosen);
    // For an image the folder around it is remembered, because the next dialog, of either kind,
    // has to start in a folder.
    settings->setValue(keyOpenDir, imageChosen() ? QFileInfo(chosen).absolutePath() : chosen);
}
