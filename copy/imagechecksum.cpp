/*
 * Finds the SHA-256 checksum that a .sha256 file beside an image gives for it. besideImage() reads
 * the rows, parse() takes each apart in one of three forms, and the line naming the image wins. An
 * empty result with an empty error means there is no such file; with an error text, the file was
 * of no use.
 */
#include "copy/imagechecksum.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

constexpr qint64 LargestChecksumFile = 1024 * 1024;

struct Line
{
    QString checksum;
    // The name the line gives, without its folders; empty for a bare
    // checksum.
    QString name;
};

// sha256sum starts a line with a backslash when it escaped the name's
// backslashes and line breaks.
QString unescaped(const QString &name)
{
    QString result;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The character after a backslash is taken whole, so an escaped backslash followed by n
        // stays a backslash and an n. A lone backslash at the end is kept.
        if (name.at(i) == u'\\' && i + 1 < name.size()) {
            ++i;
            result.append(name.at(i) == u'n' ? QChar(u'\n') : name.at(i));
        } else {
            result.append(name.at(i));
        }
    }
    return result;
}

bool parse(QString text, Line *line)
{
    bool escaped = false;
    if (text.startsWith(u'\\')) {
        escaped = true;
        text.remove(0, 1);
    }
    QString name;
    QString checksum;
    if (text.startsWith(QLatin1String("SHA256 ("))) {
        // The last ") = " is taken, since the name may contain one. In "SHA256 (a.iso) = HEX" it
        // sits at 13, so the name is the 5 characters from 8 and the checksum starts at 17.
        const qsizetype close = text.lastIndexOf(QLatin1String(") = "));
        if (close < 0)
            return false;
        name = text.mid(8, close - 8);
        checksum = text.mid(close + 4);
    } else {
        const qsizetype space = text.indexOf(u' ');
        checksum = space < 0 ? text : text.left(space);
        if (space >= 0) {
            // "HEX  name" in text mode, "HEX *name" in binary mode.
            const QString rest = text.mid(space + 1);
            if (rest.size() < 2 || (rest.at(0) != u' ' && rest.at(0) != u'*'))
                return false;
            name = rest.mid(1);
        }
    }
    if (!ImageChecksum::isChecksum(checksum))
        return false;
    line->checksum = ImageChecksum::normalized(checksum);
    if (escaped)
        name = unescaped(name);
    // Without a slash lastIndexOf() gives -1, and the whole name is kept.
    line->name = name.mid(name.lastIndexOf(u'/') + 1);
    return true;
}

} // namespace

QString ImageChecksum::besideImage(const QString &imagePath, QString *error)
{
    error->clear();
    const QString path = imagePath + QStringLiteral(".sha256");
    QFile file(path);
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("The checksum file %1 cannot be read: %2").arg(path, file.errorString());
        return QString();
    }
    const QString text = QString::fromUtf8(file.read(LargestChecksumFile));
    QList<Line> lines;
    for (const QString &row : text.split(u'\n')) {
        // Trimming also removes the carriage return of files with Windows line ends. Rows that do
        // not parse are passed over.
        const QString trimmed = row.trimmed();
        Line line;
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'#') && parse(trimmed, &line))
            lines.append(line);
    }
    const QString name = QFileInfo(imagePath).fileName();
    for (const Line &line : std::as_const(lines)) {
        if (line.name == name)
            return line.checksum;
    }
    // A single checksum counts whatever name it gives, so a bare one or a renamed image still
    // works. With several, guessing could pick another file's.
    if (lines.size() == 1)
        return lines.first().checksum;
    *error = lines.isEmpty() ? tr("The checksum file %1 holds no SHA-256 checksum").arg(path)
                             : tr("The checksum file %1 holds no checksum for %2").arg(path, name);
    return QString();
}

bool ImageChecksum::isChecksum(const QString &text)
{
    // SHA-256 has 32 bytes, hence 64 hex digits; either case is accepted.
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 64)
        return false;
    for (QChar c : trimmed) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

QString ImageChecksum::normalized(const QString &text)
{
    // Lower case gives equal checksums equal text; anything else becomes an empty string.
    return isChecksum(text) ? text.trimmed().toLower() : QString();
}
