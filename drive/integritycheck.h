#pragma once

#include "copy/fileentry.h"

#include <QChar>
#include <QList>

namespace Platform {
class DriveBackend;
}

// Modes of the check: compare MD5 digests of source and copy, or only check
// that each copy exists.
inline constexpr int IntegrityMd5 = 1;
inline constexpr int IntegrityQuick = 0;

// Checks that every file of the list arrived on the pen at a letter; stops at
// the first copy that is missing or differs (or, comparing digests, at a file
// that cannot be read on either side). Directories are not checked.
bool checkIntegrity(QChar letter, const QList<FileEntry> &entries, int integrityMode);

bool checkIntegrity(QChar letter, const QList<FileEntry> &entries, int integrityMode,
                    Platform::DriveBackend *backend);
