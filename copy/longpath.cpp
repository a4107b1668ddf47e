#include "copy/longpath.h"

#include <cerrno>
#include <climits>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace LongPath {

namespace {

// Runs the call on the path, or, when the path is too long for the system, on
// its last part relative to the folder that holds it. Returns what the call
// returns, with its errno.
int onPath(const QByteArray &path, const std::function<int(int folder, const char *name)> &call)
{
    int result = call(AT_FDCWD, path.constData());
    if (result >= 0 || errno != ENAMETOOLONG)
        return result;
    int folder = AT_FDCWD;
    qsizetype start = 0;
    while (path.size() - start >= PATH_MAX) {
        const qsizetype cut = path.lastIndexOf('/', start + PATH_MAX - 2);
        if (cut <= start) {
            if (folder != AT_FDCWD)
                ::close(folder);
            errno = ENAMETOOLONG;
            return -1;
        }
        const QByteArray piece = path.mid(start, cut - start);
        const int next = ::openat(folder, piece.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (folder != AT_FDCWD)
            ::close(folder);
        if (next < 0) {
            errno = error;
            return -1;
        }
        folder = next;
        start = cut + 1;
    }
    result = call(folder, path.mid(start).constData());
    const int error = errno;
    if (folder != AT_FDCWD)
        ::close(folder);
    errno = error;
    return result;
}

} // namespace

int open(const QByteArray &path, int flags)
{
    return onPath(path, [flags](int folder, const char *name) { return ::openat(folder, name, flags); });
}

bool mayAccess(const QByteArray &path, int mode)
{
    // The effective ids decide, as they decide whether the copy's open works.
    return onPath(path, [mode](int folder, const char *name) { return ::faccessat(folder, name, mode, AT_EACCESS); })
           == 0;
}

} // namespace LongPath
