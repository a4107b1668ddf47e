/*
 * Starts the program from its command line. Help and version are answered first and end the run
 * with status 0. Otherwise the arguments are split into options and files, a drive backend is made
 * from the options, and the window is built on it and given the first file, if there is one. A
 * wrong option or a backend that cannot be made is reported on stderr with status 2. The window
 * holds a plain pointer to the backend, so it has to go first.
 */
#include "app/pencopier.h"
#include "platform/drivebackend.h"
#include "platform/drivesoption.h"
#include "platform/platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTextStream>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

const char Usage[] = "usage: vexo [--drives=virtual:DIR|system[+loop][+fixed]] [JOBFILE]\n"
                     "       vexo --help | --version\n";

void printHelp(QTextStream &out)
{
    out << Usage
        << "\nDuplicates a source folder onto many USB pens at once, in a window.\n"
           "\nOptions:\n"
           "  --drives=virtual:DIR  virtual pens: every folder DIR/E, DIR/F, ... is a pen\n"
           "  --drives=system       the machine's USB pens; system+loop also takes loop\n"
           "                        devices, system+fixed USB disks that say they are fixed\n"
           "  -h, --help            show this help and exit\n"
           "  --version             show the version, the interface languages and the\n"
           "                        sounds built into the program, and exit\n"
           "\nArguments:\n"
           "  JOBFILE               a job file (*.vexojob) to open\n"
           "\n"
        << Platform::DrivesOption::defaultHelp()
        << "\nvexo-cli runs a job file without a window; see vexo(1) and vexo-cli(1).\n";
}

// Besides the version, names what the program carries inside it, so that an
// installed copy shows that its translations and sounds are there and load.
void printVersion(QTextStream &out)
{
    out << "vexo " << VEXO_VERSION << '\n';
    QStringList languages;
    const QDir languageFolder(QStringLiteral(":/vexo/languages"));
    for (const QString &name : languageFolder.entryList(QDir::Files, QDir::Name)) {
        QTranslator translator;
        // A file counts only when it loads and states its own language; one that fails either test
        // is missing from the line.
        if (translator.load(languageFolder.filePath(name)) && !translator.language().isEmpty())
            languages << translator.language();
    }
    out << "Interface languages: " << (languages.isEmpty() ? QStringLiteral("none") : languages.join(u' ')) << '\n';
    QStringList sounds;
    // These must match the resource names under :/sons/; a missing or empty sound drops out of the
    // list.
    for (const char *name : {"endJob", "removePens", "errorMessage"}) {
        QFile sound(QStringLiteral(":/sons/") + QLatin1String(name));
        if (sound.open(QIODevice::ReadOnly) && sound.size() > 0)
            sounds << QLatin1String(name);
    }
    out << "Sounds: " << (sounds.isEmpty() ? QStringLiteral("none") : sounds.join(u' ')) << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the loop because printVersion already reads from the resources.
    Q_INIT_RESOURCE(vexo_resources);
    // Help and version need no display, so they are answered before the window system is opened.
    for (int i = 1; i < argc; ++i) {
        QTextStream out(stdout);
        // The whole command line is searched, so "vexo --bad --help" prints the help and does not
        // reach the option check.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp(out);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            printVersion(out);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("vexo"));
    // Lets the desktop match the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.norvane.Vexo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXO_VERSION));
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/DejaVu Sans Bold"));

    // Options of our own start with "--"; the first other argument is a job file.
    QStringList options;
    QStringList files;
    // Qt has by now taken out the arguments it handles itself, such as -platform; mid(1) drops the
    // program's name. A single dash does not make an option below: "-x" lands among the files.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments)
        (argument.startsWith(QLatin1String("--")) ? options : files).append(argument);
    // After this loop the backend is given nothing but --drives= options.
    for (const QString &option : options) {
        if (!option.startsWith(QLatin1String("--drives="))) {
            QTextStream(stderr) << "vexo: unknown option " << option << '\n' << Usage;
            return 2;
        }
    }

    QString error;
    // Declared before the window so that it outlives it.
    const std::unique_ptr<Platform::DriveBackend> drives = Platform::backendFromArguments(options, &error);
    if (!drives) {
        QTextStream(stderr) << "vexo: " << error << '\n';
        return 2;
    }

    // The constructor shows the window itself, so a job file is loaded into a window already
    // shown.
    auto window = std::make_unique<PenCopier>(drives.get());
    if (!files.isEmpty())
        window->loadConfigurations(files.first());

    const int status = QApplication::exec();
    // The window's destructor waits for the monitor's threads, so it runs while the backend and
    // the application still exist.
    window.reset();
    return status;
}
