#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <chrono>

// Holds one writer to a number of bytes per second over the pen it writes
// (a pen that stands in for a slow one): after each write it says how long
// to pause so that everything written since the start took at least its due
// time. A rate of 0 never pauses.
class WriteThrottle
{
public:
    explicit WriteThrottle(quint64 bytesPerSecond = 0);

    bool limits() const { return m_rate > 0; }
    quint64 rate() const { return m_rate; }

    // Counts the bytes just written; the pause due now, 0 when none is.
    std::chrono::milliseconds wrote(quint64 bytes);

    // The pause due after total bytes at rate bytes per second once elapsed
    // has passed since the first byte.
    static std::chrono::milliseconds pauseAfter(quint64 total, quint64 rate, std::chrono::milliseconds elapsed);

private:
    quint64 m_rate = 0;
    quint64 m_total = 0;
    QElapsedTimer m_clock;
};
