#pragma once

#include "copy/fileentry.h"

#include <QList>

#include <functional>
#include <memory>

class SourceDigests;

namespace Platform {
class DriveBackend;
}

// The job's source directories and files in copy order, with the progress
// units each one is worth.
class FileList
{
public:
    // Asked after each entry; the scan stops early when it returns true.
    using AbortCheck = std::function<bool()>;

    void clear();
    // Lists every entry under sourcePath by its exact name bytes. A link is
    // followed: to a file it is that file, to a folder that folder's tree,
    // unless it leads back into its own ancestors. Nothing is dropped: links
    // that lead nowhere and entries that cannot be copied are listed with
    // their kind and problem, so that the copy can name them. The attribute
    // words come from the backend (derived when it is null).
    void build(const QString &sourcePath, Platform::DriveBackend *backend, const AbortCheck &aborted = {});
    // Hands every entry that build() would list to visit, in the walk's
    // order, without keeping them; the walk stops when visit returns false.
    using Visit = std::function<bool(FileEntry &&entry)>;
    static void walk(const QString &sourcePath, Platform::DriveBackend *backend, const Visit &visit);
    // Sorts the entries into copy order and fills the progress units. Asking
    // again gives the same units.
    void computeUnits(const AbortCheck &aborted = {});
    // Makes the list the one entry of a disk image job, ready to copy: the
    // image file as a File entry whose size is the size of its unpacked
    // stream (see ImageSource) and whose stamp is the file's as measured,
    // shown on the pen as "%1:/" and the image's file name. Progress and
    // sets then run as for a folder.
    void setImage(const QString &imagePath, qint64 streamSize, const FileStamp &stamp);

    // Whether each set's read of the source also yields the MD5 digests of
    // its files, for the integrity check; copies of the list share them.
    void keepDigests(bool keep);
    std::shared_ptr<SourceDigests> digests() const { return m_digests; }

    const QList<FileEntry> &entries() const { return m_entries; }
    QList<FileEntry> &entries() { return m_entries; }
    qint64 bytesPerUnit() const { return m_bytesPerUnit; }
    int totalUnits() const { return m_totalUnits; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

private:
    class Walk;

    QList<FileEntry> m_entries;
    std::shared_ptr<SourceDigests> m_digests;
    // The largest entry's size, which the unit is a hundredth of.
    qint64 m_largest = 0;
    qint64 m_bytesPerUnit = 0;
    int m_totalUnits = 0;
};
