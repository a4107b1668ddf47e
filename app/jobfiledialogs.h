#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TavroSettings;
struct JobFile;

// Opening and saving job files from the window: the file dialogs, which
// start where the last job file was (else in Documents, else at home), the
// ".vexojob" name, and a message with the reason whenever a file cannot be
// read or written.
class JobFileDialogs : public QObject
{
    Q_OBJECT

public:
    // The settings are asked for each time, as the window may make them anew.
    using SettingsSource = std::function<TavroSettings *()>;

    JobFileDialogs(QWidget *window, SettingsSource settings);

    // The job the operator opens; none when they cancel or it cannot be read.
    std::optional<JobFile> open();
    // The job in a given file; none, after saying why, when it cannot be read.
    std::optional<JobFile> load(const QString &path);
    // Asks where to save the job and saves it there.
    void save(const JobFile &job);
    // Saves the job in a given file, saying why when that fails.
    bool write(const JobFile &job, const QString &path);

    // Where the dialogs start: the last job file, else the given folder
    // (Documents, or home where there is none) with forward slashes.
    static QString startFolder(const QString &lastJobFile, QString documents);

private:
    QString dialogStart() const;

    QWidget *window;
    SettingsSource settings;
};
