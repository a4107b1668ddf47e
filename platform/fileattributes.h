#pragma once

#include <QString>

namespace Platform::FileAttributes {

// Attribute word of a path on a file system that has none of its own:
// 0x10 for a folder, 0x20 for a file, read-only when the owner cannot write,
// hidden when the name starts with a dot. 0 when the path does not exist.
quint32 derived(const QString &path);

// Applies the parts of a word that such a file system can hold: read-only
// clears the write bits of a file (never of a folder, whose children must
// stay writable); other bits are kept by the name or cannot be stored.
bool applyDerived(const QString &path, quint32 word);
// The same for a file held open, through its descriptor: no path is looked up.
bool applyDerived(int fd, quint32 word);

} // namespace Platform::FileAttributes
