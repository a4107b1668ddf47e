#pragma once

#include "common/penstate.h"
#include "common/tools.h"
#include "job/penreport.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QTime>

namespace Ui {
class PenCopierClass;
}

class PenModel;
class QPushButton;
class QStatusBar;
class QTextEdit;

// The Copy and Report pages: the job's log, pens, progress and elapsed time
// while it runs, and its report once it ends or is aborted. It only shows;
// the window decides when a job starts, ends or is aborted.
class CopyPages : public QObject
{
    Q_OBJECT

public:
    CopyPages(Ui::PenCopierClass *form, PenModel *pens, QStatusBar *status, QObject *parent);

    // Reads the label templates again from the (re)translated form, then
    // shows every text again in the current language.
    void retranslate();

    // A new job: empty logs, the pens of no set in work.
    void beginJob();
    // The job's own report. Aborted jobs name the pens they left half written.
    void showReport(int successful, int failed, int copiesAsked, qint64 elapsedMs);
    // The job's table of pens, shown under the report's numbers.
    void showPenReport(const PenReport &report);
    // Saves the table: a PDF for a name ending in .pdf, else CSV. False with
    // the reason when it cannot be written.
    bool saveReport(const QString &path, QString *error) const;
    // Takes the set in work as left incomplete; returns its pens.
    Tools::PenList abortSet();
    // Why the job stopped before its copies were made; shown in its report.
    void setStopReason(const QString &reason);
    // Back to the state of a new window's pages.
    void reset();

    // The pens of the set being written now.
    Tools::PenList setInWork() const { return inWork; }
    bool detailsShown() const { return !detailsHidden; }

    // Letters as the language lists them: "E, F and G".
    static QString lettersText(const Tools::PenList &pens);

public Q_SLOTS:
    // Adds a job log line as the plain text it is, in bold when emphasised.
    void updateLog(const QString &line, bool emphasised);
    void initProgressBars();
    void startProgressBars(QPair<int, int> overall, QPair<int, int> perset);
    void updateProgressBarsCurrentValue(int overall, int perset);
    void updateProgressLabel(int currentSet, int successful, int totalCopies);
    void updateTime(const QString &time);
    void setPenOnCopy(QChar letter);
    void penPlugIn(QChar letter);
    void penPlugOut(QChar letter);
    void startCopyWith(int portsUsb, const Tools::PenList &pluggedPens);
    void penStateChanged(QChar letter, PenState state, const QString &reason);
    void penProgress(QChar letter, int percent);
    void toggleDetails();
    // Asks where to save the table, and saves it.
    void saveReportAs();
    // Prints the table on a printer the operator chooses.
    void printReport();

private:
    void showUsedPens();
    void showReportNumbers();
    void applyDetailsState();
    void fillPenTable();
    QString reportTitle() const;

    Ui::PenCopierClass *ui;
    PenModel *penModel;
    QStatusBar *statusBar;
    QTextEdit *penTable;
    QPushButton *saveButton;
    QPushButton *printButton;
    PenReport penReport;

    struct Templates
    {
        QString overall;
        QString elapsedTime;
        QString doneCopied;
        QString doneTotalFailPens;
        QString doneIncomplete;
        QString doneTotalTime;
        QString average;
    } templates;

    // What the pages show now, kept to be shown again in a new language.
    struct Progress
    {
        int currentSet = 0;
        int successful = 0;
        int total = 0;
    } progress;
    QString lastTime = QStringLiteral("00:00:00");
    int successfulPens = 0;
    int failedPens = 0;
    int reportedCopies = 0;
    QTime totalTime;
    QTime averageTime;
    bool detailsHidden = true;

    // The set being written now, and the pens of this job still in their
    // ports that were part of a set.
    Tools::PenList inWork;
    Tools::PenList usedPens;
    Tools::PenList incompletePens;
    QString stopReason;
};
