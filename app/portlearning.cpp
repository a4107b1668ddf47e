/*
 * Appends each newly plugged port to the learned order and carries over its earlier name.
 */
#include "app/portlearning.h"

PortLearning::PortLearning(const PortLayout &before)
    : m_before(before)
{
}

PortLearning::Offer PortLearning::offer(const QString &port)
{
    if (port.isEmpty())
        return Offer::NoPort;
    if (!m_learned.learn(port))
        return Offer::Known;
    m_learned.setName(port, m_before.name(port));
    return Offer::Learned;
}

void PortLearning::setName(int place, const QString &name)
{
    // A place outside the list yields an empty port, which is ignored.
    const QString port = m_learned.ports().value(place);
    if (!port.isEmpty())
        m_learned.setName(port, name);
}
