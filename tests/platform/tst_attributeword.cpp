/*
 * Checks that an attribute word written to a file or folder comes back as its store can keep it,
 * by path and by open descriptor. The plain temporary folder serves the derived word and the
 * refusals, while one NTFS mount, made before the first test, serves the rows that need a real
 * volume. The FAT test makes its own image and mounts it twice. Tests that need root, a tool or a
 * kernel driver skip with the reason when it is absent, so a pass elsewhere does not cover them.
 */
#include "platform/drivebackend.h"
#include "platform/linux/attributeword.h"

#include "ntfsimage.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace Platform;
using Store = AttributeWord::Store;

namespace A = Platform::Attribute;

// The attribute word in each store Linux keeps it in: ntfs-3g's extended
// attribute on a real NTFS mount, the FAT ioctls (their refusal where the
// file is not on FAT, and a real FAT mount where the kernel has vfat), and the
// derived word elsewhere.
class TestAttributeWord : public QObject
{
    Q_OBJECT

    NtfsImage m_ntfs;
    // Empty when the NTFS volume is mounted; otherwise the reason that ntfsKeepsTheWord() gives
    // when it skips.
    QString m_ntfsUnavailable;
    // Shared by the tests that need no mount and kept until the object goes, so files made by one
    // data row are still there for the next. It has to lie on a file system whose store is
    // Derived.
    QTemporaryDir m_plain;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_plain.isValid());
        m_ntfsUnavailable = NtfsImage::unavailable();
        // Missing prerequisites only lead to a skip later on, but a mount that fails although they
        // are all there fails here, and Qt Test then runs none of the tests.
        if (m_ntfsUnavailable.isEmpty()) {
            const QString failure = m_ntfs.mount();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }

    void storeForType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Store>("store");
        QTest::newRow("vfat") << "vfat" << Store::Fat;
        QTest::newRow("msdos") << "msdos" << Store::Fat;
        QTest::newRow("ntfs") << "ntfs" << Store::Ntfs;
        QTest::newRow("ntfs3") << "ntfs3" << Store::Ntfs;
        // exFAT goes with ext4 to the derived word, not with vfat and msdos; an empty type name
        // ends there too.
        QTest::newRow("exfat") << "exfat" << Store::Derived;
        QTest::newRow("ext4") << "ext4" << Store::Derived;
        QTest::newRow("unknown") << "" << Store::Derived;
    }

    void storeForType()
    {
        QFETCH(QString, type);
        QFETCH(Store, store);
        QCOMPARE(AttributeWord::storeForType(type), store);
    }

    // The derived word holds less than the caller may write: a write succeeds even when some bits
    // cannot be kept, and the read shows what was left.
    void plainFileSystemDerivesTheWord()
    {
        const QString file = m_plain.filePath(QStringLiteral("file.txt"));
        const QString folder = m_plain.filePath(QStringLiteral("folder"));
        writeFile(file, "x");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(AttributeWord::storeOf(file), Store::Derived);

        QString error;
        // Hidden is accepted but lost, and Archive appears unasked for a regular file: ReadOnly |
        // Hidden goes in, ReadOnly | Archive comes out.
        QVERIFY2(AttributeWord::write(file, Store::Derived, A::ReadOnly | A::Hidden, &error), qPrintable(error));
        quint32 word = 0;
        QVERIFY2(AttributeWord::read(file, Store::Derived, &word, &error), qPrintable(error));
        QCOMPARE(word, A::ReadOnly | A::Archive);
        // For a folder the read-only bit is dropped without an error, so the word is Directory
        // alone and the folder stays writable.
        QVERIFY2(AttributeWord::write(folder, Store::Derived, A::ReadOnly, &error), qPrintable(error));
        QVERIFY2(AttributeWord::read(folder, Store::Derived, &word, &error), qPrintable(error));
        QCOMPARE(word, A::Directory);
        QVERIFY(QFileInfo(folder).isWritable());

        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // Both results are kept until the descriptor is closed, because a failing QVERIFY returns
        // from the function at once. Writing Archive without ReadOnly also takes back the
        // read-only state set above, through a descriptor opened only for reading.
        const bool wrote = AttributeWord::write(fd, Store::Derived, A::Archive, &error);
        const bool read = AttributeWord::read(fd, Store::Derived, &word, &error);
        ::close(fd);
        QVERIFY(wrote);
        QVERIFY(!read);
        // The read ran last, so the error is its own: a descriptor is enough to write the derived
        // word but not to read it.
        QVERIFY2(error.contains(QLatin1String("needs the file's name")), qPrintable(error));
        QVERIFY(QFileInfo(file).isWritable());
    }

    // A store asked of a file it does not hold fails with the reason; FAT is
    // asked through its ioctls, which other file systems do not know.
    void wrongStoreIsReported_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<bool>("viaDescriptor");
        QTest::addColumn<QString>("reason");
        const QString notFat = QStringLiteral("not on a FAT file system");
        const QString notNtfs = QStringLiteral("not on an ntfs-3g mount");
        QTest::newRow("FAT by path") << Store::Fat << false << notFat;
        QTest::newRow("FAT by descriptor") << Store::Fat << true << notFat;
        QTest::newRow("NTFS by path") << Store::Ntfs << false << notNtfs;
        QTest::newRow("NTFS by descriptor") << Store::Ntfs << true << notNtfs;
    }

    void wrongStoreIsReported()
    {
        QFETCH(Store, store);
        QFETCH(bool, viaDescriptor);
        QFETCH(QString, reason);
        const QString path = m_plain.filePath(QStringLiteral("plain.txt"));
        writeFile(path, "x");
        // Opened for the path rows as well, which keeps the steps the same; only the rows with
        // viaDescriptor pass it on.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        quint32 word = 0;
        // Read and write each get their own text, since both must fail and their messages begin
        // differently.
        QString readError;
        QString writeError;
        const bool read = viaDescriptor ? AttributeWord::read(fd, store, &word, &readError)
                                        : AttributeWord::read(path, store, &word, &readError);
        const bool wrote = viaDescriptor ? AttributeWord::write(fd, store, A::Hidden, &writeError)
                                         : AttributeWord::write(path, store, A::Hidden, &writeError);
        ::close(fd);
        QVERIFY(!read);
        QVERIFY(!wrote);
        // The message has to name what the caller passed: the path, or for descriptor 7 the words
        // "descriptor 7". The number is still good for the comparison after the close, as it is
        // only text here.
        const QString name = viaDescriptor ? QStringLiteral("descriptor %1").arg(fd) : path;
        QVERIFY2(readError.startsWith(QStringLiteral("Cannot read the attributes of %1: ").arg(name)),
                 qPrintable(readError));
        QVERIFY2(readError.contains(reason), qPrintable(readError));
        QVERIFY2(writeError.startsWith(QStringLiteral("Cannot write the attributes of %1: ").arg(name)),
                 qPrintable(writeError));
        QVERIFY2(writeError.contains(reason), qPrintable(writeError));
    }

    void symbolicLinksAndMissingFilesAreReported_data()
    {
        QTest::addColumn<Store>("store");
        QTest::newRow("FAT") << Store::Fat;
        QTest::newRow("NTFS") << Store::Ntfs;
    }

    void symbolicLinksAndMissingFilesAreReported()
    {
        QFETCH(Store, store);
        const QString target = m_plain.filePath(QStringLiteral("target.txt"));
        // The store's number makes the link name differ per row. The folder outlives the rows, and
        // QFile::link() fails when the name is already taken.
        const QString link = m_plain.filePath(QStringLiteral("link-%1").arg(int(store)));
        writeFile(target, "x");
        QVERIFY(QFile::link(target, link));
        QString error;
        // The target exists and is a regular file, so the refusal must come from the link itself
        // and not from a dangling target.
        QVERIFY(!AttributeWord::write(link, store, A::Hidden, &error));
        QVERIFY2(error.contains(QLatin1String("symbolic link")), qPrintable(error));
        quint32 word = 0;
        const QString missing = m_plain.filePath(QStringLiteral("missing"));
        QVERIFY(!AttributeWord::read(missing, store, &word, &error));
        // qt_error_string() gives the system's own text for ENOENT, so no wording is fixed here.
        QVERIFY2(error.contains(missing) && error.contains(qt_error_string(ENOENT)), qPrintable(error));
    }

    // "written" is what the caller passes and "expected" what must come back, since the volume
    // keeps a normalised word: some bits are dropped and others added.
    void ntfsKeepsTheWord_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("viaDescriptor");
        QTest::addColumn<quint32>("written");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("hidden, system, read-only")
            << false << false << (A::Hidden | A::System | A::ReadOnly) << (A::Hidden | A::System | A::ReadOnly);
        QTest::newRow("same through a descriptor")
            << false << true << (A::Hidden | A::System | A::ReadOnly) << (A::Hidden | A::System | A::ReadOnly);
        QTest::newRow("archive") << false << false << A::Archive << A::Archive;
        QTest::newRow("normal") << false << false << A::Normal << A::Normal;
        // A word of 0 is not kept as 0: it reads back as Normal.
        QTest::newRow("nothing is normal") << false << true << 0u << A::Normal;
        // For a file, Directory is filtered out of the written word, so Directory | Hidden leaves
        // Hidden. The folder rows show the reverse: Directory comes back although the caller did
        // not pass it.
        QTest::newRow("directory bit is not the caller's") << false << false << (A::Directory | A::Hidden) << A::Hidden;
        QTest::newRow("bits beyond the word are dropped") << false << false << (0x2000u | A::ReadOnly) << A::ReadOnly;
        // ReadOnly is dropped for a folder and Directory added, so Hidden | System | ReadOnly
        // reads back as Directory | Hidden | System.
        QTest::newRow("folder never read-only")
            << true << false << (A::Hidden | A::System | A::ReadOnly) << (A::Directory | A::Hidden | A::System);
        QTest::newRow("folder through a descriptor") << true << true << A::Hidden << (A::Directory | A::Hidden);
    }

    void ntfsKeepsTheWord()
    {
        if (!m_ntfsUnavailable.isEmpty())
            QSKIP(qPrintable(m_ntfsUnavailable));
        QFETCH(bool, folder);
        QFETCH(bool, viaDescriptor);
        QFETCH(quint32, written);
        QFETCH(quint32, expected);
        // Each row gets a file or folder of its own named after its tag, so no word is left over
        // from another row: "folder never read-only" becomes "folder_never_read-only".
        const QString path = m_ntfs.path(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            writeFile(path, "x");
        QCOMPARE(AttributeWord::storeOf(path), Store::Ntfs);

        QString error;
        quint32 word = 0;
        if (viaDescriptor) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            QCOMPARE(AttributeWord::storeOf(fd), Store::Ntfs);
            // The && stops at the first failure, so the error shown belongs to the call that
            // failed. The result is checked only after the descriptor is closed.
            const bool ok = AttributeWord::write(fd, Store::Ntfs, written, &error)
                            && AttributeWord::read(fd, Store::Ntfs, &word, &error);
            ::close(fd);
            QVERIFY2(ok, qPrintable(error));
        } else {
            QVERIFY2(AttributeWord::write(path, Store::Ntfs, written, &error), qPrintable(error));
            QVERIFY2(AttributeWord::read(path, Store::Ntfs, &word, &error), qPrintable(error));
        }
        QCOMPARE(word, expected);

        // ntfs-3g's audit tool reads the word from the volume's own record.
        const QString audit = NtfsImage::tool(QStringLiteral("ntfssecaudit"));
        // Without the audit tool the row still passes on the read-back above; only this second
        // opinion is left out.
        if (audit.isEmpty())
            return;
        int exitCode = -1;
        const QString report = NtfsImage::output(audit, {path}, &exitCode);
        // The tool prints the word as lower-case hexadecimal, which is why base 16 is given below:
        // captured digits "10" mean 16.
        const QRegularExpressionMatch match = QRegularExpression(R"(Windows attrib : 0x([0-9a-f]+))").match(report);
        QVERIFY2(match.hasMatch(), qPrintable(report));
        QCOMPARE(match.captured(1).toUInt(nullptr, 16), expected);
    }

    void fatKeepsTheWord()
    {
        QFile filesystems(QStringLiteral("/proc/filesystems"));
        QVERIFY(filesystems.open(QIODevice::ReadOnly));
        // The kernel lists here only the file systems registered at this moment, so a vfat module
        // that is not loaded also leads to the skip.
        if (!filesystems.readAll().contains("vfat"))
            QSKIP("this kernel cannot mount vfat; the FAT path is checked by its refusal on other file systems");
        if (::geteuid() != 0)
            QSKIP("mounting a FAT image needs root");
        const QString mkfs = NtfsImage::tool(QStringLiteral("mkfs.vfat"));
        if (mkfs.isEmpty())
            QSKIP("mkfs.vfat is missing (Debian package dosfstools)");

        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("fat.img"));
        const QString root = dir.filePath(QStringLiteral("mnt"));
        QVERIFY(QDir().mkpath(root));
        // mkfs.vfat creates the image itself with -C and counts in blocks of 1024 bytes: 8192
        // blocks make 8 MiB.
        QString failure = NtfsImage::run(mkfs, {QStringLiteral("-C"), image, QStringLiteral("8192")});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString mount = NtfsImage::tool(QStringLiteral("mount"));
        const QString umount = NtfsImage::tool(QStringLiteral("umount"));
        const QStringList mountArguments = {
            QStringLiteral("-t"), QStringLiteral("vfat"), QStringLiteral("-o"), QStringLiteral("loop"), image, root};
        failure = NtfsImage::run(mount, mountArguments);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QString file = root + QStringLiteral("/AUTORUN.INF");
        const QString folder = root + QStringLiteral("/FOLDER");
        writeFile(file, "x");
        QVERIFY(QDir().mkpath(folder));
        QString error;
        const quint32 fileWord = A::Hidden | A::System | A::ReadOnly;
        // The outcome is only noted here, so that the unmount below runs before a check can leave
        // the function. The error stays empty when it is storeOf() that gives the wrong answer.
        const bool wrote = AttributeWord::storeOf(file) == Store::Fat
                           && AttributeWord::write(file, Store::Fat, fileWord, &error)
                           && AttributeWord::write(folder, Store::Fat, A::ReadOnly | A::Hidden, &error);
        failure = NtfsImage::run(umount, {root});
        QVERIFY2(wrote, qPrintable(error));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Read from a fresh mount, so the word comes from the directory entry.
        failure = NtfsImage::run(mount, mountArguments);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        quint32 readFile = 0;
        quint32 readFolder = 0;
        // Same order as for writing: read both words, unmount, then check, so that a failed read
        // does not leave the volume mounted.
        const bool read = AttributeWord::read(file, Store::Fat, &readFile, &error)
                          && AttributeWord::read(folder, Store::Fat, &readFolder, &error);
        failure = NtfsImage::run(umount, {root});
        QVERIFY2(read, qPrintable(error));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(readFile, fileWord);
        // As on NTFS, the folder loses ReadOnly and gains Directory, while the file's word above
        // comes back unchanged.
        QCOMPARE(readFolder, A::Directory | A::Hidden);
    }
};

QTEST_GUILESS_MAIN(TestAttributeWord)
#include "tst_attributeword.moc"
