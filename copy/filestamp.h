#pragma once

#include <QtGlobal>

struct stat;

// What tells one state of a file from another, as archivers compare it: its
// size, the times of its last write and last change to nanoseconds, and its
// inode. A write, an append, a truncation or a file put in its place changes
// the stamp; reading it does not.
struct FileStamp
{
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    static FileStamp of(const struct stat &st);

    bool operator==(const FileStamp &other) const = default;
};
