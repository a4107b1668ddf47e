#pragma once

#include <QObject>
#include <QString>

namespace Ui {
class PenCopierClass;
}

namespace Platform {
class DriveBackend;
}

struct JobFile;

// The Review page: the job's settings in words, and what would stop it.
// Start opens only when neither the form's rules nor the controller's
// would refuse the job, so no pen is touched by a job that cannot run.
class ReviewPage : public QObject
{
    Q_OBJECT

public:
    ReviewPage(Ui::PenCopierClass *form, const Platform::DriveBackend *drives, QObject *parent);

    // Reads the label templates again from the (re)translated form.
    void retranslate();
    // Shows a job measured at the given size.
    void fill(const JobFile &job, quint64 sourceSize);

private:
    Ui::PenCopierClass *ui;
    const Platform::DriveBackend *drives;

    struct Templates
    {
        QString sourceFolder;
        QString totalSize;
        QString penLabel;
        QString verification;
        QString fileSystem;
        QString virusProtection;
        QString copies;
        QString ports;
    } templates;
};
