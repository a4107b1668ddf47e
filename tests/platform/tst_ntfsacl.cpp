/*
 * Locks files and folders through NtfsAcl on an ntfs-3g volume and checks the outcome from two
 * sides: the stored descriptor is compared with what NtfsSecurity builds, and real system calls
 * are tried as nobody to see them refused. One image is mounted by initTestCase and shared by the
 * later slots, which skip themselves when no image can be used; the two slots about refused paths
 * work in a temporary directory instead. Slots use file names of their own on the volume, so a
 * lock left by one does not disturb the next. The slot that remounts with other options returns to
 * the default mount, which the last slot relies on.
 */
#include "platform/linux/ntfsacl.h"
#include "platform/linux/ntfssecurity.h"

#include "ntfsimage.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Platform;

namespace {

// errno of opening a path with flags, 0 when it opened.
int openError(const QByteArray &path, int flags)
{
    // The mode counts only when flags contain O_CREAT, as in the folder test. Without O_TRUNC a
    // successful probe leaves the content as it was, so it can run before the content is compared.
    const int fd = ::open(path.constData(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Gives an empty array both for an empty file and for one that cannot be opened. Callers compare
// with non-empty content, so a failed open still fails their check.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The autorun lock on a real ntfs-3g mount. ntfs-3g turns the descriptor into
// POSIX permissions that the kernel enforces, and the kernel lets root past
// them, so refusals are checked as the unprivileged user nobody; a Windows
// machine reads the same descriptor from the volume.
class TestNtfsAcl : public QObject
{
    Q_OBJECT

    NtfsImage m_image;
    // Reason why no image can be mounted here, or empty when one can. It is set once in
    // initTestCase; a mount that is possible but fails is not recorded here, because a failed
    // initTestCase keeps Qt Test from running the other slots.
    QString m_unavailable;

    bool mounted() const { return m_unavailable.isEmpty(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_unavailable = NtfsImage::unavailable();
        if (m_unavailable.isEmpty()) {
            const QString failure = m_image.mount();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }

    void lockRefusedOffNtfs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("autorun.inf"));
        writeFile(path, "[autorun]\n");
        QString error;
        QVERIFY(!NtfsAcl::lock(path, &error));
        QVERIFY2(error.contains(path) && error.contains(QLatin1String("not an ntfs-3g mount")), qPrintable(error));
        QByteArray descriptor;
        // The same error string is passed to both calls, so the text from lock has to be checked
        // before read can replace it.
        QVERIFY(!NtfsAcl::read(path, &descriptor, &error));
        QVERIFY2(error.contains(QLatin1String("Cannot read the security descriptor")), qPrintable(error));
    }

    void lockRefusesSymbolicLinksAndMissingFiles()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target"));
        const QString link = dir.filePath(QStringLiteral("link"));
        writeFile(target, "x");
        QVERIFY(QFile::link(target, link));
        QString error;
        // The link leads to an existing regular file, so the refusal must come from the link
        // itself. A regular file in such a directory is refused for its mount, as
        // lockRefusedOffNtfs expects, so the message here also shows that the link is noticed
        // first.
        QVERIFY(!NtfsAcl::lock(link, &error));
        QVERIFY2(error.contains(QLatin1String("symbolic link")), qPrintable(error));
        QVERIFY(!NtfsAcl::lock(dir.filePath(QStringLiteral("missing")), &error));
        QVERIFY2(error.contains(QLatin1String("missing")) && error.contains(qt_error_string(ENOENT)),
                 qPrintable(error));
    }

    void lockedFileCanBeReadButNotChanged()
    {
        if (!mounted())
            QSKIP(qPrintable(m_unavailable));
        const QString path = m_image.path(QStringLiteral("autorun.inf"));
        const QByteArray content = "[autorun]\nlabel=PEN\n";
        writeFile(path, content);
        // Read and write for owner, group and others, that is 0666, set explicitly so that the
        // umask in force when the file was created does not matter.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                                | QFile::ReadOther | QFile::WriteOther));
        const QByteArray native = QFile::encodeName(path);
        // Open for everyone first, so the refusals below come from the lock.
        QCOMPARE(asNobody([&] { return openError(native, O_WRONLY | O_APPEND); }), 0);

        QString error;
        QVERIFY2(NtfsAcl::lock(path, &error), qPrintable(error));

        QByteArray kept;
        QVERIFY2(NtfsAcl::read(path, &kept, &error), qPrintable(error));
        // The comparison is byte for byte, so it also fails if the file system reorders or
        // rewrites parts of the descriptor. Hex with spaces keeps a mismatch readable.
        QCOMPARE(kept.toHex(' '), NtfsSecurity::lockDescriptor(NtfsSecurity::Target::File).toHex(' '));

        struct stat st
        {
        };
        QCOMPARE(::stat(native.constData(), &st), 0);
        // Masking with 0777 drops the file type bits. What remains, 0555, is read and execute for
        // owner, group and others, matching the descriptor's grant to Everyone with writing
        // denied.
        QCOMPARE(st.st_mode & 0777, mode_t(0555));

        QCOMPARE(asNobody([&] { return openError(native, O_RDONLY); }), 0);
        QCOMPARE(asNobody([&] { return openError(native, O_WRONLY); }), EACCES);
        QCOMPARE(asNobody([&] { return openError(native, O_WRONLY | O_APPEND); }), EACCES);
        QCOMPARE(asNobody([&] { return openError(native, O_WRONLY | O_TRUNC); }), EACCES);
        // chmod is reserved for the owner, and the lock names Administrators as owner, which
        // ntfs-3g shows as root. Nobody therefore gets EPERM, the error for a missing privilege,
        // and not the EACCES of a mode check.
        QCOMPARE(asNobody([&] { return ::chmod(native.constData(), 0666) == 0 ? 0 : errno; }), EPERM);
        const QByteArray open = NtfsSecurity::lockDescriptor(NtfsSecurity::Target::File).left(20);
        // Replacing the attribute directly would be another way to undo the lock, so it has to be
        // refused as well. Flags of 0 let the call create or replace, so the refusal cannot come
        // from the attribute already existing.
        QCOMPARE(asNobody([&] {
                     return ::lsetxattr(native.constData(), NtfsAcl::AttributeName, open.constData(), open.size(), 0)
                                    == 0
                                ? 0
                                : errno;
                 }),
                 EPERM);
        // Read by the test process itself, not as nobody. Equal content shows that none of the
        // attempts above, O_TRUNC included, got through.
        QCOMPARE(readAll(path), content);
    }

    void lockedFolderTakesNoNewFiles()
    {
        if (!mounted())
            QSKIP(qPrintable(m_unavailable));
        const QString folder = m_image.path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // Each hex digit is one class in Qt's permission flags: owner, user, group, others. A 7 is
        // read, write and execute, so nobody may create files here until the lock.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
        const QByteArray before = QFile::encodeName(folder + QStringLiteral("/before"));
        // Serves twice: it proves that the folder accepted new files before the lock, and it
        // leaves a file for the unlink attempt below.
        QCOMPARE(asNobody([&] { return openError(before, O_WRONLY | O_CREAT); }), 0);

        QString error;
        QVERIFY2(NtfsAcl::lock(folder, &error), qPrintable(error));
        QByteArray kept;
        QVERIFY2(NtfsAcl::read(folder, &kept, &error), qPrintable(error));
        const auto decoded = NtfsSecurity::decode(kept, &error);
        QVERIFY2(decoded, qPrintable(error));
        // value(0) yields a default entry when the list is empty, so a missing DACL fails the
        // comparison and does not index out of range.
        QCOMPARE(decoded->dacl.value(0).mask, NtfsSecurity::lockDeniedMask(NtfsSecurity::Target::Folder));
        QVERIFY(decoded->dacl.value(0).mask & NtfsSecurity::Access::DeleteChild);

        const QByteArray after = QFile::encodeName(folder + QStringLiteral("/after"));
        QCOMPARE(asNobody([&] { return openError(after, O_WRONLY | O_CREAT); }), EACCES);
        // Removing a file needs write permission on its folder, not on the file. Nobody created
        // this file and still must not be able to delete it.
        QCOMPARE(asNobody([&] { return ::unlink(before.constData()) == 0 ? 0 : errno; }), EACCES);
        QVERIFY(QFile::exists(QFile::decodeName(before)));
    }

    void descriptorAndPathFormsAgree()
    {
        if (!mounted())
            QSKIP(qPrintable(m_unavailable));
        const QString path = m_image.path(QStringLiteral("through-descriptor.txt"));
        writeFile(path, "x");
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const QByteArray wanted = NtfsSecurity::lockDescriptor(NtfsSecurity::Target::File);
        QString error;
        // Both results are kept until the file descriptor is closed, because a failing QVERIFY2
        // returns from the slot at once and would leak it. The file is open read-only and the
        // write must still succeed, since it changes an attribute and not the data.
        const bool written = NtfsAcl::write(fd, wanted, &error);
        QByteArray throughDescriptor;
        const bool readBack = NtfsAcl::read(fd, &throughDescriptor, &error);
        ::close(fd);
        QVERIFY2(written && readBack, qPrintable(error));
        QByteArray throughPath;
        QVERIFY2(NtfsAcl::read(path, &throughPath, &error), qPrintable(error));
        QCOMPARE(throughDescriptor.toHex(), wanted.toHex());
        QCOMPARE(throughPath.toHex(), wanted.toHex());
    }

    void invalidDescriptorIsRefusedAndChangesNothing()
    {
        if (!mounted())
            QSKIP(qPrintable(m_unavailable));
        const QString path = m_image.path(QStringLiteral("kept.txt"));
        writeFile(path, "x");
        QByteArray before;
        QString error;
        QVERIFY2(NtfsAcl::read(path, &before, &error), qPrintable(error));
        QByteArray damaged = NtfsSecurity::lockDescriptor(NtfsSecurity::Target::File);
        // Offset 22 is the low byte of the little-endian DACL size. It goes from 68 to 200, while
        // the whole descriptor has 120 bytes.
        damaged[22] = char(200); // the DACL claims more bytes than there are
        QVERIFY(!NtfsAcl::write(path, damaged, &error));
        QVERIFY2(error.contains(path) && error.contains(QLatin1String("refused the descriptor as invalid")),
                 qPrintable(error));
        QByteArray after;
        QVERIFY2(NtfsAcl::read(path, &after, &error), qPrintable(error));
        QCOMPARE(after.toHex(), before.toHex());
    }

    // A pen is mounted for the user who runs the program, without
    // permissions enforced on Linux; the owner may still lock, and the
    // descriptor is on the volume for the next mount (and for Windows).
    void lockMadeOnAUserMountStaysOnTheVolume()
    {
        if (!mounted())
            QSKIP(qPrintable(m_unavailable));
        // The mount presents its files as owned by 65534, the usual id of nobody on Linux, so
        // nobody acts as the owner when it locks below.
        QString failure = m_image.remount({QStringLiteral("uid=65534"), QStringLiteral("gid=65534")});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString path = m_image.path(QStringLiteral("pen-autorun.inf"));
        const QByteArray content = "[autorun]\n";
        writeFile(path, content);
        // The result is only stored here. Checking it before the remount could end the slot with
        // the user options still active for the next one.
        const int lockedByNobody = asNobody([&] { return NtfsAcl::lock(path, nullptr) ? 0 : 1; });

        failure = m_image.remount();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(lockedByNobody, 0);
        QByteArray kept;
        QString error;
        // Read after a fresh mount, so the bytes come from the volume and not from anything the
        // earlier mount held in memory.
        QVERIFY2(NtfsAcl::read(path, &kept, &error), qPrintable(error));
        QCOMPARE(kept.toHex(' '), NtfsSecurity::lockDescriptor(NtfsSecurity::Target::File).toHex(' '));
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(asNobody([&] { return openError(native, O_WRONLY | O_APPEND); }), EACCES);
        QCOMPARE(readAll(path), content);
    }

    // ntfs-3g's own audit tool reads the descriptor as Windows would: the
    // deny entry for Everyone first, then the grant of read and execute.
    void securityAuditListsTheLock()
    {
        if (!mounted())
            QSKIP(qPrintable(m_unavailable));
        const QString audit = NtfsImage::tool(QStringLiteral("ntfssecaudit"));
        if (audit.isEmpty())
            QSKIP("ntfssecaudit is not installed (Debian package ntfs-3g)");
        const QString path = m_image.path(QStringLiteral("audited.inf"));
        writeFile(path, "[autorun]\n");
        QString error;
        QVERIFY2(NtfsAcl::lock(path, &error), qPrintable(error));

        // Starts at -1, which is neither accepted code, so a run that never sets it fails the
        // check below.
        int exitCode = -1;
        const QString report = NtfsImage::output(audit, {QStringLiteral("-vv"), path}, &exitCode);
        // Without a user mapping file on the volume the tool counts that as
        // its one error; anything else it finds wrong fails the test.
        const bool onlyMappingMissing = exitCode == 1
                                        && report.contains(QLatin1String("Could not find the user mapping file"))
                                        && report.contains(QLatin1String("** 1 error was found"));
        QVERIFY2(exitCode == 0 || onlyMappingMissing, qPrintable(report));

        // The line is an unanchored regular expression; \s+ in the patterns absorbs the tool's
        // column padding.
        const auto has = [&](const QString &text, const char *line) {
            return text.contains(QRegularExpression(QLatin1String(line)));
        };
        QVERIFY2(has(report, R"(flags\s+0x9004)"), qPrintable(report));
        QVERIFY2(has(report, "DACL cannot be modified by inheritable ACEs"), qPrintable(report));
        QVERIFY2(has(report, R"(ACE cnt\s+3)"), qPrintable(report));
        QVERIFY2(has(report, R"(Owner SID\s+Administrators SID)"), qPrintable(report));
        QVERIFY2(has(report, R"(Group SID\s+Administrators SID)"), qPrintable(report));
        QVERIFY2(has(report, R"(Interpreted Unix owner 0, group 0, mode 0555)"), qPrintable(report));

        // Cuts the report in front of each entry. The first piece is everything before entry 1, so
        // three entries give four pieces and entries[1] to entries[3] match the tool's own count.
        // The size check also guards the indexing that follows.
        const QStringList entries = report.split(QRegularExpression(R"(\n\s+ACE \d+ at )"));
        QCOMPARE(entries.size(), 4);
        QVERIFY2(has(entries[1], "Access denied") && has(entries[1], R"(Acc rgts 0xd0116)")
                     && has(entries[1], "World SID") && has(entries[1], "Summary : deny w applied"),
                 qPrintable(entries[1]));
        for (const char *right :
             {"Write data", "Append data", "Write EA", "Write attributes", "Delete", "Write DAC", "Write owner"})
            QVERIFY2(has(entries[1], right), right);
        QVERIFY2(has(entries[2], "Access allowed") && has(entries[2], R"(Acc rgts 0x1200a9)")
                     && has(entries[2], "World SID") && has(entries[2], "grant rx applied"),
                 qPrintable(entries[2]));
        // S-1-3-4 is Owner Rights. Windows otherwise lets an owner change the DACL implicitly; an
        // entry for this SID replaces that with the rights it lists.
        QVERIFY2(has(entries[3], "Access allowed") && has(entries[3], R"(S-1-3-4)"), qPrintable(entries[3]));
    }
};

// Starts a QCoreApplication, so no display is needed. The moc include after it is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNtfsAcl)
#include "tst_ntfsacl.moc"
