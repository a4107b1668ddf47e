#pragma once

#include <QtGlobal>

namespace Platform {

// The memory the system could give its file cache without swapping (on
// Linux the kernel's MemAvailable), in bytes; 0 when it cannot be told.
quint64 memoryForCache();

} // namespace Platform
