#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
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

    QTextStream err(stderr);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "vexo-cli: " << parser.errorText() << "\n\n" << parser.helpText();
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "vexo-cli: exactly one JOBFILE is needed\n\n" << parser.helpText();
        return 2;
    }

    QStringList backendArguments;
    if (parser.isSet(drivesOption))
        backendArguments << QStringLiteral("--drives=") + parser.value(drivesOption);
    QString error;
    std::unique_ptr<Platform::DriveBackend> drives(Platform::installFromArguments(backendArguments, &error));
    if (!drives) {
        err << "vexo-cli: " << error << '\n';
        return 2;
    }

    err << "vexo-cli: pens from " << drives->description() << "; running jobs is not part of this build yet\n";
    Platform::setDrives(nullptr);
    return 3;
}
