#pragma once

#include "common/tools.h"
#include "job/jobparameters.h"

#include <QObject>
#include <QPointer>

class PenProtection;

// The job controller: keeps the job's parameters and the table of pens, and
// runs the job on the GUI thread.
class Monitor : public QObject
{
    Q_OBJECT

public:
    // Creates the drive watcher on the installed platform backend and takes
    // the pens it already knows, less the drive the program was started from.
    explicit Monitor(QObject *parent = nullptr);
    ~Monitor() override;

    // Called by the window right before each job starts; starts nothing.
    void setParameters(const JobParameters &parameters);

    // Plugged pens that need not be unplugged first.
    int effectivePluginPens() const;

Q_SIGNALS:
    void penPlugIn(QChar letter);
    void penPlugOut(QChar letter);
    void startCopyWith(int portsUsb, Tools::PenList pluggedPens);

public Q_SLOTS:
    void setPenPlugIn(QChar letter);
    void setPenPlugOut(QChar letter);

protected:
    // The letters of pluggedPens that are not in manualRemovePens, in order.
    Tools::PenList effectivePens() const;
    // The number of pens the next set should have.
    int step() const;

    // The letter of the volume holding a path, QChar() when none does.
    static QChar driveOfPath(const QString &path);

    JobParameters parameters;

    // The pen table. A letter of excludedLetters never enters pluggedPens; a
    // letter leaves pluggedPens and manualRemovePens together; onWorkPens is
    // taken from pluggedPens.
    Tools::PenList excludedLetters;
    Tools::PenList pluggedPens;
    Tools::PenList onWorkPens;
    Tools::PenList manualRemovePens;

    int copiesDone = 0;
    int finishedCount = 0;
    bool jobRunning = false;
    bool aborted = false;
    bool forced = false;

    QPointer<PenProtection> penProtection;

private:
    void tracePenTable(const char *title, QChar letter, const char *closing) const;
};
