#pragma once

#include "copy/abstractthread.h"
#include "drive/operationsettings.h"

#include <QChar>
#include <QMutex>

#include <atomic>

// The per-pen worker: before the copy it formats and labels the pen, after
// the copy it protects, checks and ejects it, reporting the start and result
// of each operation and the end of each step. Lives on the thread that made
// it; the operations run on its pool thread.
class OperationsThread : public AbstractThread
{
    Q_OBJECT

public:
    explicit OperationsThread(QObject *parent = nullptr);

    // Hand over a step for a pen and wake the worker. GUI thread.
    void startBeforeCopy(QChar letter, const OperationSettings &settings);
    void startAfterCopy(QChar letter, const OperationSettings &settings);

public Q_SLOTS:
    // The running operation ends and reports; nothing after it in the step
    // runs and the step's finish signal is not sent.
    void abortOperations();

Q_SIGNALS:
    void startFormat(QChar letter);
    void startLabel(QChar letter);
    void startVirusProtection(QChar letter);
    void startIntegrity(QChar letter);
    void startEject(QChar letter);
    void doFormatResult(QChar letter, bool result);
    void doLabelResult(QChar letter, bool result);
    void doVirusProtectionResult(QChar letter, bool result);
    void doIntegrityResult(QChar letter, bool result);
    void doEjectResult(QChar letter, bool result);
    // Before a failed check's result: the first entry that failed, named
    // below the pen's root, and why (a sentence for the job log).
    void integrityFailed(QChar letter, const QString &reason);
    void finishedOperationsStep1();
    void finishedOperationsStep2();

protected:
    bool hasWork() override;
    void doWork() override;

private:
    enum Step { BeforeCopy = 0, AfterCopy = 1 };

    void handOver(QChar letter, const OperationSettings &settings, int step);
    void runBeforeCopy(QChar letter, const OperationSettings &settings, quint64 generation);
    void runAfterCopy(QChar letter, const OperationSettings &settings, quint64 generation);
    // True when the step handed over as `generation` must stop: aborted, or
    // replaced by a newer hand-over.
    bool stopped(quint64 generation);

    // Guards the hand-over below; taken after m_lock when both are held.
    QMutex m_handOverLock;
    QChar m_letter = QChar('0');
    OperationSettings m_settings;
    int m_step = BeforeCopy;
    quint64 m_generation = 0;
    std::atomic<bool> m_abort = false;
};
