/*
 * Checks how ImageChecksum finds and accepts a SHA-256 checksum for an image, both from a file
 * next to the image and from typed text. The first pair of slots writes a .sha256 file into a
 * temporary folder and compares what besideImage() returns and what it puts into the error string.
 * The typed pair feeds text to isChecksum() and normalized(), which have to agree: an empty
 * normalized result goes with a refusal. In both tables an empty checksum stands for nothing
 * accepted.
 */
#include "copy/imagechecksum.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both are 64 lower-case hex digits, the form the results are compared in. They must differ, or a
// row could pass with another image's line.
const QString Hex = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
const QString Other = QStringLiteral("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");

} // namespace

class TestImageChecksum : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty error column means the row must succeed; otherwise it holds a piece of the expected
    // message.
    void checksumBesideTheImage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<QString>("error");
        const QByteArray hex = Hex.toLatin1();
        const QByteArray other = Other.toLatin1();
        QTest::newRow("text mode") << hex + "  disk.img\n" << Hex << QString();
        QTest::newRow("binary mode") << hex + " *disk.img\n" << Hex << QString();
        QTest::newRow("bare, upper case, spaces") << "  " + hex.toUpper() + " \r\n" << Hex << QString();
        QTest::newRow("BSD form") << "SHA256 (disk.img) = " + hex + "\n" << Hex << QString();
        // The wanted line is in the middle, so that simply taking the first or the last checksum
        // fails the row.
        QTest::newRow("the image's line among others")
            << other + "  other.img\n" + hex + "  disk.img\n" + other + "  third.img\n"
            << Hex << QString();
        QTest::newRow("a name with folders") << other + "  a.img\n" + hex + " *images/disk.img\n" << Hex << QString();
        // With a single line the name does not count; with two lines and no match, as in "no line
        // for the image", the result is an error.
        QTest::newRow("the only line, another name") << hex + "  renamed.img\n" << Hex << QString();
        QTest::newRow("comments and blank lines") << "# made today\n\n" + hex + "  disk.img\n" << Hex << QString();
        QTest::newRow("no line for the image") << other + "  a.img\n" + hex + "  b.img\n"
                                               << QString() << QStringLiteral("holds no checksum for disk.img");
        QTest::newRow("no checksum at all")
            << QByteArray("not a checksum\n") << QString() << QStringLiteral("holds no SHA-256 checksum");
        QTest::newRow("too short") << hex.left(63) + "  disk.img\n"
                                   << QString() << QStringLiteral("holds no SHA-256 checksum");
        QTest::newRow("empty file") << QByteArray() << QString() << QStringLiteral("holds no SHA-256 checksum");
        QTest::newRow("an MD5 sum") << QByteArray("900150983cd24fb0d6963f7d28e17f72  disk.img\n") << QString()
                                    << QStringLiteral("holds no SHA-256 checksum");
    }

    void checksumBesideTheImage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, checksum);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // Only the .sha256 file is written. The image itself does not exist, so the lookup must
        // work from its path alone.
        const QString image = dir.filePath(QStringLiteral("disk.img"));
        QFile file(image + QStringLiteral(".sha256"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();

        // Starts non-empty to show that a success clears the string instead of leaving it
        // untouched.
        QString said = QStringLiteral("stale");
        QCOMPARE(ImageChecksum::besideImage(image, &said), checksum);
        if (error.isEmpty()) {
            QVERIFY2(said.isEmpty(), qPrintable(said));
        } else {
            QVERIFY2(said.contains(error), qPrintable(said));
            // The error names the file, so that the operator can find it.
            QVERIFY2(said.contains(file.fileName()), qPrintable(said));
        }
    }

    void noChecksumFileIsNoError()
    {
        QTemporaryDir dir;
        QString error = QStringLiteral("stale");
        QCOMPARE(ImageChecksum::besideImage(dir.filePath(QStringLiteral("disk.img")), &error), QString());
        QVERIFY(error.isEmpty());
    }

    void typedChecksums_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("lower") << Hex << Hex;
        QTest::newRow("upper with spaces") << QStringLiteral("  ") + Hex.toUpper() + QStringLiteral("\t") << Hex;
        QTest::newRow("mixed case") << Hex.left(32).toUpper() + Hex.mid(32) << Hex;
        QTest::newRow("63 digits") << Hex.left(63) << QString();
        QTest::newRow("65 digits") << Hex + QStringLiteral("0") << QString();
        QTest::newRow("not hex") << Hex.left(63) + QStringLiteral("g") << QString();
        // The space replaces one digit, 32 + 1 + 31 = 64 characters, so the length is right and
        // only the space can be the ground for refusal.
        QTest::newRow("space inside") << Hex.left(32) + QStringLiteral(" ") + Hex.mid(33) << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void typedChecksums()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(ImageChecksum::isChecksum(text), !normalized.isEmpty());
        QCOMPARE(ImageChecksum::normalized(text), normalized);
    }
};

QTEST_GUILESS_MAIN(TestImageChecksum)
#include "tst_imagechecksum.moc"
