#pragma once

#include <QObject>
#include <QPointer>

class Monitor;

namespace Platform {
class DriveBackend;
}

// Plays the operator of an unattended run on pens a program can plug
// (virtual pens): whenever the controller waits for pens, it plugs as many
// new ones as it asks for.
class AutoPens : public QObject
{
    Q_OBJECT

public:
    AutoPens(Monitor *monitor, Platform::DriveBackend *drives, QObject *parent = nullptr);

    // Letters plugged so far, in order.
    QString plugged() const { return m_plugged; }

public Q_SLOTS:
    void plugWhatIsMissing();

private:
    QPointer<Monitor> m_monitor;
    QPointer<Platform::DriveBackend> m_drives;
    QString m_plugged;
};
