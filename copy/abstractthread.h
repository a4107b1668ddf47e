#pragma once

#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QWaitCondition>

// A long-lived worker on the thread pool: it works while hasWork() says so
// and otherwise sleeps until wakeUp(). The object lives in the thread that
// made it; run() executes on a pool thread. The pool never deletes it: its
// owner does, once done() was called and the pool has finished with it.
class AbstractThread : public QObject, public QRunnable
{
    Q_OBJECT

public:
    explicit AbstractThread(QObject *parent = nullptr);

    void run() override;

public Q_SLOTS:
    void done();
    void wakeUp();
    // Asks for one idle() once the worker has nothing left to do: when the
    // work in hand ends, or at once when it sleeps.
    void reportWhenIdle();

Q_SIGNALS:
    void threadGoSleep();
    void threadWakeUp();
    // The worker found no work after reportWhenIdle() was asked.
    void idle();

protected:
    // Called with m_lock held.
    virtual bool hasWork();
    virtual void afterWakeUp();
    virtual void beforeSleep();
    // Called without any lock.
    virtual void doWork();
    // Called by done() before the loop is told to end, without any lock: a
    // worker that may be waiting inside doWork() releases itself here.
    virtual void stopping();

    // Guards the sleep and wake hand-over and whatever hasWork() reads.
    QMutex m_lock;

private:
    QWaitCondition m_wake;
    bool m_stop = false;
    bool m_idleWanted = false;
};
