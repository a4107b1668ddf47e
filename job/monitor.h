#pragma once

#include "common/jobparameters.h"
#include "common/penstate.h"
#include "common/tools.h"
#include "job/jobports.h"
#include "job/jobprogress.h"
#include "job/logtext.h"
#include "job/operationtable.h"
#include "job/penreport.h"
#include "job/pentable.h"
#include "platform/sleepinhibitor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

class FifoDataBuffer;
class FileList;
class Notifier;
class OperationsThread;
class PenProtection;
class PenRelease;
class PreProcessThread;
class ProcessReport;
class SourceReader;
class TargetWriter;
struct OperationSettings;
enum class PenOperation;

namespace Platform {
class DriveBackend;
class PenLock;
} // namespace Platform

// The job controller and its set pipeline: keeps the job's parameters, forms
// sets of pens from the pen table and moves each set through its steps
// (preparation, space check, format and label, copy, protection, check and
// eject), and is the only source of the job log. Lives on the GUI thread; its
// workers only send signals. The pen table, the operations' bookkeeping and
// the progress with its clock are parts of their own.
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

    JobState jobState() const { return m_state; }
    bool isRunning() const { return m_jobRunning; }
    // How many more pens the job waits for; 0 while it waits for none.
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
    JobState m_state = Idle;
    bool m_jobRunning = false;
    int m_copiesDone = 0;
    // The source as the current set copies it.
    std::unique_ptr<FileList> m_fileList;
    QList<QPointer<TargetWriter>> m_writers;
    QList<QPointer<OperationsThread>> m_operations;
    QList<QPointer<PreProcessThread>> m_preparations;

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
    // Where the set is: a pen owes the end of each step before the next one starts.
    enum class SetStep { BeforeCopy, Copy, AfterCopy };

    void createWorkers(int n);
    int needMorePens();
    void nextSet();
    void launchSet();
    void startPreparation();
    void preparationDone(quint64 job, const std::shared_ptr<Preparation> &result);
    void formSet();
    void spaceChecked(quint64 job, const QList<SpaceVerdict> &verdicts);
    void beforeCopy();
    void copy();
    void afterCopy();
    void setDone();
    void finishJob();
    void stopJob(const QString &reason);
    void endJob();

    void operationStarted(QChar letter, PenOperation operation, quint64 ticket);
    void operationFinished(QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket);
    void stepFinished(QChar letter, quint64 ticket, SetStep step, const QString &identity = QString());
    // The pen owes nothing more of the current step; the next step starts
    // when no pen does.
    void penDone(QChar letter);
    void copyResult(QChar letter, bool result);
    void penLost(QChar letter, const QString &reason);
    // A pen of the set was seen leaving, or replaced, before its eject.
    void penLeft(QChar letter, const QString &reason);
    void penRefused(QChar letter, const QString &reason);
    void fileFailed(QChar letter, const QString &relativePath, const QString &reason);
    void sourceFileFailed(const QString &sourcePath, const QString &reason);
    // A pen of the set failed an operation: it goes no further than its eject.
    void penFailed(QChar letter, PenOperation operation, const QString &reason);
    void recordFailure(QChar letter, const QString &failure);
    // Whether the pen's copy of the set counts.
    bool copyCounts(QChar letter) const;
    // A pen of the set failed for good: its lamp, the progress and the
    // report say so.
    void showFailed(QChar letter, const QString &reason);
    // Why a pen of the set is not the one the set took any more (it left,
    // another took its letter), or empty while it still is.
    QString penChange(QChar letter) const;
    // Counts pens turned away in a row for one cause; true when the job
    // stopped because every pen offered is turned away the same way.
    bool turnedAway(const QString &cause);

    // Whether an arriving pen is the volume of the source or of the program,
    // whatever letter it has now.
    bool holdsProtectedFolder(QChar letter) const;
    void protectVolumeOf(const QString &path);
    OperationSettings operationSettings() const;
    void releasePens();
    // The operation an abort leaves unfinished on a pen of the set: the one
    // in hand, else the copy or the eject it waits for.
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
    QPointer<FifoDataBuffer> m_fifo;
    QPointer<SourceReader> m_reader;
    // The reader has a pool of its own, so that it can be seen to end before
    // the writers it wakes straight from its thread are let go.
    QThreadPool m_readerPool;
    QThreadPool m_pool;

    // Counts the jobs, so that the late end of an aborted job's preparation
    // or space check is recognised and dropped.
    quint64 m_job = 0;
    // Counts the sets; the operations' reports carry it.
    quint64 m_set = 0;
    std::shared_ptr<std::atomic<bool>> m_preparationAborted;
    bool m_preparing = false;
    bool m_checkingSpace = false;
    bool m_forced = false;
    bool m_aborted = false;
    bool m_jobPrepared = false;
    bool m_workersStopped = false;
    std::unique_ptr<Platform::PenLock> m_penLock;
    Platform::SleepInhibitor m_sleep;

    // The current set: pens still owing the end of a step, pens that left
    // while it ran, the volume each pen is (recorded when it joined, taken
    // again after its format), and the first failure of each pen.
    Tools::PenList m_setPens;
    SetStep m_step = SetStep::BeforeCopy;
    QSet<QChar> m_pending;
    QSet<QChar> m_lostPens;
    QHash<QChar, QString> m_identities;
    // The device and size of each pen of the set, for its report.
    QHash<QChar, std::pair<QString, quint64>> m_volumes;
    // Pens of the set whose eject has begun. One that arrives again before
    // that left in between, even if it is the same volume.
    QSet<QChar> m_ejecting;
    QHash<QChar, QString> m_failures;
    // The first file each pen's writer could not write, with its reason.
    QHash<QChar, QString> m_copyFailures;
    QStringList m_sourceFailures;
    // The failure that failed every pen of the last set, if one did.
    QString m_lastSetFailure;
    // Pens whose space the job checked, which may have been mounted for it.
    Tools::PenList m_jobPens;
    // What an abort left: the pens it left incomplete, and what lets go of
    // the pens mounted for the job.
    Tools::PenList m_incomplete;
    PenRelease *m_release = nullptr;
    // Pens offered one after another and turned away for the same cause.
    QString m_turnedAwayCause;
    int m_turnedAwayInARow = 0;
    // Volumes that hold the source or the program, by identity.
    QStringList m_protectedVolumes;
    QString m_startFolder;

    // Pens in ports the job does not use wait outside its sets; true (with
    // a job log line) when the pen at the letter is one of them.
    bool heldByPort(QChar letter);
    // The port of the pen at the letter as the report names it.
    QString portName(QChar letter) const;
    JobPorts m_jobPorts;
    // Pens held back, still plugged: the next job's ports may take them.
    QSet<QChar> m_portHeld;
};
