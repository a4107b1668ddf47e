#pragma once

#include <QChar>
#include <QString>

#include <chrono>
#include <functional>

namespace Platform {
class DriveBackend;
}

// Eject requests made before a pen counts as not ejected, and the pause after
// each refused one (a program holding a file open on the pen, say).
inline constexpr int EjectTries = 3;
inline constexpr std::chrono::milliseconds EjectRetryDelay{500};

// Ejects the pen at a drive letter through a backend; true when it was
// released, otherwise reason (when given) says why. Blocks the calling
// thread, pausing between tries; safe on several threads at once for
// different letters.
bool ejectDrive(QChar letter, Platform::DriveBackend *backend, QString *reason = nullptr);

// The same with a given way to pause between tries.
bool ejectDrive(QChar letter, Platform::DriveBackend *backend,
                const std::function<void(std::chrono::milliseconds)> &pause, QString *reason = nullptr);
