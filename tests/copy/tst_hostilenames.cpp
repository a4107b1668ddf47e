/*
 * Copies source trees with awkward names, links, FIFOs and sockets to two folder-backed pens and
 * compares the trees on disk before and after. copy() runs the real path: the scan makes a list,
 * the reader puts its content into the shared queue, and one writer for each pen fetches it from
 * there. snapshot() describes a tree by raw name bytes and content digests, so that a changed
 * byte, a followed link or a stray file shows up. Each test, and each data row, starts from a
 * fresh set of folders made by init().
 */
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "platform/drivebackend.h"
#include "platform/penpath.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <climits>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Every entry under a folder by its exact name bytes, links not followed:
// relative path -> kind and content digest or link target.
using Tree = QMap<QByteArray, QByteArray>;

// Takes over dirFd, which closedir() closes at the end. It goes down one name at a time from open
// folder descriptors, so a tree deeper than the longest path the system accepts can still be read.
// Each level keeps a descriptor open while its subfolders are walked.
void walk(int dirFd, const QByteArray &relative, Tree &tree)
{
    DIR *dir = ::fdopendir(dirFd);
    if (!dir)
        return;
    while (const dirent *item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = relative.isEmpty() ? name : relative + '/' + name;
        struct stat st
        {
        };
        // Looks at the link itself. Without the flag a link would be recorded as the file or
        // folder it leads to.
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            tree.insert(path, "dir");
            const int child = ::openat(::dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0)
                walk(child, path, tree);
        } else if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            // readlinkat() writes no closing zero, so the length has to come from its return
            // value. The -1 of a failure becomes an empty target.
            const ssize_t n = ::readlinkat(::dirfd(dir), name.constData(), target, sizeof target);
            tree.insert(path, "link:" + QByteArray(target, int(qMax<ssize_t>(n, 0))));
        } else if (S_ISREG(st.st_mode)) {
            QCryptographicHash hash(QCryptographicHash::Md5);
            const int fd = ::openat(::dirfd(dir), name.constData(), O_RDONLY);
            char buffer[65536];
            ssize_t n = 0;
            while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                hash.addData(QByteArrayView(buffer, n));
            if (fd >= 0)
                ::close(fd);
            tree.insert(path, "file:" + hash.result().toHex());
        } else {
            // FIFOs and sockets are recorded without being opened; opening a FIFO for reading
            // would wait for a writer.
            tree.insert(path, "special");
        }
    }
    ::closedir(dir);
}

// The root itself is not in the result, and a root that cannot be opened gives an empty tree.
Tree snapshot(const QByteArray &root)
{
    Tree tree;
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
        walk(fd, QByteArray(), tree);
    return tree;
}

// The target is stored as given and resolved from the folder that holds the link: "../outside.txt"
// in src means outside.txt beside src.
bool makeLink(const QByteArray &root, const QByteArray &relative, const QByteArray &target)
{
    QByteArray name;
    const int folder = TestSupport::parentFd(root, relative, &name);
    const bool ok = folder >= 0 && ::symlinkat(target.constData(), folder, name.constData()) == 0;
    if (folder >= 0)
        ::close(folder);
    return ok;
}

bool makeSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array. The path must be shorter than it, so that the zeroed
    // structure still ends the copied bytes with a zero.
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // bind() creates the entry in the folder, and it stays there after the descriptor is closed.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

class TestHostileNames : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_top;
    std::unique_ptr<Platform::VirtualDrives> m_drives;

    QByteArray top() const { return QFile::encodeName(m_top->path()); }
    QByteArray source() const { return top() + "/src"; }
    QByteArray pens() const { return top() + "/pens"; }
    QByteArray pen(char letter) const { return pens() + '/' + letter; }

    // What one run of copy() reported. ok[0] belongs to pen E and ok[1] to pen F. The lists hold
    // the arguments of each signal: name and reason at 0 and 1 for failed and skipped, at 1 and 2
    // for penFailures.
    struct Outcome
    {
        bool ok[2] = {false, false};
        QList<QList<QVariant>> failed;
        QList<QList<QVariant>> skipped;
        QList<QList<QVariant>> penFailures;
    };

    // Scans the source and copies it to pens E and F with the real engine.
    Outcome copy(const std::function<void()> &afterScan = {})
    {
        Outcome outcome;
        FileList list;
        list.build(QFile::decodeName(source()), nullptr);
        list.computeUnits();
        // Runs between scan and copy, so a test can change the source while the list still
        // describes the old state.
        if (afterScan)
            afterScan();

        QThreadPool pool;
        // The reader and both writers must run at the same time, since they wait for each other
        // through the queue. With fewer threads one would never start while the others wait for
        // it.
        pool.setMaxThreadCount(3);
        // The count must match the number of writers, as a block is released only after that many
        // fetches.
        FifoDataBuffer queue(2);
        auto *reader = new SourceReader(&queue);
        QSignalSpy failed(reader, &SourceReader::sourceFileFailed);
        QSignalSpy skipped(reader, &SourceReader::linkSkipped);
        QList<TargetWriter *> writers;
        QList<std::shared_ptr<QSignalSpy>> results;
        QList<std::shared_ptr<QSignalSpy>> penFailures;
        for (char letter : {'E', 'F'}) {
            auto *writer = new TargetWriter(&queue, m_drives.get());
            // The spies are attached before the pool starts the writer, so no signal can be
            // missed.
            results.append(std::make_shared<QSignalSpy>(writer, &TargetWriter::finishedCopyResult));
            penFailures.append(std::make_shared<QSignalSpy>(writer, &TargetWriter::fileFailed));
            writer->setLetter(QChar::fromLatin1(letter));
            writers.append(writer);
            pool.start(writer);
        }
        pool.start(reader);
        reader->setFileList(list);
        for (int n = 0; n < 2; ++n) {
            // Gives each writer up to 20 seconds. If one does not report, the copy is aborted and
            // its ok stays false, so the test fails instead of hanging.
            if (!QTest::qWaitFor([&] { return !results.at(n)->isEmpty(); }, 20000)) {
                reader->abortCopy();
                break;
            }
            outcome.ok[n] = results.at(n)->first().at(1).toBool();
            outcome.penFailures += *penFailures.at(n);
        }
        // All three are told to finish before the wait, or waitForDone() could wait on a run that
        // has no reason to end. They are deleted by hand only once no thread uses them.
        reader->done();
        for (TargetWriter *writer : std::as_const(writers))
            writer->done();
        pool.waitForDone();
        delete reader;
        qDeleteAll(writers);
        // Copied after the pool is idle, so the lists can no longer grow.
        outcome.failed = failed;
        outcome.skipped = skipped;
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        m_top = std::make_unique<QTemporaryDir>();
        QVERIFY(m_top->isValid());
        // The source sits two levels below the pens, where "..\..\" would reach.
        QCOMPARE(::mkdir(source().constData(), 0755), 0);
        QCOMPARE(::mkdir(pens().constData(), 0755), 0);
        QCOMPARE(::mkdir(pen('E').constData(), 0755), 0);
        QCOMPARE(::mkdir(pen('F').constData(), 0755), 0);
        // This is the file a name such as "..\..\src\victim.txt" would reach from a pen if
        // backslashes separated folders. The one below would show a write that lands beside the
        // pens.
        QVERIFY(makeFile(source(), "victim.txt", "the source's own file"));
        QVERIFY(makeFile(top(), "outside.txt", "beside the pens"));
        QString error;
        m_drives = Platform::VirtualDrives::open(QFile::decodeName(pens()), &error);
        QVERIFY2(m_drives, qPrintable(error));
    }

    void cleanup()
    {
        // The drives were opened on a folder inside m_top, so they go before the folder does.
        m_drives.reset();
        removeTree(m_top->path());
        m_top.reset();
    }

    void penPathsStayInsideTheRoot_data()
    {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<QByteArray>("joined");
        QTest::newRow("plain") << QByteArray("/docs/a.txt") << QByteArray("/p/E/docs/a.txt");
        // An empty relative path means the pen's root. An empty result, as in the last five rows,
        // means that the path is refused.
        QTest::newRow("root") << QByteArray("") << QByteArray("/p/E");
        QTest::newRow("backslash is a name") << QByteArray("..\\..\\x") << QByteArray("/p/E/..\\..\\x");
        QTest::newRow("three dots") << QByteArray("...") << QByteArray("/p/E/...");
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe") << QByteArray("/p/E/\xff\xfe");
        QTest::newRow("dot dot") << QByteArray("../x") << QByteArray();
        // Refused for the component as such: ".." is not resolved against the "a" before it.
        QTest::newRow("dot dot inside") << QByteArray("a/../../x") << QByteArray();
        QTest::newRow("dot") << QByteArray("a/./b") << QByteArray();
        QTest::newRow("empty component") << QByteArray("a//b") << QByteArray();
        QTest::newRow("trailing slash") << QByteArray("a/") << QByteArray();
    }

    void penPathsStayInsideTheRoot()
    {
        QFETCH(QByteArray, relative);
        QFETCH(QByteArray, joined);
        QString refusal;
        QCOMPARE(Platform::PenPath::join("/p/E", relative, &refusal), joined);
        // A reason is given exactly when there is no path.
        QCOMPARE(refusal.isEmpty(), !joined.isEmpty());
        // The same rules must hold for the text form with its "%1:/" prefix. Names that are no
        // UTF-8 are decoded on both sides, so a loss in decoding does not matter here.
        QCOMPARE(Platform::DriveBackend::joinOnPen(QStringLiteral("/p/E"),
                                                   QStringLiteral("%1:/") + QFile::decodeName(relative)),
                 QFile::decodeName(joined));
        // "/p/EF" begins with the same characters as "/p/E" but is another folder, so comparing
        // the start of the string is not enough.
        QVERIFY(!Platform::PenPath::isInside("/p/E", "/p/EF/x"));
        QVERIFY(!Platform::PenPath::isInside("/p/E", "/p/E/../F"));
        QVERIFY(Platform::PenPath::isInside("/p/E", "/p/E/x"));
    }

    void namesShowEveryByte_data()
    {
        QTest::addColumn<QByteArray>("native");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("docs/ñandú €.txt") << QStringLiteral("docs/ñandú €.txt");
        QTest::newRow("Latin-1 at the end") << QByteArray("caf\xe9") << QStringLiteral("caf\\xe9");
        QTest::newRow("Latin-1 inside") << QByteArray("caf\xe9/menu.txt") << QStringLiteral("caf\\xe9/menu.txt");
        // 0xf0 announces four bytes but only two are there. Both must be shown, not dropped as an
        // unfinished character.
        QTest::newRow("lead byte of four at the end") << QByteArray("x\xf0\x9f") << QStringLiteral("x\\xf0\\x9f");
        QTest::newRow("stray bytes") << QByteArray("\xff\xfe\x80.bin") << QStringLiteral("\\xff\\xfe\\x80.bin");
        // 0xc3 needs a continuation byte from 0x80 to 0xbf. 0x28 is none, so only the first byte
        // is escaped and the second stays the text "(".
        QTest::newRow("lead byte before ASCII") << QByteArray("\xc3\x28") << QStringLiteral("\\xc3(");
    }

    // A name that is no UTF-8 reaches the operator with every byte, the
    // ones that are no text as \xNN, never cut short.
    void namesShowEveryByte()
    {
        QFETCH(QByteArray, native);
        QTEST(Platform::PenPath::display(native), "shown");
    }

    void hostileNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("target");
        // What happens to the entry: "copied" byte for byte on both pens,
        // "skipped" with a log line, or "fails" the set naming it.
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash traversal")
            << "file" << QByteArray("..\\..\\src\\victim.txt") << QByteArray() << "copied";
        QTest::newRow("backslash out of the pens") << "file" << QByteArray("..\\..\\..\\x") << QByteArray() << "copied";
        QTest::newRow("lone backslash") << "file" << QByteArray("\\") << QByteArray() << "copied";
        // One real folder, named a\b, which holds a file named ..\c; only the slash separates.
        QTest::newRow("backslash folder") << "file" << QByteArray("a\\b/..\\c") << QByteArray() << "copied";
        QTest::newRow("three dots") << "file" << QByteArray("...") << QByteArray() << "copied";
        QTest::newRow("not UTF-8") << "file" << QByteArray("\xff\xfe\x80.bin") << QByteArray() << "copied";
        QTest::newRow("not UTF-8 folder") << "file" << QByteArray("\xc3\x28/x.txt") << QByteArray() << "copied";
        // 255 bytes is the longest single name that common Linux file systems take.
        QTest::newRow("longest name") << "file" << QByteArray(255, 'n') << QByteArray() << "copied";
        QTest::newRow("path beyond the limit") << "file" << pathBeyondTheLimit() << QByteArray() << "copied";
        QTest::newRow("link to a file outside")
            << "link" << QByteArray("l") << QByteArray("../outside.txt") << "copied";
        QTest::newRow("dangling link, backslash")
            << "link" << QByteArray("..\\l") << QByteArray("../../pens") << "skipped";
        QTest::newRow("dangling link") << "link" << QByteArray("dangling") << QByteArray("nowhere") << "skipped";
        QTest::newRow("link loop") << "link" << QByteArray("loop") << QByteArray("loop") << "skipped";
        // From folder d the target ".." is the source's root, so following the link would come
        // back to d again and again.
        QTest::newRow("link to its own folder") << "link" << QByteArray("d/up") << QByteArray("..") << "skipped";
        QTest::newRow("FIFO") << "fifo" << QByteArray("pipe") << QByteArray() << "fails";
        QTest::newRow("socket") << "socket" << QByteArray("sock") << QByteArray() << "fails";
    }

    // Whatever a name holds, nothing lands outside the pens' roots, the
    // source is never written, and each entry is copied faithfully, left out
    // with a log line, or fails the set naming it: nothing vanishes.
    void hostileNames()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, target);
        QFETCH(QString, expected);
        if (kind == u"file")
            QVERIFY(makeFile(source(), name, "hostile content " + name.left(20)));
        else if (kind == u"link")
            QVERIFY(makeLink(source(), name, target));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo((source() + '/' + name).constData(), 0600), 0);
        else
            QVERIFY(makeSocket(source() + '/' + name));
        // Taken after the entry has been made, so it holds the hostile entry too.
        const Tree sourceBefore = snapshot(source());
        Tree outsideBefore = snapshot(top());

        const Outcome outcome = copy();

        QCOMPARE(snapshot(source()), sourceBefore);
        Tree outsideAfter = snapshot(top());
        for (Tree *tree : {&outsideBefore, &outsideAfter}) {
            for (auto it = tree->begin(); it != tree->end();) {
                // The prefixes end in a slash, so the folders src, pens/E and pens/F themselves
                // stay in the comparison. So does anything new beside them, such as a file
                // directly in pens.
                const bool inside =
                    it.key().startsWith("src/") || it.key().startsWith("pens/E/") || it.key().startsWith("pens/F/");
                it = inside ? tree->erase(it) : std::next(it);
            }
        }
        QCOMPARE(outsideAfter, outsideBefore);

        Tree wanted = sourceBefore;
        // The first component of the name: "d" for "d/up", or the whole name if it has no slash.
        const QByteArray entry = name.left(name.indexOf('/') < 0 ? name.size() : name.indexOf('/'));
        if (expected == u"copied") {
            QVERIFY(outcome.ok[0] && outcome.ok[1]);
            // Replaces the link by a plain file with the content of outside.txt, because the copy
            // brings what the link leads to and not the link.
            if (kind == u"link")
                wanted.insert(name, snapshot(top()).value("outside.txt"));
            QVERIFY(outcome.failed.isEmpty() && outcome.skipped.isEmpty() && outcome.penFailures.isEmpty());
            QCOMPARE(snapshot(pen('E')), wanted);
            QCOMPARE(snapshot(pen('F')), wanted);
        } else if (expected == u"skipped") {
            QVERIFY(outcome.ok[0] && outcome.ok[1]);
            QCOMPARE(outcome.skipped.size(), 1);
            QCOMPARE(outcome.skipped.first().at(0).toString(), Platform::PenPath::display(name));
            QVERIFY(!outcome.skipped.first().at(1).toString().isEmpty());
            // Only the link goes. For "d/up" the folder d stays in the expected tree and must be
            // on the pen.
            wanted.remove(name);
            QCOMPARE(snapshot(pen('E')), wanted);
        } else {
            QVERIFY(!outcome.ok[0] && !outcome.ok[1]);
            // One report from the reader, although both pens fail because of the same entry.
            QCOMPARE(outcome.failed.size(), 1);
            QCOMPARE(outcome.failed.first().at(0).toString(), Platform::PenPath::display(name));
            QVERIFY(outcome.failed.first().at(1).toString().contains(kind == u"fifo" ? "FIFO" : "socket"));
            QVERIFY(!snapshot(pen('E')).contains(entry));
        }
    }

    // A FIFO put in place of a file after the scan is never opened for
    // reading in a way that waits: the set fails naming it, at once.
    void fifoSwappedInAfterTheScanDoesNotHang()
    {
        QVERIFY(makeFile(source(), "swap", "a file at scan time"));
        // The swap keeps the name, so the list still calls it a regular file and the copy has to
        // find out for itself.
        const Outcome outcome = copy([this] {
            QCOMPARE(::unlink((source() + "/swap").constData()), 0);
            QCOMPARE(::mkfifo((source() + "/swap").constData(), 0600), 0);
        });
        QVERIFY(!outcome.ok[0] && !outcome.ok[1]);
        QCOMPARE(outcome.failed.size(), 1);
        QCOMPARE(outcome.failed.first().at(0).toString(), QStringLiteral("swap"));
        QCOMPARE(outcome.failed.first().at(1).toString(), QStringLiteral("it is no longer a regular file"));
    }

    // A pen that holds links where the copy puts a folder or a file: the
    // copy never follows them out of the pen.
    void linksOnThePenAreNeverFollowed()
    {
        QVERIFY(makeFile(source(), "docs/a.txt", "new a"));
        QVERIFY(makeFile(source(), "b.txt", "new b"));
        // From pens/E the target "../.." is the top folder, so a followed link would put a.txt
        // there. The b.txt link leads to outside.txt in the same way.
        QVERIFY(makeLink(pen('E'), "docs", "../.."));
        QVERIFY(makeLink(pen('E'), "b.txt", "../../outside.txt"));
        const Tree outsideBefore = snapshot(top() + "/src");
        const QByteArray outsideFile = snapshot(top()).value("outside.txt");

        const Outcome outcome = copy();

        QCOMPARE(snapshot(top()).value("outside.txt"), outsideFile);
        QCOMPARE(snapshot(top() + "/src"), outsideBefore);
        QVERIFY(!QFileInfo::exists(m_top->filePath(QStringLiteral("a.txt"))));
        QVERIFY(!outcome.ok[0]);
        // Pen F holds no links and must finish, so one pen's failure does not spoil the other.
        QVERIFY(outcome.ok[1]);
        // The folder fails first, then the file that belongs in it. b.txt is not among the
        // failures.
        QCOMPARE(outcome.penFailures.size(), 2);
        QCOMPARE(outcome.penFailures.at(0).at(1).toString(), QStringLiteral("docs"));
        QCOMPARE(outcome.penFailures.at(1).at(1).toString(), QStringLiteral("docs/a.txt"));
        QCOMPARE(outcome.penFailures.at(1).at(2).toString(),
                 QStringLiteral("a file or link on the pen stands where a folder must be"));
        // The link where a file belongs is replaced by the file.
        QCOMPARE(snapshot(pen('E')).value("b.txt"), snapshot(source()).value("b.txt"));
    }
};

QTEST_GUILESS_MAIN(TestHostileNames)
#include "tst_hostilenames.moc"
