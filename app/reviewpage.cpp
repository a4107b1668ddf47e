#include "app/reviewpage.h"

#include "app/reviewtexts.h"
#include "cli/jobfileparameters.h"
#include "job/jobvalidator.h"
#include "storage/jobfile.h"
#include "ui_pencopier.h"

#include <QLocale>

ReviewPage::ReviewPage(Ui::PenCopierClass *form, const Platform::DriveBackend *drives, QObject *parent)
    : QObject(parent)
    , ui(form)
    , drives(drives)
{
    retranslate();
}

void ReviewPage::retranslate()
{
    templates.sourceFolder = ui->labelConfSourceFolder->text();
    templates.totalSize = ui->labelConfTotalSize->text();
    templates.penLabel = ui->labelConfPenLabel->text();
    templates.verification = ui->labelConfVerification->text();
    templates.fileSystem = ui->labelConfFileSystem->text();
    templates.virusProtection = ui->labelConfVirusProt->text();
    templates.copies = ui->labelConfTotalPens->text();
    templates.ports = ui->labelConfPensTime->text();
}

void ReviewPage::fill(const JobFile &job, quint64 sourceSize)
{
    const ReviewTexts review = ReviewTexts::of(job, sourceSize, QLocale());
    ui->labelConfSourceFolder->setText(templates.sourceFolder.arg(review.sourceFolder));
    ui->labelConfTotalSize->setText(templates.totalSize.arg(review.totalSize));
    ui->labelConfPenLabel->setText(templates.penLabel.arg(review.penLabel));
    ui->labelConfVerification->setText(templates.verification.arg(review.verification));
    ui->labelConfFileSystem->setText(templates.fileSystem.arg(review.fileSystem));
    ui->labelConfVirusProt->setText(templates.virusProtection.arg(review.virusProtection));
    ui->labelConfTotalPens->setText(templates.copies.arg(review.copies));
    ui->labelConfPensTime->setText(templates.ports.arg(review.ports));
    // The form's own rules first, then everything the controller would
    // refuse.
    QString problem = review.problem;
    if (problem.isEmpty())
        problem = JobValidator::reasons(JobFileParameters::of(job, sourceSize), drives).join(u'\n');
    ui->labelConfProblem->setText(problem);
    ui->startCopy->setEnabled(problem.isEmpty());
}
