#include "copy/calcfilessizethread.h"

#include "common/lockedwait.h"
#include "copy/copylog.h"

#include <QDirIterator>
#include <QFileInfo>

CalcFilesSizeThread::CalcFilesSizeThread(QObject *parent)
    : QThread(parent)
{
    start(QThread::InheritPriority);
}

CalcFilesSizeThread::~CalcFilesSizeThread()
{
    {
        QMutexLocker locker(&m_lock);
        m_quit = true;
        m_restart = true;
        m_wake.wakeAll();
    }
    wait();
}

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
            m_restart = false;
        }
        qCDebug(lcCopy) << "CalcFilesSizeThread calc:" << path;

        quint64 total = 0;
        bool cut = false;
        QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const qint64 size = it.fileInfo().size();
            total += quint64(size);
            qCDebug(lcCopy) << "size:" << size << "path:" << it.filePath();
            if (m_restart) {
                qCDebug(lcCopy) << "break calc";
                cut = true;
                break;
            }
            Q_EMIT calcSize(total);
        }
        if (cut) {
            Q_EMIT calcSize(0);
            continue;
        }
        Q_EMIT sizeResult(total);
        qCDebug(lcCopy) << "CalcFilesSizeThread::done";
        QMutexLocker locker(&m_lock);
        if (!m_restart)
            m_path.clear();
    }
}
