/*
 * Keeps the lists of pens in step as letters come, go and become sources. Pens that can take part
 * are worked out on demand from the plugged ones less those awaiting removal, and missing() holds
 * that count against the size step() gives.
 */
#include "job/pentable.h"

#include <QString>

#include <algorithm>

namespace {

QString lettersText(const Tools::PenList &letters)
{
    return QString(letters.constData(), letters.size());
}

} // namespace

Tools::PenList PenTable::effective() const
{
    Tools::PenList pens = plugged;
    for (QChar letter : manualRemove)
        pens.removeAll(letter);
    return pens;
}

int PenTable::step(int ports, int totalCopies, int copiesDone)
{
    // With 4 ports and 10 copies, 8 done leaves a step of 2; 12 done gives 0, not -2.
    return std::min(ports, std::max(0, totalCopies - copiesDone));
}

int PenTable::missing(int step) const
{
    return std::max(0, step - effectiveCount());
}

PenTable::Arrival PenTable::arrive(QChar letter)
{
    if (excluded.contains(letter))
        return Arrival::Refused;
    if (plugged.contains(letter)) {
        plugged.removeAll(letter);
        manualRemove.removeAll(letter);
        return Arrival::ReportedAgain;
    }
    plugged.append(letter);
    return Arrival::Added;
}

bool PenTable::leave(QChar letter)
{
    plugged.removeAll(letter);
    manualRemove.removeAll(letter);
    return onWork.removeAll(letter) > 0;
}

Tools::PenList PenTable::excludeSource(bool hasSource, QChar sourceLetter)
{
    // From one entry C, jobs with sources D, E and F give C D, then C D E, then C D F: only the
    // third slot is reused.
    if (excluded.size() == 3)
        excluded.removeLast();
    if (hasSource)
        excluded.append(sourceLetter);

    Tools::PenList gone;
    for (QChar letter : std::as_const(excluded)) {
        onWork.removeAll(letter);
        manualRemove.removeAll(letter);
        if (plugged.removeAll(letter) > 0)
            gone.append(letter);
    }
    return gone;
}

QString PenTable::trace() const
{
    return QStringLiteral("plugged %1, on work %2, to remove %3, excluded %4")
        .arg(lettersText(plugged), lettersText(onWork), lettersText(manualRemove), lettersText(excluded));
}
