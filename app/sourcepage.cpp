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

namespace {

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
    auto *folders = new QFileSystemModel(completer);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders->setRootPath(QString());
    completer->setModel(folders);
    sourceEdit->setCompleter(completer);

    labelEdit = new LineEdit(window);
    labelEdit->setObjectName(QStringLiteral("labelEdit"));
    // The longest label any file system keeps; what the chosen one keeps is
    // said next to the field as the operator types.
    labelEdit->setMaxLength(VolumeLabel::NtfsLength);
    ui->horizontalLayoutPenLabel->insertWidget(0, labelEdit);
    connect(labelEdit, &QLineEdit::textChanged, this, &SourcePage::updateLabelAdvice);
    connect(ui->radioButtonNtfs, &QAbstractButton::toggled, this, &SourcePage::updateLabelAdvice);
    connect(ui->groupBoxFormat, &QGroupBox::toggled, this, &SourcePage::updateLabelAdvice);

    readTexts();
    applyFieldTexts();

    sizeCalculator = new CalcFilesSizeThread(this);
    connect(sizeCalculator, &CalcFilesSizeThread::estimateResult, this, &SourcePage::updateEstimate,
            Qt::QueuedConnection);
    connect(sizeCalculator, &CalcFilesSizeThread::sizeResult, this, &SourcePage::updateSize, Qt::QueuedConnection);
    connect(ui->radioButtonNtfs, &QAbstractButton::toggled, this, &SourcePage::showSpaceNeeded);
    connect(ui->groupBoxFormat, &QGroupBox::toggled, this, &SourcePage::showSpaceNeeded);
    connect(sizeCalculator, &CalcFilesSizeThread::calcSize, this, &SourcePage::updateSizeCount);
    connect(sourceEdit, &QLineEdit::textChanged, this, &SourcePage::sourceTextChanged);
}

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
}

void SourcePage::fill(JobFile &job) const
{
    job.sourcePath = sourceEdit->enteredText();
    job.penLabel = labelEdit->enteredText();
}

void SourcePage::apply(const JobFile &job)
{
    sourceEdit->setText(job.sourcePath);
    labelEdit->setText(job.penLabel);
}

void SourcePage::readTexts()
{
    texts.totalSize = ui->labelTotalSize->text();
    texts.totalSizeToolTip = ui->labelTotalSize->toolTip();
    texts.sourceHint = tr("[ Type the path to the source folder ]");
    texts.labelHint = tr("[ Type the pen label ]");
    texts.sourceToolTip = tr("Type the path to the source folder with the files to copy to the USB pens.");
    //: Tool tip of the space needed on each pen: %1 the files' own size, %2 the size of a cluster.
    texts.spaceToolTip = tr("The files take %1. On a pen each file takes whole clusters of its file system, here "
                            "counted at %2 each, so a pen needs more than the files' size. Each pen is checked "
                            "for its own clusters when the job takes it.");
    //: Wait message to calculate source size
    texts.calculating = tr("Calculating size… %1");
}

void SourcePage::applyFieldTexts()
{
    sourceEdit->setHint(texts.sourceHint);
    labelEdit->setHint(texts.labelHint);
    sourceEdit->setToolTip(texts.sourceToolTip);
}

void SourcePage::refreshProblem()
{
    QString problem = SourceRules::problem(sourceEdit->text());
    if (problem.isEmpty() && !measuring && size == 0)
        problem = SourceRules::emptyProblem();
    ui->labelSourceProblem->setText(problem);
}

void SourcePage::sourceTextChanged(const QString &text)
{
    const QString problem = SourceRules::problem(text);
    measuredPath = problem.isEmpty() ? text : QString();
    measuring = !measuredPath.isEmpty();
    lastCount = 0;
    // An empty path stops a count still running for the text before.
    sizeCalculator->setPath(measuredPath);
    ui->page1goTo2->setEnabled(false);
    if (!problem.isEmpty()) {
        showSize(0);
        ui->labelSourceProblem->setText(problem);
        return;
    }
    ui->labelSourceProblem->clear();
    ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(0)));
}

void SourcePage::updateSizeCount(quint64 count)
{
    // Counts of a text since changed may still be on their way.
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    lastCount = count;
    ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(count)));
}

void SourcePage::updateSize(quint64 total)
{
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    measuring = false;
    showSize(total);
    ui->labelSourceProblem->setText(total == 0 ? SourceRules::emptyProblem() : QString());
}

void SourcePage::updateEstimate(const AllocationEstimate &measured)
{
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    estimate = measured;
    estimatePath = measuredPath;
}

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
    if (measuring)
        return;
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

void SourcePage::confirmLabel()
{
    const QString found = SourceRules::autorunLabel(sourceEdit->enteredText());
    if (found.isEmpty() || labelEdit->isTextEmpty())
        return;
    const QString question = tr("The source folder has an autorun.inf file that sets the USB pen label "
                                "to:\n%1\n\nDo you want to replace it with the label:\n%2")
                                 .arg(found, labelEdit->enteredText());
    if (!WindowMessages::ask(window, tr("Change pen label"), question))
        labelEdit->clearText();
}

void SourcePage::chooseFolder(TavroSettings *settings)
{
    // The folder already typed, else where the last pick was made.
    const QString typed = sourceEdit->enteredText();
    const QString start =
        !typed.isEmpty() && QFileInfo(typed).isDir() ? typed : settings->value(keyOpenDir, QDir::homePath());
    const QString folder = QFileDialog::getExistingDirectory(
        window, tr("Choose the source folder"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    sourceEdit->setText(folder);
    settings->setValue(keyOpenDir, folder);
}
