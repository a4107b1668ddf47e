#pragma once

#include "platform/drivebackend.h"

#include <QMutex>
#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

class QFileSystemWatcher;
class QTimer;

namespace Platform {

// Pens that are folders: DIR/E is pen E while it exists. What a person sets
// for a letter lives in DIR/.vexo/E.ini (never written by us): "capacity"
// (bytes, or a number with K, M, G or T; 8G when absent) and "hotPluggable"
// (false makes E a fixed disk, not a pen). What a format, a label or a lock
// leaves on the volume lives in DIR/.vexo/E.volume, outside the pen's files,
// and goes with the pen when it is ejected or removed.
class VirtualDrives : public DriveBackend
{
    Q_OBJECT

public:
    static constexpr quint64 DefaultCapacity = 8ull << 30;

    static std::unique_ptr<VirtualDrives> open(const QString &directory, QString *error);
    ~VirtualDrives() override;

    QString description() const override;
    QList<QChar> presentPens() const override;
    // Every letter folder, with the reason when it is not a pen.
    QList<VolumeEntry> volumes() const override;
    bool canPlugPens() const override { return true; }
    // Makes the letter's folder; false when it exists or cannot be made.
    bool plugPen(QChar letter, QString *error) override;
    void refresh() override;
    bool isHotPluggable(QChar letter) const override;
    bool volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const override;
    QString rootPath(QChar letter) const override;
    QChar letterOfPath(const QString &path) const override;
    bool canFormat(FileSystem fileSystem) const override;
    bool format(QChar letter, FileSystem fileSystem, const QString &label, QString *error) override;
    bool setLabel(QChar letter, const QString &label, QString *error) override;
    bool eject(QChar letter, QString *error) override;
    // Virtual pens are plain folders: their attribute word is the derived one.
    bool derivesAttributes(QChar letter) const override;
    bool lockFile(QChar letter, const QString &path, QString *error) override;
    // The lock file sits in the pens folder, so that two programs on the
    // same folder exclude each other whoever they run as.
    std::unique_ptr<PenLock> lockPens(QString *error) override;
    // The pens folder itself holds every pen.
    bool holdsPens(const QString &path) const override;

    QString directory() const { return m_directory; }
    QString settingsFile(QChar letter) const;
    QString volumeFile(QChar letter) const;

    // "2G", "512M", "1.5GiB", "4096": the capacity a person writes.
    static std::optional<quint64> parseCapacity(const QString &text);

public Q_SLOTS:
    // Compares the folder with what was seen last and reports the difference;
    // the file watcher and a one-second poll call it, tests may call it too.
    // GUI thread only.
    void rescan();

private:
    explicit VirtualDrives(const QString &directory);
    quint64 capacity(QChar letter) const;
    // The caller holds m_metadataLock.
    bool writeVolume(QChar letter, const QList<std::pair<QString, QVariant>> &values, QString *error);

    const QString m_directory;
    const QString m_metadataDirectory;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_poll = nullptr;
    QSet<QChar> m_known; // GUI thread only
    // Guards the metadata files, which pool threads write for their pens.
    mutable QMutex m_metadataLock;
};

} // namespace Platform
