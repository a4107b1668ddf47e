#include "app/sizetext.h"

#include <QCoreApplication>
#include <QLocale>

namespace SizeText {

QString of(quint64 count)
{
    // The steps sit at 1023, not 1024, so that no text reads "1024 KB".
    if (count < 1023)
        return QCoreApplication::translate("SizeText", "%Ln byte(s)", nullptr, int(count));
    static const char *const units[] = {"KB", "MB", "GB"};
    const int unit = count < 1047552ULL ? 0 : count < 1072693248ULL ? 1 : 2;
    const double value = double(count) / double(1ULL << (10 * (unit + 1)));
    return QLocale().toString(value, 'f', unit == 0 ? 0 : 2) + u' ' + QLatin1String(units[unit]);
}

} // namespace SizeText
