/*
 * Walks a file list against a mounted pen and stops at the first entry that is missing or
 * different. The run opens the pen's root once, and entries are looked up below that descriptor,
 * so the walk stays on the volume that was opened. Folders need only exist and files are compared
 * by size; in MD5 mode files are compared by digest instead, the source's side coming from the
 * shared digests or, without them, from reading the source file. The first failure's text stays in
 * m_failure, which the next run clears.
 */
#include "drive/integritycheck.h"

#include "copy/filelist.h"
#include "copy/sourcedigests.h"
#include "drive/drivelog.h"
#include "drive/filehasher.h"
#include "platform/drivebackend.h"
#include "platform/penpath.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("IntegrityCheck", text);
}

// Opens a path below the pen's root one component at a time, never through a
// link, as the writer made it.
int openBelow(int rootFd, const QByteArray &relative, int flags)
{
    QList<QByteArray> parts;
    // A path that split() refuses is reported through errno like a failed system call, so callers
    // need only one way of handling errors.
    if (!Platform::PenPath::split(relative, &parts)) {
        errno = EINVAL;
        return -1;
    }
    // An empty path means the root itself. It is duplicated because the caller closes what it
    // gets, and the root must stay open for the entries that follow.
    if (parts.isEmpty())
        return ::dup(rootFd);
    int current = rootFd;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Only the last component takes the caller's flags; those before it must be folders. For
        // "a/b/c", a and b are opened as folders and c as asked.
        const bool final = i + 1 == parts.size();
        const int next = ::openat(current, parts.at(i).constData(),
                                  (final ? flags : O_RDONLY | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
        // Saved before close(), which may overwrite errno; checkEntry() tells a missing file from
        // an unreadable one by it.
        const int error = errno;
        if (current != rootFd)
            ::close(current);
        if (next < 0) {
            errno = error;
            return -1;
        }
        current = next;
    }
    return current;
}

} // namespace

IntegrityCheck::IntegrityCheck(Platform::DriveBackend *backend, IntegrityMode mode)
    : m_backend(backend)
    , m_mode(mode)
{
}

bool IntegrityCheck::run(QChar letter, const QList<FileEntry> &entries)
{
    FileList files;
    files.entries() = entries;
    return run(letter, files);
}

bool IntegrityCheck::run(QChar letter, const FileList &files)
{
    m_failure.clear();
    const QString root = m_backend ? m_backend->rootPath(letter) : QString();
    const int rootFd =
        root.isEmpty() ? -1 : ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return fail(tr("the pen is not present"));
    // Digests must be of what the medium holds, not of what the copy left in
    // the system's memory: each file's pages go as it is opened, and what the
    // system keeps of the pen beyond them goes here.
    QString why;
    // Only the MD5 mode reads contents, so only there does a cache that cannot be dropped fail the
    // run. A null backend does not get this far: it leaves the root empty and rootFd at -1.
    if (m_mode == IntegrityMode::Md5 && !m_backend->dropCache(letter, &why)) {
        ::close(rootFd);
        qCWarning(lcDrive).noquote() << "integrity of" << letter << "not checked:" << why;
        return fail(tr("its copies cannot be read from the medium: %1").arg(why));
    }
    qint64 total = 0;
    // The least weight of 1 lets empty files move the progress and keeps total above zero whenever
    // the loop below divides by it. Entries weighing 0 and 3 give a total of 4 and progress of 25,
    // then 100.
    for (const FileEntry &entry : files.entries())
        total += qMax(1, entry.sizepc);
    qint64 checked = 0;
    int percent = -1;
    bool passed = true;
    for (const FileEntry &entry : files.entries()) {
        if (stopped()) {
            passed = fail(tr("the check was stopped"));
            break;
        }
        if (!checkEntry(rootFd, entry, &files)) {
            passed = false;
            break;
        }
        checked += qMax(1, entry.sizepc);
        if (m_progress && int(checked * 100 / total) != percent) {
            percent = int(checked * 100 / total);
            m_progress(percent);
        }
    }
    ::close(rootFd);
    if (!passed)
        qCWarning(lcDrive).noquote() << "integrity of" << letter << "failed:" << m_failure;
    return passed;
}

bool IntegrityCheck::checkEntry(int rootFd, const FileEntry &entry, const FileList *files)
{
    const QString name = Platform::PenPath::display(entry.relativeNative);
    switch (entry.kind) {
    // A dead link passes without being looked for, while an uncopyable entry fails without the pen
    // being asked.
    case FileEntry::DeadLink:
        return true;
    case FileEntry::Uncopyable:
        return fail(tr("%1 was not copied: %2").arg(name, entry.problem));
    case FileEntry::Directory: {
        const int fd = openBelow(rootFd, entry.relativeNative, O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return fail(tr("the folder %1 is missing on the pen").arg(name));
        ::close(fd);
        return true;
    }
    case FileEntry::File:
        break;
    }

    const int fd = openBelow(rootFd, entry.relativeNative, O_RDONLY);
    if (fd < 0)
        return fail(errno == ENOENT ? tr("%1 is missing on the pen").arg(name)
                                    : tr("%1 cannot be opened on the pen: %2").arg(name, qt_error_string(errno)));
    struct stat st
    {
    };
    // O_NOFOLLOW keeps links out but not devices or folders, so the type is tested on the open
    // descriptor, which cannot be exchanged meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(tr("%1 on the pen is no file").arg(name));
    }
    // Outside the MD5 mode the size alone decides, and the file's contents are not read.
    if (m_mode != IntegrityMode::Md5) {
        ::close(fd);
        if (st.st_size != entry.size)
            return fail(tr("%1 has %2 bytes on the pen instead of %3").arg(name).arg(st.st_size).arg(entry.size));
        return true;
    }

    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    QString error;
    const FileHasher hasher(QCryptographicHash::Md5);
    const QByteArray copy = hasher.digest(fd, m_aborted, &error);
    ::close(fd);
    // Asked before the digest is looked at, so that an abort is reported as one and not as a read
    // error.
    if (stopped())
        return fail(tr("the check was stopped"));
    if (copy.isEmpty())
        return fail(tr("%1 cannot be read on the pen: %2").arg(name, error));
    const QByteArray source = sourceDigest(entry, files);
    // sourceDigest() may have set a more exact reason already. run() clears m_failure and ends at
    // the first failure, so text found here belongs to this entry and must not be overwritten.
    if (source.isEmpty())
        return m_failure.isEmpty() ? fail(tr("the source file %1 cannot be read").arg(name)) : false;
    if (source != copy)
        return fail(tr("%1 differs from the source").arg(name));
    return true;
}

QByteArray IntegrityCheck::sourceDigest(const FileEntry &entry, const FileList *files)
{
    // The set's own read of the source made the digests: the source is not
    // read again, and the copy is compared with the bytes it was made from.
    if (const std::shared_ptr<SourceDigests> digests = files ? files->digests() : nullptr) {
        // May block until the set's read is through; the abort check is handed on so that the wait
        // can be ended.
        if (!digests->waitForSet(m_aborted)) {
            fail(stopped() ? tr("the check was stopped") : tr("the copy of the set did not finish"));
            return {};
        }
        const QByteArray digest = digests->digest(entry.relativeNative);
        if (digest.isEmpty())
            fail(
                tr("the source file %1 could not be read whole").arg(Platform::PenPath::display(entry.relativeNative)));
        return digest;
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO now stands at the source path; the type
    // test below then turns it away. An empty digest tells checkEntry() that the source could not
    // be read.
    const int fd = ::open(entry.sourceNative.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st
    {
    };
    QByteArray digest;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        digest = FileHasher(QCryptographicHash::Md5).digest(fd, m_aborted);
    ::close(fd);
    return digest;
}

bool IntegrityCheck::fail(const QString &text)
{
    m_failure = text;
    return false;
}
