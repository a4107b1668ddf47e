#pragma once

#include "common/tools.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

// The status of one operation on one pen; a status is its own index into
// ProcessReport::statusNames().
enum PenStatus { Unavailable = 0, Available = 1, Processing = 2, Successful = 3, Failed = 4 };

// The statuses of one pen's operations.
struct PenRecord
{
    PenStatus format = Unavailable;
    PenStatus label = Unavailable;
    PenStatus copy = Unavailable;
    PenStatus virusProtection = Unavailable;
    PenStatus integrity = Unavailable;
    PenStatus eject = Unavailable;
};

// The job's record of what happened to each pen: the statuses of the current
// set, which pens of the set and of the job succeeded or failed, and the
// job's elapsed time. GUI thread.
class ProcessReport : public QObject
{
    Q_OBJECT

public:
    using StatusTable = QHash<QChar, PenRecord>;

    explicit ProcessReport(QObject *parent = nullptr);

    static QStringList statusNames();

    void setFormatStatus(QChar letter, PenStatus status);
    void setLabelStatus(QChar letter, PenStatus status);
    void setCopyStatus(QChar letter, PenStatus status);
    void setVirusProtectionStatus(QChar letter, PenStatus status);
    void setIntegrityStatus(QChar letter, PenStatus status);
    // Never moves the pen between the lists: a pen left in its port still
    // carries a good copy.
    void setEjectStatus(QChar letter, PenStatus status);

    void beginSet(const Tools::PenList &letters);
    void commitSet();
    // With each port on its own: pens join the running ones in the current
    // table (a letter's earlier record goes to the history), and each pen
    // through with its set is moved to the job's lists at once, so that a
    // new pen at its letter starts clean.
    void addPens(const Tools::PenList &letters);
    void commitPen(QChar letter);
    void finishJob();
    void clearLists();
    void clearHistory();

    Tools::PenList failedPens() const { return jobFailed; }
    Tools::PenList successfulPens() const { return jobSuccessful; }
    // Successful pens of the job so far, the current set included.
    int successfulCount() const { return int(jobSuccessful.size() + setSuccessful.size()); }

    void setElapsed(int ms) { elapsedMs = ms; }
    int elapsed() const { return elapsedMs; }

    StatusTable currentTable() const { return table; }
    QList<StatusTable> tableHistory() const { return history; }
    Tools::PenList setFailedPens() const { return setFailed; }
    Tools::PenList setSuccessfulPens() const { return setSuccessful; }

private:
    void setStatus(QChar letter, PenStatus PenRecord::*field, PenStatus status, bool classify);
    void markFailed(QChar letter);
    void markSucceeded(QChar letter);

    Tools::PenList setFailed;
    Tools::PenList jobFailed;
    Tools::PenList setSuccessful;
    Tools::PenList jobSuccessful;
    bool hasTable = false;
    StatusTable table;
    QList<StatusTable> history;
    int elapsedMs = 0;
};
