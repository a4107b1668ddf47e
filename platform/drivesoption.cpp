#include "platform/drivesoption.h"

#include "platform/virtual/virtualdrives.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Platform {

std::optional<DrivesOption> DrivesOption::parse(const QString &value, QString *error)
{
    static const QLatin1String virtualPrefix("virtual:");
    if (value == QLatin1String("system"))
        return DrivesOption{Kind::System, {}};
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
        *error = QStringLiteral("unknown value \"%1\" for --drives: use virtual:DIR or system").arg(value);
    return std::nullopt;
}

DrivesOption DrivesOption::defaultOption()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return DrivesOption{Kind::Virtual, base + QStringLiteral("/Norvane/vexo/pens")};
}

std::unique_ptr<DriveBackend> createBackend(const DrivesOption &option, QString *error)
{
    switch (option.kind) {
    case DrivesOption::Kind::Virtual:
        return VirtualDrives::open(option.directory, error);
    case DrivesOption::Kind::System:
        if (error)
            *error = QStringLiteral("--drives=system: real pens are not supported by this build yet; "
                                    "use --drives=virtual:DIR");
        return nullptr;
    }
    return nullptr;
}

} // namespace Platform
