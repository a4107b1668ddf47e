/*
 * Writes an image onto a pen's whole medium through one descriptor. open() gets the descriptor
 * from the backend, write() puts each block at its offset, and finish() flushes and closes before
 * the backend settles the device; close() only lets go. While m_direct holds, data passes through
 * the aligned buffer; otherwise writeAt() keeps one range of started write-back pending. Failures
 * come back as text in reason.
 */
#include "copy/devicetarget.h"

#include "copy/fifodatabuffer.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Direct I/O moves whole sectors from page-aligned memory.
constexpr qint64 Alignment = 4096;
constexpr qint64 SectorSize = 512;

QString tr(const char *text)
{
    return QCoreApplication::translate("DeviceTarget", text);
}

// Maps an errno value to words for the user; a code without a text of its own carries the system's
// message.
QString ioFailure(int error)
{
    switch (error) {
    case ENOSPC:
        return tr("the pen is smaller than the image");
    case EROFS:
    case EPERM:
    case EACCES:
        return tr("the pen is read-only");
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return tr("the pen was removed");
    default:
        return tr("the pen did not take the data: %1").arg(qt_error_string(error));
    }
}

} // namespace

// The aligned buffer outlives close() and is freed only here, so a later open() can use it again.
DeviceTarget::~DeviceTarget()
{
    close();
    std::free(m_aligned);
}

bool DeviceTarget::open(Platform::DriveBackend *backend, QChar letter, QString *reason)
{
    close();
    m_backend = backend;
    m_letter = letter;
    m_pendingStart = 0;
    m_pendingEnd = 0;
    if (!backend) {
        *reason = tr("the pen is not present");
        return false;
    }
    m_fd = backend->openDevice(letter, Platform::DeviceAccess::Write, &m_direct, reason);
    if (m_fd < 0)
        return false;
    // Without memory for the aligned buffer the copy goes on with buffered writes instead of
    // failing.
    if (m_direct && !m_aligned) {
        void *memory = nullptr;
        if (::posix_memalign(&memory, Alignment, FifoDataBuffer::BlockSize) != 0)
            return leaveDirect(reason);
        m_aligned = static_cast<char *>(memory);
    }
    return true;
}

bool DeviceTarget::write(qint64 offset, const QByteArray &data, QString *reason)
{
    if (m_fd < 0) {
        *reason = tr("the pen is not open");
        return false;
    }
    const qint64 size = data.size();
    // A 4194304-byte block at offset 0 stays direct. A 1000-byte tail leaves 488 over 512, so
    // direct I/O is switched off, and stays off until the next open().
    if (m_direct && (offset % SectorSize != 0 || size % SectorSize != 0 || size > FifoDataBuffer::BlockSize)) {
        // Only the image's last block can end inside a sector.
        if (!leaveDirect(reason))
            return false;
    }
    if (!m_direct)
        return writeAt(data.constData(), size, offset, reason);
    // The size check above keeps the copy within the buffer's BlockSize bytes.
    std::memcpy(m_aligned, data.constData(), size_t(size));
    return writeAt(m_aligned, size, offset, reason);
}

bool DeviceTarget::writeAt(const char *data, qint64 size, qint64 offset, QString *reason)
{
    // pwrite may take only part of the data, so the loop goes on from done. A write of 0 bytes is
    // reported as a full medium.
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(m_fd, data + done, size_t(size - done), offset + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *reason = ioFailure(written == 0 ? ENOSPC : errno);
            return false;
        }
        done += written;
    }
    if (!m_direct) {
        // The block just written starts on its way to the medium, and the
        // one before it is waited for: little waits in memory per pen.
        ::sync_file_range(m_fd, offset, size, SYNC_FILE_RANGE_WRITE);
        // With 4 MiB blocks, writing the second one waits here for bytes 0 to 4194304. Only EIO
        // fails the write at this point; the flush in finish() still follows.
        if (m_pendingEnd > m_pendingStart
            && ::sync_file_range(m_fd, m_pendingStart, m_pendingEnd - m_pendingStart,
                                 SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER)
                   != 0
            && errno == EIO) {
            *reason = ioFailure(EIO);
            return false;
        }
        m_pendingStart = offset;
        m_pendingEnd = offset + size;
    }
    return true;
}

bool DeviceTarget::leaveDirect(QString *reason)
{
    const int flags = ::fcntl(m_fd, F_GETFL);
    // Clearing the flag on the open descriptor avoids opening the medium again.
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_DIRECT) != 0) {
        *reason = ioFailure(errno);
        return false;
    }
    m_direct = false;
    return true;
}

bool DeviceTarget::finish(QString *reason)
{
    if (m_fd < 0) {
        *reason = tr("the pen is not open");
        return false;
    }
    int error = 0;
    while (::fdatasync(m_fd) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    // The flush error outranks a close error. An interrupted close is not repeated, because Linux
    // has already released the descriptor.
    if (::close(m_fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    m_fd = -1;
    if (error != 0) {
        *reason = ioFailure(error);
        return false;
    }
    // The backend settles the device only after this descriptor is closed, and its answer decides
    // the result.
    return !m_backend || m_backend->settleDevice(m_letter, reason);
}

void DeviceTarget::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
