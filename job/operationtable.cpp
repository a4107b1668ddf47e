/*
 * Turns the start and end of an operation on a pen into a status in the job's report and a
 * translated line for the job log. A constant table holds what differs between operations, and
 * each call finds its row by operation. started and finished write to the report and hand the text
 * back; weight and name read only the table.
 */
#include "job/operationtable.h"

#include "drive/penoperation.h"
#include "job/processreport.h"

namespace {

// The texts stay untranslated literals in the context OperationTable, the same one the class's tr
// looks in. setStatus is called without a null check, so each row must name a setter.
struct Row
{
    PenOperation operation;
    void (ProcessReport::*setStatus)(QChar, PenStatus);
    const char *name;
    const char *start;
    const char *success;
    const char *failure;
    // A share of the copy, so 0.1 is a tenth of it; the copy's own row holds 0.0, not 1.
    double weight;
};

// Texts are marked here and translated where they are used.
const Row Rows[] = {
    {PenOperation::Format, &ProcessReport::setFormatStatus, QT_TRANSLATE_NOOP("OperationTable", "formatting"),
     QT_TRANSLATE_NOOP("OperationTable", "Starting the formatting process for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Formatting process finished successfully for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Formatting process failed for drive %1"), 0.1},
    {PenOperation::Label, &ProcessReport::setLabelStatus, QT_TRANSLATE_NOOP("OperationTable", "labelling"),
     QT_TRANSLATE_NOOP("OperationTable", "Setting the label (%2) of USB pen drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Labelling process finished successfully for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Labelling process failed for drive %1"), 0.05},
    {PenOperation::Copy, &ProcessReport::setCopyStatus, QT_TRANSLATE_NOOP("OperationTable", "copying"),
     QT_TRANSLATE_NOOP("OperationTable", "Starting the copying process for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Copy process finished successfully for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Copy process failed for drive %1"), 0.0},
    {PenOperation::VirusProtection, &ProcessReport::setVirusProtectionStatus,
     QT_TRANSLATE_NOOP("OperationTable", "virus protection"),
     QT_TRANSLATE_NOOP("OperationTable", "Starting the virus protection process for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Virus protection process finished successfully for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Virus protection process failed for drive %1"), 0.02},
    {PenOperation::Integrity, &ProcessReport::setIntegrityStatus,
     QT_TRANSLATE_NOOP("OperationTable", "integrity check"),
     QT_TRANSLATE_NOOP("OperationTable", "Starting the integrity check for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Integrity check finished successfully for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Integrity check failed for drive %1"), 0.5},
    {PenOperation::Eject, &ProcessReport::setEjectStatus, QT_TRANSLATE_NOOP("OperationTable", "eject"),
     QT_TRANSLATE_NOOP("OperationTable", "Starting the eject process for drive %1."),
     QT_TRANSLATE_NOOP("OperationTable", "Drive %1 is ejected."),
     QT_TRANSLATE_NOOP("OperationTable", "Drive %1 isn't ejected"), 0.02},
};

const Row &row(PenOperation operation)
{
    for (const Row &row : Rows) {
        if (row.operation == operation)
            return row;
    }
    // An operation without a row would reach this, which is undefined behaviour in a release
    // build: a new PenOperation needs its row first.
    Q_UNREACHABLE();
}

} // namespace

// The report is not owned; started and finished use it unchecked, so it must be set and outlive
// the table.
OperationTable::OperationTable(ProcessReport *report)
    : m_report(report)
{
}

QString OperationTable::started(QChar letter, PenOperation operation, const QString &label) const
{
    const Row &r = row(operation);
    (m_report->*r.setStatus)(letter, Processing);
    // The letter fills %1 first and leaves %2 for the label. A label that itself holds %1 goes in
    // last and so stays as typed.
    QString text = tr(r.start).arg(letter);
    if (operation == PenOperation::Label)
        text = text.arg(label);
    return text;
}

LogText OperationTable::finished(QChar letter, PenOperation operation, bool ok, const QString &reason) const
{
    const Row &r = row(operation);
    (m_report->*r.setStatus)(letter, ok ? Successful : Failed);
    if (ok)
        return {tr(r.success).arg(letter)};
    // The failure texts have no full stop, so that a reason can follow: "disk full" on E gives
    // "Copy process failed for drive E: disk full." The reason is appended, not passed to arg.
    QString text = tr(r.failure).arg(letter);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return {text + u'.', true};
}

double OperationTable::weight(PenOperation operation)
{
    return row(operation).weight;
}

QString OperationTable::name(PenOperation operation)
{
    return tr(row(operation).name);
}
