#include "job/jobprogress.h"

#include <QTime>

JobProgress::JobProgress(QObject *parent)
    : QObject(parent)
{
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &JobProgress::tick);
}

void JobProgress::startJob(int overallUnits)
{
    m_overallMin = 1;
    m_overallMax = overallUnits;
    m_overall = 1;
    m_perSet = 1;
    m_clockStarted = false;
}

void JobProgress::resizeJob(int overallUnits)
{
    if (overallUnits == m_overallMax)
        return;
    const int span = m_overallMax - m_overallMin;
    const double done = span > 0 ? double(m_overall - m_overallMin) / span : 0.0;
    m_overallMax = overallUnits;
    m_overall = m_overallMin + int(qRound64(done * (overallUnits - m_overallMin)));
}

void JobProgress::startSet(int setUnits)
{
    m_setMin = 1;
    m_setMax = setUnits;
}

void JobProgress::endSet()
{
    m_perSet = m_setMin;
    emitValues();
}

void JobProgress::finish()
{
    m_overall = m_overallMax;
    m_perSet = m_setMax;
    emitValues();
}

void JobProgress::add(int units)
{
    m_overall += units;
    m_perSet += units;
    emitValues();
}

void JobProgress::emitValues()
{
    Q_EMIT valuesChanged(m_overall, m_perSet);
}

void JobProgress::startClock()
{
    if (!m_clockStarted) {
        m_elapsedMs = 0;
        m_clockStarted = true;
    }
    if (m_clockRunning)
        return;
    m_clockRunning = true;
    tick();
    m_clock.start();
}

void JobProgress::stopClock()
{
    m_clockRunning = false;
    m_clock.stop();
}

void JobProgress::tick()
{
    m_elapsedMs += 1000;
    Q_EMIT timeChanged(QTime(0, 0).addMSecs(m_elapsedMs).toString(QStringLiteral("hh:mm:ss")));
}
