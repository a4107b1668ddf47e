/*
 * Checks how a source folder becomes an ordered list of entries with progress units, how sizes are
 * put into text, and how two worker threads scan and count. The tests build real trees in
 * temporary folders, call build() to scan them and then computeUnits(), and only then look at
 * order and units. The size thread gets the same kind of trees, and its total is held against what
 * the list would copy.
 */
#include "copy/calcfilessizethread.h"
#include "copy/filelist.h"
#include "copy/formatsize.h"
#include "copy/preprocessthread.h"
#include "platform/drivebackend.h"

#include "queuedspy.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Makes missing parent folders too, so "B/c.txt" also creates B. The file is closed on return, so
// a scan that follows sees its full size. A failed check leaves just this helper; the test goes
// on, marked as failed.
void writeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(size, 'x')), size);
}

// Keeps the list's order, so comparing the result checks the sorting as well as the content.
QStringList targets(const FileList &list)
{
    QStringList result;
    for (const FileEntry &entry : list.entries())
        result << entry.targetPath;
    return result;
}

// Matches the target path exactly, case included, and returns null if there is none. The pointer
// leads into the list's entries, so use it before the list is rebuilt or cleared.
const FileEntry *find(const FileList &list, const QString &target)
{
    for (const FileEntry &entry : list.entries()) {
        if (entry.targetPath == target)
            return &entry;
    }
    return nullptr;
}

} // namespace

class TestFileList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortIgnoresCaseAndPutsDirectoriesFirst()
    {
        QTemporaryDir source;
        // With case ignored the paths compare as b, b.txt, b/c.txt, b_x, because '.' (0x2E), '/'
        // (0x2F) and '_' (0x5F) rise in that order. A sort that respects case would put B/c.txt
        // ahead of b.txt. A folder's path is the start of its content's paths, so the folder comes
        // first.
        writeFile(source.filePath(QStringLiteral("b_x")), 1);
        writeFile(source.filePath(QStringLiteral("b.txt")), 1);
        writeFile(source.filePath(QStringLiteral("B/c.txt")), 1);
        FileList list;
        list.build(source.path(), nullptr);
        list.computeUnits();
        QCOMPARE(targets(list), QStringList({QStringLiteral("%1:/B"), QStringLiteral("%1:/b.txt"),
                                             QStringLiteral("%1:/B/c.txt"), QStringLiteral("%1:/b_x")}));
        const FileEntry *c = find(list, QStringLiteral("%1:/B/c.txt"));
        QVERIFY(c);
        QCOMPARE(c->sourcePath, source.filePath(QStringLiteral("B/c.txt")));
        QCOMPARE(find(list, QStringLiteral("%1:/B"))->attributes, Platform::Attribute::Directory);
        QCOMPARE(c->attributes, Platform::Attribute::Archive);
    }

    void units_data()
    {
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<int>("largestUnits");
        QTest::addColumn<int>("total");
        // Beside the largest file: an empty file and a folder, one unit each.
        QTest::newRow("49 bytes") << qint64(49) << qint64(1) << 50 << 52;
        // A hundredth of 150 is 1.5, rounded to a unit of 2 bytes. That gives 150 / 2 = 75 units
        // and one for the end, 76; the empty file and the folder bring the total to 78.
        QTest::newRow("150 bytes") << qint64(150) << qint64(2) << 76 << 78;
        // Here the unit is 100 bytes: 10000 / 100 = 100 units, and one for the end.
        QTest::newRow("10000 bytes") << qint64(10000) << qint64(100) << 101 << 103;
    }

    void units()
    {
        QFETCH(qint64, largest);
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("big")), largest);
        writeFile(source.filePath(QStringLiteral("d/empty")), 0);
        FileList list;
        list.build(source.path(), nullptr);
        // Until computeUnits() runs, bytesPerUnit() gives the size of the largest file, from which
        // the unit is then derived.
        QCOMPARE(list.bytesPerUnit(), largest);
        list.computeUnits();
        QTEST(list.bytesPerUnit(), "unit");
        QTEST(find(list, QStringLiteral("%1:/big"))->sizepc, "largestUnits");
        // An empty file has no whole unit of data, so the one for its end is all it counts. A
        // folder counts one as well.
        QCOMPARE(find(list, QStringLiteral("%1:/d/empty"))->sizepc, 1);
        QCOMPARE(find(list, QStringLiteral("%1:/d"))->sizepc, 1);
        QTEST(list.totalUnits(), "total");
    }

    // Asking for the units again gives the same units, as a controller that
    // lists and then computes may do.
    void unitsAreTheSameWhenAskedAgain()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("big")), 10000);
        writeFile(source.filePath(QStringLiteral("small")), 150);
        FileList list;
        list.build(source.path(), nullptr);
        list.computeUnits();
        const int total = list.totalUnits();
        // A second call must not take the unit for the largest size. A hundredth of 100 is 1, and
        // the big file would then count 10001 units instead of 101.
        list.computeUnits();
        QCOMPARE(list.bytesPerUnit(), qint64(100));
        QCOMPARE(list.totalUnits(), total);
        QCOMPARE(find(list, QStringLiteral("%1:/big"))->sizepc, 101);
    }

    // A disk image job lists the image as its one file, by its stream's size,
    // so that progress and sets run as for a folder.
    void anImageIsTheListsOneFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        // A hundredth of the size, rounded, is a unit; the end is one more.
        QTest::addColumn<int>("units");
        // A hundredth is 123456.78, rounded to 123457. That fits 99 whole times into the size, and
        // the end makes 100.
        QTest::newRow("ISO image") << QStringLiteral("disk image.iso") << qint64(12345678) << 100;
        QTest::newRow("packed, four GiB") << QStringLiteral("os.img.xz") << (qint64(4) << 30) << 100;
        // A hundredth of 49 rounds to 0, but the unit is at least one byte: 49 units and one for
        // the end.
        QTest::newRow("tiny") << QStringLiteral("t.img") << qint64(49) << 50;
    }

    void anImageIsTheListsOneFile()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(int, units);
        FileStamp stamp;
        // Differs on purpose from the size handed to setImage(), so the test can tell that the
        // entry takes its size from that argument and not from the stamp. For a packed image the
        // two differ in the same way.
        stamp.size = 77;
        stamp.inode = 5;
        const QString path = QStringLiteral("/srv/images/") + name;
        FileList list;
        // The folder does not exist, so the scan leaves the list empty and the single entry found
        // below comes from setImage().
        list.build(QStringLiteral("/nonexistent-folder"), nullptr);
        list.setImage(path, size, stamp);
        QCOMPARE(list.size(), 1);
        const FileEntry &entry = list.entries().first();
        QCOMPARE(entry.kind, FileEntry::File);
        QCOMPARE(entry.sourcePath, path);
        QCOMPARE(entry.sourceNative, QFile::encodeName(path));
        QCOMPARE(entry.targetPath, QStringLiteral("%1:/") + name);
        QCOMPARE(entry.relativeNative, QFile::encodeName(name));
        QCOMPARE(entry.size, size);
        QVERIFY(entry.stamp == stamp);
        // setImage() has already worked out the units; the test has not called computeUnits() yet.
        // Calling it below must change nothing.
        QCOMPARE(entry.sizepc, units);
        QCOMPARE(list.totalUnits(), units);
        list.computeUnits();
        QCOMPARE(list.entries().first().sizepc, units);
        QCOMPARE(list.totalUnits(), units);
    }

    // Nothing under the source is dropped: a link to a folder brings that
    // folder's tree, a link that leads nowhere or round in a loop is listed as
    // left out, and what cannot be copied is listed with its reason.
    void hiddenListedLinksFollowedNothingDropped()
    {
        QTemporaryDir source;
        QTemporaryDir outside;
        writeFile(source.filePath(QStringLiteral(".hidden")), 3);
        writeFile(outside.filePath(QStringLiteral("inner")), 3);
        // The link leads out of the source, so its content must appear under the link's own name,
        // as dirlink/inner, and not under the outside path.
        QVERIFY(QFile::link(outside.path(), source.filePath(QStringLiteral("dirlink"))));
        QVERIFY(QFile::link(source.filePath(QStringLiteral(".hidden")), source.filePath(QStringLiteral("filelink"))));
        QVERIFY(QFile::link(source.filePath(QStringLiteral("nowhere")), source.filePath(QStringLiteral("broken"))));
        QCOMPARE(::mkfifo(QFile::encodeName(source.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        QVERIFY(QFile::link(source.filePath(QStringLiteral("loop")), source.filePath(QStringLiteral("loop"))));
        // Leads back to the source itself. Following it would list the same tree again without
        // end, so it has to show up as a dead link.
        QVERIFY(QFile::link(source.path(), source.filePath(QStringLiteral("up"))));

        FileList list;
        list.build(source.path(), nullptr);
        list.computeUnits();
        // All eight entries are expected, including the ones that will not be copied, so leaving
        // one out silently fails the test.
        QCOMPARE(targets(list), QStringList({QStringLiteral("%1:/.hidden"), QStringLiteral("%1:/broken"),
                                             QStringLiteral("%1:/dirlink"), QStringLiteral("%1:/dirlink/inner"),
                                             QStringLiteral("%1:/filelink"), QStringLiteral("%1:/loop"),
                                             QStringLiteral("%1:/pipe"), QStringLiteral("%1:/up")}));
        QCOMPARE(find(list, QStringLiteral("%1:/.hidden"))->attributes,
                 Platform::Attribute::Archive | Platform::Attribute::Hidden);
        // Three bytes is the size of .hidden, so the entry describes the file the link leads to
        // and not the link.
        QCOMPARE(find(list, QStringLiteral("%1:/filelink"))->size, 3);
        QCOMPARE(find(list, QStringLiteral("%1:/filelink"))->kind, FileEntry::File);
        QCOMPARE(find(list, QStringLiteral("%1:/dirlink"))->kind, FileEntry::Directory);
        QCOMPARE(find(list, QStringLiteral("%1:/broken"))->kind, FileEntry::DeadLink);
        QCOMPARE(find(list, QStringLiteral("%1:/loop"))->kind, FileEntry::DeadLink);
        QCOMPARE(find(list, QStringLiteral("%1:/up"))->kind, FileEntry::DeadLink);
        QCOMPARE(find(list, QStringLiteral("%1:/pipe"))->kind, FileEntry::Uncopyable);
        QVERIFY(find(list, QStringLiteral("%1:/pipe"))->problem.contains(QLatin1String("FIFO")));
    }

    void missingOrEmptySourceGivesAnEmptyList()
    {
        QTemporaryDir source;
        FileList list;
        // A source that is not there raises no error; it gives an empty list, as an empty folder
        // does. The source folder itself is not an entry.
        list.build(source.filePath(QStringLiteral("absent")), nullptr);
        list.computeUnits();
        QVERIFY(list.isEmpty());
        QCOMPARE(list.totalUnits(), 0);
        list.build(source.path(), nullptr);
        list.computeUnits();
        QVERIFY(list.isEmpty());
    }

    void abortStopsTheScanAndClearEmpties()
    {
        QTemporaryDir source;
        for (int n = 0; n < 5; ++n)
            writeFile(source.filePath(QStringLiteral("f%1").arg(n)), 10);
        FileList list;
        int asked = 0;
        // The callback asks to stop from its second call on. Two of the five files are listed by
        // then, and they stay in the list until clear().
        list.build(source.path(), nullptr, [&asked] { return ++asked >= 2; });
        QCOMPARE(list.size(), 2);
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(list.bytesPerUnit(), 0);
        QCOMPARE(list.totalUnits(), 0);
    }

    void preprocessRunsItsWorkThenSignals()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("a")), 5);
        FileList list;
        // The work captures the list and the folder by reference, so both must outlive the thread.
        PreProcessThread thread([&] {
            list.clear();
            list.build(source.path(), nullptr);
            list.computeUnits();
        });
        QSignalSpy finished(&thread, &PreProcessThread::preprocessFinished);
        thread.start();
        QVERIFY(finished.wait(10000));
        // The signal alone does not mean that the thread has ended. Waiting for the end makes it
        // safe to read the list here.
        QVERIFY(thread.wait(10000));
        // Five bytes at a unit of one byte, and one unit for the end.
        QCOMPARE(list.totalUnits(), 6);
    }

    void formatSizeTable_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1022") << qint64(1022) << -1 << QStringLiteral("1022 bytes");
        // The next larger unit starts at 1023 of the smaller one, not at 1024: 1023 bytes, 1047552
        // = 1023 * 1024 bytes and 1072693248 = 1023 * 1024 * 1024 bytes. The rows just below each
        // step pin that down.
        QTest::newRow("1023") << qint64(1023) << -1 << QStringLiteral("1 KB");
        QTest::newRow("1047551") << qint64(1047551) << -1 << QStringLiteral("1023 KB");
        QTest::newRow("1047552") << qint64(1047552) << -1 << QStringLiteral("1.00 MB");
        // With -1 the number of decimals depends on the unit: none for KB, two for MB and GB.
        // 1500000 / 1048576 = 1.4305 gives "1.43 MB".
        QTest::newRow("1500000") << qint64(1500000) << -1 << QStringLiteral("1.43 MB");
        QTest::newRow("1072693247") << qint64(1072693247) << -1 << QStringLiteral("1023.00 MB");
        QTest::newRow("1072693248") << qint64(1072693248) << -1 << QStringLiteral("1.00 GB");
        QTest::newRow("5 GiB") << qint64(5368709120) << -1 << QStringLiteral("5.00 GB");
        // 1717986918 bytes are 1.6 GB, which rounds to 2 without decimals.
        QTest::newRow("0 decimals") << qint64(1717986918) << 0 << QStringLiteral("2 GB");
        QTest::newRow("negative") << qint64(-5) << -1 << QStringLiteral("-5 bytes");
    }

    void formatSizeTable()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, decimals);
        QTEST(formatSize(bytes, 4, decimals), "text");
    }

    void sizeThreadCountsHiddenFilesAndEndsWithTheLastPath()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        writeFile(first.filePath(QStringLiteral("a")), 100);
        // The hidden file also lies in a subfolder, so the expected 12 = 7 + 5 needs both the
        // descent and the hidden name.
        writeFile(second.filePath(QStringLiteral("sub/.hidden")), 7);
        writeFile(second.filePath(QStringLiteral("b")), 5);

        CalcFilesSizeThread thread;
        QSignalSpy results(&thread, &CalcFilesSizeThread::sizeResult);
        thread.setPath(first.path());
        // Replaces the first path, perhaps while it is still being counted. The test therefore
        // waits for the last result to be right and does not insist on a first one.
        thread.setPath(second.path());
        QTRY_VERIFY(!results.isEmpty() && results.last().at(0).toULongLong() == 12);
        // The first count either finished before the second path or was cut short.
        QVERIFY(results.count() <= 2);
    }

    // The size the window shows is what the copy reads: names that are no
    // UTF-8, paths beyond the system's limit and folders reached through a
    // link count, as the scan lists them.
    void sizeThreadCountsWhatTheCopyReads()
    {
        QTemporaryDir top;
        QTemporaryDir outside;
        const QByteArray source = QFile::encodeName(top.path()) + "/source";
        QCOMPARE(::mkdir(source.constData(), 0755), 0);
        // The byte 0xe9 at the end is no valid UTF-8, so the file is made from raw bytes and not
        // through a QString path.
        QVERIFY(makeFile(source, "caf\xe9", QByteArray(100, 'c')));
        QVERIFY(makeFile(source, pathBeyondTheLimit(), QByteArray(20, 'd')));
        writeFile(outside.filePath(QStringLiteral("inner")), 3);
        QVERIFY(QFile::link(outside.path(), top.filePath(QStringLiteral("source/dirlink"))));

        FileList list;
        list.build(QFile::decodeName(source), nullptr);
        quint64 listed = 0;
        // Only files count. Folders add nothing, and the file behind the folder link is an entry
        // of its own: 100 + 20 + 3 = 123.
        for (const FileEntry &entry : list.entries())
            listed += entry.kind == FileEntry::File ? quint64(entry.size) : 0;
        QCOMPARE(listed, quint64(123));

        CalcFilesSizeThread thread;
        QueuedSpy results(&thread, &CalcFilesSizeThread::sizeResult);
        thread.setPath(QFile::decodeName(source));
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), 10000);
        // Removed before the comparison, because a failed comparison returns at once and would
        // skip the removal.
        removeTree(top.path());
        QCOMPARE(results.first().at(0).toULongLong(), listed);
    }
};

QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
