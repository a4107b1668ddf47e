#pragma once

#include "copy/abstractthread.h"
#include "drive/operationsettings.h"
#include "drive/penoperation.h"

#include <QChar>
#include <QMutex>
#include <functional>

#include <atomic>

namespace Platform {
class DriveBackend;
}

// The per-pen worker: before the copy it formats and labels the pen, after
// the copy it protects, checks and ejects it, reporting the start and result
// of each operation and the end of each step. Every report carries the
// ticket of the hand-over it belongs to, so that the receiver can tell a
// late report of an abandoned step from one of the step it waits for. Lives
// on the thread that made it; the operations run on its pool thread.
class OperationsThread : public AbstractThread
{
    Q_OBJECT

public:
    explicit OperationsThread(Platform::DriveBackend *backend, QObject *parent = nullptr);

    // Hand over a step for a pen and wake the worker. GUI thread.
    void startBeforeCopy(QChar letter, const OperationSettings &settings, quint64 ticket = 0);
    void startAfterCopy(QChar letter, const OperationSettings &settings, quint64 ticket = 0);

public Q_SLOTS:
    // The running operation ends and reports; nothing after it in the step
    // runs and the step's finish signal is not sent.
    void abortOperations();

Q_SIGNALS:
    void operationStarted(QChar letter, PenOperation operation, quint64 ticket);
    // reason says why an operation failed, in the operator's words; empty on success.
    void operationFinished(QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket);
    // The pen at the letter is not the one the step before the copy saw (it
    // was pulled, or another took its place): whatever it holds is no copy.
    void penLost(QChar letter, const QString &reason, quint64 ticket);
    void beforeCopyFinished(QChar letter, quint64 ticket);
    void afterCopyFinished(QChar letter, quint64 ticket);

protected:
    bool hasWork() override;
    void doWork() override;

private:
    enum Step { BeforeCopy = 0, AfterCopy = 1 };

    struct HandOver
    {
        QChar letter;
        OperationSettings settings;
        int step = BeforeCopy;
        quint64 generation = 0;
        quint64 ticket = 0;
    };

    void handOver(QChar letter, const OperationSettings &settings, int step, quint64 ticket);
    void runBeforeCopy(const HandOver &work);
    void runAfterCopy(const HandOver &work);
    // Runs one operation between its two reports; false when the step must
    // stop after it.
    bool run(const HandOver &work, PenOperation operation, const std::function<bool(QString *)> &body);
    // True when the step handed over as `generation` must stop: aborted, or
    // replaced by a newer hand-over.
    bool stopped(quint64 generation);

    // Outlives the worker: its owner waits for the pool before it goes.
    Platform::DriveBackend *const m_backend;
    // Guards the hand-over below; taken after m_lock when both are held.
    QMutex m_handOverLock;
    QChar m_letter = QChar('0');
    OperationSettings m_settings;
    int m_step = BeforeCopy;
    quint64 m_generation = 0;
    quint64 m_ticket = 0;
    std::atomic<bool> m_abort = false;
    // The volume the last step before the copy left behind; pool thread only.
    QChar m_preparedLetter;
    QString m_preparedVolume;
};
