#pragma once

#include "platform/drivebackend.h"

#include <QSet>

#include <memory>

class QFileSystemWatcher;

namespace Platform {

// Pens that are folders: DIR/E is pen E while it exists.
class VirtualDrives : public DriveBackend
{
    Q_OBJECT

public:
    static std::unique_ptr<VirtualDrives> open(const QString &directory, QString *error);
    ~VirtualDrives() override;

    QString description() const override;
    QList<QChar> presentPens() const override;
    bool volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const override;
    QString rootPath(QChar letter) const override;
    QChar letterOfPath(const QString &path) const override;
    bool canFormat(FileSystem fileSystem) const override;
    bool format(QChar letter, FileSystem fileSystem, const QString &label, QString *error) override;
    bool setLabel(QChar letter, const QString &label, QString *error) override;
    bool eject(QChar letter, QString *error) override;
    bool lockFile(QChar letter, const QString &path, QString *error) override;

    QString directory() const { return m_directory; }

private:
    explicit VirtualDrives(const QString &directory);
    void rescan();

    QString m_directory;
    QFileSystemWatcher *m_watcher = nullptr;
    QSet<QChar> m_known; // GUI thread only
};

} // namespace Platform
