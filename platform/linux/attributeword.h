#pragma once

#include <QString>

// The Windows attribute word of a file on a pen (see Platform::Attribute),
// kept where Linux keeps it for each file system: the FAT driver's attribute
// ioctls, ntfs-3g's "system.ntfs_attrib_be" extended attribute (a 32-bit
// big-endian word), or derived from the mode and name elsewhere. A path that
// names a symbolic link is refused, except when a derived word is read. Every
// failure comes back as a sentence that names the file and the cause.
namespace Platform::AttributeWord {

enum class Store { Derived, Fat, Ntfs };

inline constexpr char NtfsAttributeName[] = "system.ntfs_attrib_be";

// The store for a file system type as blkid and UDisks name it ("vfat",
// "ntfs", "ext4", ...).
Store storeForType(const QString &fileSystemType);

// The store that holds a file's word, asked of the file system itself: FAT
// when the kernel's FAT driver holds it, NTFS when the file system answers
// the NTFS attribute (ntfs-3g), derived otherwise.
Store storeOf(const QString &path);
Store storeOf(int fd);

// Reads the word. A derived word needs the file's name (a leading dot means
// hidden), so reading one through a descriptor fails.
bool read(const QString &path, Store store, quint32 *word, QString *error);
bool read(int fd, Store store, quint32 *word, QString *error);

// Writes the read-only, hidden, system and archive bits of a word, then
// reads it back and fails unless the store kept them; the directory bit
// belongs to the file, and a word without those bits is written as normal.
// A folder never takes read-only, which would stop its own children from
// being written on Linux.
bool write(const QString &path, Store store, quint32 word, QString *error);
bool write(int fd, Store store, quint32 word, QString *error);

} // namespace Platform::AttributeWord
