#pragma once

#include <QByteArray>

// Source paths by their exact bytes, of any length: a path longer than the
// system's limit is reached through the folders that lead to it, each opened
// relative to the one before, as the scan walked it.
namespace LongPath {

// open(2) on the path; -1 with errno set on failure.
int open(const QByteArray &path, int flags);

// Whether this process may open the file at the path with the access mode
// (R_OK, W_OK, ...); false with errno set otherwise.
bool mayAccess(const QByteArray &path, int mode);

} // namespace LongPath
