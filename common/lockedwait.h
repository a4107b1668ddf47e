#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QtCore/qtsan_impl.h>

// Waits on a condition with its mutex held, as QWaitCondition::wait does.
// Qt unlocks and relocks the mutex inside its own library, where the thread
// sanitizer cannot see it (only the inline lock and unlock are annotated), so
// a sanitized build would take the mutex as held by the sleeper all along and
// report every later lock and every access it guards. Telling the sanitizer
// about the release and the reacquisition keeps its reports true; in other
// builds the annotations are empty.
inline bool lockedWait(QWaitCondition &condition, QMutex &mutex,
                       QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    QtTsan::mutexPreUnlock(&mutex, 0u);
    QtTsan::mutexPostUnlock(&mutex, 0u);
    const bool woken = condition.wait(&mutex, deadline);
    QtTsan::mutexPreLock(&mutex, 0u);
    QtTsan::mutexPostLock(&mutex, 0u, 0);
    return woken;
}
