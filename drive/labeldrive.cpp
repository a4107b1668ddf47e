#include "drive/labeldrive.h"

#include "drive/drivelog.h"
#include "platform/drivebackend.h"
#include "platform/volumelabel.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

namespace {

const QLatin1String AutorunTemplate("%1:/autorun.inf");

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCDebug(lcDrive).noquote() << "cannot write" << path << ":" << file.errorString();
        return false;
    }
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCDebug(lcDrive).noquote() << "cannot write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

bool writeAutorun(QChar letter, const QString &label, Platform::DriveBackend *backend)
{
    const QString path = backend->pathOnPen(letter, AutorunTemplate);
    if (path.isEmpty()) {
        qCDebug(lcDrive) << "label of" << letter << ": pen not present";
        return false;
    }

    if (!QFile::exists(path)) {
        const bool written = writeText(path, QLatin1String("[autorun]\nlabel=") + label + u'\n');
        return backend->setAttributes(path, Platform::Attribute::Hidden | Platform::Attribute::ReadOnly) && written;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Rewriting a file we could not read would empty it.
        qCDebug(lcDrive).noquote() << "cannot read" << path << ":" << file.errorString() << "- left as it is";
        return false;
    }
    QStringDecoder decoder(QStringConverter::System);
    const QString text = decoder.decode(file.readAll());
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        qCDebug(lcDrive).noquote() << "cannot read" << path << "- left as it is";
        return false;
    }

    const quint32 restore = backend->attributes(path);
    if (!backend->setAttributes(path, Platform::Attribute::Normal)) {
        qCDebug(lcDrive).noquote() << "cannot make" << path << "writable - left as it is";
        return false;
    }
    const bool written = writeText(path, relabelAutorun(text, label));
    return backend->setAttributes(path, restore) && written;
}

} // namespace

QString relabelAutorun(const QString &text, const QString &label)
{
    QString input = text;
    QTextStream in(&input, QIODevice::ReadOnly);
    QString result;
    bool headerSeen = false;
    QString line;
    // The null string at the end counts as one more empty line, as it always has.
    do {
        line = in.readLine();
        if (line.contains(QLatin1String("[autorun]"), Qt::CaseInsensitive)) {
            headerSeen = true;
            result += line + QLatin1String("\nlabel=") + label + u'\n';
        } else if (!headerSeen || !line.contains(QLatin1String("label="), Qt::CaseInsensitive)) {
            result += line + u'\n';
        }
    } while (!line.isNull());
    return result;
}

bool labelDrive(QChar letter, const QString &label, Platform::DriveBackend *backend, Platform::FileSystem fileSystem,
                AutorunFile autorun, QString *reason)
{
    if (label.isEmpty())
        return true;
    const QString refused = VolumeLabel::refusal(label, fileSystem);
    if (!refused.isEmpty()) {
        qCWarning(lcDrive).noquote() << "label of" << letter << "refused:" << label << "-" << refused;
        if (reason)
            *reason = refused;
        return false;
    }
    if (!backend) {
        qCWarning(lcDrive) << "label of" << letter << ": no drive backend installed";
        if (reason)
            *reason = QCoreApplication::translate("Drive", "no drive backend");
        return false;
    }

    QString error;
    const QString volumeLabel = VolumeLabel::forVolume(label, fileSystem);
    const bool labelled = backend->setLabel(letter, volumeLabel, &error);
    if (!labelled)
        qCWarning(lcDrive).noquote() << "volume label of" << letter << "failed:" << error;
    const bool autorunDone = autorun == AutorunFile::LeaveToSource || writeAutorun(letter, label, backend);
    qCDebug(lcDrive) << "label of" << letter << volumeLabel << "volume:" << labelled << "autorun.inf:" << autorunDone;
    if (reason && !labelled)
        *reason = error;
    else if (reason && !autorunDone)
        *reason = QCoreApplication::translate("Drive", "autorun.inf could not be written");
    return labelled && autorunDone;
}
