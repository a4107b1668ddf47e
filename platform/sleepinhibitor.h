#pragma once

#include <QString>

#include <memory>

namespace Platform {

// Keeps the machine awake while a job runs: on Linux a logind inhibitor lock
// ("sleep:idle"), held as a file descriptor until released. Where nothing can
// hold the machine awake, acquire() says why and the job goes on without it.
class SleepInhibitor
{
public:
    SleepInhibitor();
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor &) = delete;
    SleepInhibitor &operator=(const SleepInhibitor &) = delete;

    // Takes the lock, with the reason the desktop shows; false with a message
    // when it cannot, which the caller reports. Taking it while held keeps
    // the one held.
    bool acquire(const QString &reason, QString *error);
    void release();
    bool isHeld() const;

private:
    struct Lock;
    std::unique_ptr<Lock> m_lock;
};

} // namespace Platform
