#pragma once

#include <QString>

// A byte count as text: unit 0 bytes, 1 KB, 2 MB, 3 GB, anything else picks
// the unit; decimals -1 gives 0 for bytes and KB, 2 for MB and GB.
QString formatSize(qint64 bytes, int unit = 4, int decimals = -1);
