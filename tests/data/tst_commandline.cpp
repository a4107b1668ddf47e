/*
 * Starts the window program and the command-line program as child processes and checks their exit
 * codes and what they print for help, version and unknown options. The _data functions supply the
 * rows, each a program with the arguments or texts its test needs, and run() returns the outcome
 * as one value. The last test also renders manual pages with man and looks for the same sentence
 * on the default pens as in the help texts.
 */
#include "platform/drivesoption.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct Run
{
    // Stays at -1 if the program did not start or did not end in time, and becomes -2 after a
    // crash. Neither equals the 0 or 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

enum class WindowSystem { None, Offscreen };

// Runs a program with no display at all, as from a text console or a package
// check, so an answer that needed the window system would fail here; or on
// the offscreen platform, where the window system opens.
Run run(const QString &program, const QStringList &arguments, WindowSystem windowSystem = WindowSystem::None)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so a setting in the tester's shell cannot choose the platform; the
    // offscreen value is put in only after this.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (windowSystem == WindowSystem::Offscreen)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // Also false when the program could not be started. After a timeout the child is killed and
    // waited for, so it does not outlive the test, and its output is dropped.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void windowVersionNamesWhatItCarries();
    void unknownOptionIsAUsageError_data();
    void unknownOptionIsAUsageError();
    void defaultPensAreNamedAsChosen_data();
    void defaultPensAreNamedAsChosen();
};

void TestCommandLine::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // Texts that must each occur somewhere in the standard output, in no set order.
    QTest::addColumn<QStringList>("expected");

    const QString window = QStringLiteral(VEXO_WINDOW);
    const QString cli = QStringLiteral(VEXO_CLI);
    // The leading space and the line end belong to the match, so a version with anything added
    // after it on the line does not pass.
    const QString versionLine = QStringLiteral(" " VEXO_VERSION "\n");
    // The space after "usage: vexo " matters: without it, a usage line for vexo-cli would match as
    // well.
    const QStringList windowHelp{QStringLiteral("usage: vexo "),    QStringLiteral("--drives=virtual:DIR"),
                                 QStringLiteral("--drives=system"), QStringLiteral("--help"),
                                 QStringLiteral("--version"),       QStringLiteral("JOBFILE")};
    const QStringList cliHelp{QStringLiteral("vexo-cli [options] JOBFILE"), QStringLiteral("--drives"),
                              QStringLiteral("--auto-pens"), QStringLiteral("--help"), QStringLiteral("--version")};

    QTest::newRow("vexo --version") << window << QStringList{QStringLiteral("--version")}
                                    << QStringList{QStringLiteral("vexo") + versionLine};
    QTest::newRow("vexo --help") << window << QStringList{QStringLiteral("--help")} << windowHelp;
    // Nothing here creates job.vexojob, so the help must be given without the job being read.
    QTest::newRow("vexo -h after a job file")
        << window << QStringList{QStringLiteral("job.vexojob"), QStringLiteral("-h")} << windowHelp;
    QTest::newRow("vexo-cli --version") << cli << QStringList{QStringLiteral("--version")}
                                        << QStringList{QStringLiteral("vexo-cli") + versionLine};
    QTest::newRow("vexo-cli -v") << cli << QStringList{QStringLiteral("-v")}
                                 << QStringList{QStringLiteral("vexo-cli") + versionLine};
    QTest::newRow("vexo-cli --help") << cli << QStringList{QStringLiteral("--help")} << cliHelp;
}

void TestCommandLine::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    const Run answer = run(program, arguments);
    QVERIFY2(answer.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(answer.exitCode).arg(answer.err)));
    for (const QString &text : expected)
        QVERIFY2(answer.out.contains(text),
                 qPrintable(QStringLiteral("\"%1\" missing from:\n%2").arg(text, answer.out)));
}

void TestCommandLine::windowVersionNamesWhatItCarries()
{
    const Run answer = run(QStringLiteral(VEXO_WINDOW), {QStringLiteral("--version")});
    QCOMPARE(answer.exitCode, 0);
    // The line end after the last line would give an empty entry, which is skipped here. The
    // comparison below is exact, so an extra, missing or reordered line fails.
    const QStringList lines = answer.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{QStringLiteral("vexo " VEXO_VERSION),
                                 QStringLiteral("Interface languages: en_GB es_ES pt_PT"),
                                 QStringLiteral("Sounds: endJob removePens errorMessage")}));
}

void TestCommandLine::unknownOptionIsAUsageError_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("vexo") << QStringLiteral(VEXO_WINDOW);
    QTest::newRow("vexo-cli") << QStringLiteral(VEXO_CLI);
}

void TestCommandLine::unknownOptionIsAUsageError()
{
    QFETCH(QString, program);
    // Offscreen, so that the lack of a display cannot be the reason for the failure; the exit code
    // then speaks about the option.
    const Run answer = run(program, {QStringLiteral("--no-such-option")}, WindowSystem::Offscreen);
    QCOMPARE(answer.exitCode, 2);
    QVERIFY2(answer.err.contains(QStringLiteral("no-such-option")), qPrintable(answer.err));
    // The complaint belongs on stderr alone, so a caller that reads the output gets nothing to
    // mistake for an answer.
    QVERIFY(answer.out.isEmpty());
}

// Which disks a run without --drives touches is said in the words of the
// function that chooses them, by both programs and both manual pages.
void TestCommandLine::defaultPensAreNamedAsChosen_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("vexo --help") << QStringLiteral(VEXO_WINDOW) << QStringList{QStringLiteral("--help")};
    QTest::newRow("vexo-cli --help") << QStringLiteral(VEXO_CLI) << QStringList{QStringLiteral("--help")};
#ifdef VEXO_MAN_PAGES
    // The macro holds the paths of the pages in one string, separated by '|'; without it only the
    // two help texts are tested.
    for (const QString &page : QStringLiteral(VEXO_MAN_PAGES).split(u'|')) {
        QTest::addRow("man %s", qPrintable(QFileInfo(page).fileName()))
            << QStringLiteral("man")
            << QStringList{QStringLiteral("--no-hyphenation"), QStringLiteral("--no-justification"),
                           QStringLiteral("-l"), page};
    }
#endif
}

void TestCommandLine::defaultPensAreNamedAsChosen()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // Set in this process because run() starts from its environment, which is how the width
    // reaches man.
    qputenv("MANWIDTH", "80");
    const Run answer = run(program, arguments);
    QVERIFY2(answer.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(answer.exitCode).arg(answer.err)));
    // Lines are wrapped, and a manual page may set a hyphen as U+2010.
    QString text = answer.out;
    // U+2212, the minus sign, is turned back as well, so "--drives" is found whichever dash was
    // set.
    text.replace(QChar(0x2010), u'-').replace(QChar(0x2212), u'-');
    // Folds line ends and indentation into single spaces, so the sentence matches wherever it was
    // wrapped.
    text = text.simplified();
    const QString sentence = QStringLiteral("Without --drives: ") + Platform::DrivesOption::defaultDescription() + u'.';
    QVERIFY2(text.contains(sentence), qPrintable(QStringLiteral("\"%1\" missing from:\n%2").arg(sentence, text)));
    // Finding the sentence is not enough: a text that also calls the default virtual would
    // contradict it and fails.
    QVERIFY2(!text.contains(QStringLiteral("Default: virtual")) && !text.contains(QStringLiteral("default: virtual")),
             qPrintable(text));
}

// The test itself needs no display, only the programs it starts may.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
