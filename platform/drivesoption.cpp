/*
 * Turns the text of the --drives argument into a DrivesOption, and a DrivesOption into a working
 * backend. parse() accepts or refuses the text without touching a drive or a folder;
 * defaultOption() picks a value when there is no text to parse. createBackend() takes either
 * result and hands the folder or the flags on to the open() of the matching backend. The default
 * is also put into words by defaultDescription(), so that text and defaultOption() have to change
 * together.
 */
#include "platform/drivesoption.h"

#include "platform/virtual/virtualdrives.h"
#ifdef Q_OS_LINUX
#include "platform/linux/linuxdrives.h"
#endif

#include <QDir>
#include <QStandardPaths>

namespace Platform {

std::optional<DrivesOption> DrivesOption::parse(const QString &value, QString *error)
{
    static const QLatin1String virtualPrefix("virtual:");
    static const QLatin1String systemName("system");
    if (value == systemName || value.startsWith(systemName + u'+')) {
        DrivesOption option{Kind::System, {}};
        // For "system+loop+fixed" the part after the name is "+loop+fixed", which splits into
        // "loop" and "fixed". Empty parts are dropped, so plain "system" gives no extras, and
        // naming an extra twice just sets its flag again.
        const QStringList extras = value.mid(systemName.size()).split(u'+', Qt::SkipEmptyParts);
        for (const QString &extra : extras) {
            if (extra == QLatin1String("loop")) {
                option.allowLoop = true;
            } else if (extra == QLatin1String("fixed")) {
                option.allowFixed = true;
            } else {
                if (error)
                    *error = QStringLiteral("unknown \"+%1\" in --drives=%2: use system, system+loop, system+fixed")
                                 .arg(extra, value);
                return std::nullopt;
            }
        }
        // The split above drops the empty part after a last plus, so without this test "system+"
        // would pass as plain "system".
        if (value.endsWith(u'+')) {
            if (error)
                *error = QStringLiteral("--drives=%1 ends with \"+\"").arg(value);
            return std::nullopt;
        }
        return option;
    }
    if (value.startsWith(virtualPrefix)) {
        const QString dir = value.mid(virtualPrefix.size());
        if (dir.isEmpty()) {
            if (error)
                *error = QStringLiteral("--drives=virtual:DIR needs a folder after \"virtual:\"");
            return std::nullopt;
        }
        return DrivesOption{Kind::Virtual, dir};
    }
    if (error)
        *error = QStringLiteral("unknown value \"%1\" for --drives: use virtual:DIR, system, system+loop or "
                                "system+fixed")
                     .arg(value);
    return std::nullopt;
}

QString DrivesOption::virtualDefaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QStringLiteral("/Norvane/vexo/pens");
}

DrivesOption DrivesOption::defaultOption()
{
#ifdef Q_OS_LINUX
    if (LinuxDrives::serviceAvailable())
        return DrivesOption{Kind::System, {}};
#endif
    return DrivesOption{Kind::Virtual, virtualDefaultFolder()};
}

QString DrivesOption::defaultDescription()
{
    return QStringLiteral("the machine's USB pens when the UDisks2 service answers on the system bus, "
                          "else virtual pens in ~/.local/share/Norvane/vexo/pens");
}

QString DrivesOption::defaultHelp()
{
    constexpr qsizetype Width = 79;
    QString lines;
    QString line;
    const QStringList words = (QStringLiteral("Without --drives: ") + defaultDescription() + u'.').split(u' ');
    for (const QString &word : words) {
        // The 1 is the space before the word: a line of 70 characters takes a word of 8 (70 + 1 +
        // 8 = 79) but not one of 9. A word longer than the width stays whole on a line of its own.
        if (!line.isEmpty() && line.size() + 1 + word.size() > Width) {
            lines += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines + line + u'\n';
}

std::unique_ptr<DriveBackend> createBackend(const DrivesOption &option, QString *error)
{
    switch (option.kind) {
    case DrivesOption::Kind::Virtual:
        return VirtualDrives::open(option.directory, error);
    case DrivesOption::Kind::System: {
#ifdef Q_OS_LINUX
        LinuxDrives::Options options;
        options.allowLoop = option.allowLoop;
        options.allowFixed = option.allowFixed;
        options.interactive = option.interactive;
        return LinuxDrives::open(options, error);
#else
        if (error)
            *error = QStringLiteral("--drives=system: real pens are not supported on this system yet");
        return nullptr;
#endif
    }
    }
    return nullptr;
}

} // namespace Platform
