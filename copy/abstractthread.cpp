#include "copy/abstractthread.h"

#include "common/lockedwait.h"
#include "copy/copylog.h"

AbstractThread::AbstractThread(QObject *parent)
    : QObject(parent)
{
    // The owner deletes a worker after waiting for the pool: a pool thread
    // that deleted it when its loop ended would race with a signal that
    // another worker is still delivering to it directly.
    setAutoDelete(false);
}

void AbstractThread::run()
{
    for (;;) {
        QMutexLocker locker(&m_lock);
        if (m_stop)
            break;
        if (hasWork()) {
            locker.unlock();
            doWork();
            continue;
        }
        // Asked for under this lock, so the work looked for above was looked
        // for after the asking.
        if (m_idleWanted) {
            m_idleWanted = false;
            Q_EMIT idle();
        }
        Q_EMIT threadGoSleep();
        beforeSleep();
        // done() sets the flag under this lock, so it cannot slip in between
        // the test above and the wait.
        lockedWait(m_wake, m_lock);
        Q_EMIT threadWakeUp();
        afterWakeUp();
    }
    qCDebug(lcCopy) << "FINISH THREAD";
}

void AbstractThread::done()
{
    stopping();
    QMutexLocker locker(&m_lock);
    m_stop = true;
    m_wake.wakeAll();
}

void AbstractThread::wakeUp()
{
    QMutexLocker locker(&m_lock);
    m_wake.wakeAll();
}

void AbstractThread::reportWhenIdle()
{
    QMutexLocker locker(&m_lock);
    m_idleWanted = true;
    m_wake.wakeAll();
}

bool AbstractThread::hasWork()
{
    return false;
}

void AbstractThread::afterWakeUp()
{
}

void AbstractThread::beforeSleep()
{
}

void AbstractThread::doWork()
{
}

void AbstractThread::stopping()
{
}
