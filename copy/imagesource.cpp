#include "copy/imagesource.h"

#include "copy/copylog.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What libarchive asks for at a time; big enough that a raw image costs few
// system calls.
constexpr qsizetype InputSize = 1024 * 1024;
// What measure() unpacks between two questions to its progress.
constexpr qsizetype MeasureSize = 4 * 1024 * 1024;

// The archive formats an image could be mistaken for, so that such a file is
// refused rather than written out as if it were an image. ISO 9660 is not
// among them: an .iso file is an image.
void supportArchiveFormats(struct archive *a)
{
    archive_read_support_format_zip(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_cpio(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_ar(a);
    archive_read_support_format_xar(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_lha(a);
}

QString archiveKind(int format)
{
    switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_TAR:
        return QStringLiteral("tar");
    case ARCHIVE_FORMAT_CPIO:
        return QStringLiteral("cpio");
    case ARCHIVE_FORMAT_7ZIP:
        return QStringLiteral("7-Zip");
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
        return QStringLiteral("RAR");
    case ARCHIVE_FORMAT_AR:
        return QStringLiteral("ar");
    case ARCHIVE_FORMAT_XAR:
        return QStringLiteral("xar");
    case ARCHIVE_FORMAT_CAB:
        return QStringLiteral("cab");
    case ARCHIVE_FORMAT_LHA:
        return QStringLiteral("LHA");
    default:
        return QStringLiteral("zip");
    }
}

} // namespace

struct ImageSource::Callbacks
{
    static la_ssize_t read(struct archive *a, void *data, const void **buffer)
    {
        auto *self = static_cast<ImageSource *>(data);
        const qint64 count = self->readInput();
        if (count < 0) {
            archive_set_error(a, errno, "%s", std::strerror(errno));
            return -1;
        }
        *buffer = self->m_input.constData();
        return la_ssize_t(count);
    }

    static la_int64_t seek(struct archive *a, void *data, la_int64_t offset, int whence)
    {
        auto *self = static_cast<ImageSource *>(data);
        const off_t position = ::lseek(self->m_fd, off_t(offset), whence);
        if (position < 0) {
            archive_set_error(a, errno, "%s", std::strerror(errno));
            return ARCHIVE_FATAL;
        }
        self->m_position = qint64(position);
        return la_int64_t(position);
    }
};

// libarchive's gzip reader does not check the CRC and length that end each
// gzip member, so damaged data that still inflates would pass as an image;
// zlib checks both, member by member.
struct ImageSource::Gunzip
{
    z_stream stream{};
    bool inMember = true;
    bool ended = false;

    Gunzip() { inflateInit2(&stream, 16 + MAX_WBITS); }
    ~Gunzip() { inflateEnd(&stream); }
};

ImageSource::ImageSource(const QString &path)
    : m_path(QFile::encodeName(path))
{
}

ImageSource::~ImageSource()
{
    closeArchive();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ImageSource::open(QString *error)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a
    // regular file reads the same with it.
    m_fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        *error = tr("it cannot be opened: %1").arg(qt_error_string(errno));
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = tr("it is not a regular file");
        return false;
    }
    m_stamp = FileStamp::of(st);
    if (m_stamp.size == 0) {
        *error = tr("it is empty");
        return false;
    }
    m_input = QByteArray(InputSize, Qt::Uninitialized);
    struct archive_entry *entry = nullptr;
    if (!openArchive(Formats::Detect, &entry, error))
        return false;

    const int format = archive_format(m_archive) & ARCHIVE_FORMAT_BASE_MASK;
    const int filters = archive_filter_count(m_archive);
    if (filters > 2) {
        *error = tr("it is compressed more than once");
        return false;
    }
    if (format == ARCHIVE_FORMAT_ZIP) {
        if (filters > 1) {
            *error = tr("it is a compressed zip archive: only a zip file itself can hold an image");
            return false;
        }
        m_packing = Packing::Zip;
        return chooseZipEntry(error);
    }
    if (format != ARCHIVE_FORMAT_RAW) {
        *error = tr("it is a %1 archive, not an image").arg(archiveKind(format));
        return false;
    }
    switch (archive_filter_code(m_archive, 0)) {
    case ARCHIVE_FILTER_NONE:
        m_packing = Packing::Raw;
        m_knownSize = m_stamp.size;
        break;
    case ARCHIVE_FILTER_GZIP:
        m_packing = Packing::Gzip;
        closeArchive();
        if (::lseek(m_fd, 0, SEEK_SET) != 0) {
            *error = tr("it cannot be read: %1").arg(qt_error_string(errno));
            return false;
        }
        m_position = 0;
        m_gunzip = std::make_unique<Gunzip>();
        break;
    case ARCHIVE_FILTER_XZ:
        m_packing = Packing::Xz;
        m_knownSize = xzStreamSize(m_fd, m_stamp.size);
        break;
    case ARCHIVE_FILTER_ZSTD:
        m_packing = Packing::Zstd;
        break;
    case ARCHIVE_FILTER_BZIP2:
        m_packing = Packing::Bzip2;
        break;
    default:
        *error = tr("it is compressed with %1, which is not taken for images")
                     .arg(QString::fromUtf8(archive_filter_name(m_archive, 0)));
        return false;
    }
    qCDebug(lcCopy) << "image" << m_path << "packing" << int(m_packing) << "known size" << m_knownSize;
    return true;
}

bool ImageSource::openArchive(Formats formats, struct archive_entry **entry, QString *error)
{
    closeArchive();
    m_position = 0;
    m_ended = false;
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        *error = tr("it cannot be read: %1").arg(qt_error_string(errno));
        return false;
    }
    m_archive = archive_read_new();
    // The compressions an image may come in, and those that could be taken
    // for raw data if they were not recognised, to be refused by name. The
    // filters that would start an outside program are left out.
    archive_read_support_filter_gzip(m_archive);
    archive_read_support_filter_xz(m_archive);
    archive_read_support_filter_zstd(m_archive);
    archive_read_support_filter_bzip2(m_archive);
    archive_read_support_filter_lz4(m_archive);
    archive_read_support_filter_lzip(m_archive);
    archive_read_support_filter_compress(m_archive);
    if (formats == Formats::ZipOnly) {
        archive_read_support_format_zip(m_archive);
    } else {
        // Raw takes the stream only where no archive format claims it.
        if (formats == Formats::Detect)
            supportArchiveFormats(m_archive);
        archive_read_support_format_raw(m_archive);
    }
    archive_read_set_read_callback(m_archive, &Callbacks::read);
    archive_read_set_seek_callback(m_archive, &Callbacks::seek);
    archive_read_set_callback_data(m_archive, this);
    *entry = nullptr;
    int result = archive_read_open1(m_archive);
    if (result == ARCHIVE_OK || result == ARCHIVE_WARN)
        result = archive_read_next_header(m_archive, entry);
    const int format = archive_format(m_archive) & ARCHIVE_FORMAT_BASE_MASK;
    // A tar reader takes a first block of zeros for the end of an empty
    // archive; an image that begins with zeros (an ISO file does) is such a
    // stream, and no archive.
    if (result == ARCHIVE_EOF && formats == Formats::Detect && format == ARCHIVE_FORMAT_TAR)
        return openArchive(Formats::RawOnly, entry, error);
    if (result == ARCHIVE_EOF && format == ARCHIVE_FORMAT_ZIP) {
        *entry = nullptr;
        return true;
    }
    if (result == ARCHIVE_EOF) {
        *error = tr("it holds no data");
        return false;
    }
    // Raw takes any stream of at least one byte: no format claims it only
    // when it unpacks to nothing, or not even its start can be unpacked.
    // libarchive tells that apart from a failed read by its error number.
    if (result < ARCHIVE_WARN && format == 0 && archive_errno(m_archive) == EILSEQ) {
        *error = tr("it holds no data, or its data cannot be unpacked");
        return false;
    }
    if (result < ARCHIVE_WARN) {
        *error = tr("it cannot be read: %1").arg(archiveError());
        return false;
    }
    return true;
}

void ImageSource::closeArchive()
{
    if (m_archive)
        archive_read_free(m_archive);
    m_archive = nullptr;
}

bool ImageSource::chooseZipEntry(QString *error)
{
    // The zip reader finds its entries in the archive's central directory, so
    // counting them unpacks nothing. Folders in the archive are no files.
    qint64 files = 0;
    qint64 index = -1;
    bool regular = false;
    bool encrypted = false;
    struct archive_entry *entry = nullptr;
    if (!openArchive(Formats::ZipOnly, &entry, error))
        return false;
    int result = entry ? ARCHIVE_OK : ARCHIVE_EOF;
    for (qint64 position = 0; result == ARCHIVE_OK || result == ARCHIVE_WARN;
         ++position, result = archive_read_next_header(m_archive, &entry)) {
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        ++files;
        index = position;
        regular = archive_entry_filetype(entry) == AE_IFREG;
        encrypted = archive_entry_is_encrypted(entry);
        const char *name = archive_entry_pathname_utf8(entry);
        m_entryName = name ? QString::fromUtf8(name) : QFile::decodeName(archive_entry_pathname(entry));
        m_knownSize = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : -1;
    }
    if (result != ARCHIVE_EOF) {
        *error = tr("it cannot be read: %1").arg(archiveError());
        return false;
    }
    if (files != 1) {
        *error = files == 0 ? tr("it is a zip archive that holds no file")
                            : tr("it is a zip archive that holds %n files, not one image", nullptr, int(files));
        return false;
    }
    if (!regular) {
        *error = tr("the one entry of its zip archive is not a file");
        return false;
    }
    if (encrypted) {
        *error = tr("its image in the zip archive is encrypted");
        return false;
    }

    // Again from the start, up to the image.
    if (!openArchive(Formats::ZipOnly, &entry, error))
        return false;
    for (qint64 n = 0; n < index; ++n) {
        const int result = archive_read_next_header(m_archive, &entry);
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
            *error = tr("it cannot be read: %1").arg(archiveError());
            return false;
        }
    }
    return true;
}

qint64 ImageSource::readInput()
{
    for (;;) {
        const ssize_t count = ::read(m_fd, m_input.data(), size_t(m_input.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count > 0)
            m_position += count;
        return qint64(count);
    }
}

qint64 ImageSource::read(char *buffer, qint64 max, QString *error)
{
    if (m_gunzip)
        return readGzip(buffer, max, error);
    if (!m_archive) {
        *error = tr("it is not open");
        return -1;
    }
    qint64 got = 0;
    while (got < max && !m_ended) {
        const la_ssize_t count = archive_read_data(m_archive, buffer + got, size_t(max - got));
        if (count < 0) {
            *error = tr("it cannot be read: %1").arg(archiveError());
            return -1;
        }
        if (count == 0)
            m_ended = true;
        got += count;
    }
    return got;
}

qint64 ImageSource::readGzip(char *buffer, qint64 max, QString *error)
{
    z_stream &stream = m_gunzip->stream;
    qint64 got = 0;
    while (got < max && !m_gunzip->ended) {
        if (stream.avail_in == 0) {
            const qint64 count = readInput();
            if (count < 0) {
                *error = tr("it cannot be read: %1").arg(qt_error_string(errno));
                return -1;
            }
            if (count == 0 && m_gunzip->inMember) {
                *error = tr("it cannot be read: %1").arg(tr("the gzip data is cut short"));
                return -1;
            }
            if (count == 0) {
                m_gunzip->ended = true;
                break;
            }
            stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
            stream.avail_in = uInt(count);
        }
        if (!m_gunzip->inMember) {
            // Members follow one another; whatever else follows the last is
            // left, as gzip leaves it.
            if (*stream.next_in != 0x1f) {
                m_gunzip->ended = true;
                break;
            }
            m_gunzip->inMember = true;
        }
        const uInt room = uInt(qMin<qint64>(max - got, 1 << 30));
        stream.next_out = reinterpret_cast<Bytef *>(buffer + got);
        stream.avail_out = room;
        const int result = inflate(&stream, Z_NO_FLUSH);
        got += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            inflateReset(&stream);
            m_gunzip->inMember = false;
        } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0)) {
            *error = tr("it cannot be read: %1")
                         .arg(stream.msg ? QString::fromLatin1(stream.msg) : tr("the gzip data is damaged"));
            return -1;
        }
    }
    return got;
}

bool ImageSource::unchanged() const
{
    struct stat st
    {
    };
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && FileStamp::of(st) == m_stamp;
}

QString ImageSource::archiveError() const
{
    const char *text = archive_error_string(m_archive);
    if (text && *text)
        return QString::fromLocal8Bit(text);
    return tr("unknown error");
}

qint64 ImageSource::measure(const QString &path, const Progress &progress, QString *error)
{
    error->clear();
    ImageSource source(path);
    if (!source.open(error))
        return -1;
    if (source.knownSize() >= 0)
        return source.knownSize();
    std::vector<char> buffer(MeasureSize);
    qint64 size = 0;
    for (;;) {
        if (progress && !progress(source.packedPosition(), source.packedSize())) {
            error->clear();
            return -1;
        }
        const qint64 count = source.read(buffer.data(), qint64(buffer.size()), error);
        if (count < 0)
            return -1;
        if (count == 0)
            return size;
        size += count;
    }
}

// The index at the end of an .xz file holds the unpacked size of every
// block; liblzma finds it, seeking from stream to stream, without unpacking.
qint64 ImageSource::xzStreamSize(int fd, qint64 fileSize)
{
    constexpr uint64_t MemoryLimit = 64 * 1024 * 1024;
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_index *index = nullptr;
    if (lzma_file_info_decoder(&stream, &index, MemoryLimit, uint64_t(fileSize)) != LZMA_OK)
        return -1;
    std::vector<uint8_t> buffer(64 * 1024);
    qint64 offset = 0;
    qint64 size = -1;
    for (;;) {
        if (stream.avail_in == 0) {
            const ssize_t count = ::pread(fd, buffer.data(), buffer.size(), off_t(offset));
            if (count <= 0)
                break;
            offset += count;
            stream.next_in = buffer.data();
            stream.avail_in = size_t(count);
        }
        const lzma_ret result = lzma_code(&stream, LZMA_RUN);
        if (result == LZMA_SEEK_NEEDED) {
            offset = qint64(stream.seek_pos);
            stream.avail_in = 0;
        } else if (result == LZMA_STREAM_END) {
            size = qint64(lzma_index_uncompressed_size(index));
            break;
        } else if (result != LZMA_OK) {
            break;
        }
    }
    if (index)
        lzma_index_end(index, nullptr);
    lzma_end(&stream);
    return size;
}
