/*
 * Tests the check that compares a pen with the scanned source list, in its quick and MD5 modes,
 * and the file hasher on its own. A test shapes the source tree, calls scan and copyToPen, damages
 * one side and then calls check. The source must be complete before scan, because the check goes
 * by the list and not by the tree. check keeps the reason of its run in m_failure.
 */
#include "copy/filelist.h"
#include "drive/filehasher.h"
#include "drive/integritycheck.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIntegrityCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_drives;
    FileList m_files;

    QString source() const { return m_dir->path() + QLatin1String("/source"); }
    QString pen() const { return m_dir->path() + QLatin1String("/pens/E"); }

    // The source tree as the copy leaves it on the pen.
    void copyToPen()
    {
        // QDir::System is not in the filter, so the iterator passes over dead links and the pen is
        // left without them, as skippedLinksPassUncopyableEntriesFail expects.
        QDirIterator it(source(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = pen() + u'/' + QDir(source()).relativeFilePath(path);
            if (it.fileInfo().isDir())
                QVERIFY(QDir().mkpath(target));
            else
                QVERIFY(QFile::copy(path, target));
        }
    }

    void scan()
    {
        m_files.build(source(), nullptr);
        // An empty list passes the check on any pen that is present, so a scan that found nothing
        // must not go unnoticed.
        QVERIFY(!m_files.isEmpty());
    }

    bool check(IntegrityMode mode, QChar letter = 'E')
    {
        IntegrityCheck check(m_drives.get(), mode);
        const bool passed = check.run(letter, m_files);
        m_failure = check.failure();
        return passed;
    }

    // Why the last check() failed; empty after a pass.
    QString m_failure;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(pen()));
        writeFile(source() + "/a.txt", "alpha");
        writeFile(source() + "/docs/b.txt", QByteArray(10000, 'b'));
        writeFile(source() + "/docs/deep/c.bin", QByteArray(4096, 'c'));
        m_drives = Platform::VirtualDrives::open(m_dir->path() + "/pens", nullptr);
        QVERIFY(m_drives);
        // One test object serves all the slots, so the list of the test before would still be
        // here.
        m_files.clear();
    }

    void cleanup()
    {
        m_drives.reset();
        m_dir.reset();
    }

    void digestMatchesWholeFileInChunks()
    {
        const QByteArray content = QByteArray(10000, 'b');
        // With chunks of 4096 the 10000 bytes are read as 4096, 4096 and 1808, so the last chunk
        // is a short one.
        const FileHasher hasher(QCryptographicHash::Md5, 4096);
        QCOMPARE(FileHasher(QCryptographicHash::Md5).digest(source() + "/docs/b.txt"),
                 QCryptographicHash::hash(content, QCryptographicHash::Md5));
        QCOMPARE(hasher.digest(source() + "/docs/b.txt"), QCryptographicHash::hash(content, QCryptographicHash::Md5));
        // A missing file gives no digest at all, which keeps it apart from an empty file, whose
        // MD5 digest has 16 bytes.
        QCOMPARE(hasher.digest(source() + "/missing"), QByteArray());
    }

    void twoUnreadableFilesAreNotTheSame()
    {
        const FileHasher hasher(QCryptographicHash::Md5, 4096);
        // Both digests are empty and thus equal, but that must not count as the same content.
        QVERIFY(!hasher.sameContent(source() + "/missing", source() + "/gone"));
        QVERIFY(!hasher.sameContent(source() + "/a.txt", source() + "/missing"));
        QVERIFY(!hasher.sameContent(source() + "/missing", source() + "/a.txt"));
        QVERIFY(hasher.sameContent(source() + "/a.txt", source() + "/a.txt"));
    }

    void allCopiesPresentPassBothModes()
    {
        scan();
        copyToPen();
        QVERIFY(check(IntegrityMode::Quick));
        QVERIFY(check(IntegrityMode::Md5));
    }

    void oneByteChangedFailsMd5Only()
    {
        scan();
        copyToPen();
        QByteArray changed(10000, 'b');
        // The length stays 10000, so only the digest can give the change away.
        changed[5000] = 'x';
        QVERIFY(QFile::remove(pen() + "/docs/b.txt"));
        writeFile(pen() + "/docs/b.txt", changed);
        QVERIFY(!check(IntegrityMode::Md5));
        QCOMPARE(m_failure, QStringLiteral("docs/b.txt differs from the source"));
        QVERIFY(check(IntegrityMode::Quick));
        QVERIFY(m_failure.isEmpty());
    }

    void quickCheckComparesExactSizes()
    {
        scan();
        copyToPen();
        QFile copy(pen() + "/docs/b.txt");
        // A single missing byte shows that sizes are compared exactly and not rounded to blocks.
        QVERIFY(copy.resize(9999));
        QVERIFY(!check(IntegrityMode::Quick));
        QCOMPARE(m_failure, QStringLiteral("docs/b.txt has 9999 bytes on the pen instead of 10000"));
    }

    void missingEmptyFolderFailsBothModes()
    {
        QVERIFY(QDir().mkpath(source() + "/empty/inner"));
        scan();
        copyToPen();
        QVERIFY(check(IntegrityMode::Quick));
        // Only the inner folder goes while "empty" stays, so the failure has to name the deeper
        // one.
        QVERIFY(QDir(pen() + "/empty/inner").removeRecursively());
        QVERIFY(!check(IntegrityMode::Quick));
        QCOMPARE(m_failure, QStringLiteral("the folder empty/inner is missing on the pen"));
        QVERIFY(!check(IntegrityMode::Md5));
    }

    // A dead link is left out by the copy on purpose; anything that could not
    // be copied makes the check fail, so it never passes with a file missing.
    void skippedLinksPassUncopyableEntriesFail()
    {
        QVERIFY(QFile::link(source() + "/nowhere", source() + "/dangling"));
        // A link to itself can be resolved no more than one to a missing file, so both are skipped
        // alike.
        QVERIFY(QFile::link(source() + "/loop", source() + "/loop"));
        scan();
        copyToPen();
        QVERIFY(!QFileInfo::exists(pen() + "/dangling"));
        QVERIFY(check(IntegrityMode::Quick));
        QVERIFY(check(IntegrityMode::Md5));

        // The pipe exists in the source but cannot be copied like a file, so after a new scan both
        // modes must fail.
        QCOMPARE(::mkfifo(QFile::encodeName(source() + "/pipe").constData(), 0600), 0);
        m_files.clear();
        scan();
        QVERIFY(!check(IntegrityMode::Quick));
        QVERIFY(m_failure.startsWith(QLatin1String("pipe was not copied")));
        QVERIFY(!check(IntegrityMode::Md5));
    }

    // An abort that comes while one large file is hashed stops the check in
    // that file, not after it.
    void abortReachesTheReadLoop()
    {
        QVERIFY(QDir(source()).removeRecursively());
        writeFile(source() + "/big.bin", QByteArray(8 * 1024 * 1024, 'g'));
        scan();
        copyToPen();
        IntegrityCheck check(m_drives.get(), IntegrityMode::Md5);
        int asked = 0;
        // Answers yes from the third question on. With one file in the list, a check that asked
        // only between files would read it to its end.
        check.setAbortCheck([&asked] { return ++asked > 2; });
        QVERIFY(!check.run('E', m_files));
        QCOMPARE(check.failure(), QStringLiteral("the check was stopped"));
        // The answer turns to yes at the third question, so a count below eight means that reading
        // stopped soon after and did not run on through the 8 MiB.
        QVERIFY(asked < 8);
    }

    void missingCopyFailsBothModes()
    {
        scan();
        copyToPen();
        QVERIFY(QFile::remove(pen() + "/docs/deep/c.bin"));
        QVERIFY(!check(IntegrityMode::Quick));
        QCOMPARE(m_failure, QStringLiteral("docs/deep/c.bin is missing on the pen"));
        QVERIFY(!check(IntegrityMode::Md5));
    }

    void directoriesOnlyPassWhenTheyAreThere()
    {
        QVERIFY(QDir(source()).removeRecursively());
        QVERIFY(QDir().mkpath(source() + "/one/two"));
        QVERIFY(QDir().mkpath(source() + "/three"));
        scan();
        // Nothing is copied yet, so the missing folders alone must fail both modes, without any
        // file to compare.
        QVERIFY(!check(IntegrityMode::Quick));
        QVERIFY(!check(IntegrityMode::Md5));
        copyToPen();
        QVERIFY(check(IntegrityMode::Quick));
        QVERIFY(check(IntegrityMode::Md5));
        // An empty list names nothing that could be missing, so it passes even in MD5 mode.
        QVERIFY(IntegrityCheck(m_drives.get(), IntegrityMode::Md5).run('E', QList<FileEntry>()));
    }

    void zeroByteSource()
    {
        writeFile(source() + "/empty.txt", QByteArray());
        scan();
        copyToPen();
        QVERIFY(check(IntegrityMode::Md5));
        // The file has 0 bytes, but its absence must not be taken for a size of 0.
        QVERIFY(QFile::remove(pen() + "/empty.txt"));
        QVERIFY(!check(IntegrityMode::Md5));
        QVERIFY(!check(IntegrityMode::Quick));
    }

    void unreadableSourceFailsMd5()
    {
        scan();
        copyToPen();
        QVERIFY(QFile::remove(source() + "/a.txt"));
        QVERIFY(!check(IntegrityMode::Md5));
        // The quick check passes without the source file because it goes by the size noted in the
        // list, while MD5 has to read the source again.
        QVERIFY(check(IntegrityMode::Quick));
        QVERIFY(QFile::remove(pen() + "/a.txt"));
        // The file is now gone on both sides, and two unreadable files must still not count as
        // equal.
        QVERIFY(!check(IntegrityMode::Md5));
    }

    void absentPenFails()
    {
        scan();
        copyToPen();
        QVERIFY(!check(IntegrityMode::Quick, 'F'));
        QCOMPARE(m_failure, QStringLiteral("the pen is not present"));
        // A null backend fails the check in the same way as an absent pen.
        QVERIFY(!IntegrityCheck(nullptr, IntegrityMode::Quick).run('E', m_files));
    }
};

QTEST_GUILESS_MAIN(TestIntegrityCheck)
#include "tst_integritycheck.moc"
