#pragma once

#include <QChar>

#include <chrono>
#include <functional>

namespace Platform {
class DriveBackend;
}

// Eject requests made before a pen counts as not ejected, and the pause after
// each refused one (a program holding a file open on the pen, say).
inline constexpr int EjectTries = 3;
inline constexpr std::chrono::milliseconds EjectRetryDelay{500};

// Ejects the pen at a drive letter through the installed platform backend;
// true when it was released. Blocks the calling thread; safe on several
// threads at once for different letters.
bool ejectDrive(QChar letter);

// The same with a given backend and a given way to pause between tries.
bool ejectDrive(QChar letter, Platform::DriveBackend *backend,
                const std::function<void(std::chrono::milliseconds)> &pause);
