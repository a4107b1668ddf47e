#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Which physical ports a job takes pens from. With N ports in the job, they
// are the first N learned ports; while fewer are known, a pen in a new port
// is taken and its port learned. A pen in any other port waits outside the
// job's sets, and a pen with no port (a virtual pen, a loop device) is never
// held back. Made without a job, it takes every pen.
class JobPorts
{
public:
    JobPorts() = default;
    // The learned ports in order with the operator's names for them (empty
    // where a port has none), and the number of ports the job uses.
    JobPorts(const QStringList &learned, const QStringList &names, int ports);

    // Whether a pen in the port may join the job's sets; learns the port
    // when it is new and the job has room for it.
    bool takes(const QString &port);

    // The job's ports known so far, in order.
    QStringList ports() const;
    // How the job log names a port: the operator's name, else its path.
    QString nameOf(const QString &port) const;

private:
    QStringList m_ports;
    QHash<QString, QString> m_names;
    // -1: no job, no limit.
    int m_count = -1;
};
