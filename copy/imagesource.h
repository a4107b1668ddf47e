#pragma once

#include "copy/filestamp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

struct archive;
struct archive_entry;

// A disk image read as one stream of its bytes, whatever it is packed in:
// raw, compressed whole by gzip, xz, zstd or bzip2, or the one file of a zip
// archive. What it is packed in is found from its bytes, never from its name.
// Anything else (an archive of several files, a tar, a zip of none) is
// refused at open() with a reason. libarchive finds the packing and unpacks,
// but for gzip, which zlib unpacks so that every member's checks are made.
//
// Not thread-safe: one thread opens and reads it.
class ImageSource
{
    Q_DECLARE_TR_FUNCTIONS(ImageSource)

public:
    enum class Packing { Raw, Gzip, Xz, Zstd, Bzip2, Zip };

    explicit ImageSource(const QString &path);
    ~ImageSource();
    ImageSource(const ImageSource &) = delete;
    ImageSource &operator=(const ImageSource &) = delete;

    // Opens the file and finds its packing; false with a reason sentence
    // for the job log ("it ...") when it cannot be read as an image.
    bool open(QString *error);

    Packing packing() const { return m_packing; }
    // The name of the image inside a zip archive; empty for other packings.
    QString entryName() const { return m_entryName; }
    // The size of the stream where the packing tells it without unpacking:
    // a raw file's size, a zip entry's size, an .xz file's index. -1 where it
    // does not: gzip keeps the size only modulo 4 GiB (and wrong for several
    // members), zstd and bzip2 may not keep it at all.
    qint64 knownSize() const { return m_knownSize; }

    // Reads the next bytes of the stream, filling the buffer unless the
    // stream ends first: the count, 0 at the end, -1 with a reason when the
    // data is damaged, cut short or cannot be read. The end is only reported
    // once the packing's own checks of the whole stream have passed.
    qint64 read(char *buffer, qint64 max, QString *error);

    // How far into the file the unpacking has read, of its size, for
    // progress.
    qint64 packedPosition() const { return m_position; }
    qint64 packedSize() const { return m_stamp.size; }

    // The file as it was opened, and whether it still is: an image written
    // to while it is read gives no image at all.
    const FileStamp &stamp() const { return m_stamp; }
    bool unchanged() const;

    // The size of the stream of the image at path: knownSize() where the
    // packing tells it, otherwise one unpacking pass over the whole file,
    // with progress asked after every few MiB; returning false from it stops
    // the pass. -1 with a reason on failure, -1 with an empty error when
    // stopped.
    using Progress = std::function<bool(qint64 packedDone, qint64 packedTotal)>;
    static qint64 measure(const QString &path, const Progress &progress, QString *error);

private:
    enum class Formats { Detect, RawOnly, ZipOnly };
    bool openArchive(Formats formats, struct archive_entry **entry, QString *error);
    void closeArchive();
    bool chooseZipEntry(QString *error);
    QString archiveError() const;
    static qint64 xzStreamSize(int fd, qint64 fileSize);

    qint64 readInput();
    qint64 readGzip(char *buffer, qint64 max, QString *error);

    // libarchive reads the file through these, so that it reads the very
    // file that was opened and stamped, and the position shows progress.
    struct Callbacks;
    struct Gunzip;

    QByteArray m_path;
    int m_fd = -1;
    struct archive *m_archive = nullptr;
    std::unique_ptr<Gunzip> m_gunzip;
    FileStamp m_stamp;
    Packing m_packing = Packing::Raw;
    QString m_entryName;
    qint64 m_knownSize = -1;
    qint64 m_position = 0;
    bool m_ended = false;
    QByteArray m_input;
};
