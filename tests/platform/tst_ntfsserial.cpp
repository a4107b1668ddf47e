/*
 * Formats a small NTFS image, stamps a serial into it and compares the image's bytes before and
 * after, then asks blkid and ntfsinfo what they make of it. A second image full of zeros shows
 * that writing and reading are refused and leave the file as it was. Both images live in one
 * temporary folder shared by the tests. The run is skipped at the start when a tool is absent,
 * since the first test rests on mkntfs, blkid and ntfsinfo.
 */
#include "ntfsimage.h"
#include "platform/linux/ntfsserial.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

using Platform::NtfsSerial;

// The serial number written into an NTFS image, read back as blkid reads
// it, the volume still whole for ntfs-3g's tools.
class TestNtfsSerial : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // An image of `megabytes` made by the formatting tool, or empty.
    QString formatted(const QString &name, int megabytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // The shift turns mebibytes into bytes: 16 becomes 16777216. The cast comes first so that
        // the shift is done in 64 bits.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20))
            return {};
        file.close();
        // -F makes mkntfs accept a plain file in place of a block device, and -Q skips zeroing the
        // whole volume.
        const QString failure =
            NtfsImage::run(NtfsImage::tool(QStringLiteral("mkntfs")),
                           {QStringLiteral("-F"), QStringLiteral("-Q"), QStringLiteral("-q"), path});
        return failure.isEmpty() ? path : QString();
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"mkntfs", "blkid", "ntfsinfo"}) {
            if (NtfsImage::tool(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(tool)));
        }
        QVERIFY(m_dir.isValid());
    }

    // The boot sector and its backup get the serial; nothing else changes,
    // and the volume's tools read it as its serial and UUID.
    void writtenToBootSectorAndBackup()
    {
        const QString image = formatted(QStringLiteral("pen.img"), 16);
        QVERIFY(!image.isEmpty());
        const QByteArray before = contents(image);
        const quint64 serial = 0x0123456789abcdefull;
        const int fd = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QString error;
        // Write and read share one descriptor, and the checks wait until it is closed, because a
        // failed QVERIFY2 returns from the test at once.
        const bool written = NtfsSerial::write(fd, serial, &error);
        const std::optional<quint64> read = NtfsSerial::read(fd, &error);
        ::close(fd);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(read, std::optional<quint64>(serial));

        const QByteArray after = contents(image);
        // The volume's sector count times its sector size gives where the backup boot sector lies,
        // just past the counted sectors. With 32767 sectors of 512 bytes that is 16776704, the
        // last sector of a 16 MiB image.
        const qsizetype backup = qsizetype(qFromLittleEndian<quint64>(before.constData() + 0x28)
                                           * qFromLittleEndian<quint16>(before.constData() + 0x0b));
        QCOMPARE(after.size(), before.size());
        for (const qsizetype sector : {qsizetype(0), backup}) {
            // The serial fills the eight bytes from 0x48 to 0x4f in little-endian order, so the
            // untouched part of the sector resumes at 0x50.
            QCOMPARE(qFromLittleEndian<quint64>(after.constData() + sector + 0x48), serial);
            QCOMPARE(after.mid(sector, 0x48), before.mid(sector, 0x48));
            QCOMPARE(after.mid(sector + 0x50, 512 - 0x50), before.mid(sector + 0x50, 512 - 0x50));
        }
        QByteArray rest = after;
        QByteArray expected = before;
        // The backup goes first: cutting eight bytes from the front sector would shift it, and its
        // offset would then be eight too high.
        for (const qsizetype sector : {backup, qsizetype(0)}) {
            rest.remove(sector + 0x48, 8);
            expected.remove(sector + 0x48, 8);
        }
        QVERIFY(rest == expected);

        int status = -1;
        const QString uuid = NtfsImage::output(NtfsImage::tool(QStringLiteral("blkid")),
                                               {QStringLiteral("-p"), QStringLiteral("-o"), QStringLiteral("value"),
                                                QStringLiteral("-s"), QStringLiteral("UUID"), image},
                                               &status);
        QCOMPARE(uuid.trimmed(), QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(NtfsSerial::uuid(serial), QStringLiteral("0123456789ABCDEF"));
        // ntfs-3g's own tools still open the volume.
        const QString info =
            NtfsImage::output(NtfsImage::tool(QStringLiteral("ntfsinfo")), {QStringLiteral("-m"), image}, &status);
        QVERIFY2(status == 0, qPrintable(info));
    }

    // What is no NTFS volume is left untouched.
    void refusesWhatIsNoNtfs()
    {
        const QString path = m_dir.filePath(QStringLiteral("zeros.img"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file grown by resize reads as zeros, so there is a whole boot sector to read but none
        // of the marks of NTFS in it.
        QVERIFY(file.resize(1 << 20));
        file.close();
        const QByteArray before = contents(path);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QString error;
        QVERIFY(!NtfsSerial::write(fd, 1, &error));
        QCOMPARE(error, QStringLiteral("the volume holds no NTFS file system"));
        QVERIFY(!NtfsSerial::read(fd, &error));
        ::close(fd);
        QVERIFY(contents(path) == before);
        QCOMPARE(NtfsSerial::uuid(1), QStringLiteral("0000000000000001"));
        QVERIFY(NtfsSerial::fresh() != NtfsSerial::fresh());
    }
};

QTEST_GUILESS_MAIN(TestNtfsSerial)
#include "tst_ntfsserial.moc"
