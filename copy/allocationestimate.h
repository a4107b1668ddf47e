#pragma once

#include "common/filesystem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>

class FileList;
struct FileEntry;

// What a source folder takes on a pen, as its file system allocates it
// rather than as the files' sizes add up: every file takes whole clusters,
// and every folder takes clusters for the entries of its names (a long
// name takes several). Thousands of small files need far more than their
// bytes. The folders and names are counted approximately; the files are
// exact for the cluster given.
class AllocationEstimate
{
public:
    // Clusters of this size when the pen's own cannot be known.
    static constexpr quint32 LargestFat32Cluster = 32 * 1024;
    static constexpr quint32 NtfsCluster = 4 * 1024;

    // Bytes the files take, each rounded up to whole clusters; an empty
    // file takes none.
    static quint64 filesBytes(const QList<qint64> &sizes, quint32 cluster);

    // The cluster a format gives a volume of so many bytes: NTFS 4 KiB,
    // FAT32 by the volume's size as the formatting tools choose it (512
    // bytes up to 260 MiB, then 4, 8, 16 KiB up to 8, 16, 32 GiB, 32 KiB
    // above).
    static quint32 formatCluster(FileSystem fileSystem, quint64 volumeBytes);
    // The cluster a job's copy will meet on a pen: the format's when it
    // formats, else the pen's own when its backend can tell (ownCluster, 0
    // when not), else FAT32's by the pen's size.
    static quint32 clusterFor(bool format, FileSystem fileSystem, quint64 volumeBytes, quint32 ownCluster);

    static AllocationEstimate of(const FileList &files);

    // Entries as the source scan lists them, by their path relative to the
    // source folder (components joined by '/').
    void addFile(const QByteArray &relativePath, qint64 size);
    void addFolder(const QByteArray &relativePath);
    // An entry of the source scan: a file or a folder counts, anything else
    // takes nothing.
    void add(const FileEntry &entry);

    // Bytes the whole tree takes with clusters of this size, on NTFS or on a
    // FAT file system (any other is counted as FAT).
    quint64 bytes(quint32 cluster, FileSystem fileSystem = FileSystem::Fat32) const;

    // The files' own bytes and how many files there are.
    quint64 contentBytes() const { return content; }
    int fileCount() const { return int(sizes.size()); }

private:
    void addName(const QByteArray &relativePath);

    // Per folder (the source folder itself is ""), what the names in it
    // take: FAT directory entries of 32 bytes, and NTFS index bytes.
    struct Folder
    {
        quint64 fatEntries = 0;
        quint64 indexBytes = 0;
    };
    QList<qint64> sizes;
    QHash<QByteArray, Folder> folders;
    quint64 content = 0;
};

Q_DECLARE_METATYPE(AllocationEstimate)
