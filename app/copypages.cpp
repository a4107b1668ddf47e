#include "app/copypages.h"

#include "app/windowmessages.h"
#include "feedback/penmodel.h"
#include "ui_pencopier.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString hms = QStringLiteral("hh:mm:ss");
constexpr qint64 Day = 24LL * 3600 * 1000;

} // namespace

CopyPages::CopyPages(Ui::PenCopierClass *form, PenModel *pens, QStatusBar *status, QObject *parent)
    : QObject(parent)
    , ui(form)
    , penModel(pens)
    , statusBar(status)
{
    // The table of pens and its buttons belong to the report's group, under
    // its numbers and beside the log's button.
    penTable = new QTextEdit(ui->groupBoxReport);
    penTable->setObjectName(QStringLiteral("textEditPens"));
    penTable->setReadOnly(true);
    penTable->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    penTable->setMinimumHeight(90);
    ui->verticalLayoutReportGroup->insertWidget(ui->verticalLayoutReportGroup->indexOf(ui->labelDoneTotalTime) + 1,
                                                penTable, 1);
    saveButton = new QPushButton(ui->groupBoxReport);
    saveButton->setObjectName(QStringLiteral("btSaveReport"));
    printButton = new QPushButton(ui->groupBoxReport);
    printButton->setObjectName(QStringLiteral("btPrintReport"));
    ui->horizontalLayoutDetails->addWidget(saveButton);
    ui->horizontalLayoutDetails->addWidget(printButton);
    connect(saveButton, &QPushButton::clicked, this, &CopyPages::saveReportAs);
    connect(printButton, &QPushButton::clicked, this, &CopyPages::printReport);

    retranslate();
    reset();
}

void CopyPages::retranslate()
{
    templates.overall = ui->labelOverall->text();
    templates.elapsedTime = ui->labelElapsedTime->text();
    templates.doneCopied = ui->labelDoneCopied->text();
    templates.doneTotalFailPens = ui->labelDoneTotalFailPens->text();
    templates.doneIncomplete = ui->labelDoneIncomplete->text();
    templates.doneTotalTime = ui->labelDoneTotalTime->text();
    templates.average = ui->labelAverage->text();

    saveButton->setText(tr("&Save…"));
    saveButton->setToolTip(tr("Save the table of pens as CSV or PDF."));
    printButton->setText(tr("&Print…"));
    printButton->setToolTip(tr("Print the table of pens."));
    penTable->setAccessibleName(tr("USB pens of the job"));
    fillPenTable();
    showReportNumbers();
    ui->labelElapsedTime->setText(templates.elapsedTime.arg(lastTime));
    updateProgressLabel(progress.currentSet, progress.successful, progress.total);
    applyDetailsState();
    showUsedPens();
}

void CopyPages::reset()
{
    successfulPens = 0;
    failedPens = 0;
    for (QProgressBar *bar : {ui->progressBarPenPlug, ui->progressBarOverAll}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }
    detailsHidden = true;
    incompletePens.clear();
    stopReason.clear();
    penReport = PenReport();
    fillPenTable();
    showReportNumbers();
    applyDetailsState();
}

void CopyPages::setStopReason(const QString &reason)
{
    stopReason = reason;
    showReportNumbers();
}

void CopyPages::beginJob()
{
    stopReason.clear();
    ui->textEditLog->clear();
    ui->textEditDoneLog->clear();
    incompletePens.clear();
    inWork.clear();
    // The lamps of the job before are history; pens still in are plugged.
    penModel->forgetFinished();
}

Tools::PenList CopyPages::abortSet()
{
    incompletePens = inWork;
    // The pens of the set stay in their ports, half written: the next job
    // asks for them to be taken out first.
    for (QChar letter : std::as_const(inWork)) {
        if (!usedPens.contains(letter))
            usedPens.append(letter);
    }
    inWork.clear();
    return incompletePens;
}

void CopyPages::showReport(int successful, int failed, int copiesAsked, qint64 elapsedMs)
{
    successfulPens = successful;
    failedPens = failed;
    reportedCopies = copiesAsked;
    inWork.clear();
    // Times wrap after a day; the average divides by the copies asked for.
    totalTime = QTime(0, 0).addMSecs(int(elapsedMs % Day));
    averageTime = QTime(0, 0).addMSecs(int((elapsedMs / qMax(1, copiesAsked)) % Day));
    showReportNumbers();
    // Every report opens with its log shown; the button then hides it.
    detailsHidden = false;
    applyDetailsState();
}

void CopyPages::showReportNumbers()
{
    const QLocale locale;
    ui->labelDoneCopied->setText(
        templates.doneCopied.arg(locale.toString(successfulPens), locale.toString(reportedCopies)));
    ui->labelDoneTotalFailPens->setText(templates.doneTotalFailPens.arg(locale.toString(failedPens)));
    ui->labelDoneTotalTime->setText(templates.doneTotalTime.arg(totalTime.toString(hms)));
    // No pen copied: no time per pen to speak of.
    ui->labelAverage->setText(
        templates.average.arg(successfulPens > 0 ? averageTime.toString(hms) : QStringLiteral("—")));
    ui->labelDoneIncomplete->setText(templates.doneIncomplete.arg(lettersText(incompletePens)));
    ui->labelDoneIncomplete->setVisible(!incompletePens.isEmpty());
    ui->labelDoneStopped->setText(stopReason);
    ui->labelDoneStopped->setVisible(!stopReason.isEmpty());
}

void CopyPages::showPenReport(const PenReport &report)
{
    penReport = report;
    fillPenTable();
}

void CopyPages::fillPenTable()
{
    // The same table as the one saved and printed; its cells are plain text.
    penTable->setHtml(penReport.toHtml(QString()));
    saveButton->setEnabled(!penReport.rows().isEmpty());
    printButton->setEnabled(!penReport.rows().isEmpty());
}

QString CopyPages::reportTitle() const
{
    return tr("Vexo report: %1").arg(ui->labelDoneCopied->text());
}

bool CopyPages::saveReport(const QString &path, QString *error) const
{
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return penReport.writeCsv(path, error);
    // The writer says nothing of a file it cannot make: try the place first.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = probe.errorString();
        return false;
    }
    probe.close();
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(reportTitle());
        QTextDocument document;
        document.setHtml(penReport.toHtml(reportTitle()));
        document.print(&writer);
    }
    if (QFileInfo(path).size() == 0) {
        if (error)
            *error = tr("the PDF could not be written");
        return false;
    }
    return true;
}

void CopyPages::saveReportAs()
{
    QWidget *window = penTable->window();
    const QString csv = tr("CSV table (*.csv)");
    const QString pdf = tr("PDF document (*.pdf)");
    QString filter = csv;
    QString path = QFileDialog::getSaveFileName(window, tr("Save the report"), QStringLiteral("vexo-report.csv"),
                                                csv + QStringLiteral(";;") + pdf, &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv");
    QString error;
    if (!saveReport(path, &error))
        WindowMessages::showProblem(window, tr("Save the report"),
                                    tr("The report cannot be saved as %1: %2.").arg(path, error));
}

void CopyPages::printReport()
{
    QPrinter printer;
    printer.setDocName(reportTitle());
    QPrintDialog dialog(&printer, penTable->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setHtml(penReport.toHtml(reportTitle()));
    document.print(&printer);
}

void CopyPages::toggleDetails()
{
    detailsHidden = !detailsHidden;
    applyDetailsState();
}

void CopyPages::applyDetailsState()
{
    // The button offers the opposite of what the report shows now.
    ui->btMoreDetails->setVisible(true);
    ui->btMoreDetails->setToolTip(detailsHidden ? tr("Click to show the job's log.")
                                                : tr("Click to hide the job's log."));
    ui->btMoreDetails->setIcon(QIcon(detailsHidden ? QStringLiteral(":/more") : QStringLiteral(":/less")));
    ui->btMoreDetails->setAccessibleName(detailsHidden ? tr("Show the full report") : tr("Hide the full report"));
    ui->btMoreDetails->setAccessibleDescription(ui->btMoreDetails->toolTip());
    ui->textEditDoneLog->setVisible(!detailsHidden);
}

void CopyPages::updateLog(const QString &line, bool emphasised)
{
    // The line goes in through a cursor, never as markup: a name on a pen
    // or in the source may look like markup and must read as it is named.
    QTextCharFormat format;
    format.setFontWeight(emphasised ? QFont::Bold : QFont::Normal);
    // The report keeps this job's log to its last line, whether the job ends,
    // is aborted or still writes after its report is shown.
    for (QTextEdit *view : {ui->textEditLog, ui->textEditDoneLog}) {
        QScrollBar *bar = view->verticalScrollBar();
        const bool atEnd = bar->value() == bar->maximum();
        QTextCursor cursor(view->document());
        cursor.movePosition(QTextCursor::End);
        if (!view->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line, format);
        if (atEnd)
            bar->setValue(bar->maximum());
    }
}

void CopyPages::initProgressBars()
{
    ui->progressBarOverAll->setValue(ui->progressBarOverAll->minimum());
    ui->progressBarPenPlug->setValue(ui->progressBarPenPlug->minimum());
}

void CopyPages::startProgressBars(QPair<int, int> overall, QPair<int, int> perset)
{
    ui->progressBarOverAll->setRange(overall.first, overall.second);
    ui->progressBarPenPlug->setRange(perset.first, perset.second);
    initProgressBars();
}

void CopyPages::updateProgressBarsCurrentValue(int overall, int perset)
{
    // Counts can run past the planned total (a file that grew while being
    // copied), so a value above the maximum fills the bar instead of freezing it.
    for (auto [bar, value] : {std::pair{ui->progressBarOverAll, overall}, std::pair{ui->progressBarPenPlug, perset}})
        bar->setValue(qMin(value, bar->maximum()));
}

void CopyPages::updateProgressLabel(int currentSet, int successful, int totalCopies)
{
    progress = {currentSet, successful, totalCopies};
    const QLocale locale;
    ui->labelOverall->setText(templates.overall.arg(locale.toString(successful), locale.toString(totalCopies)));
    // Between two sets no pen is in work, and the label says nothing.
    ui->labelSteps->setText(currentSet > 0 ? tr("%Ln pen(s)", nullptr, currentSet) : QString());
}

void CopyPages::updateTime(const QString &time)
{
    lastTime = time;
    ui->labelElapsedTime->setText(templates.elapsedTime.arg(time));
}

void CopyPages::setPenOnCopy(QChar letter)
{
    if (!inWork.contains(letter))
        inWork.append(letter);
    if (!usedPens.contains(letter))
        usedPens.append(letter);
    penModel->markOnCopy(letter);
}

void CopyPages::penPlugIn(QChar letter)
{
    penModel->addPen(letter);
}

void CopyPages::penPlugOut(QChar letter)
{
    usedPens.removeAll(letter);
    inWork.removeAll(letter);
    penModel->removePen(letter);
    showUsedPens();
}

void CopyPages::startCopyWith(int portsUsb, const Tools::PenList &pluggedPens)
{
    // A new layout comes between sets: the set before is done with.
    inWork.clear();
    penModel->setTotalPens(portsUsb, pluggedPens);
    showUsedPens();
}

void CopyPages::penStateChanged(QChar letter, PenState state, const QString &reason)
{
    penModel->setPenState(letter, state, reason);
}

void CopyPages::penProgress(QChar letter, int percent)
{
    penModel->setPenProgress(letter, percent);
}

void CopyPages::showUsedPens()
{
    Tools::PenList waiting;
    for (QChar letter : std::as_const(usedPens)) {
        const int slot = penModel->slotOf(letter);
        // A lamp that says done or failed says more than "used".
        const int state = penModel->stateAt(slot);
        if (state == PenModel::Loaded || state == PenModel::Failed) {
            waiting.append(letter);
            continue;
        }
        if (slot >= 0 && !inWork.contains(letter)) {
            penModel->markUsed(letter);
            waiting.append(letter);
        }
    }
    if (waiting.isEmpty())
        statusBar->clearMessage();
    else
        statusBar->showMessage(
            tr("Take out the used USB pen(s) %1.", nullptr, int(waiting.size())).arg(lettersText(waiting)));
}

QString CopyPages::lettersText(const Tools::PenList &pens)
{
    QStringList letters;
    for (QChar letter : pens)
        letters << QString(letter);
    return QLocale().createSeparatedList(letters);
}
