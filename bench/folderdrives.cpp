/*
 * Presents plain folders as drives, so that code written against DriveBackend can run on
 * directories. The constructor fixes the map from letter to clean absolute path, and the lookups
 * read it in both directions. Whether a folder exists is tested when it is asked for, so a deleted
 * folder leaves the list of present pens while its letter stays assigned. Operations that would
 * change a volume return false with a message.
 */
#include "folderdrives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

FolderDrives::FolderDrives(const QStringList &folders, QObject *parent)
    : DriveBackend(parent)
{
    // Letters follow the order of the list: the first folder gets D, the second E. letterOfPath()
    // cleans its argument the same way, so the two can be compared as text.
    char16_t letter = u'D';
    for (const QString &folder : folders)
        m_roots.insert(QChar(letter++), QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString FolderDrives::description() const
{
    return QStringLiteral("benchmark folders");
}

QList<QChar> FolderDrives::presentPens() const
{
    QList<QChar> letters;
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it) {
        if (QFileInfo(it.value()).isDir())
            letters.append(it.key());
    }
    return letters;
}

bool FolderDrives::isHotPluggable(QChar letter) const
{
    return m_roots.contains(letter);
}

bool FolderDrives::volumeSizes(QChar letter, quint64 *totalBytes, quint64 *freeBytes) const
{
    // The figures are those of the file system that holds the folder, so two folders on one disk
    // report the same sizes.
    const QStorageInfo storage(rootPath(letter));
    *totalBytes = storage.isValid() ? quint64(storage.bytesTotal()) : 0;
    *freeBytes = storage.isValid() ? quint64(storage.bytesAvailable()) : 0;
    return storage.isValid();
}

QString FolderDrives::rootPath(QChar letter) const
{
    const QString root = m_roots.value(letter);
    return !root.isEmpty() && QFileInfo(root).isDir() ? root : QString();
}

QChar FolderDrives::letterOfPath(const QString &path) const
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it) {
        // The added slash keeps /tmp/pen from claiming /tmp/pen2/file. If one folder lies inside
        // another, the lower letter wins.
        if (clean == it.value() || clean.startsWith(it.value() + u'/'))
            return it.key();
    }
    return {};
}

bool FolderDrives::canFormat(Platform::FileSystem) const
{
    return false;
}

bool FolderDrives::format(QChar, Platform::FileSystem, const QString &, QString *error)
{
    *error = QStringLiteral("the benchmark does not format");
    return false;
}

bool FolderDrives::setLabel(QChar, const QString &, QString *error)
{
    *error = QStringLiteral("the benchmark does not label");
    return false;
}

bool FolderDrives::eject(QChar, QString *error)
{
    *error = QStringLiteral("the benchmark does not eject");
    return false;
}

bool FolderDrives::lockFile(QChar, const QString &, QString *error)
{
    *error = QStringLiteral("the benchmark does not lock files");
    return false;
}

// Plain folders hold no word of their own: the default derived one applies.
bool FolderDrives::derivesAttributes(QChar) const
{
    return true;
}
