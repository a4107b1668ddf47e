#pragma once

#include "job/logtext.h"

#include <QCoreApplication>
#include <QString>

class ProcessReport;
enum class PenOperation;

// What the controller does when an operation on a pen starts or ends: one row
// per operation gives the report's column, the job log's texts and the share
// of the progress it is worth.
class OperationTable
{
    Q_DECLARE_TR_FUNCTIONS(OperationTable)

public:
    explicit OperationTable(ProcessReport *report);

    // Marks the operation as running and returns its log line. label is the
    // job's label, which the label operation's line names.
    QString started(QChar letter, PenOperation operation, const QString &label) const;
    // Records the result and returns its log line, which names the reason of
    // a failure and stands out when it is one.
    LogText finished(QChar letter, PenOperation operation, bool ok, const QString &reason) const;
    // What the operation is worth in a pen's progress, in shares of its copy
    // (the integrity check's as one by MD5, which reads every copy back).
    static double weight(PenOperation operation);
    // The operation's name in the operator's words, for a job log line.
    static QString name(PenOperation operation);

private:
    ProcessReport *m_report;
};
