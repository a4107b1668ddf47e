/*
 * Turns typed source texts into a translated sentence to show, or an empty string when there is
 * nothing to object to. The path checks stop at the first failure, so a later test can rely on the
 * earlier ones. The label lookup finds and decodes the folder's file, then hands the text to a
 * parser that touches no disk.
 */
#include "app/sourcerules.h"

#include "copy/imagechecksum.h"
#include "copy/imagesource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>

namespace SourceRules {

QString problem(const QString &path)
{
    if (path.trimmed().isEmpty())
        return QCoreApplication::translate("SourceRules", "Type or choose the folder to copy.");
    const QFileInfo info(path);
    // Tested before existence, because a relative path would be looked up from the program's
    // working directory and might be found there by chance.
    if (info.isRelative())
        return QCoreApplication::translate("SourceRules", "Give the whole path of the folder, from the root.");
    if (!info.exists())
        return QCoreApplication::translate("SourceRules", "This folder does not exist.");
    if (!info.isDir())
        return QCoreApplication::translate("SourceRules", "This is a file; choose a folder.");
    // On Unix a folder needs the execute permission to be entered as well as the read permission
    // to be listed.
    if (!info.isReadable() || !info.isExecutable())
        return QCoreApplication::translate("SourceRules", "This folder cannot be read.");
    return QString();
}

QString emptyProblem()
{
    return QCoreApplication::translate("SourceRules", "This folder holds nothing to copy.");
}

QString imageProblem(const QString &path, qint64 *knownSize)
{
    // Set before the first return, so a caller never reads a stale size after a refusal.
    if (knownSize)
        *knownSize = -1;
    if (path.trimmed().isEmpty())
        return QCoreApplication::translate("SourceRules", "Type or choose the disk image to write.");
    const QFileInfo info(path);
    if (info.isRelative())
        return QCoreApplication::translate("SourceRules", "Give the whole path of the disk image, from the root.");
    if (!info.exists())
        return QCoreApplication::translate("SourceRules", "This file does not exist.");
    if (info.isDir())
        return QCoreApplication::translate("SourceRules", "This is a folder; choose a disk image.");
    if (!info.isFile() || !info.isReadable())
        return QCoreApplication::translate("SourceRules", "This file cannot be read.");
    ImageSource source(path);
    QString refusal;
    if (!source.open(&refusal))
        return QCoreApplication::translate("SourceRules", "This is no disk image that can be written: %1").arg(refusal);
    if (knownSize)
        *knownSize = source.knownSize();
    return QString();
}

QString checksumProblem(const QString &text)
{
    if (text.trimmed().isEmpty() || ImageChecksum::isChecksum(text))
        return QString();
    return QCoreApplication::translate("SourceRules", "A SHA-256 is 64 hexadecimal digits.");
}

// The first label line inside an autorun section wins, even when its value is empty. For
// "[AutoRun]", then "Label = "My Pen"", the result is My Pen; the same line under another section
// is ignored.
QString autorunLabelOfText(const QString &text)
{
    bool inAutorun = false;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        // Trimming also takes off the carriage return that Windows line ends leave after the
        // split.
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inAutorun =
                line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("autorun"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inAutorun || line.startsWith(u';'))
            continue;
        // Only the first equals sign splits the line, so "label=A=B" gives "A=B".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.left(equals).trimmed().compare(QLatin1String("label"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // The length test keeps a value that is one lone quote, which both starts and ends with a
        // quote.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

QString autorunLabel(const QString &folder)
{
    // An empty path would make QDir mean the current directory, and a label from there would be
    // returned.
    if (folder.isEmpty())
        return QString();
    // The name of the file itself is not case-sensitive on the pens either.
    const QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Stays as the name to open when no entry matches; the open then fails and the label is empty.
    QString name = QStringLiteral("autorun.inf");
    for (const QString &entry : found) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            name = entry;
            break;
        }
    }
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Written on Windows, such a file is often UTF-16 with a byte order mark.
    QTextStream stream(&file);
    stream.setAutoDetectUnicode(true);
    return autorunLabelOfText(stream.readAll());
}

} // namespace SourceRules
