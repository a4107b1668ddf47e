/*
 * Turns reports about single pens into two bar values, one for the whole job and one for the
 * current set, and keeps the job's clock. startJob sets the job's range and startSet the set's;
 * the pen reports then change one entry and call update, which sums the set again. The job's bar
 * moves by successful copies, handed in by dropPen and endSet as a total and not as a step.
 */
#include "job/jobprogress.h"

#include <QTime>

#include <algorithm>

JobProgress::JobProgress(QObject *parent)
    : QObject(parent)
{
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &JobProgress::tick);
}

void JobProgress::startJob(int copies, int unitsPerPen)
{
    m_unitsPerPen = unitsPerPen;
    m_successful = 0;
    m_pens.clear();
    m_overallMin = 1;
    m_overallMax = copies * unitsPerPen;
    m_overall = 1;
    m_perSet = 1;
    m_clockStarted = false;
}

void JobProgress::resizeJob(int unitsPerPen)
{
    if (unitsPerPen == m_unitsPerPen || m_unitsPerPen <= 0)
        return;
    // Dividing first gives back the number of copies: 1000 at 100 units per pen is 10 copies, so
    // 80 units make it 800.
    m_overallMax = m_overallMax / m_unitsPerPen * unitsPerPen;
    m_unitsPerPen = unitsPerPen;
    m_overall = m_overallMin + m_successful * unitsPerPen;
}

void JobProgress::startSet(const Tools::PenList &pens, const Weights &weights)
{
    m_weights = weights;
    m_pens.clear();
    for (QChar pen : pens)
        m_pens.insert(pen, Pen());
    m_setMin = 1;
    m_setMax = int(pens.size()) * m_unitsPerPen;
    m_perSet = m_setMin;
}

void JobProgress::addPens(const Tools::PenList &pens, const Weights &weights)
{
    // Pens joining a running set leave the others' progress alone; only an empty set starts
    // afresh.
    if (m_pens.isEmpty()) {
        startSet(pens, weights);
        return;
    }
    for (QChar pen : pens)
        m_pens.insert(pen, Pen());
    m_setMax = std::max(m_setMin, int(m_pens.size()) * m_unitsPerPen);
    update();
}

void JobProgress::dropPen(QChar pen, int successfulCopies)
{
    m_pens.remove(pen);
    m_successful = successfulCopies;
    // The scale starts at 1, so 10 copies of 100 units would give 1001; the limit keeps it at
    // 1000.
    m_overall = std::min(m_overallMax, m_overallMin + m_successful * m_unitsPerPen);
    m_setMax = std::max(m_setMin, int(m_pens.size()) * m_unitsPerPen);
    update();
}

void JobProgress::addBeforeCopy(QChar pen, double share)
{
    const auto it = m_pens.find(pen);
    if (it == m_pens.end())
        return;
    it->beforeCopy += share;
    update();
}

void JobProgress::addCopied(QChar pen, int units)
{
    const auto it = m_pens.find(pen);
    if (it == m_pens.end() || units <= 0 || it->failed)
        return;
    const int before = copyPercent(pen);
    it->copied += units;
    const int after = copyPercent(pen);
    // Small reports often leave the whole percent as it was, and then no signal is sent for the
    // pen.
    if (after != before)
        Q_EMIT copyPercentChanged(pen, after);
    update();
}

int JobProgress::copyPercent(QChar pen) const
{
    const auto it = m_pens.constFind(pen);
    if (it == m_pens.constEnd())
        return -1;
    // Widened before the multiplication, since units times 100 could overflow an int.
    return m_unitsPerPen > 0 ? std::min(100, int(qint64(it->copied) * 100 / m_unitsPerPen)) : 0;
}

void JobProgress::setChecked(QChar pen, int percent)
{
    const auto it = m_pens.find(pen);
    if (it == m_pens.end())
        return;
    it->checked = std::clamp(percent, 0, 100);
    update();
}

void JobProgress::penDone(QChar pen)
{
    const auto it = m_pens.find(pen);
    // A failure is final: a later success report does not turn the pen to done.
    if (it == m_pens.end() || it->failed)
        return;
    it->done = true;
    update();
}

void JobProgress::penFailed(QChar pen)
{
    const auto it = m_pens.find(pen);
    if (it == m_pens.end())
        return;
    it->failed = true;
    update();
}

double JobProgress::workDone(const Pen &pen) const
{
    if (pen.done)
        return 1.0;
    // The copy itself weighs 1.0 and the other phases are relative to it. With weights 0.25
    // before, 0.5 for the check and 0.25 after, the whole is 2.0; a copied pen with its check at
    // 50 stands at 1.5 / 2.0, or 0.75. The share after the copy is only credited by penDone.
    const double whole = m_weights.beforeCopy + 1.0 + m_weights.check + m_weights.afterCopy;
    const double copied = m_unitsPerPen > 0 ? std::min(1.0, double(pen.copied) / m_unitsPerPen) : 0.0;
    const double done = std::min(pen.beforeCopy, m_weights.beforeCopy) + copied + m_weights.check * pen.checked / 100.0;
    return std::min(1.0, done / whole);
}

void JobProgress::update()
{
    double set = 0;
    // A failed pen has no work left in its set.
    for (const Pen &pen : std::as_const(m_pens))
        set += pen.failed ? 1.0 : workDone(pen);
    // Two pens of 100 units, one done and one halfway, give 1 + 150 = 151 of 200.
    m_perSet = std::min(m_setMax, m_setMin + int(set * m_unitsPerPen));
    emitValues();
}

void JobProgress::endSet(int successfulCopies)
{
    m_successful = successfulCopies;
    m_pens.clear();
    m_overall = std::min(m_overallMax, m_overallMin + m_successful * m_unitsPerPen);
    m_perSet = m_setMin;
    emitValues();
}

void JobProgress::finish()
{
    m_overall = m_overallMax;
    m_perSet = m_setMax;
    emitValues();
}

void JobProgress::emitValues()
{
    Q_EMIT valuesChanged(m_overall, m_perSet);
}

void JobProgress::startClock()
{
    // Elapsed time restarts only on the first start after startJob, so a stopped clock goes on
    // from where it was.
    if (!m_clockStarted) {
        m_elapsedMs = 0;
        m_clockStarted = true;
    }
    // Without this, a second call while the clock runs would add a second at once.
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
