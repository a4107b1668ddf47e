#include "storage/jobfile.h"

#include "common/jobparameters.h"
#include "common/volumelabel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

const QStringList jobKeys = {
    QStringLiteral("groupBoxIntegrity"), QStringLiteral("radioButtonCheckQuick"), QStringLiteral("radioButtonCheckMd5"),
    QStringLiteral("groupBoxFormat"),    QStringLiteral("radioButtonFat32"),      QStringLiteral("radioButtonNtfs"),
    QStringLiteral("groupBoxVirusProt"), QStringLiteral("spinBoxTotalCopies"),    QStringLiteral("spinBoxThreadNum"),
    QStringLiteral("continuousPorts"),   QStringLiteral("_sourcePath"),           QStringLiteral("_penLabel"),
    QStringLiteral("_sourceImage"),      QStringLiteral("_imageSha256")};

bool isSha256(const QString &text)
{
    return text.size() == 64
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
              });
}

// A value longer than this is shown cut in a refusal, so that the key and the
// rule stay readable.
constexpr qsizetype ShownValueLength = 60;

QString tr(const char *text)
{
    return QCoreApplication::translate("JobFile", text);
}

// Reads the job's keys as the form would hold them: each value exactly as
// the window writes it, or a refusal that names the key and the value. Its
// texts are the job file's own.
class ValueReader
{
public:
    explicit ValueReader(const QSettings &file)
        : file(file)
    {
    }

    // "true" or "false", as Qt writes a boolean.
    void flag(const QString &key, bool &value)
    {
        const std::optional<QString> text = plainText(key);
        if (!text)
            return;
        if (*text == QLatin1String("true"))
            value = true;
        else if (*text == QLatin1String("false"))
            value = false;
        else
            refuse(key, *text, QCoreApplication::translate("JobFile", "It takes true or false."));
    }

    // A whole decimal number from 1 to most; rule says what the count is.
    bool count(const QString &key, int &value, int most, const QString &rule)
    {
        const std::optional<QString> text = plainText(key);
        if (!text)
            return true;
        bool ok = !text->isEmpty()
                  && std::all_of(text->cbegin(), text->cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const int number = ok ? text->toInt(&ok, 10) : 0;
        if (!ok || number < 1 || number > most) {
            refuse(key, *text, rule);
            return false;
        }
        value = number;
        return true;
    }

    void text(const QString &key, QString &value)
    {
        if (const std::optional<QString> text = plainText(key))
            value = *text;
    }

    void refuse(const QString &key, const QString &value, const QString &rule)
    {
        const QString shown =
            value.size() > ShownValueLength ? value.left(ShownValueLength) + QStringLiteral("…") : value;
        reasons << QCoreApplication::translate("JobFile", "The key %1 holds \"%2\". %3").arg(key, shown, rule);
    }

    QStringList reasons;

private:
    // The value as one text, as the file holds it; none when the key is
    // missing or holds something else (an unquoted comma makes a list,
    // "@..." a typed value).
    std::optional<QString> plainText(const QString &key)
    {
        if (!file.contains(key))
            return std::nullopt;
        const QVariant value = file.value(key);
        switch (value.typeId()) {
        case QMetaType::QString:
        // A file this process has just written is read back from Qt's cache,
        // as the values it was given; on disk they are their text.
        case QMetaType::Bool:
        case QMetaType::Int:
            return value.toString();
        default:
            break;
        }
        const QString shown =
            value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
        refuse(key, shown,
               QCoreApplication::translate("JobFile", "It takes one text, in double quotes when it holds a comma."));
        return std::nullopt;
    }

    const QSettings &file;
};

} // namespace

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
    QSettings file(path, QSettings::IniFormat);
    // An empty or foreign file would load as the defaults: a job file must at
    // least hold one of the job's keys.
    const QStringList keys = file.allKeys();
    const bool known =
        std::any_of(keys.cbegin(), keys.cend(), [](const QString &key) { return jobKeys.contains(key); });
    if (file.status() != QSettings::NoError || !known)
        return refuse(Refusal::NotAJob, tr("The file %1 is not a Vexo job.").arg(path));

    JobFile job;
    ValueReader values(file);
    values.flag(QStringLiteral("groupBoxIntegrity"), job.groupBoxIntegrity);
    values.flag(QStringLiteral("radioButtonCheckQuick"), job.radioButtonCheckQuick);
    values.flag(QStringLiteral("radioButtonCheckMd5"), job.radioButtonCheckMd5);
    values.flag(QStringLiteral("groupBoxFormat"), job.groupBoxFormat);
    values.flag(QStringLiteral("radioButtonFat32"), job.radioButtonFat32);
    values.flag(QStringLiteral("radioButtonNtfs"), job.radioButtonNtfs);
    values.flag(QStringLiteral("groupBoxVirusProt"), job.groupBoxVirusProt);
    values.flag(QStringLiteral("continuousPorts"), job.continuousPorts);
    const bool copiesRead =
        values.count(QStringLiteral("spinBoxTotalCopies"), job.spinBoxTotalCopies, JobParameters::MaxCopies,
                     tr("The number of copies is a whole number from 1 to %1.").arg(JobParameters::MaxCopies));
    // The form offers no more ports than copies; with the copies refused, the
    // ports are still checked against the letters.
    const int mostPorts = copiesRead ? JobParameters::mostPorts(job.spinBoxTotalCopies) : JobParameters::MaxPorts;
    values.count(QStringLiteral("spinBoxThreadNum"), job.spinBoxThreadNum, mostPorts,
                 tr("The number of USB ports is a whole number from 1 to %1: no more than the copies, and a pen "
                    "needs a drive letter of its own.")
                     .arg(mostPorts));
    values.text(QStringLiteral("_sourcePath"), job.sourcePath);
    values.text(QStringLiteral("_penLabel"), job.penLabel);
    values.text(QStringLiteral("_sourceImage"), job.sourceImage);
    values.text(QStringLiteral("_imageSha256"), job.imageSha256);
    job.imageSha256 = job.imageSha256.trimmed().toLower();
    if (!job.imageSha256.isEmpty() && !isSha256(job.imageSha256))
        values.refuse(QStringLiteral("_imageSha256"), job.imageSha256, tr("It takes a SHA-256: 64 hexadecimal digits."));
    // The form holds no longer label; one that the chosen file system cannot
    // take is refused when the job is checked, never cut.
    if (job.penLabel.size() > VolumeLabel::NtfsLength)
        values.refuse(QStringLiteral("_penLabel"), job.penLabel, VolumeLabel::refusal(job.penLabel, FileSystem::Ntfs));
    if (!values.reasons.isEmpty())
        return refuse(Refusal::BadValue, values.reasons.join(u'\n'));

    job.groupBoxVirusProt = virusProtectionAfterLoad(job.groupBoxFormat, job.ntfs(), job.groupBoxVirusProt);
    const QString refused = job.conflict();
    if (!refused.isEmpty())
        return refuse(Refusal::Conflict, refused);
    return job;
}

QString JobFile::conflict() const
{
    if (!sourcePath.isEmpty() && !sourceImage.isEmpty())
        return tr("The job names both a source folder and a disk image; it takes one of them.");
    if (!sourceImage.isEmpty())
        return QString();
    if (groupBoxFormat && groupBoxVirusProt && !ntfs())
        return tr("The job asks for the autorun lock on pens formatted as FAT32; the lock needs NTFS.");
    return QString();
}

QStringList JobFile::ignoredByImage() const
{
    QStringList keys;
    if (sourceImage.isEmpty())
        return keys;
    if (groupBoxFormat)
        keys << QStringLiteral("groupBoxFormat");
    if (!penLabel.isEmpty())
        keys << QStringLiteral("_penLabel");
    if (groupBoxVirusProt)
        keys << QStringLiteral("groupBoxVirusProt");
    return keys;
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
    // Absent means sets, so files of jobs in sets keep the usual keys.
    if (continuousPorts)
        file.setValue(QStringLiteral("continuousPorts"), true);
    else
        file.remove(QStringLiteral("continuousPorts"));
    file.setValue(QStringLiteral("_sourcePath"), sourcePath);
    file.setValue(QStringLiteral("_penLabel"), penLabel);
    // Absent means a folder job, so that its files keep the usual keys.
    for (const auto &[key, value] : {std::pair{QStringLiteral("_sourceImage"), sourceImage},
                                     std::pair{QStringLiteral("_imageSha256"), imageSha256}}) {
        if (value.isEmpty())
            file.remove(key);
        else
            file.setValue(key, value);
    }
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
