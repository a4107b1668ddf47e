/*
 * A drive backend over ordinary folders, which answers queries from a map filled once at
 * construction and declines to format, label, eject or lock.
 */
#pragma once

#include "platform/drivebackend.h"

#include <QMap>

// Pens that are folders named on the command line, one letter each from D.
class FolderDrives : public Platform::DriveBackend
{
    Q_OBJECT

public:
    explicit FolderDrives(const QStringList &folders, QObject *parent = nullptr);

    QString description() const override;
    QList<QChar> presentPens() const override;
    bool isHotPluggable(QChar letter) const override;
    bool volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const override;
    QString rootPath(QChar letter) const override;
    QChar letterOfPath(const QString &path) const override;
    bool canFormat(Platform::FileSystem fileSystem) const override;
    // Here, as in setLabel(), eject() and lockFile(), error must point to a string: it is written
    // without a null check.
    bool format(QChar letter, Platform::FileSystem fileSystem, const QString &label, QString *error) override;
    bool setLabel(QChar letter, const QString &label, QString *error) override;
    bool eject(QChar letter, QString *error) override;
    bool lockFile(QChar letter, const QString &path, QString *error) override;
    bool derivesAttributes(QChar letter) const override;

private:
    // Sorted by letter, which gives presentPens() its order.
    QMap<QChar, QString> m_roots;
};
