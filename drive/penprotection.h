#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace Platform {
class DriveBackend;
}

// Watches the drive letters through the platform layer and keeps a registry
// of the pens present. It never reads a volume: on a real pen that may mean
// a mount, which must not hold up the GUI thread, and the space check reads
// sizes when a set needs them. Lives on the GUI thread; the registry is not
// locked.
class PenProtection : public QObject
{
    Q_OBJECT

public:
    // Registers the pens present now; emits nothing while doing so.
    explicit PenProtection(Platform::DriveBackend *backend, QObject *parent = nullptr);
    ~PenProtection() override;

    // Letters of the registry, in alphabetical order.
    QList<QChar> drives() const;

Q_SIGNALS:
    void penPlug(QChar letter);
    void penUnplug(QChar letter);
    // Something appeared at a letter that is no pen, and why.
    void penRefused(QChar letter, const QString &reason);

private:
    void volumeArrived(QChar letter);
    void volumeRemoved(QChar letter);

    QPointer<Platform::DriveBackend> m_backend;
    QSet<QChar> m_pens;
};
