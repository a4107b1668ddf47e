/*
 * Runs the handed-in work on its own thread, then signals the end.
 */
#include "copy/preprocessthread.h"

PreProcessThread::PreProcessThread(std::function<void()> work, QObject *parent)
    : QThread(parent)
    , m_work(std::move(work))
{
}

void PreProcessThread::run()
{
    if (m_work)
        m_work();
    Q_EMIT preprocessFinished();
}
