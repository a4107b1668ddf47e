#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace Platform {

class DriveBackend;

// The value of "--drives=": virtual pens in a folder, or the system's pens.
struct DrivesOption
{
    enum class Kind { Virtual, System };
    Kind kind = Kind::Virtual;
    QString directory; // Virtual only

    // Parses "virtual:DIR" or "system"; nullopt with a message otherwise.
    static std::optional<DrivesOption> parse(const QString &value, QString *error);

    // Virtual pens in the user's data folder, made on first use.
    static DrivesOption defaultOption();
};

// Creates the backend an option names; null with a message when it cannot
// work here (a missing folder, a backend this platform lacks).
std::unique_ptr<DriveBackend> createBackend(const DrivesOption &option, QString *error);

} // namespace Platform
