#pragma once

#include "feedback/portlayout.h"

#include <QString>
#include <QStringList>

// The state of teaching the ports: the operator plugs a pen into each port
// from left to right, and each new port becomes the next place. A pen in a
// port already taught, or with no port at all, teaches nothing. Names the
// operator gave before stay with their ports.
class PortLearning
{
public:
    enum class Offer { Learned, Known, NoPort };

    // The layout in use, whose names are kept for the ports taught again.
    explicit PortLearning(const PortLayout &before = PortLayout());

    Offer offer(const QString &port);
    // The number of the port awaited, from 1 at the left.
    int waitingFor() const { return int(m_learned.ports().size()) + 1; }
    // The place of a port already taught, from 1; 0 when it is not.
    int numberOf(const QString &port) const { return m_learned.placeOf(port) + 1; }

    const PortLayout &layout() const { return m_learned; }
    void setName(int place, const QString &name);

private:
    PortLayout m_before;
    PortLayout m_learned;
};
