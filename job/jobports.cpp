/*
 * Admits a pen by the place of its port in one learned list: takes() looks the port up and appends
 * it while the list is shorter than the job's count, and ports() reads the same list back.
 */
#include "job/jobports.h"

JobPorts::JobPorts(const QStringList &learned, const QStringList &names, int ports)
    : m_count(qMax(0, ports))
{
    for (qsizetype n = 0; n < learned.size(); ++n) {
        const QString &port = learned.at(n);
        if (port.isEmpty() || m_ports.contains(port))
            continue;
        m_ports.append(port);
        if (!names.value(n).isEmpty())
            m_names.insert(port, names.at(n));
    }
}

bool JobPorts::takes(const QString &port)
{
    if (port.isEmpty() || m_count < 0)
        return true;
    const qsizetype place = m_ports.indexOf(port);
    // With a count of 2 and three learned ports, the third has place 2 and is refused.
    if (place >= 0)
        return place < m_count;
    if (m_ports.size() >= m_count)
        return false;
    m_ports.append(port);
    return true;
}

QStringList JobPorts::ports() const
{
    return m_count < 0 ? m_ports : m_ports.mid(0, m_count);
}

QString JobPorts::nameOf(const QString &port) const
{
    return m_names.value(port, port);
}
