#pragma once

#include <QChar>
#include <QString>

namespace DriveLetter {

// The character a worker holds when it serves no pen.
inline constexpr QChar None = QLatin1Char('0');

// True for 'A'..'Z' and 'a'..'z'.
bool isValid(QChar letter);

// Upper-case letter for 'a'..'z'/'A'..'Z', QChar() for anything else.
QChar normalized(QChar letter);

// Expands a target template ("%1:" followed by a path relative to the pen's
// root) into the relative part, without the "%1:" prefix and leading slashes.
QString relativePart(const QString &targetTemplate);

} // namespace DriveLetter
