#include "app/pencopier.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("vexo"));

    Q_INIT_RESOURCE(vexo_resources);
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/DejaVu Sans Bold"));

    // Options of our own start with "--"; the first other argument is a job file.
    QStringList options;
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments)
        (argument.startsWith(QLatin1String("--")) ? options : files).append(argument);
    for (const QString &option : options) {
        if (!option.startsWith(QLatin1String("--drives="))) {
            QTextStream(stderr) << "vexo: unknown option " << option
                                << "\nusage: vexo [--drives=virtual:DIR|system] [JOBFILE]\n";
            return 2;
        }
    }

    QString error;
    std::unique_ptr<Platform::DriveBackend> drives(Platform::installFromArguments(options, &error));
    if (!drives) {
        QTextStream(stderr) << "vexo: " << error << '\n';
        return 2;
    }

    auto window = std::make_unique<PenCopier>();
    if (!files.isEmpty())
        window->loadConfigurations(files.first());

    const int status = QApplication::exec();
    window.reset();
    Platform::setDrives(nullptr);
    return status;
}
