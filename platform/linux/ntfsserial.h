#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The serial number of an NTFS volume, which blkid and UDisks2 show as its
// UUID. It is kept in the boot sector and in the boot sector's backup at the
// end of the volume, and read and written here through a descriptor of the
// device or of an image.
class NtfsSerial
{
public:
    // Empty, with the reason, when the first sector is no NTFS boot sector.
    static std::optional<quint64> read(int fd, QString *error);
    // Writes the serial into the boot sector and into its backup, and flushes
    // both; writes nothing unless the first sector is an NTFS boot sector.
    static bool write(int fd, quint64 serial, QString *error);
    // A random serial, never 0.
    static quint64 fresh();
    // The serial as the volume's UUID: sixteen hexadecimal digits, upper case.
    static QString uuid(quint64 serial);
};

} // namespace Platform
