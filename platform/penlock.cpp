/*
 * Turns a lock file into a PenLock object: the file is opened, locked without waiting, and only
 * then filled with the holder's process id. The lock sits on the open descriptor, which the object
 * owns and closes at its end. The id in the file only serves the message for a second program; the
 * lock decides.
 */
#include "platform/penlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

namespace {

// The id the holder wrote into the file; empty when it cannot be read.
QString holderOf(int fd)
{
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return {};
    return QString::fromLatin1(buffer, int(n)).trimmed();
}

} // namespace

PenLock::PenLock(const QString &path, int fd)
    : m_path(path)
    , m_fd(fd)
{
}

// The file itself stays: were it removed, one process could lock the old file while another
// creates and locks a new one.
PenLock::~PenLock()
{
    // Emptied first, so that nobody reads a stale id after we let go; a
    // failure leaves only a stale id, which the next holder overwrites.
    [[maybe_unused]] const int emptied = ::ftruncate(m_fd, 0);
    ::close(m_fd);
}

std::unique_ptr<PenLock> PenLock::acquire(const QString &lockFile, QString *error)
{
    QDir().mkpath(QFileInfo(lockFile).path());
    const QByteArray name = QFile::encodeName(lockFile);
    // Opened without O_TRUNC, since a program that fails to get the lock would otherwise wipe the
    // holder's id.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = QCoreApplication::translate("PenLock", "cannot open the pen lock %1: %2")
                     .arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, because reading the holder and closing the descriptor can change errno.
        const int code = errno;
        const QString holder = holderOf(fd);
        ::close(fd);
        if (code == EWOULDBLOCK) {
            if (holder.isEmpty())
                *error = QCoreApplication::translate("PenLock", "another Vexo is running a job on these pens (lock %1)")
                             .arg(lockFile);
            else
                *error = QCoreApplication::translate(
                             "PenLock", "another Vexo (process %1) is running a job on these pens (lock %2)")
                             .arg(holder, lockFile);
        } else {
            *error = QCoreApplication::translate("PenLock", "cannot lock the pens through %1: %2")
                         .arg(lockFile, QString::fromLocal8Bit(std::strerror(code)));
        }
        return nullptr;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // A short write counts as failure too; closing the descriptor then gives the lock back.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        *error = QCoreApplication::translate("PenLock", "cannot write the pen lock %1: %2")
                     .arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<PenLock>(new PenLock(lockFile, fd));
}

} // namespace Platform
