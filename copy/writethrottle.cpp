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
    // Wide enough that no total overflows the product.
    const unsigned __int128 due = static_cast<unsigned __int128>(total) * 1000 / rate;
    const auto dueTime = std::chrono::milliseconds(
        due > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max() : qint64(due));
    return dueTime > elapsed ? dueTime - elapsed : std::chrono::milliseconds(0);
}
