#pragma once

#include "copy/filestamp.h"

#include <QByteArray>
#include <QString>

// One entry of the source, as the scan found it. The native fields hold the
// exact bytes of the names, which need not be valid UTF-8; the text fields
// are for the log and for callers that only look.
struct FileEntry
{
    enum Kind {
        Directory,
        // A file, or a link that leads to one: its content is copied.
        File,
        // A link that leads nowhere, or round in a loop: it holds no data and
        // is left out on purpose, with a log line.
        DeadLink,
        // Anything else (a FIFO, a socket, a device, a folder that cannot be
        // listed): it cannot be copied, so the set fails naming it.
        Uncopyable,
    };

    QString sourcePath;
    // "%1:/" followed by the path relative to the source folder, for display.
    QString targetPath;
    QByteArray sourceNative;
    // The path relative to the source folder, components joined by '/'.
    QByteArray relativeNative;
    qint64 size = 0;
    // A file as the scan found it: the set copies that state or fails.
    FileStamp stamp;
    int sizepc = 0;
    quint32 attributes = 0;
    Kind kind = File;
    // Why an entry cannot be copied or was left out.
    QString problem;

    bool isDir() const { return kind == Directory; }
};
