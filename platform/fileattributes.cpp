/*
 * Stands in for Windows attribute bits on file systems that have none, using the POSIX mode and
 * the file's name. derived() builds a word from them; both applyDerived() forms send the read-only
 * bit back through derivedMode() and change the mode only when it differs.
 */
#include "platform/fileattributes.h"

#include "platform/drivebackend.h"

#include <QFile>

#include <sys/stat.h>

namespace Platform::FileAttributes {

quint32 derived(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0)
        return 0;
    // A link is judged by what it points to, and one whose target is gone counts as no file at
    // all.
    if (S_ISLNK(st.st_mode) && ::stat(native.constData(), &st) != 0)
        return 0;

    quint32 word = S_ISDIR(st.st_mode) ? Attribute::Directory : Attribute::Archive;
    if (!S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR))
        word |= Attribute::ReadOnly;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(slash + 1);
    if (name.startsWith(u'.') && name != u"." && name != u"..")
        word |= Attribute::Hidden;
    return word;
}

namespace {

// The mode a file takes for a word: read-only clears every write bit, anything
// else gives the owner the write bit back.
mode_t derivedMode(mode_t current, quint32 word)
{
    // Read-only turns 0664 into 0444; lifting it turns 0444 into 0644, as the write bits of group
    // and others do not come back.
    mode_t mode = current & 07777;
    if (word & Attribute::ReadOnly)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return mode;
}

} // namespace

bool applyDerived(const QString &path, quint32 word)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode))
        return true;
    const mode_t mode = derivedMode(st.st_mode, word);
    if (mode == (st.st_mode & 07777))
        return true;
    return ::chmod(native.constData(), mode) == 0;
}

bool applyDerived(int fd, quint32 word)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode))
        return true;
    const mode_t mode = derivedMode(st.st_mode, word);
    if (mode == (st.st_mode & 07777))
        return true;
    return ::fchmod(fd, mode) == 0;
}

} // namespace Platform::FileAttributes
