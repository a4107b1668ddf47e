#pragma once

#include "common/tools.h"

// The controller's table of pens, as plain lists: no thread, no signal, so a
// test can drive it directly. A letter of `excluded` never enters `plugged`;
// a letter leaves `plugged` and `manualRemove` together; `onWork` is taken
// from `plugged`.
class PenTable
{
public:
    // What an arrival did to the table.
    enum class Arrival { Refused, Added, ReportedAgain };

    // Letters never treated as pens: the start-up drive, the first job's
    // source drive and the latest job's (QChar() for a slot on no pen).
    Tools::PenList excluded;
    // Pens plugged now, in the order they arrived.
    Tools::PenList plugged;
    // Pens of the set being processed.
    Tools::PenList onWork;
    // Pens a set has used (or turned away) that must be unplugged before
    // they can take part again.
    Tools::PenList manualRemove;

    // The letters of plugged that are not in manualRemove, in order.
    Tools::PenList effective() const;
    int effectiveCount() const { return int(effective().size()); }

    // The number of pens the next set should have.
    static int step(int ports, int totalCopies, int copiesDone);
    // How many pens a set of `step` pens still lacks.
    int missing(int step) const;

    bool isExcluded(QChar letter) const { return excluded.contains(letter); }

    // A pen arrives. A pen reported again without a removal (after it was
    // reformatted, say) leaves the table until it arrives once more.
    Arrival arrive(QChar letter);
    // A pen leaves: it is gone from every list. True when it was part of
    // the set being processed.
    bool leave(QChar letter);

    // Keeps the job's source drive in the exclusion slots (see `excluded`;
    // a job without a source only frees the third slot) and takes every
    // excluded letter out of the lists; returns the letters that were
    // plugged and so must be reported as gone.
    Tools::PenList excludeSource(bool hasSource, QChar sourceLetter);

    // The table in a line, for the diagnostic trace.
    QString trace() const;
};
