/*
 * Turns a byte count into text, choosing the unit first because the default decimals depend on it.
 * The limits are 1023 of the smaller unit: 1022 reads "1022 bytes", 1023 reads "1 KB" and 1047552
 * reads "1.00 MB".
 */
#include "copy/formatsize.h"

QString formatSize(qint64 bytes, int unit, int decimals)
{
    if (unit < 0 || unit > 3) {
        // The steps sit at 1023, not 1024, so that no text reads "1024 KB".
        if (bytes < 1023)
            unit = 0;
        else if (bytes < 1047552LL)
            unit = 1;
        else if (bytes < 1072693248LL)
            unit = 2;
        else
            unit = 3;
    }
    static const double factors[] = {1.0, 1.0 / 1024, 1.0 / 1048576, 1.0 / 1073741824};
    static const char *const names[] = {"bytes", "KB", "MB", "GB"};
    if (decimals == -1)
        decimals = unit < 2 ? 0 : 2;
    const double value = double(bytes) * factors[unit];
    return QString::number(value, 'f', decimals) + u' ' + QLatin1String(names[unit]);
}
