#pragma once

#include "common/jobparameters.h"
#include "common/penstate.h"
#include "common/tools.h"
#include "job/jobports.h"
#include "job/jobprogress.h"
#include "job/jobworkers.h"
#include "job/logtext.h"
#include "job/operationtable.h"
#include "job/penflow.h"
#include "job/penreport.h"
#include "job/pentable.h"
#include "platform/sleepinhibitor.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <memory>
#include <vector>

class FileList;
class ImageDigests;
class Notifier;
class OperationsThread;
class PenProtection;
class PenRelease;
class ProcessReport;
class TargetWriter;
struct OperationSettings;
enum class PenOperation;

namespace Platform {
class DriveBackend;
class PenLock;
} // namespace Platform

// The job controller: keeps the job's parameters, forms sets of pens from the
// pen table and moves each set through its steps (preparation, space check,
// format and label, copy, protection, check and eject), and is the only
// source of the job log. Each pen of a set is a record that one rule moves
// (PenFlow); a set's pens start their copy together, from one read of the
// source. In set mode one set runs at a time, and the next forms when all of
// its pens have left; with each port on its own, a set forms from the pens
// ready whenever a port is free, beside the sets still running. Lives on the
// GUI thread; its workers (JobWorkers) only send signals. The pen table, the
// operations' bookkeeping and the progress with its clock are parts of their
// own.
class Monitor : public QObject
{
    Q_OBJECT

public:
    enum JobState {
        Idle = 0,
        WaitingForPens = 1,
        Running = 3,
        Starting = 4,
        Forced = 5,
        SetFinished = 6,
        Finished = 7,
        Aborted = 8
    };
    Q_ENUM(JobState)

    // Watches the backend's pens and takes the pens it already has, less the
    // drive the program was started from; the report and the backend must
    // outlive the controller. A null notifier calls nobody back.
    Monitor(Platform::DriveBackend *drives, ProcessReport *report, Notifier *notifier = nullptr,
            QObject *parent = nullptr);
    ~Monitor() override;

    // Called right before each job starts; starts nothing.
    void setParameters(const JobParameters &parameters);
    const JobParameters &parameters() const { return m_parameters; }

    // Plugged pens that need not be unplugged first.
    int effectivePluginPens() const { return m_pens.effectiveCount(); }

    // Where the job stands, as its pens and the set being formed tell.
    JobState jobState() const;
    bool isRunning() const { return m_jobRunning; }
    // How many more pens the job waits for (with each port on its own, how
    // many ports are free for pens the job still needs); 0 while it waits
    // for none.
    int missingPens() const;
    // Letters that are never treated as pens (start-up and source drives).
    bool isExcluded(QChar letter) const { return m_pens.isExcluded(letter); }
    const PenTable &pens() const { return m_pens; }
    ProcessReport *report() const { return m_report; }
    Platform::DriveBackend *drives() const { return m_drives; }
    const JobProgress &progress() const { return m_progress; }
    // The copies of the job that count so far.
    int copiesDone() const { return m_copiesDone; }
    // What became of each pen the job took or turned away.
    const PenReport &penReport() const { return m_penReport; }

Q_SIGNALS:
    void penPlugIn(QChar letter);
    void penPlugOut(QChar letter);
    void startCopyWith(int portsUsb, Tools::PenList pluggedPens);
    void enableForce(bool enable);
    void setPenOnCopy(QChar letter);
    // Where a pen of the job stands; reason says why it failed. A pen stays
    // Done or Failed until it is taken out (or, after its eject, until the
    // next pen takes its port).
    void penStateChanged(QChar letter, PenState state, const QString &reason);
    // How much of a pen's copy, or of its check, is done, in per cent.
    void penProgress(QChar letter, int percent);
    void jobFinished(int successful, int fail);
    // The job could not start (its pens are held by another program, say);
    // nothing was touched.
    void jobRefused(const QString &reason);
    // The job stopped before its copies were made, for a cause that does not
    // depend on the pens; jobFinished() follows with the pens done so far.
    void jobStopped(const QString &reason);
    // An aborted job has let go of its pens: the operations in hand ended
    // and what the program mounted for the job is unmounted. The numbers are
    // those of the sets finished before the abort; incomplete are the pens
    // the abort left.
    void abortFinished(int successful, int fail, const Tools::PenList &incomplete);
    void emitabortProcess();

    void initProgressBars();
    void startProgressBars(QPair<int, int> overall, QPair<int, int> perset);
    void updateProgressBarsCurrentValue(int overall, int perset);
    void updateProgressLabel(int currentSet, int nSuccessfulCopies, int totalCopies);
    void updateTime(QString time);
    // One job log line: the time, " : " and a plain text (never markup);
    // emphasised for failures and prompts.
    void updateLog(QString line, bool emphasised);

public Q_SLOTS:
    void start();
    void abortProcess();
    // Aborts a job still running, stops every worker and waits for them: the
    // controller's shutdown. Idempotent.
    void waitForThreadsDone();
    void forceContinue();

    void setPenPlugIn(QChar letter);
    void setPenPlugOut(QChar letter);

    // Emits one time-stamped job log line; the only source of the job log.
    void messageLog(const QString &str);
    void messageLog(const LogText &line);

protected:
    // The number of pens the next set should have.
    int step() const;
    bool preparing() const { return m_preparing; }

    // The controller's state, open to tests through a subclass.
    PenTable m_pens;
    JobParameters m_parameters;
    bool m_jobRunning = false;
    int m_copiesDone = 0;
    // The source as the latest set listed it.
    std::unique_ptr<FileList> m_fileList;
    JobWorkers *m_workers = nullptr;

private:
    // The result of one preparation: the source's list, or why there is none.
    struct Preparation;
    // The space check's verdict on one pen.
    struct SpaceVerdict
    {
        QChar letter;
        QString identity; // the volume measured
        LogText refusal;  // empty when the pen has room
        QString cause;    // the refusal without the pen's letter
        QString device;   // the device, or the folder of a virtual pen
        quint64 size = 0;
        bool ejected = false;
        QString ejectFailure;
    };
    // Where the set is: each pen ends a step before any starts the next one.
    enum class SetStep { BeforeCopy, Copy, AfterCopy };
    // Pens that copy together from one read of the source, in order, and
    // each of them; its pipeline's i-th workers serve its i-th pen.
    struct Set
    {
        quint64 ticket = 0;
        Tools::PenList pens;
        QHash<QChar, PenRun> run;
        SetStep step = SetStep::BeforeCopy;
        std::shared_ptr<const FileList> files;
        // The digests of the set's read of a disk image, for its checks.
        std::shared_ptr<ImageDigests> image;
        QStringList sourceFailures;
        // When its steps began, on the job's clock (ms).
        qint64 started = 0;
        JobWorkers::Pipeline *pipeline = nullptr;
    };

    void connectWorkers(JobWorkers::Pipeline *pipeline, TargetWriter *writer, OperationsThread *operations);
    void connectReader(JobWorkers::Pipeline *pipeline);
    void connectImageReader(JobWorkers::Pipeline *pipeline);
    int needMorePens();
    void nextSet();
    void launchSet();
    void startPreparation();
    void prepareImage(const std::shared_ptr<Preparation> &result, const std::shared_ptr<std::atomic<bool>> &aborted);
    void preparationDone(quint64 job, const std::shared_ptr<Preparation> &result);
    void formSet();
    void spaceChecked(quint64 job, const QList<SpaceVerdict> &verdicts);
    void beforeCopy(Set &set);
    void copy(Set &set);
    void afterCopy(Set &set);
    // Hands the pen at the set's position over to its steps after the copy,
    // when it has its copy and they are not handed over yet.
    bool handOverAfterCopy(Set &set, int i);
    void setDone(Set &set);
    // With each port on its own: a set ended; the job goes on, or ends once
    // no set runs and the copies are made.
    void continuousSetDone(Set &set);
    // With each port on its own: forms a set of the pens ready when a port
    // is free for them, or asks for pens.
    void fillPorts();
    // Pens that may still give a copy, and so hold a port.
    int pensInFlight() const;
    // With each port on its own: of the pens ready in free ports, those to
    // start now (the others wait, where faster ports make the last copies
    // sooner).
    Tools::PenList pensToStart(const Tools::PenList &ready) const;
    QString portKey(QChar letter) const;
    // With each port on its own: how many more pens the job asks for, no
    // more than there are ports with no pen.
    int portsToFill() const;
    void finishJob();
    void stopJob(const QString &reason);
    void endJob();

    void operationStarted(QChar letter, PenOperation operation, quint64 ticket);
    void operationFinished(QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket);
    // Moves a pen of a running set by the event and does what that asks.
    void apply(Set &set, QChar letter, const PenEvent &event);
    // The set's next step starts when no pen owes the end of the current one.
    void stepOver(Set &set);
    // The running set of the ticket, or null.
    Set *setOf(quint64 ticket) const;
    // The running set whose pen at the letter has steps to go, or null; a
    // pen that left still belongs to its set when evenLeft, so that what is
    // seen of it afterwards is not taken for a new pen.
    Set *setHolding(QChar letter, bool evenLeft = false) const;
    // Whether some pen of the set has steps to go.
    static bool setRunning(const Set &set);
    bool anySetRunning() const;
    // Sets that ended are forgotten: the job forms another or asks for pens.
    void forgetSets();
    void dropSet(const Set &set);
    bool waitsForPens() const;
    void copyResult(Set &set, QChar letter, bool result);
    void penLost(Set &set, QChar letter, const QString &reason);
    // A pen of a set was seen leaving, or replaced, before its eject.
    void penLeft(QChar letter, const QString &reason);
    void penRefused(QChar letter, const QString &reason);
    void fileFailed(Set &set, QChar letter, const QString &relativePath, const QString &reason);
    void sourceFileFailed(Set &set, const QString &sourcePath, const QString &reason);
    // Whether the pen's copy of the set counts.
    bool copyCounts(QChar letter) const;
    // A pen of a set failed for good: its lamp, the progress and the report
    // say so.
    void showFailed(QChar letter, const QString &reason);
    // Why a pen of the set is not the one the set took any more (it left,
    // another took its letter), or empty while it still is.
    QString penChange(const Set &set, QChar letter) const;
    // Counts pens turned away in a row for one cause; true when the job
    // stopped because every pen offered is turned away the same way.
    bool turnedAway(const QString &cause);

    // Whether an arriving pen is the volume of the source or of the program,
    // whatever letter it has now.
    bool holdsProtectedFolder(QChar letter) const;
    void protectVolumeOf(const QString &path);
    OperationSettings operationSettings(const Set &set) const;
    void releasePens();
    // The operation an abort leaves unfinished on a pen of a set: the one in
    // hand, else the copy or the eject it waits for.
    PenOperation operationInHand(QChar letter) const;
    // A line for each pen an aborted job let go of.
    void logUnmounted(const QList<std::pair<QChar, QString>> &outcome);

    Platform::DriveBackend *const m_drives;
    ProcessReport *const m_report;
    Notifier *const m_notifier;
    const OperationTable m_table;
    JobProgress m_progress;
    PenReport m_penReport;

    QPointer<PenProtection> m_penProtection;

    // Counts the jobs, so that the late end of an aborted job's preparation
    // or space check is recognised and dropped.
    quint64 m_job = 0;
    // Counts the sets; the operations' reports carry it.
    quint64 m_set = 0;
    std::shared_ptr<std::atomic<bool>> m_preparationAborted;
    bool m_preparing = false;
    bool m_checkingSpace = false;
    // A set is being formed: from the start of its preparation to the end
    // of its space check.
    bool m_forming = false;
    bool m_forced = false;
    bool m_aborted = false;
    // How the last job ended (Idle before the first).
    JobState m_ended = Idle;
    bool m_jobPrepared = false;
    bool m_workersStopped = false;
    std::unique_ptr<Platform::PenLock> m_penLock;
    Platform::SleepInhibitor m_sleep;

    // The sets running; in set mode also the one that ended, until the job
    // asks for pens or forms the next set.
    std::vector<std::unique_ptr<Set>> m_sets;
    // The failure that failed every pen of the last set, if one did.
    QString m_lastSetFailure;
    // Pens whose space the job checked, which may have been mounted for it.
    Tools::PenList m_jobPens;
    // What an abort left: the pens it left incomplete, and what lets go of
    // the pens mounted for the job.
    Tools::PenList m_incomplete;
    PenRelease *m_release = nullptr;
    // With each port on its own, the pens last asked for (-1: none yet), so
    // that the prompt is not repeated while nothing changed.
    int m_asked = -1;
    // With each port on its own: the job's clock, what a copy took on each
    // port last, and the pens ready that wait for faster ports.
    QElapsedTimer m_jobClock;
    QHash<QString, qint64> m_copyTimes;
    Tools::PenList m_waiting;
    // With each port on its own: the pens the plan chose for the set being
    // formed.
    Tools::PenList m_chosen;
    // Pens offered one after another and turned away for the same cause.
    QString m_turnedAwayCause;
    int m_turnedAwayInARow = 0;
    // Volumes that hold the source or the program, by identity.
    QStringList m_protectedVolumes;
    QString m_startFolder;
    // The disk image as the job measured it, so that later sets need not
    // decompress it again while it stays the same file.
    std::shared_ptr<const Preparation> m_measuredImage;
    // The SHA-256 the image must have: the job's, else that of the
    // checksum file beside it; empty when none is expected.
    QString m_expectedSha256;

    // Pens in ports the job does not use wait outside its sets; true (with
    // a job log line) when the pen at the letter is one of them.
    bool heldByPort(QChar letter);
    // The port of the pen at the letter as the report names it.
    QString portName(QChar letter) const;
    JobPorts m_jobPorts;
    // Pens held back, still plugged: the next job's ports may take them.
    QSet<QChar> m_portHeld;
};
