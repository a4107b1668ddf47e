#pragma once

#include "common/tools.h"

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

class AbstractThread;
class QThreadPool;

namespace Platform {
class DriveBackend;
}

// Lets go of the pens of an aborted job: once every worker that served its
// set has ended the work in hand (an operation runs to its end, a writer
// closes what it holds open on its pen), unmounts on the pool what was
// mounted for the job, and nothing else. GUI thread.
class PenRelease : public QObject
{
    Q_OBJECT

public:
    // Each pen unmounted, with an empty text, or left mounted, with why.
    using Outcome = QList<std::pair<QChar, QString>>;

    // The backend and the pool must outlive the release.
    PenRelease(Platform::DriveBackend *drives, QThreadPool *pool, QObject *parent = nullptr);

    // Starts letting go of the pens once the workers are idle; replaces a
    // release still under way.
    void start(const QList<AbstractThread *> &workers, const Tools::PenList &pens);
    // Forgets a release under way: its outcome is not reported.
    void cancel();
    bool pending() const { return m_pending; }
    // Unmounts at once, on this thread, what a release under way had still
    // to let go of; for when its workers are gone.
    Outcome finishNow();

    static Outcome unmount(Platform::DriveBackend *drives, const Tools::PenList &pens);

Q_SIGNALS:
    void released(const Outcome &outcome);

private:
    void unmountOnPool();

    Platform::DriveBackend *const m_drives;
    QThreadPool *const m_pool;
    Tools::PenList m_pens;
    bool m_pending = false;
    // Counts the releases, so that the late end of a replaced or cancelled
    // one is recognised and dropped.
    quint64 m_generation = 0;
};
