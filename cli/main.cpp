/*
 * Parses the command line and takes one of two paths: listVolumes() prints what the backend sees,
 * or one job file is run through JobRunner. Both build the backend from the same --drives text and
 * write their errors to stderr, apart from the results on stdout. On the way to a run, the
 * arguments, the report's folder, the backend and the job file are checked in that order, and a
 * failure ends the program with a message before run() is reached. Signals are caught only once
 * the job has loaded, and the status of run() becomes the exit code.
 */
#include "cli/interruptnotifier.h"
#include "cli/jobrunner.h"
#include "cli/volumelist.h"
#include "job/penspace.h"
#include "platform/drivebackend.h"
#include "platform/drivesoption.h"
#include "platform/platform.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>
#include <QTranslator>

#include <memory>
#include <unistd.h>

namespace {

// drives is empty when the option was not given, and the backend is then made without a --drives
// argument, which leaves the choice to its default. Only the first of jobFiles is read.
int listVolumes(const QString &drives, const QStringList &jobFiles, QTextStream &out, QTextStream &err)
{
    // With a job file, the list is the one that job would see.
    std::optional<JobFile> listed;
    if (!jobFiles.isEmpty()) {
        QString error;
        listed = JobRunner::readJobFile(jobFiles.constFirst(), &error);
        if (!listed) {
            err << "vexo-cli: " << error << '\n';
            return JobRunner::BadJob;
        }
    }
    QStringList arguments;
    if (!drives.isEmpty())
        arguments << QStringLiteral("--drives=") + drives;
    QString error;
    const std::unique_ptr<Platform::DriveBackend> backend = Platform::backendFromArguments(arguments, &error, false);
    if (!backend) {
        err << "vexo-cli: " << error << '\n';
        return JobRunner::Usage;
    }
    // Goes to stderr, so that stdout holds the list alone when it is piped.
    err << "vexo-cli: pens from " << backend->description() << '\n';
    err.flush();
    const bool image = listed && !listed->sourceImage.isEmpty();
    // The kind of pen and the source folder are set before volumes() is called, so that the list
    // is made with them in force.
    if (image) {
        // An image's pens are whole drives, as its job will see them.
        backend->setWholePens(true);
        // The source here is a file, so the folder that holds it is passed: /data/disk.img gives
        // /data.
        backend->setSourceFolder(QFileInfo(listed->sourceImage).absolutePath());
    } else if (listed) {
        backend->setSourceFolder(listed->sourcePath);
    }
    const QList<Platform::VolumeEntry> volumes = backend->volumes();
    VolumeList::print(volumes, out);
    // The space table needs a job to compare with; without a job file the list ends here.
    if (image) {
        QList<PenSpace> spaces;
        quint64 imageBytes = 0;
        if (!PenSpace::ofImage(listed->sourceImage, backend.get(), volumes, &spaces, &imageBytes, &error)) {
            err << "vexo-cli: the disk image " << listed->sourceImage << " cannot be used: " << error << '\n';
            return JobRunner::BadJob;
        }
        VolumeList::printImageSpace(spaces, imageBytes, out);
    } else if (listed) {
        // The parameters carry a source size of 0, and the size of the content comes back through
        // this variable instead.
        quint64 content = 0;
        const QList<PenSpace> spaces =
            PenSpace::of(JobFileParameters::of(*listed, 0), backend.get(), volumes, &content);
        VolumeList::printSpace(spaces, content, listed->groupBoxFormat, out);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Debug messages of the vexo categories are off unless the user has set logging rules in the
    // environment.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("vexo.*.debug=false"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("vexo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXO_VERSION));
    // The English texts' plural forms live in the English translation.
    QTranslator english;
    // The application does not take ownership of the translator. It is declared after app and so
    // is destroyed first, which also removes it.
    if (english.load(QStringLiteral(":/vexo/languages/vexo_en_GB")))
        QCoreApplication::installTranslator(&english);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Duplicates a source folder onto USB pens without a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption drivesOption(QStringLiteral("drives"),
                                          QStringLiteral("Pens to use: virtual:DIR (folders DIR/E, DIR/F, ...), "
                                                         "system (real USB pens), system+loop (also loop devices), "
                                                         "system+fixed (also USB disks that say they are fixed); "
                                                         "the default is below."),
                                          QStringLiteral("virtual:DIR|system[+loop][+fixed]"));
    const QCommandLineOption listOption(QStringLiteral("list"),
                                        QStringLiteral("Print every volume the pens backend sees, and whether it is "
                                                       "a pen or why not, then exit. With a JOBFILE, the list that "
                                                       "job would see."));
    const QCommandLineOption autoPensOption(QStringLiteral("auto-pens"),
                                            QStringLiteral("Virtual pens only: plug new pens whenever the job asks "
                                                           "for them."));
    const QCommandLineOption reportOption(QStringLiteral("report"),
                                          QStringLiteral("When the job ends, write its table of pens to FILE as CSV "
                                                         "(pen, device or folder, size, result, reason, time, "
                                                         "check); FILE must end in .csv."),
                                          QStringLiteral("FILE"));
    parser.addOption(drivesOption);
    parser.addOption(autoPensOption);
    parser.addOption(reportOption);
    parser.addOption(listOption);
    parser.addPositionalArgument(QStringLiteral("JOBFILE"), QStringLiteral("The job file (*.vexojob) to run."));

    // Built after the last option is added, because the help text lists only what the parser knows
    // by then.
    const QString help = parser.helpText() + u'\n' + Platform::DrivesOption::defaultHelp();

    QTextStream out(stdout);
    QTextStream err(stderr);
    // parse() reports an error and returns, where process() would print and exit by itself. That
    // is why help and version are handled by hand below.
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "vexo-cli: " << parser.errorText() << "\n\n" << help;
        return JobRunner::Usage;
    }
    // Tested before the number of job files, so --help works without a JOBFILE and wins over
    // --list.
    if (parser.isSet(QStringLiteral("help"))) {
        out << help;
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    // The list path leaves before the check for exactly one JOBFILE, since a list needs none.
    if (parser.isSet(listOption))
        return listVolumes(parser.isSet(drivesOption) ? parser.value(drivesOption) : QString(),
                           parser.positionalArguments(), out, err);
    if (parser.positionalArguments().size() != 1) {
        err << "vexo-cli: exactly one JOBFILE is needed\n\n" << help;
        return JobRunner::Usage;
    }

    // A report that cannot be written is said before any pen is touched.
    const QString reportFile = parser.value(reportOption);
    // An option given with an empty value is set too, and is refused here for want of the suffix.
    if (parser.isSet(reportOption)) {
        const QFileInfo report(reportFile);
        // Only the part after the last dot counts, in either case: pens.2.CSV passes and
        // pens.csv.txt does not.
        if (report.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) != 0) {
            err << "vexo-cli: --report writes a CSV table: name a file ending in .csv\n";
            return JobRunner::Usage;
        }
        // A bare name such as pens.csv is checked against the current folder. The file itself is
        // not opened or created here.
        if (!QFileInfo(report.absolutePath()).isDir() || !QFileInfo(report.absolutePath()).isWritable()) {
            err << "vexo-cli: --report: the folder " << report.absolutePath() << " cannot be written\n";
            return JobRunner::Usage;
        }
    }

    QStringList backendArguments;
    if (parser.isSet(drivesOption))
        backendArguments << QStringLiteral("--drives=") + parser.value(drivesOption);
    QString error;
    // Without a window there is nobody to type a password: the system's
    // refusal is reported instead.
    const std::unique_ptr<Platform::DriveBackend> drives =
        Platform::backendFromArguments(backendArguments, &error, false);
    if (!drives) {
        err << "vexo-cli: " << error << '\n';
        return JobRunner::Usage;
    }
    const bool autoPens = parser.isSet(autoPensOption);
    // Refused here with a message, whereas run() would just leave out the helper that plugs pens.
    if (autoPens && !drives->canPlugPens()) {
        err << "vexo-cli: --auto-pens plugs virtual pens only\n";
        return JobRunner::Usage;
    }

    // The progress line and bold text are used only when stdout is a terminal. The runner borrows
    // the backend, which is declared earlier and so outlives it.
    JobRunner runner(out, ::isatty(STDOUT_FILENO) == 1, drives.get());
    // The signal handlers are not installed yet, so Ctrl+C during the checks ends the program at
    // once; no pen has been written and there is nothing to abort.
    if (!runner.load(parser.positionalArguments().constFirst(), &error)) {
        err << "vexo-cli: " << error << '\n';
        return JobRunner::BadJob;
    }
    err << "vexo-cli: pens from " << drives->description() << '\n';
    err.flush();

    // Declared after the runner and so destroyed before it, which means interrupted() cannot reach
    // a runner that is gone.
    InterruptNotifier interrupts;
    QObject::connect(&interrupts, &InterruptNotifier::interrupted, &runner, &JobRunner::interrupt);
    runner.setReportFile(reportFile);
    // A report that could not be written is told below but leaves this status unchanged: the exit
    // code speaks of the job alone.
    const int status = runner.run(autoPens);
    if (!runner.reportError().isEmpty())
        err << "vexo-cli: the report cannot be written to " << reportFile << ": " << runner.reportError() << '\n';
    return status;
}
