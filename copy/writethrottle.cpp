/*
 * Turns a running byte total and the time since the first counted write into the pause that holds
 * a writer to its rate. The clock is never restarted, so time lost to a slow write shortens later
 * pauses.
 */
#include "copy/writethrottle.h"

#include <limits>

WriteThrottle::WriteThrottle(quint64 bytesPerSecond)
    : m_rate(bytesPerSecond)
{
}

std::chrono::milliseconds WriteThrottle::wrote(quint64 bytes)
{
    if (m_rate == 0)
        return std::chrono::milliseconds(0);
    if (!m_clock.isValid())
        m_clock.start();
    m_total += bytes;
    return pauseAfter(m_total, m_rate, std::chrono::milliseconds(m_clock.elapsed()));
}

std::chrono::milliseconds WriteThrottle::pauseAfter(quint64 total, quint64 rate, std::chrono::milliseconds elapsed)
{
    if (rate == 0)
        return std::chrono::milliseconds(0);
    // Whole seconds and the rest apart, so that no total overflows.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // For 2500 bytes at 1000 a second, seconds is 2 and rest 500: 2500 ms are due, and 2000 ms
    // elapsed leaves a 500 ms pause.
    const quint64 seconds = total / rate;
    const auto rest = qint64(static_cast<long double>(total % rate) * 1000 / rate);
    const auto dueTime =
        std::chrono::milliseconds(seconds >= quint64(most / 1000) ? most : qint64(seconds) * 1000 + rest);
    return dueTime > elapsed ? dueTime - elapsed : std::chrono::milliseconds(0);
}
