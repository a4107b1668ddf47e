/*
 * Lets the operator choose a job file and hands its path to JobFile, which reads or writes it.
 * Opening and saving share one remembered path in the settings, stored before the file is touched,
 * so the next dialog starts there even after a failure. load() and write() take a path already
 * known, leave the remembered one alone and show failures themselves, so a caller need not report
 * them again.
 */
#include "app/jobfiledialogs.h"

#include "app/windowmessages.h"
#include "storage/jobfile.h"
#include "storage/tavrosettings.h"

#include <QFileDialog>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcJobFiles, "vexo.window.jobfile")

namespace {

const QString keyJobFile = QStringLiteral("action_Open_Save");

} // namespace

JobFileDialogs::JobFileDialogs(QWidget *window, SettingsSource settings)
    : QObject(window)
    , window(window)
    , settings(std::move(settings))
{
}

// The last path is returned whole, file name included, so a dialog starts in its folder with that
// file named. Without one, "C:\Docs" becomes "C:/Docs".
QString JobFileDialogs::startFolder(const QString &lastJobFile, QString documents)
{
    if (!lastJobFile.isEmpty())
        return lastJobFile;
    documents.replace(u'\\', u'/');
    return documents;
}

QString JobFileDialogs::dialogStart() const
{
    return startFolder(settings()->value(keyJobFile, QString()), TavroSettings::documentsFolder());
}

std::optional<JobFile> JobFileDialogs::open()
{
    const QString path =
        QFileDialog::getOpenFileName(window, tr("Open Job"), dialogStart(), tr("Vexo job (*.vexojob)"));
    if (path.isEmpty())
        return std::nullopt;
    settings()->setValue(keyJobFile, path);
    return load(path);
}

std::optional<JobFile> JobFileDialogs::load(const QString &path)
{
    QString error;
    // Starts as a plain failure, so the file's name is put before the error only when read()
    // reports a bad value.
    JobFile::Refusal refusal = JobFile::Refusal::Unreadable;
    std::optional<JobFile> job = JobFile::read(path, &error, &refusal);
    if (!job) {
        qCWarning(lcJobFiles) << "the job file could not be read:" << path << error;
        // A bad value names only its key: the file it is in is said first.
        if (refusal == JobFile::Refusal::BadValue)
            error = tr("The job file %1 was not opened.").arg(path) + u'\n' + error;
        WindowMessages::showProblem(window, tr("Open Job"), error);
    } else if (const QStringList ignored = job->ignoredByImage(); !ignored.isEmpty()) {
        // The job runs without them: the operator is told, not left to guess.
        WindowMessages::showProblem(window, tr("Open Job"),
                                    tr("The job writes a disk image; it ignores %1, which do not apply to an image.")
                                        .arg(ignored.join(QStringLiteral(", "))));
    }
    // Ignored settings only bring up a message; the job is still returned.
    return job;
}

void JobFileDialogs::save(const JobFile &job)
{
    const QString chosen =
        QFileDialog::getSaveFileName(window, tr("Save Job"), dialogStart(), tr("Vexo job (*.vexojob)"));
    if (chosen.isEmpty())
        return;
    // The name is completed before it is remembered, so the settings hold the path that is
    // written.
    const QString path = JobFile::withExtension(chosen);
    settings()->setValue(keyJobFile, path);
    write(job, path);
}

bool JobFileDialogs::write(const JobFile &job, const QString &path)
{
    QString error;
    if (job.save(path, &error))
        return true;
    qCWarning(lcJobFiles) << "the job file could not be written:" << path << error;
    WindowMessages::showProblem(window, tr("Save Job"), error);
    return false;
}
