#include "storage/jobfile.h"

#include <QSettings>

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

bool JobFile::save(const QString &path) const
{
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
    return file.status() == QSettings::NoError;
}

bool JobFile::virusProtectionAfterLoad(bool format, bool ntfs, bool loadedVirusProtection)
{
    if (!format || ntfs)
        return format;
    return loadedVirusProtection;
}
