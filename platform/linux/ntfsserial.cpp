/*
 * Reads and replaces the 64-bit serial in an NTFS boot sector through an open descriptor. Both
 * read and write fetch the first 512 bytes with readAt and have backupOffset check that they are
 * an NTFS boot sector before the serial is touched. After that, write stores the changed sector,
 * updates a matching backup and calls fsync. Transfers go through pread and pwrite, so the
 * descriptor's file position is neither used nor moved.
 */
#include "platform/linux/ntfsserial.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>

#include <unistd.h>

namespace Platform {

namespace {

constexpr qsizetype BootSize = 512;
constexpr qsizetype SectorSizeAt = 0x0b;
constexpr qsizetype SectorsAt = 0x28;
constexpr qsizetype SerialAt = 0x48;

// Returns all 512 bytes or an empty array, so isEmpty is a complete test for failure. One pread
// may deliver less than asked, hence the loop. A null error is accepted.
QByteArray readAt(int fd, qint64 offset, QString *error)
{
    QByteArray bytes(BootSize, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < BootSize) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(BootSize - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (error)
                *error = got < 0 ? qt_error_string(errno)
                                 : QCoreApplication::translate("NtfsSerial", "the volume ends early");
            return {};
        }
        done += got;
    }
    return bytes;
}

// Here error must not be null. A pwrite that takes no bytes is reported as EIO, which also keeps
// the loop from spinning.
bool writeAt(int fd, qint64 offset, const QByteArray &bytes, QString *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            *error = qt_error_string(put < 0 ? errno : EIO);
            return false;
        }
        done += put;
    }
    return true;
}

// Where the backup of this boot sector lies: in the sector that follows the
// volume's sectors, which is the last one of the device the format filled.
std::optional<qint64> backupOffset(const QByteArray &boot, QString *error)
{
    const char *data = boot.constData();
    const bool signature = boot.mid(3, 8) == "NTFS    " && quint8(data[510]) == 0x55 && quint8(data[511]) == 0xaa;
    const quint16 sectorSize = qFromLittleEndian<quint16>(data + SectorSizeAt);
    const quint64 sectors = qFromLittleEndian<quint64>(data + SectorsAt);
    // The limits keep the product below in range: 2^48 sectors of 4096 bytes are 2^60, which fits
    // a qint64. For example, 2047 sectors of 512 bytes put the backup at 1048064.
    if (!signature || sectorSize < 256 || sectorSize > 4096 || (sectorSize & (sectorSize - 1)) != 0 || sectors == 0
        || sectors > (quint64(1) << 48)) {
        *error = QCoreApplication::translate("NtfsSerial", "the volume holds no NTFS file system");
        return std::nullopt;
    }
    return qint64(sectors * sectorSize);
}

} // namespace

std::optional<quint64> NtfsSerial::read(int fd, QString *error)
{
    QString why;
    const QByteArray boot = readAt(fd, 0, &why);
    if (boot.isEmpty() || !backupOffset(boot, &why)) {
        *error = why;
        return std::nullopt;
    }
    return qFromLittleEndian<quint64>(boot.constData() + SerialAt);
}

bool NtfsSerial::write(int fd, quint64 serial, QString *error)
{
    const QByteArray boot = readAt(fd, 0, error);
    if (boot.isEmpty())
        return false;
    const std::optional<qint64> backup = backupOffset(boot, error);
    if (!backup)
        return false;
    // The original bytes stay in boot, because data() detaches the copy; the backup is compared
    // with them further down.
    QByteArray changed = boot;
    qToLittleEndian(serial, changed.data() + SerialAt);
    if (!writeAt(fd, 0, changed, error))
        return false;
    // A backup that is not the boot sector's copy is not touched.
    if (readAt(fd, *backup, nullptr) == boot && !writeAt(fd, *backup, changed, error))
        return false;
    if (::fsync(fd) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    return true;
}

quint64 NtfsSerial::fresh()
{
    quint64 serial = 0;
    while (serial == 0)
        serial = QRandomGenerator::system()->generate64();
    return serial;
}

// Leading zeros are kept: 0x1a2b gives 0000000000001A2B.
QString NtfsSerial::uuid(quint64 serial)
{
    return QStringLiteral("%1").arg(serial, 16, 16, QLatin1Char('0')).toUpper();
}

} // namespace Platform
