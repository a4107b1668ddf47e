#pragma once

#include <QString>

#include <memory>

namespace Platform {

// An exclusive hold on a set of pens, so that two programs never run jobs
// on the same pens: an advisory lock on a lock file, held while the object
// lives and let go by the system when the process ends, however it ends.
class PenLock
{
public:
    // Takes the lock of `lockFile`, creating the file if needed. Null with a
    // message when another process holds it; the message names that
    // process's id.
    static std::unique_ptr<PenLock> acquire(const QString &lockFile, QString *error);
    ~PenLock();

    PenLock(const PenLock &) = delete;
    PenLock &operator=(const PenLock &) = delete;

    QString path() const { return m_path; }

private:
    PenLock(const QString &path, int fd);

    QString m_path;
    int m_fd = -1;
};

} // namespace Platform
