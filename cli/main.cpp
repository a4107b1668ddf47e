#include "cli/interruptnotifier.h"
#include "cli/jobrunner.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"
#include "platform/virtual/virtualdrives.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QLoggingCategory>
#include <QTextStream>

#include <memory>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("vexo.*.debug=false"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("vexo-cli"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Duplicates a source folder onto USB pens without a window."));
    parser.addHelpOption();
    const QCommandLineOption drivesOption(QStringLiteral("drives"),
                                          QStringLiteral("Pens to use: virtual:DIR (folders DIR/E, DIR/F, ...) "
                                                         "or system. Default: virtual pens in the user's data folder."),
                                          QStringLiteral("virtual:DIR|system"));
    const QCommandLineOption autoPensOption(QStringLiteral("auto-pens"),
                                            QStringLiteral("Virtual pens only: plug new pens whenever the job asks "
                                                           "for them."));
    parser.addOption(drivesOption);
    parser.addOption(autoPensOption);
    parser.addPositionalArgument(QStringLiteral("JOBFILE"), QStringLiteral("The job file (*.vexojob) to run."));

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "vexo-cli: " << parser.errorText() << "\n\n" << parser.helpText();
        return JobRunner::Usage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "vexo-cli: exactly one JOBFILE is needed\n\n" << parser.helpText();
        return JobRunner::Usage;
    }

    QStringList backendArguments;
    if (parser.isSet(drivesOption))
        backendArguments << QStringLiteral("--drives=") + parser.value(drivesOption);
    QString error;
    std::unique_ptr<Platform::DriveBackend> drives(Platform::installFromArguments(backendArguments, &error));
    if (!drives) {
        err << "vexo-cli: " << error << '\n';
        return JobRunner::Usage;
    }
    const bool autoPens = parser.isSet(autoPensOption);
    if (autoPens && !qobject_cast<Platform::VirtualDrives *>(drives.get())) {
        err << "vexo-cli: --auto-pens plugs virtual pens only\n";
        Platform::setDrives(nullptr);
        return JobRunner::Usage;
    }

    JobRunner runner(out, ::isatty(STDOUT_FILENO) == 1, drives.get());
    if (!runner.load(parser.positionalArguments().constFirst(), &error)) {
        err << "vexo-cli: " << error << '\n';
        Platform::setDrives(nullptr);
        return JobRunner::BadJob;
    }
    err << "vexo-cli: pens from " << drives->description() << '\n';
    err.flush();

    InterruptNotifier interrupts;
    QObject::connect(&interrupts, &InterruptNotifier::interrupted, &runner, &JobRunner::interrupt);
    const int status = runner.run(autoPens);
    Platform::setDrives(nullptr);
    return status;
}
