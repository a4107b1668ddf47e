/*
 * Checks that ImageSource tells an image's packing from its content, gives back the exact unpacked
 * bytes, and ends in an error for anything that is not one whole image. Each test packs a
 * generated pattern into a temporary folder, opens it, and reads it to the end through
 * readStream(). The static measure() is checked beside it, as it has to give the same size or the
 * same reason for refusal. The last test watches the file's stamp, by which a change after the
 * open is noticed.
 */
#include "copy/imagesource.h"

#include "imagefixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace ImageFixtures;

Q_DECLARE_METATYPE(ImageFixtures::Format)
Q_DECLARE_METATYPE(ImageFixtures::Filter)
Q_DECLARE_METATYPE(ImageSource::Packing)

namespace {

// Neither a multiple of the queue's blocks nor of the digests' chunks.
constexpr qint64 ImageSize = 5 * MiB + 12345;

// Reads the whole stream in reads of an odd size; -1 and the reason on
// failure.
qint64 readStream(ImageSource &source, QByteArray *stream, QString *error)
{
    // An odd size makes reads end at places that match no block or chunk. It may stay
    // uninitialized, because only the count bytes that read() filled are appended.
    QByteArray buffer(MiB + 7, Qt::Uninitialized);
    stream->clear();
    for (;;) {
        // Three outcomes: negative is a failure with a reason in error, 0 is the end of the image,
        // and a positive count may be less than the buffer holds. After a failure the stream keeps
        // what came before it.
        const qint64 count = source.read(buffer.data(), buffer.size(), error);
        if (count < 0)
            return -1;
        if (count == 0)
            return stream->size();
        stream->append(buffer.constData(), count);
    }
}

} // namespace

class TestImageSource : public QObject
{
    Q_OBJECT

private:
    // One folder for all tests and rows, so a row that uses the name of an earlier one writes over
    // its file.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Each packing gives back exactly the image's bytes. The names say
    // nothing true: the packing comes from the content.
    void eachPackingReadsBackTheImage_data()
    {
        // The sizeKnown column says whether the packing itself tells the unpacked size. For gzip,
        // zstd and bzip2 it is false, and measure() has to unpack the file to learn it.
        QTest::addColumn<Format>("format");
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<ImageSource::Packing>("packing");
        QTest::addColumn<bool>("sizeKnown");
        QTest::addColumn<bool>("zerosFirst");
        QTest::newRow("raw") << Format::Raw << Filter::None << ImageSource::Packing::Raw << true << false;
        QTest::newRow("gzip") << Format::Raw << Filter::Gzip << ImageSource::Packing::Gzip << false << false;
        QTest::newRow("xz") << Format::Raw << Filter::Xz << ImageSource::Packing::Xz << true << false;
        QTest::newRow("zstd") << Format::Raw << Filter::Zstd << ImageSource::Packing::Zstd << false << false;
        QTest::newRow("bzip2") << Format::Raw << Filter::Bzip2 << ImageSource::Packing::Bzip2 << false << false;
        QTest::newRow("zip") << Format::Zip << Filter::None << ImageSource::Packing::Zip << true << false;
        // An image that begins with zeros, as an ISO file does, is no empty
        // tar archive.
        QTest::newRow("raw, zeros first") << Format::Raw << Filter::None << ImageSource::Packing::Raw << true << true;
        QTest::newRow("gzip, zeros first")
            << Format::Raw << Filter::Gzip << ImageSource::Packing::Gzip << false << true;
    }

    void eachPackingReadsBackTheImage()
    {
        QFETCH(Format, format);
        QFETCH(Filter, filter);
        QFETCH(ImageSource::Packing, packing);
        QFETCH(bool, sizeKnown);
        QFETCH(bool, zerosFirst);
        QByteArray image = pattern(ImageSize);
        // Replaces 32 KiB by as many zeros, so the image keeps its length and ImageSize still
        // holds below.
        if (zerosFirst)
            image.replace(0, 32 * 1024, QByteArray(32 * 1024, '\0'));
        const QString file = path(QStringLiteral("image.data"));
        QVERIFY(packImage(file, format, filter, image));

        ImageSource source(file);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.packing(), packing);
        // -1 stands for a size not known at open; it must not be taken for an empty image.
        QCOMPARE(source.knownSize(), sizeKnown ? ImageSize : qint64(-1));
        // Only a zip has a name for the image inside; the other packings give an empty one.
        QCOMPARE(source.entryName(), packing == ImageSource::Packing::Zip ? QStringLiteral("disk.img") : QString());
        QCOMPARE(source.packedSize(), QFileInfo(file).size());
        QByteArray stream;
        QCOMPARE(readStream(source, &stream, &error), ImageSize);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(stream == image);
        // The end stays the end.
        char byte = 0;
        // A read after the end gives 0 again, not an error, so a caller may safely ask once more.
        QCOMPARE(source.read(&byte, 1, &error), qint64(0));
        QVERIFY(source.packedPosition() > 0 && source.packedPosition() <= source.packedSize());

        // Measuring gives the size, unpacking only where the packing does not
        // tell it.
        int asked = 0;
        // Stays -1 when the callback is never called, so the last check of this test also holds
        // for packings that know their size.
        qint64 lastDone = -1;
        const qint64 measured = ImageSource::measure(
            file,
            [&](qint64 done, qint64 total) {
                // Progress counts in packed bytes, with the packed file's size as the total. A
                // value out of range returns false, which stops the measuring and makes the size
                // check below fail.
                ++asked;
                lastDone = done;
                return done >= 0 && done <= total && total == QFileInfo(file).size();
            },
            &error);
        QCOMPARE(measured, ImageSize);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The callback must be called if and only if the file had to be unpacked.
        QCOMPARE(asked > 0, !sizeKnown);
        QVERIFY(lastDone <= QFileInfo(file).size());
    }

    // What is no image is refused at open with a reason, never read as raw
    // bytes.
    void whatIsNoImageIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("zip of two files") << QStringLiteral("zip2") << QStringLiteral("holds 2 files, not one image");
        QTest::newRow("zip of a folder only") << QStringLiteral("zip0") << QStringLiteral("holds no file");
        QTest::newRow("encrypted zip") << QStringLiteral("zipenc") << QStringLiteral("is encrypted");
        QTest::newRow("tar of one file") << QStringLiteral("tar") << QStringLiteral("is a tar archive, not an image");
        QTest::newRow("gzipped tar") << QStringLiteral("tgz") << QStringLiteral("is a tar archive, not an image");
        QTest::newRow("gzip of a gzip") << QStringLiteral("gzgz") << QStringLiteral("compressed more than once");
        QTest::newRow("lz4") << QStringLiteral("lz4") << QStringLiteral("compressed with lz4");
        QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("it is empty");
        QTest::newRow("gzip of nothing") << QStringLiteral("gzempty") << QStringLiteral("it holds no data");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("not a regular file");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("cannot be opened");
    }

    // Builds one file for each kind, then asks both open() and measure() to refuse it for the same
    // reason. The "missing" kind has no branch below, so nothing exists at its path.
    void whatIsNoImageIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray image = pattern(300 * 1024);
        // A name for each kind, since the folder is shared: otherwise "missing" would find the
        // file of an earlier row.
        const QString file = path(QStringLiteral("refused-") + kind);
        if (kind == u"zip2") {
            // Two plain files, the second only 10 bytes long: their number is what counts, not
            // whether one of them looks like the image.
            QVERIFY(pack(file, Format::Zip, Filter::None,
                         {{QStringLiteral("a.img"), image}, {QStringLiteral("b.img"), image.left(10)}}));
        } else if (kind == u"zip0") {
            // The third field marks the entry as a folder, so this archive is valid but has no
            // file in it.
            QVERIFY(pack(file, Format::Zip, Filter::None, {{QStringLiteral("folder"), QByteArray(), true}}));
        } else if (kind == u"zipenc") {
            QVERIFY(pack(file, Format::Zip, Filter::None, {{QStringLiteral("a.img"), image}}, true));
        } else if (kind == u"tar") {
            QVERIFY(packImage(file, Format::Tar, Filter::None, image));
        } else if (kind == u"tgz") {
            QVERIFY(packImage(file, Format::Tar, Filter::Gzip, image));
        } else if (kind == u"gzgz") {
            QVERIFY(packImage(file, Format::Raw, Filter::GzipTwice, image));
        } else if (kind == u"lz4") {
            QVERIFY(packImage(file, Format::Raw, Filter::Lz4, image));
        } else if (kind == u"empty") {
            QVERIFY(writeAll(file, QByteArray()));
        } else if (kind == u"gzempty") {
            // Differs from "empty": the packed file has bytes of its own, and only unpacking shows
            // that there are none inside. The expected reasons differ as well.
            QVERIFY(packImage(file, Format::Raw, Filter::Gzip, QByteArray()));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(file));
        }

        ImageSource source(file);
        QString error;
        QVERIFY(!source.open(&error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(ImageSource::measure(file, {}, &error), qint64(-1));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Damaged or cut data ends in an error with libarchive's reason, never in
    // an end after the wrong bytes.
    void damagedDataFailsWithAReason_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("damage");
        QTest::newRow("xz, bytes flipped in the middle") << Format::Raw << Filter::Xz << QStringLiteral("flip");
        QTest::newRow("xz, cut short") << Format::Raw << Filter::Xz << QStringLiteral("cut");
        QTest::newRow("gzip, cut short") << Format::Raw << Filter::Gzip << QStringLiteral("cut");
        QTest::newRow("gzip, bytes flipped in the middle") << Format::Raw << Filter::Gzip << QStringLiteral("flip");
        QTest::newRow("zstd, cut short") << Format::Raw << Filter::Zstd << QStringLiteral("cut");
        QTest::newRow("bzip2, bytes flipped in the middle") << Format::Raw << Filter::Bzip2 << QStringLiteral("flip");
        QTest::newRow("zip, bytes flipped in the middle") << Format::Zip << Filter::None << QStringLiteral("flip");
    }

    void damagedDataFailsWithAReason()
    {
        QFETCH(Format, format);
        QFETCH(Filter, filter);
        QFETCH(QString, damage);
        const QString file = path(QStringLiteral("damaged"));
        QVERIFY(packImage(file, format, filter, pattern(ImageSize)));
        QByteArray packed = readAll(file);
        if (damage == u"flip") {
            // Alters 16 bytes in the middle of the packed data, away from the header by which the
            // packing is told and from the end.
            for (qsizetype i = packed.size() / 2; i < packed.size() / 2 + 16; ++i)
                packed[i] = char(packed.at(i) ^ 0x5a);
        } else {
            // Keeps 60 percent: 1000 packed bytes become 600, and the end of the data with its
            // closing fields is gone.
            packed.truncate(packed.size() * 6 / 10);
        }
        QVERIFY(writeAll(file, packed));

        ImageSource source(file);
        QString error;
        // The damage may show at open or only while reading, depending on the packing. Either way
        // is accepted, but a stream that opens must end in -1, and both ways need the same opening
        // words in the reason.
        if (source.open(&error)) {
            QByteArray stream;
            QCOMPARE(readStream(source, &stream, &error), qint64(-1));
        }
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.startsWith(QLatin1String("it cannot be read: ")), qPrintable(error));
    }

    // Folders in a zip are no files: the one file among them is the image.
    void aZipWithFoldersAndOneFileHoldsAnImage()
    {
        const QByteArray image = pattern(ImageSize);
        const QString file = path(QStringLiteral("foldered.zip"));
        // The folders come before and after the file, so neither the first nor the last entry is
        // the image.
        QVERIFY(pack(file, Format::Zip, Filter::None,
                     {{QStringLiteral("images"), QByteArray(), true},
                      {QStringLiteral("images/disk.img"), image},
                      {QStringLiteral("empty"), QByteArray(), true}}));
        ImageSource source(file);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.packing(), ImageSource::Packing::Zip);
        // The name is given with its folder, as it stands in the archive.
        QCOMPARE(source.entryName(), QStringLiteral("images/disk.img"));
        QCOMPARE(source.knownSize(), ImageSize);
        QByteArray stream;
        QCOMPARE(readStream(source, &stream, &error), ImageSize);
        QVERIFY(stream == image);
    }

    // gzip files may be several members one after the other: they are one
    // stream, and each member's own checks count.
    void aGzipOfSeveralMembersIsOneStream()
    {
        const QByteArray image = pattern(ImageSize);
        const QString first = path(QStringLiteral("first.gz"));
        const QString second = path(QStringLiteral("second.gz"));
        // Splits the image at 3 MiB; the second member holds the remaining 2 MiB and 12345 bytes.
        // Only both together give ImageSize, so stopping at the end of the first member would be
        // noticed.
        QVERIFY(packImage(first, Format::Raw, Filter::Gzip, image.left(3 * MiB)));
        QVERIFY(packImage(second, Format::Raw, Filter::Gzip, image.mid(3 * MiB)));
        const QString file = path(QStringLiteral("members.gz"));
        const QByteArray secondPacked = readAll(second);
        QVERIFY(writeAll(file, readAll(first) + secondPacked));

        ImageSource source(file);
        QString error;
        QVERIFY2(source.open(&error), qPrintable(error));
        QCOMPARE(source.packing(), ImageSource::Packing::Gzip);
        QByteArray stream;
        QCOMPARE(readStream(source, &stream, &error), ImageSize);
        QVERIFY(stream == image);

        // A damaged CRC of the first member is caught, though the last
        // member is sound.
        QByteArray damaged = readAll(first);
        // A gzip member ends with four bytes of CRC and four of length. In a member of 100 bytes
        // the CRC is at 92 to 95, and size - 6 = 94 is inside it. One flipped bit there leaves the
        // packed data itself intact.
        damaged[damaged.size() - 6] = char(damaged.at(damaged.size() - 6) ^ 0x01);
        QVERIFY(writeAll(file, damaged + secondPacked));
        ImageSource again(file);
        // The open still succeeds, because the CRC stands at the member's end and is reached only
        // by reading.
        QVERIFY(again.open(&error));
        QCOMPARE(readStream(again, &stream, &error), qint64(-1));
        QVERIFY2(error.startsWith(QLatin1String("it cannot be read: ")), qPrintable(error));
    }

    void measuringStopsWhenProgressSaysSo()
    {
        const QString file = path(QStringLiteral("stopped.gz"));
        QVERIFY(packImage(file, Format::Raw, Filter::Gzip, pattern(ImageSize)));
        // Starts non-empty to show that a stop clears the string. A stop and a failure both return
        // -1, and only the empty error tells them apart.
        QString error = QStringLiteral("stale");
        int asked = 0;
        // The first call gives 1 < 2 and lets it go on, the second gives 2 < 2 and stops it. The
        // count of exactly 2 below shows that it is not asked again after a refusal.
        QCOMPARE(ImageSource::measure(
                     file, [&](qint64, qint64) { return ++asked < 2; }, &error),
                 qint64(-1));
        QCOMPARE(asked, 2);
        QVERIFY(error.isEmpty());
    }

    // The stamp is the file's as it was opened, and a write shows.
    void aChangeAfterTheOpenShows()
    {
        const QString file = path(QStringLiteral("changing.img"));
        QVERIFY(packImage(file, Format::Raw, Filter::None, pattern(MiB)));
        ImageSource source(file);
        QString error;
        QVERIFY(source.open(&error));
        struct stat st
        {
        };
        // Taken from the path by a call of its own, so the stamp is compared with what the system
        // says and not with another value from ImageSource.
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QVERIFY(source.stamp() == FileStamp::of(st));
        QVERIFY(source.unchanged());
        QFile append(file);
        QVERIFY(append.open(QIODevice::Append));
        QCOMPARE(append.write("x", 1), qint64(1));
        // Closing flushes the buffered byte; before that the file on disk may still be as it was,
        // and unchanged() would rightly say so.
        append.close();
        QVERIFY(!source.unchanged());
    }
};

QTEST_GUILESS_MAIN(TestImageSource)
#include "tst_imagesource.moc"
