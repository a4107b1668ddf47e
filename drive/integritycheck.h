#pragma once

#include "common/filesystem.h"
#include "copy/fileentry.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

#include <functional>

class FileList;

namespace Platform {
class DriveBackend;
}

// Checks that every entry of a file list arrived on the pen at a letter, and
// names the first one that did not. Links that the copy left out on purpose
// are not looked for; an entry that could not be copied fails the check,
// which never passes when something is missing. The MD5 mode reads each copy
// from the medium, having the backend drop what the system keeps of the pen in
// memory, and takes the source's digests from the set's read of the source
// when the list kept them.
class IntegrityCheck
{
public:
    // Asked between files and between chunks; the check fails at once when
    // it returns true.
    using AbortCheck = std::function<bool()>;

    IntegrityCheck(Platform::DriveBackend *backend, IntegrityMode mode);

    void setAbortCheck(AbortCheck aborted) { m_aborted = std::move(aborted); }
    // Told how much of the list is checked, in per cent, each time that
    // grows; a file weighs its progress units (its size), at least one.
    using Progress = std::function<void(int percent)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    bool run(QChar letter, const FileList &files);
    bool run(QChar letter, const QList<FileEntry> &entries);

    // Why the last run failed, naming the file below the pen's root; a
    // sentence for the job log. Empty after a pass.
    QString failure() const { return m_failure; }

private:
    bool checkEntry(int rootFd, const FileEntry &entry, const FileList *files);
    QByteArray sourceDigest(const FileEntry &entry, const FileList *files);
    bool fail(const QString &text);
    bool stopped() const { return m_aborted && m_aborted(); }

    Platform::DriveBackend *m_backend;
    IntegrityMode m_mode;
    AbortCheck m_aborted;
    Progress m_progress;
    QString m_failure;
};
