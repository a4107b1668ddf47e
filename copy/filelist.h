#pragma once

#include "copy/fileentry.h"

#include <QList>

#include <functional>

// The job's source directories and files in copy order, with the progress
// units each one is worth.
class FileList
{
public:
    // Asked after each entry; the scan stops early when it returns true.
    using AbortCheck = std::function<bool()>;

    void clear();
    // Lists every directory and file under sourcePath. Symbolic links are not
    // followed into; a broken one is listed so that the copy can name it.
    void build(const QString &sourcePath, const AbortCheck &aborted = {});
    // Sorts the entries into copy order and fills the progress units.
    void computeUnits(const AbortCheck &aborted = {});

    const QList<FileEntry> &entries() const { return m_entries; }
    QList<FileEntry> &entries() { return m_entries; }
    qint64 bytesPerUnit() const { return m_bytesPerUnit; }
    int totalUnits() const { return m_totalUnits; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    QList<FileEntry> m_entries;
    qint64 m_bytesPerUnit = 0;
    int m_totalUnits = 0;
};
