/*
 * Keeps an append-only list of ports, where a port's index is its lamp number, and a separate hash
 * of names keyed by port. A pen comes in through lampFor, which learns the port, turns its place
 * into a lamp and falls back to the lowest free lamp. Nothing here removes or reorders ports, so
 * learning another one leaves the earlier lamps where they are.
 */
#include "feedback/portlayout.h"

PortLayout::PortLayout(const QStringList &ports, const QStringList &names)
{
    for (qsizetype n = 0; n < ports.size(); ++n) {
        // An empty or repeated port is skipped along with its name, so the first entry for a port
        // wins.
        if (learn(ports.at(n)) && n < names.size())
            setName(ports.at(n), names.at(n));
    }
}

QStringList PortLayout::names() const
{
    QStringList names;
    for (const QString &port : m_ports)
        names.append(m_names.value(port));
    return names;
}

int PortLayout::placeOf(const QString &port) const
{
    return port.isEmpty() ? -1 : int(m_ports.indexOf(port));
}

bool PortLayout::learn(const QString &port)
{
    if (port.isEmpty() || m_ports.contains(port))
        return false;
    m_ports.append(port);
    return true;
}

int PortLayout::lampFor(const QString &port, const QList<Lamp> &lamps)
{
    if (port.isEmpty())
        return lowestFree(lamps);
    learn(port);
    const int place = placeOf(port);
    // With two lamps, a third port gets place 2 and no lamp, yet it stays learned.
    if (place >= lamps.size())
        return -1;
    // A pen with no port may sit on this port's lamp; the pen takes another
    // rather than none.
    return lamps.at(place) == Lamp::Held ? lowestFree(lamps) : place;
}

QString PortLayout::name(const QString &port) const
{
    return m_names.value(port);
}

void PortLayout::setName(const QString &port, const QString &name)
{
    const QString clean = cleanName(name);
    if (clean.isEmpty())
        m_names.remove(port);
    else
        m_names.insert(port, clean);
}

QString PortLayout::cleanName(const QString &name)
{
    QString line = name.simplified();
    // Cut between characters, never inside a surrogate pair.
    if (line.size() > MaxNameLength) {
        qsizetype cut = MaxNameLength;
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        line.truncate(cut);
    }
    // The cut can leave a space at the end, after simplified() has already run.
    return line.trimmed();
}

int PortLayout::lowestFree(const QList<Lamp> &lamps)
{
    const int free = int(lamps.indexOf(Lamp::Free));
    return free >= 0 ? free : int(lamps.indexOf(Lamp::Reusable));
}
