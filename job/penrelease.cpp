/*
 * Waits until a set of workers is idle, then unmounts the pens on a pool thread and reports the
 * outcome on the object's own thread. start and cancel raise a generation number; the wait and the
 * report compare it with the one they captured, so a superseded release ends silently.
 */
#include "job/penrelease.h"

#include "copy/abstractthread.h"
#include "platform/drivebackend.h"

#include <QThreadPool>

#include <memory>

PenRelease::PenRelease(Platform::DriveBackend *drives, QThreadPool *pool, QObject *parent)
    : QObject(parent)
    , m_drives(drives)
    , m_pool(pool)
{
}

void PenRelease::start(const QList<AbstractThread *> &workers, const Tools::PenList &pens)
{
    const quint64 generation = ++m_generation;
    m_pens = pens;
    m_pending = true;
    auto waiting = std::make_shared<int>(0);
    const auto ready = [this, waiting, generation] {
        if (--*waiting == 0 && generation == m_generation)
            unmountOnPool();
    };
    // Queued delivery holds ready back until the loop has counted all workers; a direct call from
    // the first could take the count from 1 to 0 and unmount too early. Single-shot keeps a later
    // idle from counting twice.
    const auto once = Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection);
    for (AbstractThread *worker : workers) {
        if (!worker)
            continue;
        ++*waiting;
        connect(worker, &AbstractThread::idle, this, ready, once);
        worker->reportWhenIdle();
    }
    if (*waiting == 0)
        unmountOnPool();
}

void PenRelease::cancel()
{
    // An unmount already running on the pool goes on; only its report is dropped.
    ++m_generation;
    m_pending = false;
}

PenRelease::Outcome PenRelease::finishNow()
{
    if (!m_pending)
        return {};
    cancel();
    return unmount(m_drives, m_pens);
}

PenRelease::Outcome PenRelease::unmount(Platform::DriveBackend *drives, const Tools::PenList &pens)
{
    Outcome outcome;
    if (!drives)
        return outcome;
    // A pen released without having been unmounted gets no entry.
    for (QChar letter : pens) {
        bool unmounted = false;
        QString error;
        if (!drives->release(letter, &unmounted, &error))
            outcome.append({letter, error});
        else if (unmounted)
            outcome.append({letter, QString()});
    }
    return outcome;
}

void PenRelease::unmountOnPool()
{
    const quint64 generation = m_generation;
    Platform::DriveBackend *drives = m_drives;
    const Tools::PenList pens = m_pens;
    m_pool->start([this, generation, drives, pens] {
        const Outcome outcome = unmount(drives, pens);
        QMetaObject::invokeMethod(
            this,
            [this, generation, outcome] {
                if (generation != m_generation)
                    return;
                // Cleared before the signal, so that a slot may call start without having its
                // pending flag wiped.
                m_pending = false;
                Q_EMIT released(outcome);
            },
            Qt::QueuedConnection);
    });
}
