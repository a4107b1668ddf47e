#include "copy/filelist.h"
#include "drive/filehasher.h"
#include "drive/integritycheck.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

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
        m_files.build(source());
        QVERIFY(!m_files.isEmpty());
    }

    bool check(int mode) { return checkIntegrity('E', m_files.entries(), mode, m_drives.get()); }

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
        const FileHasher hasher(QCryptographicHash::Md5, 4096);
        QCOMPARE(hasher.digest(source() + "/docs/b.txt"), QCryptographicHash::hash(content, QCryptographicHash::Md5));
        QCOMPARE(hasher.digest(source() + "/missing"), QByteArray());
    }

    void twoUnreadableFilesAreNotTheSame()
    {
        const FileHasher hasher(QCryptographicHash::Md5, 4096);
        QVERIFY(!hasher.sameContent(source() + "/missing", source() + "/gone"));
        QVERIFY(!hasher.sameContent(source() + "/a.txt", source() + "/missing"));
        QVERIFY(!hasher.sameContent(source() + "/missing", source() + "/a.txt"));
        QVERIFY(hasher.sameContent(source() + "/a.txt", source() + "/a.txt"));
    }

    void allCopiesPresentPassBothModes()
    {
        scan();
        copyToPen();
        QVERIFY(check(IntegrityQuick));
        QVERIFY(check(IntegrityMd5));
    }

    void oneByteChangedFailsMd5Only()
    {
        scan();
        copyToPen();
        QByteArray changed(10000, 'b');
        changed[5000] = 'x';
        QVERIFY(QFile::remove(pen() + "/docs/b.txt"));
        writeFile(pen() + "/docs/b.txt", changed);
        QVERIFY(!check(IntegrityMd5));
        QVERIFY(check(IntegrityQuick));
    }

    void missingCopyFailsBothModes()
    {
        scan();
        copyToPen();
        QVERIFY(QFile::remove(pen() + "/docs/deep/c.bin"));
        QVERIFY(!check(IntegrityQuick));
        QVERIFY(!check(IntegrityMd5));
    }

    void directoriesOnlyPassOnEmptyPen()
    {
        QVERIFY(QDir(source()).removeRecursively());
        QVERIFY(QDir().mkpath(source() + "/one/two"));
        QVERIFY(QDir().mkpath(source() + "/three"));
        scan();
        QVERIFY(check(IntegrityQuick));
        QVERIFY(check(IntegrityMd5));
        QVERIFY(checkIntegrity('E', {}, IntegrityMd5, m_drives.get()));
    }

    void zeroByteSource()
    {
        writeFile(source() + "/empty.txt", QByteArray());
        scan();
        copyToPen();
        QVERIFY(check(IntegrityMd5));
        QVERIFY(QFile::remove(pen() + "/empty.txt"));
        QVERIFY(!check(IntegrityMd5));
        QVERIFY(!check(IntegrityQuick));
    }

    void unreadableSourceFailsMd5()
    {
        scan();
        copyToPen();
        QVERIFY(QFile::remove(source() + "/a.txt"));
        QVERIFY(!check(IntegrityMd5));
        QVERIFY(check(IntegrityQuick));
        QVERIFY(QFile::remove(pen() + "/a.txt"));
        QVERIFY(!check(IntegrityMd5));
    }

    void absentPenFails()
    {
        scan();
        copyToPen();
        QVERIFY(!checkIntegrity('F', m_files.entries(), IntegrityQuick, m_drives.get()));
        QVERIFY(!checkIntegrity('E', m_files.entries(), IntegrityQuick, nullptr));
    }
};

QTEST_GUILESS_MAIN(TestIntegrityCheck)
#include "tst_integritycheck.moc"
