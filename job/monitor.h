#pragma once

#include "common/tools.h"
#include "copy/filelist.h"
#include "job/jobparameters.h"

#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>

class FifoDataBuffer;
class OperationsThread;
class PenProtection;
class PreProcessThread;
class ProcessReport;
class SourceReader;
class SystemTray;
class TargetWriter;
struct OperationSettings;

// The job controller: keeps the job's parameters and the table of pens, forms
// sets of pens and moves each set through its steps, and keeps the job log,
// progress and clock. Lives on the GUI thread; its workers only send signals.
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

    // Creates the drive watcher on the installed platform backend and takes
    // the pens it already knows, less the drive the program was started from;
    // then the reader and the workers for two ports.
    explicit Monitor(QObject *parent = nullptr);
    ~Monitor() override;

    // Called by the window right before each job starts; starts nothing.
    void setParameters(const JobParameters &parameters);

    // Plugged pens that need not be unplugged first.
    int effectivePluginPens() const;

    JobState jobState() const { return state; }
    // How many more pens the job waits for; 0 while it waits for none.
    int missingPens() const;
    // Letters that are never treated as pens (start-up and source drives).
    bool isExcluded(QChar letter) const { return excludedLetters.contains(letter); }

Q_SIGNALS:
    void penPlugIn(QChar letter);
    void penPlugOut(QChar letter);
    void startCopyWith(int portsUsb, Tools::PenList pluggedPens);
    void enableForce(bool enable);
    void jobFinished(int sucessfull, int fail);
    void emitabortProcess();

    void initProgressBars();
    void startProgressBars(QPair<int, int> overall, QPair<int, int> perset);
    void updateProgressBarsCurrentValue(int overall, int perset);
    void updateProgressLabel(int currentSet, int nSucessfullCopies, int totalCopies);
    void updateTime(QString time);
    void updateLog(QString log);

    // Declared for the window's use; the controller never sends them.
    void setPenOnCopy(QChar letter);
    void updateProgressBars(int overall, int perset);
    void finishedProcess();

public Q_SLOTS:
    void start();
    // The job preparation; runs on the preparation thread.
    void doStart();
    void abortProcess();
    void waitForThredsDone();
    void forceContinue();

    void setPenPlugIn(QChar letter);
    void setPenPlugOut(QChar letter);
    int processNeedMorePens();
    void doStartFinished();
    int verifyFreeSpace();
    void autoContinue();

    // Emits one time-stamped job log line; the only source of the job log.
    void messageLog(QString str);
    void incProgressBar(int sizePc);
    void startTimer();
    void stopTimer();
    void processTimer();

private Q_SLOTS:
    void beforeCopyProcess();
    void copyProcess();
    void afterCopyProcess();
    void operationsFinishedBeforeCopy();
    void operationsFinishedCopy();
    void operationsFinishedAfterCopy();
    void copyResult(QChar letter, bool result);

    void startFormat(QChar letter);
    void startLabel(QChar letter);
    void startCopy(QChar letter);
    void startVirusProtection(QChar letter);
    void startIntegrity(QChar letter);
    void startEject(QChar letter);
    void formatResult(QChar letter, bool result);
    void labelResult(QChar letter, bool result);
    void virusProtectionResult(QChar letter, bool result);
    void integrityResult(QChar letter, bool result);
    void ejectResult(QChar letter, bool result);

protected:
    // The letters of pluggedPens that are not in manualRemovePens, in order.
    Tools::PenList effectivePens() const;
    // The number of pens the next set should have.
    int step() const;

    // The letter of the volume holding a path, QChar() when none does.
    static QChar driveOfPath(const QString &path);

    void createWorkers(int n);
    void nextSet();
    void initProgress();

    JobParameters parameters;

    // The pen table. A letter of excludedLetters never enters pluggedPens; a
    // letter leaves pluggedPens and manualRemovePens together; onWorkPens is
    // taken from pluggedPens.
    Tools::PenList excludedLetters;
    Tools::PenList pluggedPens;
    Tools::PenList onWorkPens;
    Tools::PenList manualRemovePens;

    // Pens of this job that the registry counts as good copies, failed
    // operations ruled out; the job ends when it reaches totalCopies.
    int copiesDone = 0;
    int finishedCount = 0;
    JobState state = Idle;
    bool jobRunning = false;
    bool aborted = false;
    bool forced = false;
    FileList fileList;

    bool timerStarted = false;
    bool timerRunning = false;
    int elapsedMs = 0;

    int overallMin = 0;
    int overallMax = 0;
    int overallValue = 0;
    int perSetMin = 0;
    int perSetMax = 0;
    int perSetValue = 0;

    QPointer<PenProtection> penProtection;
    QPointer<PreProcessThread> preProcess;
    QPointer<FifoDataBuffer> fifo;
    QPointer<SourceReader> reader;
    QList<QPointer<TargetWriter>> writers;
    QList<QPointer<OperationsThread>> operations;
    // Serialises the log lines and the abort flag between the GUI thread and
    // the preparation thread.
    QMutex lock;
    SystemTray *tray = nullptr;
    ProcessReport *report = nullptr;

private:
    void launchSet();
    void startPreparation();
    bool preparing() const;
    bool isAborted();
    OperationSettings operationSettings() const;
    void addOperationWeight(double weight);
    void emitProgressValues();
    void tracePenTable(const char *title, QChar letter, const char *closing) const;

    QTimer clock;
    bool workersStopped = false;
};
