#include "copy/filelist.h"

#include "platform/drivebackend.h"
#include "platform/fileattributes.h"
#include "platform/platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

quint32 attributesOf(const QString &path)
{
    if (Platform::DriveBackend *backend = Platform::drives())
        return backend->attributes(path);
    return Platform::FileAttributes::derived(path);
}

} // namespace

void FileList::clear()
{
    m_entries.clear();
    m_bytesPerUnit = 0;
    m_totalUnits = 0;
}

void FileList::build(const QString &sourcePath, const AbortCheck &aborted)
{
    const QString nativeSource = QDir::toNativeSeparators(sourcePath);
    // System brings broken links along (and device files, which are dropped
    // below: reading a FIFO would hang the copy).
    QDirIterator it(sourcePath, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const bool brokenLink = info.isSymLink() && !info.exists();
        if (!info.isDir() && !info.isFile() && !brokenLink)
            continue;

        FileEntry entry;
        entry.sourcePath = QDir::toNativeSeparators(info.filePath());
        QString relative = entry.sourcePath;
        if (relative.startsWith(nativeSource))
            relative.remove(0, nativeSource.size());
        entry.targetPath = QDir::toNativeSeparators(QStringLiteral("%1:") + relative);
        entry.attributes = attributesOf(info.filePath());
        entry.size = info.isDir() ? 0 : info.size();
        m_entries.append(entry);
        m_bytesPerUnit = qMax(m_bytesPerUnit, entry.size);

        if (aborted && aborted())
            return;
    }
}

void FileList::computeUnits(const AbortCheck &aborted)
{
    qint64 unit = qRound64(m_bytesPerUnit / 100.0);
    if (unit == 0)
        unit = 1;
    m_bytesPerUnit = unit;
    m_totalUnits = 0;

    QList<std::pair<QString, FileEntry>> keyed;
    keyed.reserve(m_entries.size());
    for (FileEntry &entry : m_entries)
        keyed.append({entry.targetPath.toLower(), std::move(entry)});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        m_entries[i] = std::move(keyed[i].second);

    for (FileEntry &entry : m_entries) {
        entry.sizepc = int(quint64(entry.size) / quint64(unit) + 1);
        m_totalUnits += entry.sizepc;
        if (aborted && aborted())
            return;
    }
}
