#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace Platform {

class DriveBackend;

// Reads "--drives=..." from the arguments (the default when absent) and
// creates that backend; the caller owns it and hands it to whoever needs it.
// On failure returns null with a message. "interactive" lets the system ask
// the desktop for a password.
std::unique_ptr<DriveBackend> backendFromArguments(const QStringList &arguments, QString *error,
                                                   bool interactive = true);

} // namespace Platform
