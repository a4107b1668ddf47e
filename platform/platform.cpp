#include "platform/platform.h"

#include "platform/drivebackend.h"
#include "platform/drivesoption.h"

#include <QDir>

#include <atomic>

namespace Platform {

namespace {
std::atomic<DriveBackend *> current{nullptr};
}

DriveBackend *drives()
{
    return current.load(std::memory_order_acquire);
}

void setDrives(DriveBackend *backend)
{
    current.store(backend, std::memory_order_release);
}

DriveBackend *installFromArguments(const QStringList &arguments, QString *error, bool interactive)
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
        if (option->kind == DrivesOption::Kind::Virtual)
            QDir().mkpath(option->directory);
    }
    option->interactive = interactive;
    std::unique_ptr<DriveBackend> backend = createBackend(*option, error);
    if (!backend)
        return nullptr;
    DriveBackend *raw = backend.release();
    setDrives(raw);
    return raw;
}

} // namespace Platform
