#pragma once

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSignalSpy>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Small fixtures shared by the suites of every room.

// Writes a file, making its folders first; the test fails if any byte is lost.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "EFG" as the drive letters E, F, G.
inline QList<QChar> letters(const QString &text)
{
    return QList<QChar>(text.cbegin(), text.cend());
}

// The drive letters a spied signal carried as its first argument, in order.
inline QList<QChar> spied(const QSignalSpy &spy)
{
    QList<QChar> result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).value<QChar>());
    return result;
}

// A small file system of its own mounted at a folder (made when missing)
// while the object lives, standing for a pen that is a mount point. Only
// root can mount: isMounted() says whether it worked.
class ScratchMount
{
public:
    explicit ScratchMount(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = QDir().mkpath(folder)
                    && ::mount("vexo-scratch", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

namespace TestSupport {

// Removes everything inside an open folder, through folder descriptors, so
// that names need not be text and depth is not bounded by the path limit.
inline void emptyFolder(int dirFd)
{
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    for (const QByteArray &name : std::as_const(names)) {
        struct stat st
        {
        };
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            const int child = ::openat(::dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0)
                emptyFolder(child);
            ::unlinkat(::dirfd(dir), name.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(::dirfd(dir), name.constData(), 0);
        }
    }
    ::closedir(dir);
}

// Opens the folder that holds relative below root, making the folders on
// the way one component at a time, so that paths beyond the system's limit
// can be made; -1 on failure.
inline int parentFd(const QByteArray &root, const QByteArray &relative, QByteArray *name)
{
    const QList<QByteArray> parts = relative.split('/');
    int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY);
    for (qsizetype i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        ::mkdirat(fd, parts.at(i).constData(), 0755);
        const int next = ::openat(fd, parts.at(i).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    *name = parts.last();
    return fd;
}

} // namespace TestSupport

// Removes a folder and everything below it by the bytes of the names, which
// QDir cannot do for names that are not valid UTF-8 nor for paths beyond the
// system's limit; links are not followed.
inline void removeTree(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0)
        return;
    TestSupport::emptyFolder(fd);
    ::rmdir(native.constData());
}

// Writes a file below root by the exact bytes of its relative path, making
// its folders, however deep.
inline bool makeFile(const QByteArray &root, const QByteArray &relative, const QByteArray &content)
{
    QByteArray name;
    const int folder = TestSupport::parentFd(root, relative, &name);
    if (folder < 0)
        return false;
    const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::close(folder);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok;
}

// A relative path of nineteen folders of 250 bytes and a file: well beyond
// the system's path limit.
inline QByteArray pathBeyondTheLimit()
{
    QList<QByteArray> parts;
    for (int i = 0; i < 19; ++i)
        parts.append(QByteArray(249, 'd') + QByteArray::number(i % 10));
    parts.append("deep.txt");
    return parts.join('/');
}
