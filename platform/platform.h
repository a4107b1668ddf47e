#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

class DriveBackend;

// The backend chosen at start. Installed once by the program (or a test)
// before any job object exists; the installer keeps ownership.
DriveBackend *drives();
void setDrives(DriveBackend *backend);

// Reads "--drives=..." from the arguments (the default when absent), creates
// the backend and installs it. On failure returns null with a message.
// "interactive" lets the system ask the desktop for a password.
DriveBackend *installFromArguments(const QStringList &arguments, QString *error, bool interactive = true);

} // namespace Platform
