#pragma once

#include <QMetaType>

// The kind of a tray message; its value is also the index of the message's sound.
enum VexoMessageType { EndJob = 0, RemovePens = 1, ErrorMessage = 2 };

Q_DECLARE_METATYPE(VexoMessageType)
