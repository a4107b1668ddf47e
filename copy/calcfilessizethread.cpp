/*
 * Runs a thread that sleeps until it has a path, walks that folder and signals a growing total,
 * then the estimate and the final size. setPath() and the destructor both raise m_restart, which
 * the walk tests at each entry it is handed, so a new path or the end cuts a long count short.
 */
#include "copy/calcfilessizethread.h"

#include "common/lockedwait.h"
#include "copy/copylog.h"
#include "copy/filelist.h"

CalcFilesSizeThread::CalcFilesSizeThread(QObject *parent)
    : QThread(parent)
{
    start(QThread::InheritPriority);
}

CalcFilesSizeThread::~CalcFilesSizeThread()
{
    {
        // The lock must be released before wait(), since run() needs it to see m_quit and return.
        QMutexLocker locker(&m_lock);
        m_quit = true;
        m_restart = true;
        m_wake.wakeAll();
    }
    wait();
}

// An empty path cuts the count under way and leaves the thread asleep.
void CalcFilesSizeThread::setPath(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_path = path;
    m_restart = true;
    m_wake.wakeAll();
}

void CalcFilesSizeThread::run()
{
    for (;;) {
        QString path;
        {
            QMutexLocker locker(&m_lock);
            while (m_path.isEmpty() && !m_quit) {
                qCDebug(lcCopy) << "CalcFilesSizeThread::WAIT";
                lockedWait(m_wake, m_lock);
            }
            if (m_quit)
                return;
            path = m_path;
            // Lowered under the lock that guards the path, so a later setPath() raises it again
            // and is not lost.
            m_restart = false;
        }
        qCDebug(lcCopy) << "CalcFilesSizeThread calc:" << path;

        // The walk of the copy's own scan: the size shown is what the copy
        // reads, names that are no text and paths of any depth included.
        quint64 total = 0;
        bool cut = false;
        AllocationEstimate estimate;
        FileList::walk(path, nullptr, [this, &total, &cut, &estimate](FileEntry &&entry) {
            if (m_restart) {
                qCDebug(lcCopy) << "break calc";
                cut = true;
                return false;
            }
            if (entry.kind == FileEntry::File) {
                total += quint64(entry.size);
                qCDebug(lcCopy) << "size:" << entry.size << "path:" << entry.sourcePath;
                Q_EMIT calcSize(total);
            }
            estimate.add(entry);
            return true;
        });
        if (cut) {
            // Takes back the partial total already signalled. m_path is kept, so the next round
            // counts the newest path.
            Q_EMIT calcSize(0);
            continue;
        }
        Q_EMIT estimateResult(estimate);
        Q_EMIT sizeResult(total);
        qCDebug(lcCopy) << "CalcFilesSizeThread::done";
        QMutexLocker locker(&m_lock);
        // A path that arrived after the walk's last test stays, to be counted next.
        if (!m_restart)
            m_path.clear();
    }
}
