#pragma once

#include <QObject>
#include <QPair>
#include <QTimer>

// The job's two progress bars (the whole job and the current set) in copy
// units, and its clock, which runs while sets are processed and pauses while
// the job waits for pens. GUI thread.
class JobProgress : public QObject
{
    Q_OBJECT

public:
    explicit JobProgress(QObject *parent = nullptr);

    // A new job of `overallUnits` units: both bars and the clock start over.
    void startJob(int overallUnits);
    // The job's source changed its size in units between sets: the whole
    // job now counts `overallUnits`, and what is done keeps its share of it.
    void resizeJob(int overallUnits);
    // A set of `setUnits` units starts; the per-set bar starts over.
    void startSet(int setUnits);
    // The per-set bar goes back to its start between sets.
    void endSet();
    // Both bars full.
    void finish();
    void add(int units);
    // Sends the current values again.
    void emitValues();

    QPair<int, int> overallRange() const { return {m_overallMin, m_overallMax}; }
    QPair<int, int> setRange() const { return {m_setMin, m_setMax}; }
    int overall() const { return m_overall; }
    int perSet() const { return m_perSet; }

    // The clock shows its first second at once when it starts.
    void startClock();
    void stopClock();
    bool clockRunning() const { return m_clockRunning; }
    int elapsedMs() const { return m_elapsedMs; }

Q_SIGNALS:
    void valuesChanged(int overall, int perSet);
    void timeChanged(const QString &time);

private:
    void tick();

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
