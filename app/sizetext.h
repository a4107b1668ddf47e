#pragma once

#include <QString>

// Sizes as the operator reads them in the window's language (the default
// locale, which the language switch sets): the unit steps of the job log's
// sizes, with the language's digits, marks and plural.
namespace SizeText {

// bytes, KB, MB or GB, whichever fits; whole bytes and KB, two decimals above.
QString of(quint64 bytes);

} // namespace SizeText
