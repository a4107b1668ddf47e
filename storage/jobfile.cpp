#include "storage/jobfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <QSettings>
#include <algorithm>

namespace {

const QStringList jobKeys = {QStringLiteral("groupBoxIntegrity"),
                             QStringLiteral("radioButtonCheckQuick"),
                             QStringLiteral("radioButtonCheckMd5"),
                             QStringLiteral("groupBoxFormat"),
                             QStringLiteral("radioButtonFat32"),
                             QStringLiteral("radioButtonNtfs"),
                             QStringLiteral("groupBoxVirusProt"),
                             QStringLiteral("spinBoxTotalCopies"),
                             QStringLiteral("spinBoxThreadNum"),
                             QStringLiteral("_sourcePath"),
                             QStringLiteral("_penLabel")};

QString tr(const char *text)
{
    return QCoreApplication::translate("JobFile", text);
}

} // namespace

JobFile JobFile::load(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    const JobFile defaults;
    JobFile job;
    job.groupBoxIntegrity = file.value(QStringLiteral("groupBoxIntegrity"), defaults.groupBoxIntegrity).toBool();
    job.radioButtonCheckQuick =
        file.value(QStringLiteral("radioButtonCheckQuick"), defaults.radioButtonCheckQuick).toBool();
    job.radioButtonCheckMd5 = file.value(QStringLiteral("radioButtonCheckMd5"), defaults.radioButtonCheckMd5).toBool();
    job.groupBoxFormat = file.value(QStringLiteral("groupBoxFormat"), defaults.groupBoxFormat).toBool();
    job.radioButtonFat32 = file.value(QStringLiteral("radioButtonFat32"), defaults.radioButtonFat32).toBool();
    job.radioButtonNtfs = file.value(QStringLiteral("radioButtonNtfs"), defaults.radioButtonNtfs).toBool();
    job.groupBoxVirusProt = file.value(QStringLiteral("groupBoxVirusProt"), defaults.groupBoxVirusProt).toBool();
    job.spinBoxTotalCopies = file.value(QStringLiteral("spinBoxTotalCopies"), defaults.spinBoxTotalCopies).toInt();
    job.spinBoxThreadNum = file.value(QStringLiteral("spinBoxThreadNum"), defaults.spinBoxThreadNum).toInt();
    job.sourcePath = file.value(QStringLiteral("_sourcePath"), defaults.sourcePath).toString();
    job.penLabel = file.value(QStringLiteral("_penLabel"), defaults.penLabel).toString();
    return job;
}

std::optional<JobFile> JobFile::read(const QString &path, QString *error, Refusal *refusal)
{
    const auto refuse = [error, refusal](Refusal kind, const QString &reason) {
        if (error)
            *error = reason;
        if (refusal)
            *refusal = kind;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return refuse(Refusal::Unreadable, tr("The file %1 cannot be read.").arg(path));
    {
        // An empty or foreign file would load as the defaults: a job file
        // must at least hold one of the job's keys.
        QSettings file(path, QSettings::IniFormat);
        const QStringList keys = file.allKeys();
        const bool known =
            std::any_of(keys.cbegin(), keys.cend(), [](const QString &key) { return jobKeys.contains(key); });
        if (file.status() != QSettings::NoError || !known)
            return refuse(Refusal::NotAJob, tr("The file %1 is not a Vexo job.").arg(path));
    }
    JobFile job = load(path);
    job.groupBoxVirusProt = virusProtectionAfterLoad(job.groupBoxFormat, job.ntfs(), job.groupBoxVirusProt);
    const QString refused = job.conflict();
    if (!refused.isEmpty())
        return refuse(Refusal::Conflict, refused);
    return job;
}

QString JobFile::conflict() const
{
    if (groupBoxFormat && groupBoxVirusProt && !ntfs())
        return tr("The job asks for the autorun lock on pens formatted as FAT32; the lock needs NTFS.");
    return QString();
}

QString JobFile::withExtension(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".vexojob") : path;
}

bool JobFile::save(const QString &path, QString *error) const
{
    {
        // QSettings would say no more than "access error".
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite)) {
            if (error)
                *error = tr("The file %1 cannot be written: %2").arg(path, probe.errorString());
            return false;
        }
    }
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("groupBoxIntegrity"), groupBoxIntegrity);
    file.setValue(QStringLiteral("radioButtonCheckQuick"), radioButtonCheckQuick);
    file.setValue(QStringLiteral("radioButtonCheckMd5"), radioButtonCheckMd5);
    file.setValue(QStringLiteral("groupBoxFormat"), groupBoxFormat);
    file.setValue(QStringLiteral("radioButtonFat32"), radioButtonFat32);
    file.setValue(QStringLiteral("radioButtonNtfs"), radioButtonNtfs);
    file.setValue(QStringLiteral("groupBoxVirusProt"), groupBoxVirusProt);
    file.setValue(QStringLiteral("spinBoxTotalCopies"), spinBoxTotalCopies);
    file.setValue(QStringLiteral("spinBoxThreadNum"), spinBoxThreadNum);
    file.setValue(QStringLiteral("_sourcePath"), sourcePath);
    file.setValue(QStringLiteral("_penLabel"), penLabel);
    file.sync();
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = tr("The file %1 cannot be written.").arg(path);
        return false;
    }
    return true;
}

bool JobFile::virusProtectionAfterLoad(bool format, bool ntfs, bool loadedVirusProtection)
{
    Q_UNUSED(ntfs)
    return format && loadedVirusProtection;
}
