#pragma once

#include <QByteArray>
#include <QString>

// One step of the data of a set: a chunk of a file, a directory to create, or
// the end of the data. Copies share the bytes.
struct DataBlock
{
    // "%1:" and the path below the pen's root, for display; empty only in
    // the end mark.
    QString targetPath;
    // The same path as the exact bytes of its names, components joined by '/'.
    QByteArray relativeNative;
    QByteArray data;
    bool fileEnd = false;
    int readCount = 0;
    int sizepc = 0;
    // The share of the entry's progress units this block completes, by its
    // bytes: the blocks of a file add up to the file's units.
    int units = 0;
    bool valid = false;
    bool isDir = false;
    quint32 attributes = 0;
    bool last = false;
    // The source file could not be read whole: every pen of the set fails and
    // whatever was written of this file is removed.
    bool sourceFailed = false;
    // Where the bytes go on the pen's whole medium, for the blocks of a disk
    // image; -1 for the blocks of files and folders.
    qint64 offset = -1;

    // Ends a set whose final entry produced no block of its own.
    bool isEndMark() const { return targetPath.isEmpty() && !isDir; }

    static DataBlock endMark()
    {
        DataBlock block;
        block.valid = true;
        block.last = true;
        return block;
    }
};
