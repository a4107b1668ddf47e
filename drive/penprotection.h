#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

namespace Platform {
class DriveBackend;
}

// Sizes of one volume as last read; both 0 when it could not be read.
struct VolumeInfo
{
    QChar letter;
    quint64 totalBytes = 0;
    quint64 freeBytes = 0;
};

// Watches the drive letters through the platform layer and keeps a registry
// of the pens present with their sizes. Lives on the GUI thread; the
// registry is not locked.
class PenProtection : public QObject
{
    Q_OBJECT

public:
    // Registers the pens present now; emits nothing while doing so.
    explicit PenProtection(Platform::DriveBackend *backend, QObject *parent = nullptr);
    ~PenProtection() override;

    // Letters of the registry, in alphabetical order.
    QList<QChar> drives() const;

    // 0 for a letter the registry does not know; otherwise the stored value,
    // read again first when refresh is true.
    quint64 totalBytes(QChar letter, bool refresh);
    quint64 freeBytes(QChar letter, bool refresh);

    // Reads the volume's sizes and stores or replaces its record.
    void readVolume(QChar letter);

Q_SIGNALS:
    void penPlug(QChar letter);
    void penUnplug(QChar letter);
    // Something appeared at a letter that is no pen, and why.
    void penRefused(QChar letter, const QString &reason);

private:
    void volumeArrived(QChar letter);
    void volumeRemoved(QChar letter);

    QPointer<Platform::DriveBackend> m_backend;
    QHash<QChar, VolumeInfo> m_volumes;
};
