/*
 * Picks the drive backend from the command line: a later --drives= argument replaces an earlier
 * one, and the first that cannot be parsed ends the call.
 */
#include "platform/platform.h"

#include "platform/drivebackend.h"
#include "platform/drivesoption.h"

#include <QDir>

namespace Platform {

std::unique_ptr<DriveBackend> backendFromArguments(const QStringList &arguments, QString *error, bool interactive)
{
    static const QLatin1String prefix("--drives=");
    std::optional<DrivesOption> option;
    for (const QString &argument : arguments) {
        if (argument.startsWith(prefix)) {
            option = DrivesOption::parse(argument.mid(prefix.size()), error);
            if (!option)
                return nullptr;
        }
    }
    if (!option) {
        option = DrivesOption::defaultOption();
        // Only the default folder is made here; one named by an argument is passed on as given.
        if (option->kind == DrivesOption::Kind::Virtual)
            QDir().mkpath(option->directory);
    }
    option->interactive = interactive;
    return createBackend(*option, error);
}

} // namespace Platform
