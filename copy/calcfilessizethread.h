#pragma once

#include "copy/allocationestimate.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// Adds up the size of the files in the folder being chosen, as the copy's
// scan lists them, counting again from the start whenever a new path
// arrives. It stops when destroyed.
class CalcFilesSizeThread : public QThread
{
    Q_OBJECT

public:
    explicit CalcFilesSizeThread(QObject *parent = nullptr);
    ~CalcFilesSizeThread() override;

    void setPath(const QString &path);

Q_SIGNALS:
    void calcSize(quint64 size);
    void sizeResult(quint64 size);
    // What the files take on a pen, sent just before sizeResult().
    void estimateResult(const AllocationEstimate &estimate);

protected:
    void run() override;

private:
    // Guards m_path and m_quit; m_restart is also read during the walk
    // without it.
    QMutex m_lock;
    QWaitCondition m_wake;
    std::atomic_bool m_restart{false};
    bool m_quit = false;
    QString m_path;
};
