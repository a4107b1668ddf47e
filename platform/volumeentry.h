#pragma once

#include <QChar>
#include <QString>

namespace Platform {

// One volume a backend sees, pen or not, with why it is not a pen.
struct VolumeEntry
{
    QChar letter;   // null unless a pen
    QString device; // a device, or the folder of a virtual pen
    quint64 size = 0;
    QString fileSystem;
    QString label;
    QString refusal; // empty for a pen
    // The physical port the pen is plugged into, the same for every pen in
    // that port; empty when the backend cannot tell (virtual pens, loop
    // devices).
    QString port;
};

} // namespace Platform
