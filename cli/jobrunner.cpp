/*
 * Runs a job in two steps: load() turns a job file into checked parameters, and run(), which must
 * follow it, hands them to a new Monitor and waits in a local event loop. The monitor's signals
 * bring back log lines, progress and the end of the job; the handlers for an end quit the loop,
 * and then the report is printed and the monitor deleted. Log and progress share one output, so
 * the progress line is erased before other text is printed. interrupt() only starts an abort, and
 * the loop ends when the monitor says the abort is finished.
 */
#include "cli/jobrunner.h"

#include "cli/autopens.h"
#include "job/jobvalidator.h"
#include "job/monitor.h"
#include "platform/drivebackend.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"

#include <QEventLoop>
#include <QLocale>
#include <QTextStream>
#include <QTime>

namespace {

// Counts on from midnight: 3,725,000 ms becomes 01:02:05.
QString clockText(qint64 ms)
{
    return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

JobRunner::JobRunner(QTextStream &out, bool progressLine, Platform::DriveBackend *drives, QObject *parent)
    : QObject(parent)
    , m_out(out)
    , m_progressLine(progressLine)
    , m_drives(drives)
{
}

JobRunner::~JobRunner() = default;

std::optional<JobFile> JobRunner::readJobFile(const QString &jobFile, QString *error)
{
    QString reason;
    JobFile::Refusal refusal = JobFile::Refusal::Unreadable;
    std::optional<JobFile> job = JobFile::read(jobFile, &reason, &refusal);
    if (!job) {
        switch (refusal) {
        case JobFile::Refusal::Unreadable:
            *error = tr("cannot read the job file %1").arg(jobFile);
            break;
        case JobFile::Refusal::NotAJob:
            *error = tr("%1 is not a job file").arg(jobFile);
            break;
        // This reason may hold several lines; each line break gains two spaces, so that all of
        // them line up under the heading.
        case JobFile::Refusal::BadValue:
            *error =
                tr("the job file %1 is refused:\n  %2").arg(jobFile, reason.replace(u'\n', QStringLiteral("\n  ")));
            break;
        case JobFile::Refusal::Conflict:
            *error = tr("the job cannot run:\n  %1").arg(reason);
            break;
        }
    }
    return job;
}

bool JobRunner::load(const QString &jobFile, QString *error)
{
    const std::optional<JobFile> job = readJobFile(jobFile, error);
    if (!job)
        return false;

    // Settings that an image does not take are said, never silently kept.
    if (const QStringList ignored = job->ignoredByImage(); !ignored.isEmpty())
        m_out << tr("The job writes a disk image; it ignores %1, which do not apply to an image.")
                     .arg(ignored.join(QStringLiteral(", ")))
              << '\n';
    // The size starts at 0 and the validator is given its address to fill in.
    JobParameters parameters = JobFileParameters::of(*job, 0);
    const QStringList reasons = JobValidator::reasons(parameters, m_drives, &parameters.sourceSize);
    if (!reasons.isEmpty()) {
        *error = tr("the job cannot run:\n  %1").arg(reasons.join(QStringLiteral("\n  ")));
        return false;
    }
    // Kept only after the checks pass, so a refused file leaves the earlier parameters in place.
    m_parameters = parameters;
    return true;
}

int JobRunner::run(bool autoPens)
{
    m_monitor = new Monitor(m_drives, &m_report, nullptr, this);
    if (autoPens) {
        // The helper is a child of the monitor and is deleted with it at the end of run().
        if (m_drives && m_drives->canPlugPens())
            new AutoPens(m_monitor, m_drives, m_monitor);
    }

    connect(m_monitor, &Monitor::updateLog, this, &JobRunner::printLine);
    int successful = 0;
    int fail = 0;
    bool finished = false;
    bool stopped = false;
    bool refused = false;
    // Only noted here, without leaving the loop: the status is chosen when jobFinished arrives, so
    // a stop has to be signalled before it to count as BadJob.
    connect(m_monitor, &Monitor::jobStopped, this, [&stopped] { stopped = true; });
    connect(m_monitor, &Monitor::jobRefused, this, [&refused, this] {
        refused = true;
        if (m_loop)
            m_loop->quit();
    });
    connect(m_monitor, &Monitor::jobFinished, this, [&, this](int pensCopied, int pensFailed) {
        successful = pensCopied;
        fail = pensFailed;
        finished = true;
        m_status = stopped ? BadJob : Success;
        if (m_loop)
            m_loop->quit();
    });
    // An interrupted job ends once it has let go of its pens.
    Tools::PenList incomplete;
    // m_status is left alone here, so the Interrupted that interrupt() stored remains the exit
    // status.
    connect(m_monitor, &Monitor::abortFinished, this,
            [&, this](int pensCopied, int pensFailed, const Tools::PenList &left) {
                successful = pensCopied;
                fail = pensFailed;
                incomplete = left;
                finished = true;
                if (m_loop)
                    m_loop->quit();
            });
    connect(m_monitor, &Monitor::startProgressBars, this, [this](QPair<int, int> overall, QPair<int, int>) {
        m_overallMax = overall.second;
        showProgress();
    });
    connect(m_monitor, &Monitor::updateProgressBarsCurrentValue, this, [this](int overall, int) {
        m_overall = overall;
        showProgress();
    });
    connect(m_monitor, &Monitor::updateProgressLabel, this, [this](int, int copied, int) {
        m_copied = copied;
        showProgress();
    });
    connect(m_monitor, &Monitor::updateTime, this, [this](const QString &time) {
        m_time = time;
        showProgress();
    });

    QEventLoop loop;
    // Set before start(), because handlers may run inside that call and showProgress() draws
    // nothing without a loop.
    m_loop = &loop;
    m_monitor->setParameters(m_parameters);
    m_monitor->start();
    // A refusal may arrive during start(), when quit() has no effect on a loop that is not running
    // yet. Entering the loop then would wait for an end that has already been told.
    if (!refused)
        loop.exec();
    // From here on showProgress() does nothing, so a late log line does not draw the progress line
    // again below the report.
    m_loop = nullptr;
    clearProgress();
    if (refused)
        m_status = Refused;
    // The report follows the job's last log line, which comes after the end.
    if (finished) {
        printReport(successful, fail, incomplete);
        QString error;
        if (!m_reportFile.isEmpty() && !m_monitor->penReport().writeCsv(m_reportFile, &error))
            m_reportError = error.isEmpty() ? tr("it cannot be written") : error;
    }

    // The monitor goes only after its threads have ended, and after penReport() has been read for
    // the CSV file.
    m_monitor->waitForThreadsDone();
    delete m_monitor;
    return m_status;
}

void JobRunner::interrupt()
{
    // A job that ended already, or that is being aborted, has nothing to abort.
    if (!m_monitor || !m_loop || !m_monitor->isRunning() || m_status == Interrupted)
        return;
    // Set before the abort starts, so that a second signal returns at the check above and an abort
    // that finishes within the call already finds its status.
    m_status = Interrupted;
    m_monitor->abortProcess();
}

QString JobRunner::printable(const QString &line)
{
    QString text;
    text.reserve(line.size());
    for (QChar c : line) {
        const char16_t code = c.unicode();
        // Covers the control codes below 0x20, DEL and the range 0x80 to 0x9f. An escape character
        // (27) is written as \x1b and a line feed as \x0a, so one log entry cannot break into two
        // lines.
        if (code < 0x20 || (code >= 0x7f && code < 0xa0))
            text += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

void JobRunner::printLine(const QString &line, bool emphasised)
{
    clearProgress();
    // On a terminal a line that stands out is bold; a file gets the text alone.
    if (emphasised && m_progressLine)
        m_out << "\033[1m" << printable(line) << "\033[0m\n";
    else
        m_out << printable(line) << '\n';
    m_out.flush();
    showProgress();
}

void JobRunner::printReport(int successful, int fail, const Tools::PenList &incomplete)
{
    clearProgress();
    const int copies = m_parameters.totalCopies;
    const qint64 ms = m_report.elapsed();
    m_out << tr("Number of USB pens copied: %1 / %2").arg(successful).arg(copies) << '\n'
          << tr("Number of failed USB pens: %1").arg(fail) << '\n';
    if (!incomplete.isEmpty()) {
        QStringList letters;
        for (QChar letter : incomplete)
            letters << QString(letter);
        // The runner speaks English, so the list is joined the English way.
        m_out << tr("USB pens left incomplete: %1").arg(QLocale::c().createSeparatedList(letters)) << '\n';
    }
    m_out << tr("Total time: %1").arg(clockText(ms)) << '\n'
          << tr("Average time per USB pen: %1").arg(successful > 0 ? clockText(ms / copies) : QStringLiteral("—"))
          << '\n';
    m_out.flush();
}

void JobRunner::showProgress()
{
    if (!m_progressLine || !m_loop)
        return;
    // The product is taken in 64 bits, since 30,000,000 * 100 would overflow an int. 50 of 200
    // gives 25; a maximum of 0 or 1 shows 0, which also avoids dividing by zero.
    const int percent = m_overallMax > 1 ? int(qBound(0LL, qint64(m_overall) * 100 / m_overallMax, 100LL)) : 0;
    // Goes back to the first column and erases to the end of the line, so a shorter text leaves no
    // tail of the longer one. There is no line feed, hence the explicit flush.
    m_out << "\r\033[K"
          << tr("%1 of %2 pens copied, %3% done, %4")
                 .arg(m_copied)
                 .arg(m_parameters.totalCopies)
                 .arg(percent)
                 .arg(m_time);
    m_out.flush();
    m_progressShown = true;
}

void JobRunner::clearProgress()
{
    // Nothing is sent unless a progress line is on screen, which keeps these escape codes out of
    // output that goes to a file.
    if (!m_progressShown)
        return;
    m_out << "\r\033[K";
    m_out.flush();
    m_progressShown = false;
}
