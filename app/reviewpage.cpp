#include "app/reviewpage.h"

#include "app/labelelider.h"
#include "app/reviewtexts.h"
#include "job/jobvalidator.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"
#include "ui_pencopier.h"

#include <QLocale>

ReviewPage::ReviewPage(Ui::PenCopierClass *form, const Platform::DriveBackend *drives, QObject *parent)
    : QObject(parent)
    , ui(form)
    , drives(drives)
    , lines{{form->labelConfSourceFolder, &ReviewTexts::sourceFolder, {}},
            {form->labelConfTotalSize, &ReviewTexts::totalSize, {}},
            {form->labelConfPenLabel, &ReviewTexts::penLabel, {}},
            {form->labelConfVerification, &ReviewTexts::verification, {}},
            {form->labelConfFileSystem, &ReviewTexts::fileSystem, {}},
            {form->labelConfVirusProt, &ReviewTexts::virusProtection, {}},
            {form->labelConfTotalPens, &ReviewTexts::copies, {}},
            {form->labelConfPensTime, &ReviewTexts::ports, {}}}
{
    sourceFolder = new LabelElider(form->labelConfSourceFolder);
    retranslate();
}

void ReviewPage::retranslate()
{
    for (Line &line : lines)
        line.format = line.label->text();
}

void ReviewPage::fill(const JobFile &job, quint64 sourceSize)
{
    const ReviewTexts review = ReviewTexts::of(job, sourceSize, QLocale());
    for (const Line &line : std::as_const(lines))
        line.label->setText(line.format.arg(review.*line.value));
    // A deep folder has no place to wrap: it is cut in the middle, and its
    // tool tip keeps the whole path.
    sourceFolder->setText(ui->labelConfSourceFolder->text());
    // The warning stands apart from the settings, right above Start, so
    // that nobody starts a format without having seen it.
    ui->labelConfFormatWarning->setText(review.formatWarning);
    ui->labelConfFormatWarning->setAccessibleName(review.formatWarning);
    ui->labelConfFormatWarning->setVisible(!review.formatWarning.isEmpty());
    // The form's own rules first, then everything the controller would
    // refuse.
    QString problem = review.problem;
    if (problem.isEmpty())
        problem = JobValidator::reasons(JobFileParameters::of(job, sourceSize), drives).join(u'\n');
    ui->labelConfProblem->setText(problem);
    ui->startCopy->setEnabled(problem.isEmpty());
}
