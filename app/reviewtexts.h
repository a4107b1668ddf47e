#pragma once

#include <QString>

struct JobFile;
class QLocale;

// The values the Review page shows for a job, in the current language, and
// why the job cannot start, if it cannot. Each value fills the %1 of its
// label's template.
struct ReviewTexts
{
    QString sourceFolder;
    QString totalSize;
    QString penLabel;
    QString verification;
    QString fileSystem;
    QString virusProtection;
    QString copies;
    QString ports;
    // What a format does to the pens, said before Start; empty without one.
    QString formatWarning;
    // Empty when the job can start.
    QString problem;

    static ReviewTexts of(const JobFile &job, quint64 sourceSize, const QLocale &locale);
};
