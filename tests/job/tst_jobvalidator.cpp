/*
 * Checks the reasons JobValidator gives for refusing a job, where an empty list means that the job
 * may run. The first table changes one valid job a little in each row, against a folder tree and
 * virtual drives built once for the whole class. The second makes its own source folder per row,
 * with names that are not UTF-8, paths beyond the system's limit, unreadable files or a FIFO, and
 * runs the check without root's rights.
 */
#include "job/jobvalidator.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestJobValidator : public QObject
{
    Q_OBJECT

private:
    // Root of the tree shared by the rows of the first table; their relative paths are resolved
    // against it.
    QTemporaryDir m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_drives;

    QString source() const { return m_dir.filePath("source"); }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tables. The rows name these files and folders by path, so moving or
        // renaming one changes what a row tests.
        QVERIFY(m_dir.isValid());
        writeFile(source() + "/a.txt", "a");
        QVERIFY(QDir().mkpath(m_dir.filePath("pens/E")));
        writeFile(m_dir.filePath("pens/E/master/b.txt"), "b");
        writeFile(m_dir.filePath("pens/E/c.txt"), "c");
        writeFile(m_dir.filePath("pens/ejected/E-1/d.txt"), "d");
        writeFile(m_dir.filePath("pens/.vexo/E.volume"), "[General]\nlabel=D\n");
        writeFile(m_dir.filePath("pens/.vexo/F.img"), QByteArray(4096, 'f'));
        writeFile(m_dir.filePath("disk.img"), QByteArray(4096, 'd'));
        writeFile(m_dir.filePath("odd.img"), QByteArray(4096, 'o'));
        // Its text is no checksum, so odd.img is refused for the file beside it, while disk.img,
        // which has none, passes.
        writeFile(m_dir.filePath("odd.img.sha256"), "not a checksum\n");
        // A folder that holds just another empty folder: the check must look for files, not merely
        // for entries.
        QVERIFY(QDir().mkpath(m_dir.filePath("hollow/inner")));
        m_drives = Platform::VirtualDrives::open(m_dir.filePath("pens"), nullptr);
        QVERIFY(m_drives);
    }

    void reasons_data()
    {
        // Comma-separated changes to a valid job of 3 copies on 2 ports: either key=value or a
        // bare word that switches something on. The reason column is a part of the one message
        // expected, or empty when the job is valid.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a good job") << ""
                                    << "";
        QTest::newRow("no copies") << "copies=0,ports=1"
                                   << "copies";
        QTest::newRow("more ports than copies") << "copies=2,ports=3"
                                                << "USB port";
        // Copies are raised to 30 so that 27 ports break only the rule on letters and not also the
        // one on ports and copies: a refused row must give exactly one reason.
        QTest::newRow("more ports than letters") << "copies=30,ports=27"
                                                 << "drive letter";
        QTest::newRow("label FAT cannot hold") << "label=A*B"
                                               << "label";
        // "HOLIDAY 2010" has 12 characters, one too many for FAT32; the next row shows that NTFS
        // accepts the same label.
        QTest::newRow("label longer than FAT32 keeps") << "label=HOLIDAY 2010"
                                                       << "at most 11 characters";
        QTest::newRow("label NTFS keeps") << "ntfs,label=HOLIDAY 2010"
                                          << "";
        // The label is given so that the file system is the sole reason; the next row turns this
        // round, with NTFS but no label.
        QTest::newRow("protection on FAT32") << "protect,label=PEN"
                                             << "NTFS";
        QTest::newRow("protection without a label") << "protect,ntfs"
                                                    << "give the pens a label";
        QTest::newRow("protection with a label") << "protect,ntfs,label=PEN"
                                                 << "";
        QTest::newRow("no source") << "source="
                                   << "names no source";
        QTest::newRow("missing source") << "source=nowhere"
                                        << "does not exist";
        QTest::newRow("source is a file") << "source=source/a.txt"
                                          << "is a file, not a folder";
        QTest::newRow("empty source") << "source=hollow"
                                      << "holds no file";
        QTest::newRow("source is the pens folder") << "source=pens"
                                                   << "holds, the pens";
        // "." resolves to the root of the tree, the parent of the pens' folder, so the pens lie
        // inside the source.
        QTest::newRow("source holds the pens") << "source=."
                                               << "holds, the pens";
        // A master pen is the most ordinary source: its own pen is left out
        // of the sets, and the job runs on the others.
        QTest::newRow("source is a pen") << "source=pens/E"
                                         << "";
        QTest::newRow("source on a pen") << "source=pens/E/master"
                                         << "";
        // The job writes there: volume records, ejected pens.
        QTest::newRow("source in the pens' records") << "source=pens/.vexo"
                                                     << "holds, the pens";
        QTest::newRow("source is the ejected pens") << "source=pens/ejected"
                                                    << "holds, the pens";
        QTest::newRow("source is an ejected copy") << "source=pens/ejected/E-1"
                                                   << "";
        // An image beside the pens is any file; one among their records is
        // a pen's own medium, which the job writes.
        QTest::newRow("image beside the pens") << "source=,image=disk.img"
                                               << "";
        // Protection needs neither NTFS nor a label here, unlike in the rows above that copy a
        // folder.
        QTest::newRow("image beside the folder of the pens, with a FAT32 lock") << "source=,image=disk.img,protect"
                                                                                 << "";
        QTest::newRow("image that is a pen's medium") << "source=,image=pens/.vexo/F.img"
                                                      << "lies among the pens' own files";
        QTest::newRow("image that is a folder") << "source=,image=hollow"
                                                << "is not a file";
        QTest::newRow("missing image") << "source=,image=nowhere.img"
                                       << "does not exist";
        // The source is not cleared, so the default folder stays set beside the image; the other
        // image rows start with "source=" for this reason.
        QTest::newRow("image and folder") << "image=disk.img"
                                          << "both a source folder and a disk image";
        QTest::newRow("image with an unusable checksum file") << "source=,image=odd.img"
                                                              << "odd.img.sha256";
    }

    void reasons()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        // This base job must stay valid, or each row would report a reason of its own besides the
        // one it is about.
        JobParameters p;
        p.totalCopies = 3;
        p.portsUsb = 2;
        p.sourcePath = source();
        for (const QString &item : change.split(',', Qt::SkipEmptyParts)) {
            // "ntfs,label=HOLIDAY 2010" gives the key ntfs with an empty value, then label with
            // the text after its "=". An unknown key changes nothing, so a misspelt one leaves the
            // base job as it was.
            const QString key = item.section('=', 0, 0);
            const QString value = item.section('=', 1);
            if (key == "copies")
                p.totalCopies = value.toInt();
            else if (key == "ports")
                p.portsUsb = value.toInt();
            else if (key == "label")
                p.label = value;
            else if (key == "protect")
                p.virusProtection = true;
            else if (key == "ntfs")
                p.fileSystem = FileSystem::Ntfs;
            else if (key == "source")
                p.sourcePath = value.isEmpty() ? QString() : QDir::cleanPath(m_dir.filePath(value));
            else if (key == "image")
                p.sourceImage = QDir::cleanPath(m_dir.filePath(value));
        }
        const QStringList reasons = JobValidator::reasons(p, m_drives.get());
        if (reason.isEmpty()) {
            QVERIFY2(reasons.isEmpty(), qPrintable(reasons.join('\n')));
        } else {
            // Exactly one reason, so that a row cannot pass while a second rule refuses the job
            // unnoticed.
            QCOMPARE(reasons.size(), 1);
            QVERIFY2(reasons.first().contains(reason), qPrintable(reasons.first()));
        }
    }

    void sourcesTheCopyReadsAreAccepted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("name");
        // What the reasons say after the source folder's path; empty when
        // the job may run.
        QTest::addColumn<QString>("reason");
        // The byte E9 followed by nothing or by "/" is not valid UTF-8, so such a name cannot pass
        // through a UTF-8 string unchanged.
        QTest::newRow("name not UTF-8") << "file" << QByteArray("caf\xe9") << "";
        QTest::newRow("folder not UTF-8") << "file" << QByteArray("caf\xe9/menu.txt") << "";
        QTest::newRow("path beyond the limit") << "file" << pathBeyondTheLimit() << "";
        // %1 becomes the source folder's path. The doubled backslash means that the message shows
        // the byte as the four characters \xe9.
        QTest::newRow("unreadable, name not UTF-8")
            << "unreadable" << QByteArray("caf\xe9") << "1 source file(s) cannot be read: %1/caf\\xe9";
        QTest::newRow("unreadable beyond the limit")
            << "unreadable" << pathBeyondTheLimit()
            << "1 source file(s) cannot be read: %1/" + QString::fromLatin1(pathBeyondTheLimit());
        // The text stops inside the bracket because only the start of the message is compared.
        QTest::newRow("FIFO, name not UTF-8")
            << "fifo" << QByteArray("caf\xe9") << "1 source entry(s) cannot be copied: %1/caf\\xe9 (it is a FIFO";
    }

    // The check reads names as the bytes they are, relative to open folders,
    // as the copy does: what the copy reads passes, and what it cannot is
    // named with every byte.
    void sourcesTheCopyReadsAreAccepted()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, name);
        QFETCH(QString, reason);
        QTemporaryDir top;
        QVERIFY(top.isValid());
        const QByteArray source = QFile::encodeName(top.path()) + "/source";
        QCOMPARE(::mkdir(source.constData(), 0755), 0);
        QVERIFY(makeFile(source, "a.txt", "a"));
        if (kind == u"fifo") {
            // Made by its full path, which suits the short name of the FIFO row but would fail for
            // a path beyond the limit.
            QCOMPARE(::mkfifo((source + '/' + name).constData(), 0644), 0);
        } else {
            QVERIFY(makeFile(source, name, "read me"));
        }
        if (kind == u"unreadable") {
            QByteArray file;
            // Opens the folder that holds the file and hands back the file's last name, so the
            // mode can be changed relative to it even when the whole path is too long for one
            // call.
            const int folder = TestSupport::parentFd(source, name, &file);
            QVERIFY(folder >= 0);
            QCOMPARE(::fchmodat(folder, file.constData(), 0, 0), 0);
            ::close(folder);
        }
        JobParameters p;
        p.totalCopies = 1;
        p.portsUsb = 1;
        p.sourcePath = QFile::decodeName(source);

        // Root may read any file, so the check runs as nobody here.
        const bool root = ::geteuid() == 0;
        if (root) {
            // A temporary folder is open to its owner alone; others need to read and enter it
            // before the check can reach the source as another user.
            QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
            // The group goes first, while the process is still root and may choose any group; the
            // way back takes the user first. Only the effective ids change, which is what lets
            // root return.
            QCOMPARE(::setegid(65534), 0);
            QCOMPARE(::seteuid(65534), 0);
        }
        const QStringList reasons = JobValidator::reasons(p, m_drives.get());
        if (root) {
            QCOMPARE(::seteuid(0), 0);
            QCOMPARE(::setegid(0), 0);
        }
        // Root is back and the tree is gone before the comparisons, since a failed one leaves the
        // function at once and would skip both.
        removeTree(top.path());
        if (reason.isEmpty()) {
            QVERIFY2(reasons.isEmpty(), qPrintable(reasons.join('\n')));
        } else {
            QCOMPARE(reasons.size(), 1);
            QVERIFY2(reasons.first().startsWith(reason.arg(p.sourcePath)), qPrintable(reasons.first()));
        }
    }
};

QTEST_GUILESS_MAIN(TestJobValidator)
#include "tst_jobvalidator.moc"
