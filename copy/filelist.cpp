/*
 * Lists the source tree and gives each entry its share of the progress. walk() opens the root and
 * lets Walk descend, one open folder per level, handing each entry to a visitor; build() is such a
 * visitor that stores the entries and tracks the largest size. computeUnits() then sorts the
 * stored list and derives the units from that size, so it has to run after build(). setImage()
 * replaces the whole list with one entry and computes the units itself.
 */
#include "copy/filelist.h"

#include "copy/sourcedigests.h"
#include "platform/drivebackend.h"
#include "platform/penpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds an attribute word from the mode and the name: read-only means a non-folder without the
// owner's write bit, hidden means a name with a leading dot.
quint32 derivedWord(const struct stat &st, const QByteArray &name)
{
    quint32 word = S_ISDIR(st.st_mode) ? Platform::Attribute::Directory : Platform::Attribute::Archive;
    if (!S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR))
        word |= Platform::Attribute::ReadOnly;
    if (name.startsWith('.'))
        word |= Platform::Attribute::Hidden;
    return word;
}

// Expects the mode of an entry that is neither a regular file nor a folder, with links already
// followed.
QString kindProblem(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("FileList", "it is a FIFO, not a file: it cannot be copied");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("FileList", "it is a socket, not a file: it cannot be copied");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("FileList", "it is a device, not a file: it cannot be copied");
    return QCoreApplication::translate("FileList", "it is neither a file nor a folder: it cannot be copied");
}

} // namespace

// Walks the source through folder descriptors, so that names are never
// turned into text and back, and a deep tree is not limited by the length of
// its paths.
class FileList::Walk
{
public:
    Walk(Platform::DriveBackend *backend, const Visit &visit)
        : m_backend(backend)
        , m_visit(visit)
    {
    }

    // Takes over fd: closedir() closes it, or close() when no stream can be made from it. The
    // caller must not use or close it afterwards.
    void folder(int fd, const QByteArray &path, const QByteArray &relative, QList<std::pair<dev_t, ino_t>> &ancestors)
    {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        QList<QByteArray> names;
        while (const dirent *item = ::readdir(dir)) {
            const QByteArray name(item->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        // Sorting by bytes makes the visiting order independent of the order in which the file
        // system returns the names.
        std::sort(names.begin(), names.end());
        const int dirFd = ::dirfd(dir);
        for (const QByteArray &name : std::as_const(names)) {
            if (m_stopped)
                break;
            child(dirFd, path + '/' + name, relative.isEmpty() ? name : relative + '/' + name, name, ancestors);
        }
        ::closedir(dir);
    }

    bool stopped() const { return m_stopped; }

private:
    // Classifies one name, hands the entry to the visitor and then descends if it is a folder.
    // Entries with a problem are visited too.
    void child(int dirFd, const QByteArray &path, const QByteArray &relative, const QByteArray &name,
               QList<std::pair<dev_t, ino_t>> &ancestors)
    {
        FileEntry entry;
        entry.sourceNative = path;
        entry.relativeNative = relative;
        entry.sourcePath = Platform::PenPath::display(path);
        entry.targetPath = QStringLiteral("%1:/") + Platform::PenPath::display(relative);

        struct stat st
        {
        };
        // The first call looks at the link itself, the second at what it leads to. After both
        // succeed, st describes the target, so the kind, size, stamp and folder identity below are
        // the target's.
        bool readable = ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        const bool link = readable && S_ISLNK(st.st_mode);
        if (!readable) {
            entry.kind = FileEntry::Uncopyable;
            entry.problem =
                QCoreApplication::translate("FileList", "it cannot be read: %1").arg(qt_error_string(errno));
        } else if (link && ::fstatat(dirFd, name.constData(), &st, 0) != 0) {
            entry.kind = FileEntry::DeadLink;
            entry.problem = errno == ELOOP ? QCoreApplication::translate("FileList", "the link leads round in a loop")
                                           : QCoreApplication::translate("FileList", "the link leads nowhere");
            readable = false;
        }

        int childFd = -1;
        if (readable) {
            entry.attributes = attributesOf(st, path, name);
            if (S_ISDIR(st.st_mode)) {
                const auto id = std::make_pair(st.st_dev, st.st_ino);
                // ancestors holds the device and inode of each folder from the root down to this
                // one. A link in a/b that leads to a is found here and not entered, which ends the
                // recursion. A link to a folder elsewhere is not in the list, so that tree is
                // walked again under the link's name.
                if (ancestors.contains(id)) {
                    entry.kind = FileEntry::DeadLink;
                    entry.problem =
                        QCoreApplication::translate("FileList", "the link leads back into a folder that holds it");
                    entry.attributes = 0;
                } else {
                    entry.kind = FileEntry::Directory;
                    // O_NOFOLLOW is left out only for a known link. If a plain folder is swapped
                    // for a link after the check above, the open fails and the entry becomes
                    // uncopyable.
                    childFd =
                        ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
                    if (childFd < 0) {
                        entry.kind = FileEntry::Uncopyable;
                        entry.problem = QCoreApplication::translate("FileList", "the folder cannot be listed: %1")
                                            .arg(qt_error_string(errno));
                    }
                }
            } else if (S_ISREG(st.st_mode)) {
                entry.kind = FileEntry::File;
                entry.size = st.st_size;
                entry.stamp = FileStamp::of(st);
            } else {
                entry.kind = FileEntry::Uncopyable;
                entry.problem = kindProblem(st.st_mode);
            }
        }

        // The folder's own entry goes out before its contents. The kind is final by now, because
        // the folder was already opened above.
        if (!m_visit(std::move(entry)))
            m_stopped = true;

        if (childFd >= 0) {
            // The identity stays on the list only while the subtree is walked, so that siblings
            // are not mistaken for ancestors.
            ancestors.append(std::make_pair(st.st_dev, st.st_ino));
            if (m_stopped)
                ::close(childFd);
            else
                folder(childFd, path, relative, ancestors);
            ancestors.removeLast();
        }
    }

    quint32 attributesOf(const struct stat &st, const QByteArray &path, const QByteArray &name) const
    {
        // A backend that keeps a word of its own is asked by path; a name that
        // does not survive the trip through text falls back to the derived word.
        if (m_backend) {
            if (const quint32 word = m_backend->attributes(QFile::decodeName(path)))
                return word;
        }
        return derivedWord(st, name);
    }

    Platform::DriveBackend *m_backend;
    const Visit &m_visit;
    bool m_stopped = false;
};

// Asking again with true keeps the existing digests. False drops only this list's share; copies of
// the list keep theirs.
void FileList::keepDigests(bool keep)
{
    if (!keep)
        m_digests.reset();
    else if (!m_digests)
        m_digests = std::make_shared<SourceDigests>();
}

void FileList::clear()
{
    m_entries.clear();
    m_largest = 0;
    m_bytesPerUnit = 0;
    m_totalUnits = 0;
}

// The stream size is also the largest size, so a stream of 1000 bytes gets units of 10 bytes and
// is worth 101 of them.
void FileList::setImage(const QString &imagePath, qint64 streamSize, const FileStamp &stamp)
{
    clear();
    const QString name = QFileInfo(imagePath).fileName();
    FileEntry entry;
    entry.kind = FileEntry::File;
    entry.sourcePath = imagePath;
    entry.sourceNative = QFile::encodeName(imagePath);
    entry.relativeNative = QFile::encodeName(name);
    entry.targetPath = QStringLiteral("%1:/") + Platform::PenPath::display(entry.relativeNative);
    entry.size = streamSize;
    entry.stamp = stamp;
    m_entries.append(entry);
    m_largest = m_bytesPerUnit = streamSize;
    computeUnits();
}

// Adds to the entries already held, so a fresh list needs clear() first. Until computeUnits()
// runs, m_bytesPerUnit holds the largest size and not a unit.
void FileList::build(const QString &sourcePath, Platform::DriveBackend *backend, const AbortCheck &aborted)
{
    walk(sourcePath, backend, [this, &aborted](FileEntry &&entry) {
        m_largest = qMax(m_largest, entry.size);
        m_bytesPerUnit = qMax(m_bytesPerUnit, entry.size);
        m_entries.append(std::move(entry));
        return !(aborted && aborted());
    });
}

void FileList::walk(const QString &sourcePath, Platform::DriveBackend *backend, const Visit &visit)
{
    QByteArray root = QFile::encodeName(sourcePath);
    // Trailing slashes go, since child paths are joined with a slash of their own; a root of "/"
    // is kept.
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    // The root counts as an ancestor too, so a link back to the source folder itself is caught.
    QList<std::pair<dev_t, ino_t>> ancestors;
    if (::fstat(fd, &st) == 0)
        ancestors.append(std::make_pair(st.st_dev, st.st_ino));
    Walk(backend, visit).folder(fd, root, QByteArray(), ancestors);
}

void FileList::computeUnits(const AbortCheck &aborted)
{
    // The unit comes from m_largest, which this method leaves alone, so a second call gives the
    // same result. A largest file of 40 bytes rounds to 0 and is raised to 1, which keeps the
    // division below valid.
    qint64 unit = qRound64(m_largest / 100.0);
    if (unit == 0)
        unit = 1;
    m_bytesPerUnit = unit;
    m_totalUnits = 0;

    // The lower-case key is made once per entry instead of in each comparison. Names that differ
    // only in case have equal keys and are ordered by their bytes, so the order is fixed.
    QList<std::pair<QString, FileEntry>> keyed;
    keyed.reserve(m_entries.size());
    for (FileEntry &entry : m_entries)
        keyed.append({entry.targetPath.toLower(), std::move(entry)});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.relativeNative < b.second.relativeNative;
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        m_entries[i] = std::move(keyed[i].second);

    for (FileEntry &entry : m_entries) {
        // The added 1 gives folders and empty files a step of progress. With a unit of 10, a
        // 25-byte file is worth 3. An abort leaves the list sorted but the total incomplete.
        entry.sizepc = int(quint64(entry.size) / quint64(unit) + 1);
        m_totalUnits += entry.sizepc;
        if (aborted && aborted())
            return;
    }
}
