#pragma once

#include "common/tools.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QTimer>

// The job's two progress bars and its clock, which runs while sets are
// processed and pauses while the job waits for pens. GUI thread.
//
// Both bars count in copy units, one pen's work being worth the units of its
// copy (the list's units, by bytes). Each pen's work is shared among its
// steps: the format and label before the copy, the copy, the check and the
// eject after it. The set bar follows the set's work: a pen that failed has
// no work left. The whole job's bar follows the copies that count, as the
// job's count of copies does: it moves when a set ends, by its good copies,
// and never runs ahead of the count however much work failed pens took.
class JobProgress : public QObject
{
    Q_OBJECT

public:
    // What the steps around the copy are worth, in shares of the copy.
    struct Weights
    {
        double beforeCopy = 0;
        double check = 0;
        double afterCopy = 0;
    };

    explicit JobProgress(QObject *parent = nullptr);

    // A new job of `copies` copies of `unitsPerPen` units: both bars and the
    // clock start over.
    void startJob(int copies, int unitsPerPen);
    // The job's source changed its size in units between sets.
    void resizeJob(int unitsPerPen);
    // A set of pens starts; the set bar starts over.
    void startSet(const Tools::PenList &pens, const Weights &weights);
    // With each port on its own: pens join those in flight, and the set bar
    // spans them all; a pen through with its set leaves it, and the job's
    // bar follows the copies counted.
    void addPens(const Tools::PenList &pens, const Weights &weights);
    void dropPen(QChar pen, int successfulCopies);
    // A pen's share of its steps before the copy is done, in shares of the copy.
    void addBeforeCopy(QChar pen, double share);
    // Units of a pen's copy written.
    void addCopied(QChar pen, int units);
    // How much of a pen's check is done, in per cent.
    void setChecked(QChar pen, int percent);
    // A pen ended its steps with a good copy, or failed.
    void penDone(QChar pen);
    void penFailed(QChar pen);
    // The set ended with `successfulCopies` copies of the job counted; the
    // set bar goes back to its start.
    void endSet(int successfulCopies);
    // Both bars full.
    void finish();
    // Sends the current values again.
    void emitValues();

    QPair<int, int> overallRange() const { return {m_overallMin, m_overallMax}; }
    QPair<int, int> setRange() const { return {m_setMin, m_setMax}; }
    int overall() const { return m_overall; }
    int perSet() const { return m_perSet; }
    // How much of a pen's copy is written, in per cent, or -1 for a pen of no set.
    int copyPercent(QChar pen) const;

    // The clock shows its first second at once when it starts.
    void startClock();
    void stopClock();
    bool clockRunning() const { return m_clockRunning; }
    int elapsedMs() const { return m_elapsedMs; }

Q_SIGNALS:
    void valuesChanged(int overall, int perSet);
    void timeChanged(const QString &time);
    // The per cent of a pen's copy changed.
    void copyPercentChanged(QChar pen, int percent);

private:
    struct Pen
    {
        double beforeCopy = 0;
        int copied = 0;
        int checked = 0;
        bool done = false;
        bool failed = false;
    };

    // The share of its work a pen has done, from 0 to 1.
    double workDone(const Pen &pen) const;
    void update();
    void tick();

    int m_unitsPerPen = 0;
    int m_successful = 0;
    Weights m_weights;
    QHash<QChar, Pen> m_pens;

    int m_overallMin = 0;
    int m_overallMax = 0;
    int m_overall = 0;
    int m_setMin = 0;
    int m_setMax = 0;
    int m_perSet = 0;

    QTimer m_clock;
    bool m_clockStarted = false;
    bool m_clockRunning = false;
    int m_elapsedMs = 0;
};
