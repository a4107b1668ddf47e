#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Ui {
class PenCopierClass;
}

namespace Platform {
class DriveBackend;
}

struct JobFile;
struct ReviewTexts;
class LabelElider;
class QLabel;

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
    LabelElider *sourceFolder = nullptr;

    // Each label of the page, the value of a job it shows, and the label's
    // template in the current language, whose %1 the value fills.
    struct Line
    {
        QLabel *label;
        QString ReviewTexts::*value;
        QString format;
    };
    QList<Line> lines;
};
