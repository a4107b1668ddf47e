#pragma once

#include <QChar>
#include <QList>
#include <QMetaType>

namespace Tools {

// Drive letters in the order they were added; the job controller and the
// window exchange pens and sets as such lists.
using PenList = QList<QChar>;

} // namespace Tools
