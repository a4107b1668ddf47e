#include "copy/allocationestimate.h"

#include "copy/filelist.h"

#include <algorithm>

namespace {

constexpr quint64 MiB = 1024 * 1024;
constexpr quint64 FatEntryBytes = 32;
// An NTFS file record, which every file and folder has.
constexpr quint64 NtfsRecordBytes = 1024;
// Data this small stays inside the file record.
constexpr qint64 NtfsResidentBytes = 700;
// Names a folder's record holds itself before it needs index blocks.
constexpr quint64 NtfsIndexInRecord = 400;
constexpr quint64 NtfsIndexBlock = 4096;

quint64 roundUp(quint64 bytes, quint64 unit)
{
    return unit == 0 ? bytes : (bytes + unit - 1) / unit * unit;
}

// A name in the old 8.3 form, upper case, needs no long-name entries.
bool isShortName(const QByteArray &name)
{
    const qsizetype dot = name.indexOf('.');
    const QByteArray base = dot < 0 ? name : name.left(dot);
    const QByteArray extension = dot < 0 ? QByteArray() : name.mid(dot + 1);
    if (base.isEmpty() || base.size() > 8 || extension.size() > 3 || extension.contains('.'))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '~';
    });
}

} // namespace

quint64 AllocationEstimate::filesBytes(const QList<qint64> &sizes, quint32 cluster)
{
    quint64 total = 0;
    for (const qint64 size : sizes)
        total += roundUp(quint64(std::max<qint64>(size, 0)), cluster);
    return total;
}

quint32 AllocationEstimate::formatCluster(FileSystem fileSystem, quint64 volumeBytes)
{
    if (fileSystem == FileSystem::Ntfs)
        return NtfsCluster;
    // The volume's size in MiB, rounded up, against the tools' table.
    const quint64 mib = (volumeBytes + MiB - 1) / MiB;
    if (mib > 32 * 1024)
        return 32 * 1024;
    if (mib > 16 * 1024)
        return 16 * 1024;
    if (mib > 8 * 1024)
        return 8 * 1024;
    if (mib > 260)
        return 4 * 1024;
    return 512;
}

quint32 AllocationEstimate::clusterFor(bool format, FileSystem fileSystem, quint64 volumeBytes, quint32 ownCluster)
{
    if (format)
        return formatCluster(fileSystem, volumeBytes);
    if (ownCluster > 0)
        return ownCluster;
    return formatCluster(FileSystem::Fat32, volumeBytes);
}

AllocationEstimate AllocationEstimate::of(const FileList &files)
{
    AllocationEstimate estimate;
    for (const FileEntry &entry : files.entries())
        estimate.add(entry);
    return estimate;
}

void AllocationEstimate::add(const FileEntry &entry)
{
    if (entry.kind == FileEntry::File)
        addFile(entry.relativeNative, entry.size);
    else if (entry.kind == FileEntry::Directory)
        addFolder(entry.relativeNative);
}

void AllocationEstimate::addFile(const QByteArray &relativePath, qint64 size)
{
    sizes.append(std::max<qint64>(size, 0));
    content += quint64(std::max<qint64>(size, 0));
    addName(relativePath);
}

void AllocationEstimate::addFolder(const QByteArray &relativePath)
{
    if (relativePath.isEmpty())
        return;
    // Its own "." and ".." entries.
    folders[relativePath].fatEntries += 2;
    addName(relativePath);
}

void AllocationEstimate::addName(const QByteArray &relativePath)
{
    const qsizetype slash = relativePath.lastIndexOf('/');
    const QByteArray parent = slash < 0 ? QByteArray() : relativePath.left(slash);
    const QByteArray name = relativePath.mid(slash + 1);
    Folder &folder = folders[parent];
    // A long name takes one more entry per 13 characters (counted in bytes,
    // which never counts too few).
    folder.fatEntries += 1 + (isShortName(name) ? 0 : (quint64(name.size()) + 12) / 13);
    folder.indexBytes += roundUp(82 + 2 * quint64(name.size()), 8);
}

quint64 AllocationEstimate::bytes(quint32 cluster, FileSystem fileSystem) const
{
    // The source folder is the pen's root, which is there in any case.
    const qsizetype folderCount = folders.contains(QByteArray()) ? folders.size() : folders.size() + 1;
    if (fileSystem == FileSystem::Ntfs) {
        quint64 total = quint64(sizes.size() + folderCount) * NtfsRecordBytes;
        for (const qint64 size : sizes)
            total += size <= NtfsResidentBytes ? 0 : roundUp(quint64(size), cluster);
        for (const Folder &folder : folders) {
            if (folder.indexBytes > NtfsIndexInRecord)
                total += roundUp(folder.indexBytes, std::max<quint64>(cluster, NtfsIndexBlock));
        }
        return total;
    }
    quint64 total = filesBytes(sizes, cluster);
    // Every folder takes at least one cluster.
    total += quint64(folderCount - folders.size()) * cluster;
    for (const Folder &folder : folders)
        total += roundUp(std::max<quint64>(folder.fatEntries, 1) * FatEntryBytes, cluster);
    return total;
}
