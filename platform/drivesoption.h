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
    // System only: "+loop" takes loop devices, "+fixed" USB disks that say
    // they are fixed.
    bool allowLoop = false;
    bool allowFixed = false;
    // Whether the system may ask the desktop for a password; a runner without
    // a window says no.
    bool interactive = true;

    // Parses "virtual:DIR", "system", "system+loop", "system+fixed" or
    // "system+loop+fixed"; nullopt with a message otherwise.
    static std::optional<DrivesOption> parse(const QString &value, QString *error);

    // Real pens when the system's disk service answers, else virtual pens in
    // the user's data folder, made on first use.
    static DrivesOption defaultOption();
    // What defaultOption() chooses, in the words both programs' help and
    // their manual pages use.
    static QString defaultDescription();
    // The paragraph of both programs' --help that says it, on lines of at
    // most 79 characters.
    static QString defaultHelp();
    static QString virtualDefaultFolder();
};

// Creates the backend an option names; null with a message when it cannot
// work here (a missing folder, a service that does not answer).
std::unique_ptr<DriveBackend> createBackend(const DrivesOption &option, QString *error);

} // namespace Platform
