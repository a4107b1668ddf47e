#pragma once

#include <QByteArray>
#include <QString>

// A file's whole NTFS security descriptor on an ntfs-3g mount, read and
// written through its "system.ntfs_acl" extended attribute. Paths are never
// followed through a symbolic link. Every failure comes back as a sentence
// that names the file and the cause.
namespace Platform::NtfsAcl {

inline constexpr char AttributeName[] = "system.ntfs_acl";

bool read(const QString &path, QByteArray *descriptor, QString *error);
bool read(int fd, QByteArray *descriptor, QString *error);

bool write(const QString &path, const QByteArray &descriptor, QString *error);
bool write(int fd, const QByteArray &descriptor, QString *error);

// Gives a file or folder the lock descriptor (everyone may read, no one may
// write, delete or change its permissions), then reads it back and fails
// unless the file system kept it byte for byte. The decoded descriptor goes
// to the diagnostic trace. Deleting also answers to the parent folder: on
// Windows whoever may delete children there may delete the file whatever it
// says (a volume root made by mkntfs grants that to Administrators and SYSTEM
// only), and on Linux ntfs-3g follows the parent's POSIX permissions.
bool lock(const QString &path, QString *error);

} // namespace Platform::NtfsAcl
