#pragma once

#include <QMetaType>

// The operations a job does to a pen, in the order a set runs them.
enum class PenOperation { Format, Label, Copy, VirusProtection, Integrity, Eject };

Q_DECLARE_METATYPE(PenOperation)
