#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <cstring>

// Disk images for the image suites, packed at test time with libarchive's
// writer: no outside tool and no committed blob.
namespace ImageFixtures {

constexpr qint64 MiB = 1024 * 1024;

// Every 8 bytes hold their own index, so no stretch of the image repeats and
// a slip of any multiple of 8 bytes shows; seed tells two images apart.
inline QByteArray pattern(qint64 size, quint64 seed = 0)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; i += 8) {
        const quint64 word = quint64(i / 8) + (seed << 48);
        std::memcpy(data.data() + i, &word, size_t(qMin<qint64>(8, size - i)));
    }
    return data;
}

enum class Filter { None, Gzip, Xz, Zstd, Bzip2, Lz4, GzipTwice };
enum class Format { Raw, Zip, Tar };

struct Member
{
    QString name;
    QByteArray data;
    bool folder = false;
};

// Writes members (a raw image has exactly one) in format, compressed with
// filter, to path; false when libarchive refused.
inline bool pack(const QString &path, Format format, Filter filter, const QList<Member> &members,
                 bool encrypted = false)
{
    struct archive *a = archive_write_new();
    bool ok = true;
    const auto check = [&ok](int result) { ok = ok && result >= ARCHIVE_WARN; };
    switch (format) {
    case Format::Raw:
        check(archive_write_set_format_raw(a));
        break;
    case Format::Zip:
        check(archive_write_set_format_zip(a));
        if (encrypted) {
            check(archive_write_set_options(a, "zip:encryption=zipcrypt"));
            check(archive_write_set_passphrase(a, "secret"));
        }
        break;
    case Format::Tar:
        check(archive_write_set_format_pax_restricted(a));
        break;
    }
    switch (filter) {
    case Filter::None:
        break;
    case Filter::Gzip:
        check(archive_write_add_filter_gzip(a));
        break;
    case Filter::Xz:
        check(archive_write_add_filter_xz(a));
        break;
    case Filter::Zstd:
        check(archive_write_add_filter_zstd(a));
        break;
    case Filter::Bzip2:
        check(archive_write_add_filter_bzip2(a));
        break;
    case Filter::Lz4:
        check(archive_write_add_filter_lz4(a));
        break;
    case Filter::GzipTwice:
        check(archive_write_add_filter_gzip(a));
        check(archive_write_add_filter_gzip(a));
        break;
    }
    // The fastest level: the suites test reading, not packing.
    if (filter != Filter::None)
        archive_write_set_filter_option(a, nullptr, "compression-level", "1");
    // Raw output is written as it comes, without padding to a block size.
    check(archive_write_set_bytes_in_last_block(a, 1));
    check(archive_write_open_filename(a, QFile::encodeName(path).constData()));
    for (const Member &member : members) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, QFile::encodeName(member.name).constData());
        archive_entry_set_filetype(entry, member.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, member.data.size());
        check(archive_write_header(a, entry));
        if (!member.data.isEmpty())
            ok = ok && archive_write_data(a, member.data.constData(), size_t(member.data.size())) == member.data.size();
        archive_entry_free(entry);
    }
    check(archive_write_close(a));
    archive_write_free(a);
    return ok;
}

inline bool packImage(const QString &path, Format format, Filter filter, const QByteArray &image)
{
    return pack(path, format, filter, {Member{QStringLiteral("disk.img"), image}});
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace ImageFixtures
