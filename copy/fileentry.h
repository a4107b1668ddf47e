#pragma once

#include <QString>

// One directory or file of the source, as the scan found it.
struct FileEntry
{
    QString sourcePath;
    // "%1:" followed by the path relative to the source folder.
    QString targetPath;
    qint64 size = 0;
    int sizepc = 0;
    quint32 attributes = 0;
};
