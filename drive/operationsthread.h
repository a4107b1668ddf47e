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
//
// A pen is known by the identity of its volume (DriveBackend::volumeIdentity),
// handed over with each step and checked right before every operation that
// writes: a pen that is not that volume any more is lost, and nothing more
// is done to it. After a failed operation only the eject still runs.
class OperationsThread : public AbstractThread
{
    Q_OBJECT

public:
    explicit OperationsThread(Platform::DriveBackend *backend, QObject *parent = nullptr);

    // Hand over a step for a pen and wake the worker. identity is the pen's
    // volume as its set recorded it; an empty one is taken when the step
    // begins. GUI thread.
    void startBeforeCopy(QChar letter, const OperationSettings &settings, quint64 ticket = 0,
                         const QString &identity = QString());
    void startAfterCopy(QChar letter, const OperationSettings &settings, quint64 ticket = 0,
                        const QString &identity = QString());

public Q_SLOTS:
    // The running operation ends and reports; nothing after it in the step
    // runs and the step's finish signal is not sent.
    void abortOperations();

Q_SIGNALS:
    void operationStarted(QChar letter, PenOperation operation, quint64 ticket);
    // reason says why an operation failed, in the operator's words; empty on success.
    void operationFinished(QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket);
    // How much of a long operation (the integrity check) is done, in per cent.
    void operationProgress(QChar letter, PenOperation operation, int percent, quint64 ticket);
    // The letter no longer names the pen's volume (it was pulled, another
    // took its place): nothing more was done to it, and the step ends
    // without its finish signal.
    void penLost(QChar letter, const QString &reason, quint64 ticket);
    // identity is the pen's volume as the step leaves it (a format may give
    // it a new one).
    void beforeCopyFinished(QChar letter, const QString &identity, quint64 ticket);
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
        QString identity;
    };

    // How one operation ended for the step.
    enum class Outcome { Done, Failed, Stopped };

    void handOver(QChar letter, const OperationSettings &settings, int step, quint64 ticket, const QString &identity);
    void runBeforeCopy(HandOver &work);
    void runAfterCopy(HandOver &work);
    // Runs one operation between its two reports; Stopped when the step must
    // stop after it.
    Outcome run(const HandOver &work, PenOperation operation, const std::function<bool(QString *)> &body);
    // Whether the letter still names the pen's volume; reports the pen lost
    // when it does not.
    bool samePen(const HandOver &work);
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
    QString m_identity;
    std::atomic<bool> m_abort = false;
};
