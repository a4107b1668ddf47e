#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Which lamp a pen takes. A pen in a physical USB port takes the lamp of
// that port, so the same port lights the same lamp whatever the pen, its
// drive letter or the run: ports are learned in the order they are first
// used (or as the operator teaches them) and the n-th learned port is the
// n-th lamp. A pen with no port (a virtual pen, a loop device) takes the
// lowest free lamp, as does a pen whose own lamp is held by such a pen.
// Each learned port may carry a short name the operator gave it.
class PortLayout
{
public:
    // What a lamp is to a pen looking for one: held by a pen still there,
    // free, or shown for a pen that ended its set and left (given away only
    // when no lamp is free).
    enum class Lamp { Held, Free, Reusable };

    static constexpr int MaxNameLength = 12;

    PortLayout() = default;
    explicit PortLayout(const QStringList &ports, const QStringList &names = {});

    const QStringList &ports() const { return m_ports; }
    // The names in the order of ports(), empty where a port has none.
    QStringList names() const;

    // The port's place in the learned order, -1 when it is not learned (or
    // empty).
    int placeOf(const QString &port) const;
    // Learns a new port at the end; true when it was new.
    bool learn(const QString &port);

    // The lamp a pen in port takes among lamps, learning the port when it
    // is new; -1 when none fits: its own port's lamp lies beyond the layout
    // (a port the job does not use), or every lamp is held.
    int lampFor(const QString &port, const QList<Lamp> &lamps);

    // The operator's name for a port, at most MaxNameLength characters of
    // plain text; empty when it has none.
    QString name(const QString &port) const;
    void setName(const QString &port, const QString &name);
    // A name as it is kept: one line, trimmed, cut to MaxNameLength.
    static QString cleanName(const QString &name);

private:
    static int lowestFree(const QList<Lamp> &lamps);

    QStringList m_ports;
    QHash<QString, QString> m_names;
};
