/*
 * Tells drive letters by their ASCII ranges alone and strips the drive prefix from target
 * templates.
 */
#include "common/driveletter.h"

namespace DriveLetter {

bool isValid(QChar letter)
{
    const char16_t c = letter.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QChar normalized(QChar letter)
{
    return isValid(letter) ? letter.toUpper() : QChar();
}

QString relativePart(const QString &targetTemplate)
{
    QString rest = targetTemplate;
    if (rest.startsWith(QLatin1String("%1:")))
        rest.remove(0, 3);
    // Slashes of both kinds are skipped, so "%1:/docs" gives "docs" and "%1:/" gives an empty
    // string.
    qsizetype i = 0;
    while (i < rest.size() && (rest.at(i) == u'/' || rest.at(i) == u'\\'))
        ++i;
    return rest.mid(i);
}

} // namespace DriveLetter
