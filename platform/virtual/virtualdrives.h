#pragma once

#include "platform/drivebackend.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

class QFileSystemWatcher;
class QTimer;

namespace Platform {

// Pens that are folders: DIR/E is pen E while it exists, and is a folder of
// its own, never a link (a link is refused, with its reason). A pen is known
// by its folder's device and inode, so a folder put in its place is another
// pen, even under the same letter. What a person sets
// for a letter lives in DIR/.vexo/E.ini (never written by us): "capacity"
// (bytes, or a number with K, M, G or T; 8G when absent) and "hotPluggable"
// (false makes E a fixed disk, not a pen), "rate" (the most bytes per
// second written to it, with K, M or G like a capacity; no limit when
// absent) and "port" (a name for the USB port it stands in, so that a run
// can play pens in fixed ports; none when absent). What a format, a label or a lock
// leaves on the volume lives in DIR/.vexo/E.volume, outside the pen's files,
// and goes with the pen when it is ejected or removed. The pen's whole
// medium, which disk-image jobs write, is DIR/.vexo/E.img: a sparse file of
// the pen's capacity, made the first time it is opened, and it goes with the
// pen too.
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
    QString port(QChar letter) const override;
    quint64 writeRate(QChar letter) const override;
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
    // Folders need nothing more for whole pens: the setting is only kept.
    void setWholePens(bool whole) override;
    // The pen's capacity, 0 when the letter has no pen.
    quint64 deviceSize(QChar letter) const override;
    // DIR/.vexo/E.img, never through a link. A write empties the pen's folder
    // first: a pen written whole no longer holds its old files.
    int openDevice(QChar letter, DeviceAccess access, bool *direct, QString *error) override;
    // Virtual pens are plain folders: their attribute word is the derived one.
    bool derivesAttributes(QChar letter) const override;
    bool lockFile(QChar letter, const QString &path, QString *error) override;
    // The device and inode of the pen's folder; empty for a link.
    QString volumeIdentity(QChar letter) const override;
    QString identityChange(QChar letter, const QString &identity) const override;
    // Opens DIR/E itself, never through a link, and compares what it opened
    // with the identity, so nothing is looked up again between the two.
    int openRoot(QChar letter, const QString &identity, QString *reason, bool *changed = nullptr) const override;
    // The lock file sits in the pens folder, so that two programs on the
    // same folder exclude each other whoever they run as.
    std::unique_ptr<PenLock> lockPens(QString *error) override;
    // The pens folder itself holds every pen, and the metadata and ejected
    // folders in it are written by the job.
    bool holdsPens(const QString &path) const override;

    // Why the entry at a letter is no pen (a link, a folder its settings
    // call fixed), empty for a pen.
    QString refusal(QChar letter) const;

    QString directory() const { return m_directory; }
    QString settingsFile(QChar letter) const;
    QString volumeFile(QChar letter) const;
    QString imageFile(QChar letter) const;

    // "2G", "512M", "1.5GiB", "4096": the capacity a person writes.
    static std::optional<quint64> parseCapacity(const QString &text);

public Q_SLOTS:
    // Compares the folder with what was seen last and reports the difference;
    // the file watcher and a one-second poll call it, tests may call it too.
    // GUI thread only.
    void rescan();

Q_SIGNALS:
    // eject() moved the pen away; queued to announceEjected().
    void penEjected(QChar letter, QPrivateSignal);

private:
    explicit VirtualDrives(const QString &directory);
    // Reports the removal of a pen that eject() moved away. GUI thread.
    void announceEjected(QChar letter);
    quint64 capacity(QChar letter) const;
    // The caller holds m_metadataLock.
    bool writeVolume(QChar letter, const QList<std::pair<QString, QVariant>> &values, QString *error);

    const QString m_directory;
    const QString m_metadataDirectory;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_poll = nullptr;
    // GUI thread only: the pens announced, by the identity they had then,
    // and the letters held by links, which are refused once each.
    QHash<QChar, QString> m_known;
    QSet<QChar> m_links;
    // Guards the metadata files, which pool threads write for their pens,
    // and m_ejected.
    mutable QMutex m_metadataLock;
    // Pens moved away by eject() whose removal is not reported yet: it is
    // reported after whatever the ejecting thread sent before, never
    // earlier by a scan that happens to see the folder gone.
    QSet<QChar> m_ejected;
    std::atomic<bool> m_whole{false};
};

} // namespace Platform
