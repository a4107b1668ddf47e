/*
 * Sorts pens into failed and successful as the statuses of their operations come in, and keeps the
 * tables of earlier sets. Statuses pass through setStatus() into the current table and the set's
 * two lists; commitPen() or commitSet() then moves the results to the job's lists. beginSet()
 * leaves the set's lists alone, so the previous set has to be committed before letters are used
 * again.
 */
#include "job/processreport.h"

ProcessReport::ProcessReport(QObject *parent)
    : QObject(parent)
{
}

QStringList ProcessReport::statusNames()
{
    return {tr("Unavailable"), tr("Available"), tr("Processing"), tr("Successful"), tr("Failed")};
}

// The member pointer picks which operation's status is written. A letter without a record has
// nothing stored but is still classified, so the lists can hold a pen the table lacks.
void ProcessReport::setStatus(QChar letter, PenStatus PenRecord::*field, PenStatus status, bool classify)
{
    auto record = table.find(letter);
    if (record != table.end())
        (*record).*field = status;
    if (!classify)
        return;
    if (status == Failed)
        markFailed(letter);
    else if (status == Successful)
        markSucceeded(letter);
}

void ProcessReport::setFormatStatus(QChar letter, PenStatus status)
{
    setStatus(letter, &PenRecord::format, status, true);
}

void ProcessReport::setLabelStatus(QChar letter, PenStatus status)
{
    setStatus(letter, &PenRecord::label, status, true);
}

void ProcessReport::setCopyStatus(QChar letter, PenStatus status)
{
    setStatus(letter, &PenRecord::copy, status, true);
}

void ProcessReport::setVirusProtectionStatus(QChar letter, PenStatus status)
{
    setStatus(letter, &PenRecord::virusProtection, status, true);
}

void ProcessReport::setIntegrityStatus(QChar letter, PenStatus status)
{
    setStatus(letter, &PenRecord::integrity, status, true);
}

void ProcessReport::setEjectStatus(QChar letter, PenStatus status)
{
    setStatus(letter, &PenRecord::eject, status, false);
}

// A failure overrides an earlier success: format Successful puts the pen in the successful list,
// and copy Failed then moves it to the failed one.
void ProcessReport::markFailed(QChar letter)
{
    if (setFailed.contains(letter))
        return;
    setFailed.append(letter);
    setSuccessful.removeAll(letter);
}

void ProcessReport::markSucceeded(QChar letter)
{
    // A pen with a failed operation stays failed whatever succeeds after it,
    // so that it is never counted as a good copy as well.
    if (setSuccessful.contains(letter) || setFailed.contains(letter))
        return;
    setSuccessful.append(letter);
}

void ProcessReport::beginSet(const Tools::PenList &letters)
{
    // Before the first set there is no table worth keeping; later an empty one is kept too, as the
    // flag and not the content decides.
    if (hasTable)
        history.append(table);
    table.clear();
    for (QChar letter : letters)
        table.insert(letter, PenRecord());
    hasTable = true;
}

void ProcessReport::addPens(const Tools::PenList &letters)
{
    for (QChar letter : letters) {
        // take() removes the old record while handing it over, so the history gets a table of just
        // this letter and the other pens' records stay current.
        if (table.contains(letter))
            history.append({{letter, table.take(letter)}});
        table.insert(letter, PenRecord());
    }
    hasTable = true;
}

// Takes the pen out of the set's lists as it adds it to the job's, so a later commitSet() does not
// count it twice.
void ProcessReport::commitPen(QChar letter)
{
    if (setFailed.removeAll(letter) > 0)
        jobFailed.append(letter);
    if (setSuccessful.removeAll(letter) > 0)
        jobSuccessful.append(letter);
}

void ProcessReport::commitSet()
{
    jobFailed.append(setFailed);
    jobSuccessful.append(setSuccessful);
    setFailed.clear();
    setSuccessful.clear();
}

void ProcessReport::finishJob()
{
    if (!table.isEmpty())
        history.append(table);
    commitSet();
}

void ProcessReport::clearLists()
{
    setFailed.clear();
    jobFailed.clear();
    setSuccessful.clear();
    jobSuccessful.clear();
}

void ProcessReport::clearHistory()
{
    history.clear();
}
