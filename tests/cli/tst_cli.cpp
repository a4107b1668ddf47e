/*
 * Runs the vexo-cli program as a child process on a folder of virtual pens and judges it by its
 * exit status, its output and the files it leaves. Before each test init() rebuilds the pens
 * folder and a small source; a test then plugs pens by making folders named by letter, writes a
 * job file and starts the program through run() or interrupt(). Finished pens turn up under
 * "ejected", where their contents are compared with the source. The escaping of log lines is the
 * exception: it is tested by a direct call.
 */
#include "cli/jobrunner.h"
#include "storage/jobfile.h"

#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Maps each path below the folder, relative to it, to the file's bytes, so two folders can be
// compared with one ==. Folders get "/" as their value and so take part even when empty; a file
// that cannot be opened gets the same mark.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> result;
    // Hidden entries are listed too, so a stray dot file left on a pen makes the comparison fail.
    // Links to folders are not followed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        QFile file(path);
        result.insert(relative,
                      it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly) ? QByteArray("/") : file.readAll());
    }
    return result;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, and init() clears just the pens and the source in it. Job
    // files and reports from earlier tests remain, which is why they are removed before being
    // written again.
    QTemporaryDir m_dir;
    QString m_pens;
    QString m_source;

    // Writes a job with these values and returns its path. The name holds the two counts, so
    // jobFile(3, 2, ...) gives job-3-2.vexojob, and a second call with the same counts replaces
    // the first file whatever its source.
    QString jobFile(int copies, int ports, const QString &source)
    {
        JobFile job;
        job.spinBoxTotalCopies = copies;
        job.spinBoxThreadNum = ports;
        job.sourcePath = source;
        const QString path = m_dir.filePath(QStringLiteral("job-%1-%2.vexojob").arg(copies).arg(ports));
        QFile::remove(path);
        job.save(path);
        return path;
    }

    // Returns the program's exit status, or -1 when it outlasts `patience` (in milliseconds) and
    // is killed, or -2 when it crashed. Both are negative, so they cannot be taken for a status of
    // the program itself. After a timeout `out` and `err` are left as they were.
    int run(const QStringList &arguments, QString *out = nullptr, QString *err = nullptr, int patience = 120000)
    {
        QProcess process;
        process.start(VEXO_CLI, arguments);
        if (!process.waitForFinished(patience)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        // Read even when the caller did not ask for it, because the crash message below prints it.
        const QByteArray errors = process.readAllStandardError();
        if (err)
            *err = QString::fromUtf8(errors);
        if (process.exitStatus() != QProcess::NormalExit) {
            // A crash shows its sanitizer report in the test's output.
            qWarning("vexo-cli crashed:\n%s", errors.constData());
            return -2;
        }
        return process.exitCode();
    }

    // Runs vexo-cli until its output holds `cue`, then sends it `signal`;
    // what it wrote lands in `out`. The test fails unless it then ends by
    // itself, at once, with 130 after logging the abort.
    void interrupt(const QStringList &arguments, const QByteArray &cue, int signal, QByteArray *out)
    {
        QProcess process;
        process.start(VEXO_CLI, arguments);
        QVERIFY(process.waitForStarted());
        // The macro evaluates its condition again and again, and each time the new output is
        // appended. The cue is therefore found even when it arrives in two pieces, and nothing
        // read on the way is lost.
        QTRY_VERIFY_WITH_TIMEOUT((*out += process.readAllStandardOutput()).contains(cue), 60000);
        ::kill(pid_t(process.processId()), signal);
        // A hang test: the limit is generous, the exit is expected at once.
        QVERIFY(process.waitForFinished(20000));
        *out += process.readAllStandardOutput();
        // A normal exit shows that the program handled the signal and was not killed by it. The
        // status is 130 for each signal the tests send, not a number that varies with the signal.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QVERIFY2(out->contains("Process is aborted."), out->constData());
    }

    // Names of the pens' folders after ejection, such as "E-1". The list is empty while the
    // "ejected" folder does not exist.
    QStringList ejected() const { return QDir(m_pens + "/ejected").entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_pens = m_dir.filePath("pens");
        // Takes the ejected pens and the .vexo settings of the previous test along with it, so
        // letters and capacities start afresh.
        QDir(m_pens).removeRecursively();
        QVERIFY(QDir().mkpath(m_pens));
        m_source = m_dir.filePath("source");
        QDir(m_source).removeRecursively();
        writeFile(m_source + "/readme.txt", "hello\n");
        // 50123 bytes, with a different letter in the last 123, so a copy that loses or repeats
        // its tail does not compare equal.
        writeFile(m_source + "/data/table.bin", QByteArray(50000, 'x') + QByteArray(123, 'y'));
        writeFile(m_source + "/data/more/notes.txt", "notes\n");
    }

    // A job log line names files, and a name may hold what a terminal obeys.
    void logLinesAreSafeForTerminals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        QTest::newRow("markup is text") << "Drive E: <b>x</b>.txt"
                                        << "Drive E: <b>x</b>.txt";
        // One sequence sets the terminal's title and the other clears the screen. Printed, each
        // control character becomes visible text: the ESC byte turns into the four characters
        // \x1b, and the rest of the name stays.
        QTest::newRow("escape sequence") << "Drive E: \x1b]0;owned\x07\x1b[2J.txt"
                                         << "Drive E: \\x1b]0;owned\\x07\\x1b[2J.txt";
        QTest::newRow("line breaks") << "a\nb\rc\td"
                                     << "a\\x0ab\\x0dc\\x09d";
        // U+009B does the work of ESC and [ in a single character, so escaping only the codes
        // below 0x20 would let it through.
        QTest::newRow("delete and C1 controls") << QStringLiteral("a\u007fb\u009bc") << "a\\x7fb\\x9bc";
        QTest::newRow("letters of every language stay")
            << QStringLiteral("café Ğ ü 漢") << QStringLiteral("café Ğ ü 漢");
    }

    void logLinesAreSafeForTerminals()
    {
        QFETCH(QString, line);
        QFETCH(QString, printed);
        QCOMPARE(JobRunner::printable(line), printed);
    }

    void goodJobWithAutoPens()
    {
        QString out;
        // Three copies on two ports cannot be made in one go, so this also covers a second set
        // with fewer pens than ports.
        const int status = run({"--drives=virtual:" + m_pens, "--auto-pens", jobFile(3, 2, m_source)}, &out);
        QCOMPARE(status, 0);
        QVERIFY2(out.contains("Number of USB pens copied: 3 / 3"), qPrintable(out));
        QVERIFY(out.contains("Number of failed USB pens: 0"));
        QVERIFY(out.contains("Total time: "));
        QVERIFY(out.contains("Average time per USB pen: "));
        QVERIFY(out.contains(" : Vexo job finished.\n"));
        QVERIFY(!out.contains("<b>"));
        // Counted before the loop, which would pass without a single comparison if no pen had been
        // ejected.
        QCOMPARE(ejected().size(), 3);
        for (const QString &copy : ejected())
            QCOMPARE(tree(m_pens + "/ejected/" + copy), tree(m_source));
    }

    void failingPenIsReplaced()
    {
        // Pen E is plugged already, with a folder where a file must go.
        QVERIFY(QDir().mkpath(m_pens + "/E/readme.txt"));
        QString out;
        // The job asks for two copies and E cannot take readme.txt, so a third pen is needed. The
        // status is still 0, since the number asked for is reached.
        const int status = run({"--drives=virtual:" + m_pens, "--auto-pens", jobFile(2, 2, m_source)}, &out);
        QCOMPARE(status, 0);
        QVERIFY2(out.contains("Copy process failed for drive E"), qPrintable(out));
        QVERIFY(out.contains("Number of USB pens copied: 2 / 2"));
        QVERIFY(out.contains("Number of failed USB pens: 1"));
        const QStringList copies = ejected();
        // The failed pen is ejected as well: two good copies and one bad make three folders, and
        // exactly two of them equal the source.
        QCOMPARE(copies.size(), 3);
        int good = 0;
        for (const QString &copy : copies)
            good += tree(m_pens + "/ejected/" + copy) == tree(m_source) ? 1 : 0;
        QCOMPARE(good, 2);
    }

    // The table of pens, as the window's report shows it, lands in a CSV file.
    void reportIsWrittenAsCsv()
    {
        QVERIFY(QDir().mkpath(m_pens + "/E/readme.txt"));
        const QString report = m_dir.filePath("report.csv");
        // The temporary folder outlives a single test, so an old report could otherwise be read as
        // the new one.
        QFile::remove(report);
        QString out;
        QString err;
        const int status =
            run({"--drives=virtual:" + m_pens, "--auto-pens", "--report", report, jobFile(2, 2, m_source)}, &out, &err);
        QCOMPARE(status, 0);
        QFile file(report);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(err));
        // Splitting at the line feed alone keeps the carriage return, so the header check also
        // proves that lines end in CR LF.
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray("Pen,Port,Device or folder,Size (bytes),Result,Reason,Time,Check\r"));
        // Three pens and the empty end of the last line.
        QCOMPARE(lines.size(), 5);
        // The port column is empty for a virtual pen, hence the two commas between the letter and
        // the folder.
        QVERIFY2(lines.at(1).startsWith("E,," + QFile::encodeName(m_pens) + "/E,"), lines.at(1).constData());
        QVERIFY2(lines.at(1).contains(",failed,") && lines.at(1).contains("readme.txt"), lines.at(1).constData());
        int copied = 0;
        // Result "copied" followed by an empty reason. The header has neither in this form and the
        // failed pen carries a reason, so just the good pens are counted.
        for (const QByteArray &line : lines)
            copied += line.contains(",copied,,") ? 1 : 0;
        QCOMPARE(copied, 2);
    }

    void reportRefusesOtherFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "report.txt"
                              << "--report writes a CSV table: name a file ending in .csv";
        QTest::newRow("no folder") << "missing/report.csv"
                                   << "cannot be written";
    }

    void reportRefusesOtherFormats()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QString err;
        // No --auto-pens and no pens: a program that went on to wait for pens would run into the
        // time limit and give -1. Status 2 thus shows that the report's name is checked first.
        const int status = run(
            {"--drives=virtual:" + m_pens, "--report", m_dir.filePath(file), jobFile(1, 1, m_source)}, nullptr, &err);
        QCOMPARE(status, 2);
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(ejected().isEmpty());
    }

    void badJobsTouchNoPen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing job file") << "missing";
        QTest::newRow("not a job file") << "empty";
        QTest::newRow("no copies") << "copies0";
        QTest::newRow("more ports than copies") << "ports";
        QTest::newRow("missing source") << "nosource";
        QTest::newRow("empty source") << "emptysource";
        QTest::newRow("no source named") << "unnamed";
        // 27 ports are more than there are pen letters. The row asks for 30 copies so that the
        // rule against more ports than copies is not what refuses it.
        QTest::newRow("more ports than letters") << "letters";
        QTest::newRow("source is the pens folder") << "penssource";
        QTest::newRow("source holds the pens") << "above";
        QTest::newRow("label refused") << "label";
        QTest::newRow("a pipe in the source") << "fifo";
    }

    void badJobsTouchNoPen()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(m_pens + "/E"));
        // A pen with a file of its own is plugged, so that there is something to lose if a refused
        // job were to start.
        writeFile(m_pens + "/E/keep.txt", "mine");
        QString job;
        if (kind == "missing") {
            job = m_dir.filePath("absent.vexojob");
        } else if (kind == "empty") {
            job = m_dir.filePath("empty.vexojob");
            writeFile(job, QByteArray());
        } else if (kind == "copies0") {
            job = jobFile(0, 1, m_source);
        } else if (kind == "ports") {
            job = jobFile(2, 3, m_source);
        } else if (kind == "nosource") {
            job = jobFile(1, 1, m_dir.filePath("nowhere"));
        } else if (kind == "emptysource") {
            // Holds a folder but no file, so a check that merely looked for entries would take it
            // as having something to copy.
            QVERIFY(QDir().mkpath(m_dir.filePath("hollow/inner")));
            job = jobFile(1, 1, m_dir.filePath("hollow"));
        } else if (kind == "letters") {
            job = jobFile(30, 27, m_source);
        } else if (kind == "penssource") {
            job = jobFile(1, 1, m_pens);
        } else if (kind == "above") {
            // The temporary folder contains the pens folder, so copying it would copy the pens
            // into themselves.
            job = jobFile(1, 1, m_dir.path());
        } else if (kind == "label") {
            // Built by hand because jobFile() has no parameter for a label.
            JobFile labelled;
            labelled.sourcePath = m_source;
            labelled.penLabel = QStringLiteral("A*B");
            job = m_dir.filePath("label.vexojob");
            QFile::remove(job);
            labelled.save(job);
        } else if (kind == "fifo") {
            QVERIFY(QDir().mkpath(m_dir.filePath("piped")));
            // The ordinary file keeps the source from being refused as empty, which leaves the
            // pipe as the reason.
            writeFile(m_dir.filePath("piped/a.txt"), "a");
            // Opening a pipe for reading blocks until something writes to it, so a program that
            // tried to copy it would hang and end in run()'s time limit.
            QCOMPARE(QProcess::execute("mkfifo", {m_dir.filePath("piped/pipe")}), 0);
            job = jobFile(1, 1, m_dir.filePath("piped"));
        } else {
            job = jobFile(1, 1, QString());
        }
        QString err;
        const int status = run({"--drives=virtual:" + m_pens, "--auto-pens", job}, nullptr, &err);
        // Accepts any refusal status, but not 0, nor the negative results for a hang or a crash.
        QVERIFY(status > 0);
        QVERIFY2(err.contains("vexo-cli: "), qPrintable(err));
        // Only E may be there: a further letter would mean that --auto-pens had plugged a pen, and
        // "ejected" that one had been used.
        QCOMPARE(QDir(m_pens).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"E"});
        QCOMPARE(tree(m_pens + "/E"), (QMap<QString, QByteArray>{{"keep.txt", "mine"}}));
    }

    void sourceOnAMasterPenIsCopiedToTheOthers()
    {
        // The master pen G holds the source; it is plugged with the pens.
        const QString master = m_pens + "/G/master";
        QVERIFY(QDir().mkpath(m_pens + "/G"));
        // Moves the source onto pen G, so m_source is gone for the rest of this test and the
        // copies are compared with `master`.
        QVERIFY(QDir().rename(m_source, master));
        const QMap<QString, QByteArray> before = tree(m_pens + "/G");
        JobFile job;
        job.spinBoxTotalCopies = 2;
        job.spinBoxThreadNum = 2;
        job.sourcePath = master;
        // With formatting on, a master treated as a target would lose its contents, and the
        // comparison with `before` would show it.
        job.groupBoxFormat = true;
        const QString path = m_dir.filePath("master.vexojob");
        QFile::remove(path);
        QVERIFY(job.save(path));
        QString out;
        QString err;
        const int status = run({"--drives=virtual:" + m_pens, "--auto-pens", path}, &out, &err);
        QVERIFY2(status == 0, qPrintable(out + err));
        QVERIFY(out.contains("Number of USB pens copied: 2 / 2"));
        // The master is neither formatted nor ejected.
        QCOMPARE(tree(m_pens + "/G"), before);
        QCOMPARE(ejected().size(), 2);
        for (const QString &copy : ejected()) {
            QVERIFY(!copy.startsWith('G'));
            QCOMPARE(tree(m_pens + "/ejected/" + copy), tree(master));
        }
    }

    void listRefusesALinkAtALetter()
    {
        QVERIFY(QDir().mkpath(m_pens + "/E"));
        QVERIFY(QFile::link(m_source, m_pens + "/F"));
        QString out;
        // An entry that is not a pen does not make the listing fail: it gets a line of its own,
        // with "-" in place of the letter and the reason behind it.
        QCOMPARE(run({"--drives=virtual:" + m_pens, "--list"}, &out), 0);
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith("E ") && lines.at(0).endsWith(" pen"), qPrintable(out));
        QVERIFY2(lines.at(1).startsWith("- ") && lines.at(1).contains(m_pens + "/F")
                     && lines.at(1).contains("not a pen: its folder " + m_pens + "/F is a link"),
                 qPrintable(out));
    }

    void pensTooSmallEndTheRun()
    {
        // Covers the 23 letters from D to Z, so whichever pen is plugged next has 1K of room for a
        // source of 50135 bytes.
        for (char c = 'D'; c <= 'Z'; ++c)
            writeFile(m_pens + QStringLiteral("/.vexo/%1.ini").arg(QLatin1Char(c)), "capacity=1K\n");
        QString out;
        // The shorter limit of 30 seconds catches a run that keeps asking for new pens: it would
        // return -1 where status 1 is expected.
        const int status =
            run({"--drives=virtual:" + m_pens, "--auto-pens", jobFile(3, 2, m_source)}, &out, nullptr, 30000);
        QVERIFY2(status == 1, qPrintable(out));
        QVERIFY2(out.contains("The job stops: ") && out.contains("does not have enough disk space"), qPrintable(out));
        // Two ports for each set, so four pens allow two sets at most before the job gives up.
        QVERIFY(ejected().size() <= 4);
    }

    // A value that is not what its key takes refuses the job file, for a
    // run and for --list alike: the key and the value are named, nothing is
    // guessed, no pen is touched.
    void strictJobFileNamesKeyAndValue_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("message");
        // Shared by the rows on copies; arg() puts the rejected value in, so the message must
        // quote it as it stands in the file.
        const QString copies =
            QStringLiteral("The key spinBoxTotalCopies holds \"%1\". The number of copies is a whole "
                           "number from 1 to 99.");
        QTest::newRow("copies abc") << QByteArray("spinBoxTotalCopies=abc") << copies.arg("abc");
        QTest::newRow("copies -5") << QByteArray("spinBoxTotalCopies=-5") << copies.arg("-5");
        QTest::newRow("copies 2.5") << QByteArray("spinBoxTotalCopies=2.5") << copies.arg("2.5");
        // Too large for 32 bits, so a conversion that wrapped round or was cut to the limit would
        // be noticed.
        QTest::newRow("copies 99999999999")
            << QByteArray("spinBoxTotalCopies=99999999999") << copies.arg("99999999999");
        // Sixty copies keep the ports below the copies, so the refusal must come from the limit of
        // 23, the number of letters from D to Z.
        QTest::newRow("ports 50") << QByteArray("spinBoxTotalCopies=60\nspinBoxThreadNum=50")
                                  << QStringLiteral(
                                         "The key spinBoxThreadNum holds \"50\". The number of USB ports is a "
                                         "whole number from 1 to 23");
        QTest::newRow("format maybe") << QByteArray("groupBoxFormat=maybe")
                                      << QStringLiteral("The key groupBoxFormat holds \"maybe\". It takes true or "
                                                        "false.");
        // The label is 33 characters long, one over the limit. Format and NTFS are switched on so
        // that the limit for NTFS is the one that applies.
        QTest::newRow("label longer than any pen keeps")
            << QByteArray("groupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n_penLabel=")
                   + QByteArray(33, 'L')
            << QStringLiteral("An NTFS label holds at most 32 characters; this one has 33.");
    }

    void strictJobFileNamesKeyAndValue()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, message);
        QVERIFY(QDir().mkpath(m_pens + "/E"));
        writeFile(m_pens + "/E/keep.txt", "mine");
        const QString job = m_dir.filePath("strict.vexojob");
        // Written as text because JobFile has typed members: its number of copies could not hold
        // "abc".
        writeFile(job, "[General]\n_sourcePath=" + m_source.toUtf8() + '\n' + lines + '\n');
        // The same file goes to a run and to --list, and both must refuse it with the same status
        // and wording.
        for (const QStringList &arguments : {QStringList{"--drives=virtual:" + m_pens, "--auto-pens", job},
                                             QStringList{"--drives=virtual:" + m_pens, "--list", job}}) {
            QString out;
            QString err;
            QCOMPARE(run(arguments, &out, &err), 1);
            QVERIFY2(err.startsWith("vexo-cli: the job file " + job + " is refused:\n  The key "), qPrintable(err));
            QVERIFY2(err.contains(message), qPrintable(err));
            // The refusal belongs on the error output alone, so a script reading the standard
            // output gets no part of it.
            QVERIFY2(out.isEmpty(), qPrintable(out));
        }
        QCOMPARE(QDir(m_pens).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"E"});
        QCOMPARE(tree(m_pens + "/E"), (QMap<QString, QByteArray>{{"keep.txt", "mine"}}));
    }

    // The job file that a run takes is the one --list takes.
    void listTakesAGoodJobFile()
    {
        QVERIFY(QDir().mkpath(m_pens + "/E"));
        QString out;
        QString err;
        // The counterpart of the strict rows above: without it, a --list that refused any job file
        // would still pass them.
        QCOMPARE(run({"--drives=virtual:" + m_pens, "--list", jobFile(2, 2, m_source)}, &out, &err), 0);
        QVERIFY2(out.contains("E "), qPrintable(out));
    }

    // --list with a job says what the job takes on each pen: its files in
    // whole clusters, far more than their bytes when they are many and small.
    void listSaysWhatTheJobTakesOnEachPen()
    {
        QTemporaryDir source;
        // 300 files of 10 bytes are 3000 bytes, shown as 2.9 KiB. The spaces in the names matter
        // too: FAT keeps such a name in a long entry beside the short one.
        for (int n = 0; n < 300; ++n)
            writeFile(source.filePath(QStringLiteral("note %1.txt").arg(n)), "0123456789");
        writeFile(m_pens + "/.vexo/E.ini", "capacity=100K\n");
        writeFile(m_pens + "/.vexo/F.ini", "capacity=10M\n");
        QVERIFY(QDir().mkpath(m_pens + "/E"));
        QVERIFY(QDir().mkpath(m_pens + "/F"));
        QString out;
        QCOMPARE(run({"--drives=virtual:" + m_pens, "--list", jobFile(2, 2, source.path())}, &out), 0);
        QVERIFY2(out.contains("the job's files: 2.9 KiB\n"), qPrintable(out));
        // 300 files in clusters of 512 bytes (FAT32's on pens this small),
        // and the folder with their names.
        QVERIFY2(out.contains("pen E: the job needs 169.0 KiB in clusters of 512 B; it holds 100.0 KiB: too small\n"),
                 qPrintable(out));
        // The 169 KiB are 300 x 512 bytes, or 150 KiB, for the files and 19 KiB for the folder.
        // That fits two entries of 32 bytes for each file: 19200 bytes, rounded up to 38 clusters.
        // F has room for it, but how much is free is left open, hence the "if".
        QVERIFY2(
            out.contains(
                "pen F: the job needs 169.0 KiB in clusters of 512 B; it holds 10.0 MiB: fits if that much is free\n"),
            qPrintable(out));
    }

    void sourceThatIsAFileSaysSo()
    {
        QString err;
        const int status = run({"--drives=virtual:" + m_pens, jobFile(1, 1, m_source + "/readme.txt")}, nullptr, &err);
        QCOMPARE(status, 1);
        QVERIFY2(err.contains("The source " + m_source + "/readme.txt is a file, not a folder."), qPrintable(err));
        // The path does exist, so the message for a missing source would mislead the operator.
        QVERIFY2(!err.contains("does not exist"), qPrintable(err));
    }

    void secondRunnerOnTheSamePensIsRefused()
    {
        // The first runner waits for pens, holding them.
        QProcess first;
        // Started without --auto-pens, so it stays waiting for two pens and keeps its hold on the
        // folder.
        first.start(VEXO_CLI, {"--drives=virtual:" + m_pens, jobFile(2, 2, m_source)});
        QVERIFY(first.waitForStarted());
        QByteArray out;
        // The request for pens shows that the first runner is up and holds the folder; starting
        // the second any earlier would be a race.
        QTRY_VERIFY_WITH_TIMEOUT((out += first.readAllStandardOutput()).contains("Please insert"), 30000);

        writeFile(m_pens + "/E/keep.txt", "mine");
        QString secondOut;
        const int status = run({"--drives=virtual:" + m_pens, "--auto-pens", jobFile(1, 1, m_source)}, &secondOut);
        QCOMPARE(status, 3);
        // The message names the process that holds the pens, so the operator can find it.
        QVERIFY2(secondOut.contains(QStringLiteral("process %1").arg(first.processId())), qPrintable(secondOut));
        QCOMPARE(tree(m_pens + "/E"), (QMap<QString, QByteArray>{{"keep.txt", "mine"}}));

        ::kill(pid_t(first.processId()), SIGINT);
        // The last run needs the hold released, so the first process must have ended before it
        // starts.
        QVERIFY(first.waitForFinished(30000));
        // Once the first has gone, the pens are free again.
        QVERIFY(QDir(m_pens + "/E").removeRecursively());
        QCOMPARE(run({"--drives=virtual:" + m_pens, "--auto-pens", jobFile(1, 1, m_source)}), 0);
    }

    // An interrupt in the middle of a copy ends the job at once: each pen
    // being written fails with a line of its own, and the report follows.
    void interruptDuringACopyEndsPromptly()
    {
        // Enough data that the copy is still on when the interrupt comes.
        for (int i = 0; i < 8; ++i)
            writeFile(m_source + QStringLiteral("/big/%1.bin").arg(i), QByteArray(16 << 20, char('a' + i)));
        QByteArray out;
        interrupt({"--drives=virtual:" + m_pens, "--auto-pens", jobFile(4, 2, m_source)},
                  "Starting the copying process", SIGINT, &out);
        // A failed check inside interrupt() returns from that function only. Without this test the
        // checks below would run on incomplete output and bury the real failure.
        if (QTest::currentTestFailed())
            return;
        // Two ports take the first two free letters, D and E, so both pens are being written when
        // the signal comes and each needs its own line.
        QVERIFY2(out.contains("Copy process failed for drive D: the job was aborted."), out.constData());
        QVERIFY2(out.contains("Copy process failed for drive E: the job was aborted."), out.constData());
        QVERIFY2(out.contains("Number of USB pens copied: 0 / 4\n"), out.constData());
        QVERIFY2(out.contains("USB pens left incomplete: D, E\n"), out.constData());
        QVERIFY2(out.contains("Total time: "), out.constData());
    }

    // Ctrl+C, SIGTERM and SIGHUP all abort the job as the window's abort
    // button does, and the report names the pens done so far.
    void interruptAfterASetReportsThePensDone_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void interruptAfterASetReportsThePensDone()
    {
        QFETCH(int, signal);
        QVERIFY(QDir().mkpath(m_pens + "/E"));
        QByteArray out;
        // With one port and E already plugged, the first copy is made without help. The cue
        // appears once that pen is done and the program waits for its removal, so the signal falls
        // between two sets.
        interrupt({"--drives=virtual:" + m_pens, jobFile(2, 1, m_source)}, "Please remove the USB pens", signal, &out);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(out.contains("Number of USB pens copied: 1 / 2\n"), out.constData());
        QVERIFY2(out.contains("Number of failed USB pens: 0\n"), out.constData());
        QVERIFY2(!out.contains("left incomplete"), out.constData());
        // The finished pen was ejected before the signal came, and no second pen was begun.
        QCOMPARE(ejected(), QStringList{"E-1"});
    }

    // Every exit status vexo-cli gives is in its manual and in the README.
    void exitStatusesAreDocumented()
    {
        QFile manual(QStringLiteral(VEXO_SOURCE_DIR "/data/vexo-cli.1.scd"));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(manual.readAll());
        // Takes the text after the heading and cuts it at the next top-level heading, so a number
        // elsewhere in the manual does not count.
        const QString section = page.section(QStringLiteral("# EXIT STATUS"), 1).section(QStringLiteral("\n# "), 0, 0);
        QVERIFY(!section.isEmpty());
        QFile readme(QStringLiteral(VEXO_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        // Joins wrapped lines with single spaces, so the sentence is found wherever the README
        // breaks it.
        const QString text = QString::fromUtf8(readme.readAll()).simplified();
        const qsizetype sentence = text.indexOf(QLatin1String("It exits with"));
        QVERIFY(sentence >= 0);
        const QString exits = text.mid(sentence).section(u'.', 0, 0);
        // The list to extend when the program gains a status: the loop looks for each entry in
        // both texts, and the count at the end fails if the manual lists more or fewer.
        const QList<int> statuses{0, 1, 2, 3, 130};
        for (int status : statuses) {
            QVERIFY2(section.contains(QStringLiteral("\n*%1*\n").arg(status)), qPrintable(QString::number(status)));
            // The word boundaries keep 1 and 3 from being found inside 130.
            QVERIFY2(exits.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(status))),
                     qPrintable(QString::number(status) + u' ' + exits));
        }
        // Nothing else is promised.
        QCOMPARE(section.count(QRegularExpression(QStringLiteral("\n\\*\\d+\\*\n"))), statuses.size());
    }

    void interruptAbortsTheJob()
    {
        // No pen ever comes, so the job waits until it is interrupted.
        QByteArray out;
        // The pens folder is empty and --auto-pens is left out, so the program is idle when the
        // signal arrives. This covers an abort before anything has been copied.
        interrupt({"--drives=virtual:" + m_pens, jobFile(2, 2, m_source)}, "Please insert 2 more USB pens.", SIGINT,
                  &out);
    }
};

// Creates a QCoreApplication, so these tests need no display; the program under test runs in a
// process of its own.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
