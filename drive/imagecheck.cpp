/*
 * Proves a written disk image by reading the device back and hashing it piece by piece against
 * digests taken earlier. The run first waits for those digests and compares the expected checksum,
 * so a wrong image fails before the device is opened. It then opens the device through the
 * backend, drops caches when the descriptor is not direct, and walks the length of the image block
 * by block. A failure leaves its text in m_failure, and the descriptor is closed whatever the
 * comparison says.
 */
#include "drive/imagecheck.h"

#include "copy/fifodatabuffer.h"
#include "copy/imagedigests.h"
#include "copy/sha256.h"
#include "drive/drivelog.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Direct I/O needs the memory aligned, not just offsets and lengths; a 4096-byte boundary also
// suits 512-byte sectors.
constexpr qint64 Alignment = 4096;

QString tr(const char *text)
{
    return QCoreApplication::translate("ImageCheck", text);
}

struct AlignedBuffer
{
    explicit AlignedBuffer(qint64 size)
    {
        void *memory = nullptr;
        // posix_memalign reports failure by its return value; data then stays null, which
        // compare() tests before it reads.
        if (::posix_memalign(&memory, Alignment, size_t(size)) == 0)
            data = static_cast<char *>(memory);
    }
    ~AlignedBuffer() { std::free(data); }
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;
    char *data = nullptr;
};

// Reads up to size bytes at offset; fewer only where the medium ends.
qint64 readAt(int fd, char *buffer, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd, buffer + done, size_t(size - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        // A short read is continued from where it ended, so the caller may take a smaller result
        // as the end of the medium.
        done += count;
    }
    return done;
}

} // namespace

ImageCheck::ImageCheck(Platform::DriveBackend *backend)
    : m_backend(backend)
{
}

bool ImageCheck::run(QChar letter, const std::shared_ptr<ImageDigests> &digests, const QString &expectedSha256)
{
    m_failure.clear();
    if (!m_backend)
        return fail(tr("the pen is not present"));
    // The digests are taken beside the writers: a pen may be through with
    // its copy before the last of them is in.
    if (!digests || !digests->waitForSet(m_aborted))
        return fail(stopped() ? tr("the check was stopped") : tr("the image was not read whole"));
    if (!expectedSha256.isEmpty() && digests->sha256Hex().compare(expectedSha256, Qt::CaseInsensitive) != 0)
        return fail(tr("the image's SHA-256 is %1, not the expected %2").arg(digests->sha256Hex(), expectedSha256));

    bool direct = false;
    QString reason;
    const int fd = m_backend->openDevice(letter, Platform::DeviceAccess::Read, &direct, &reason);
    if (fd < 0)
        return fail(tr("its medium cannot be read: %1").arg(reason));
    if (!direct) {
        // What the write left in memory would pass for the medium.
        QString dropFailure;
        if (!m_backend->dropCache(letter, &dropFailure))
            qCWarning(lcDrive).noquote() << "pen" << letter << ": cache kept:" << dropFailure;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    }
    const bool passed = compare(fd, direct, *digests);
    ::close(fd);
    return passed;
}

bool ImageCheck::compare(int fd, bool direct, const ImageDigests &digests)
{
    const qint64 size = digests.size();
    const qint64 chunk = ImageDigests::ChunkSize;
    const qint64 readSize = FifoDataBuffer::BlockSize;
    AlignedBuffer buffer(readSize);
    if (!buffer.data)
        return fail(tr("no memory to read the medium back"));
    int shown = -1;
    for (qint64 offset = 0; offset < size; offset += readSize) {
        if (stopped())
            return fail(tr("the check was stopped"));
        const qint64 wanted = qMin(readSize, size - offset);
        // Direct reads take whole sectors; the bytes past the image are
        // read and left alone.
        const qint64 asked = direct ? (wanted + 511) / 512 * 512 : wanted;
        const qint64 got = readAt(fd, buffer.data, asked, offset);
        if (got < 0)
            return fail(tr("its medium cannot be read at byte %1: %2").arg(offset).arg(qt_error_string(errno)));
        // Measured against wanted, not asked: a medium that ends inside the rounded-up tail still
        // holds the whole image.
        if (got < wanted)
            return fail(tr("its medium ends at byte %1, before the image's %2 bytes").arg(offset + got).arg(size));
        for (qint64 at = 0; at < wanted; at += chunk) {
            const qint64 length = qMin(chunk, wanted - at);
            // Digests are numbered from the start of the image: with 64 KiB pieces, byte 131072
            // has index 2. This holds only while the read size is a multiple of the piece size.
            const qint64 index = (offset + at) / chunk;
            if (Sha256::of(buffer.data + at, length) != digests.chunk(index))
                return fail(tr("it does not hold the image: it differs within the 64 KiB from byte %1").arg(offset + at));
        }
        if (m_progress) {
            // shown starts at -1, so that even 0 per cent is reported once.
            const int percent = int((offset + wanted) * 100 / qMax<qint64>(1, size));
            if (percent != shown)
                m_progress(shown = percent);
        }
    }
    return true;
}

bool ImageCheck::fail(const QString &text)
{
    m_failure = text;
    return false;
}
