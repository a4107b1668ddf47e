#pragma once

#include "common/jobparameters.h"
#include "common/tools.h"
#include "job/processreport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class Monitor;
struct JobFile;
class QEventLoop;
class QTextStream;

namespace Platform {
class DriveBackend;
}

// Runs one job file without a window: checks it, runs the job on the given
// pens and prints the job log, the progress and the report.
class JobRunner : public QObject
{
    Q_OBJECT

public:
    // BadJob: the job was refused when loaded or stopped for a cause that
    // does not depend on the pens; Refused: its pens are held by another
    // program.
    enum ExitStatus { Success = 0, BadJob = 1, Usage = 2, Refused = 3, Interrupted = 130 };

    // The backend must outlive the runner.
    JobRunner(QTextStream &out, bool progressLine, Platform::DriveBackend *drives, QObject *parent = nullptr);
    ~JobRunner() override;

    // Reads a job file through the one strict reader; none, with a message
    // that names the file or what it holds, when it is refused.
    static std::optional<JobFile> readJobFile(const QString &jobFile, QString *error);
    // Reads and checks the job file and measures its source; touches no pen.
    // False with a message (one reason a line) when the job cannot run.
    bool load(const QString &jobFile, QString *error);
    JobParameters parameters() const { return m_parameters; }

    // Runs the loaded job until it has its copies or is interrupted and has
    // let go of its pens, prints the report, and returns the exit status.
    // autoPens plugs virtual pens when asked.
    int run(bool autoPens);

    // Where the table of pens goes as CSV when the job ends (none when empty);
    // why it could not be written, after run().
    void setReportFile(const QString &path) { m_reportFile = path; }
    QString reportError() const { return m_reportError; }

    // A job log line as a terminal may print it: control characters, which
    // a file's name may hold and a terminal would obey, are shown as \xNN.
    static QString printable(const QString &line);

public Q_SLOTS:
    // Aborts the job as the window's abort button does; the report of the
    // pens done so far follows once the pens are let go.
    void interrupt();

private:
    void printLine(const QString &line, bool emphasised);
    // incomplete: the pens an abort left.
    void printReport(int successful, int fail, const Tools::PenList &incomplete);
    void showProgress();
    void clearProgress();

    QTextStream &m_out;
    bool m_progressLine;
    Platform::DriveBackend *m_drives;
    ProcessReport m_report;
    JobParameters m_parameters;
    QPointer<Monitor> m_monitor;
    QPointer<QEventLoop> m_loop;
    int m_status = Success;
    QString m_reportFile;
    QString m_reportError;

    int m_overall = 0;
    int m_overallMax = 0;
    int m_copied = 0;
    QString m_time = QStringLiteral("00:00:00");
    bool m_progressShown = false;
};
