/*
 * Decides whether a file system can take a label and words the reason when it cannot. The length
 * is tested first, then the characters from left to right, so only the first fault found is
 * reported.
 */
#include "common/volumelabel.h"

#include <QCoreApplication>

namespace VolumeLabel {

namespace {

const QString everywhereRefused = QStringLiteral("&|<>^%\"");
const QString fatRefused = QStringLiteral("*?.,;:/\\+=[]");

// A free function has no tr() of its own; n fills in %n and picks the plural form.
QString tr(const char *text, const char *disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("VolumeLabel", text, disambiguation, n);
}

} // namespace

int maxLength(FileSystem fileSystem)
{
    return fileSystem == FileSystem::Ntfs ? NtfsLength : FatLength;
}

FileSystem checkedAgainst(bool format, FileSystem chosen)
{
    return format ? chosen : FileSystem::Fat32;
}

QString refusal(const QString &label, FileSystem fileSystem)
{
    const bool fat = fileSystem == FileSystem::Fat32;
    // Counts UTF-16 units, so an emoji usually counts as two or more.
    const int length = int(label.size());
    if (length > maxLength(fileSystem)) {
        return fat ? tr("A FAT32 label holds at most %1 characters; this one has %n.", nullptr, length).arg(FatLength)
                   : tr("An NTFS label holds at most %1 characters; this one has %n.", nullptr, length).arg(NtfsLength);
    }
    for (QChar c : label) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return tr("The label cannot hold control characters.");
        if (everywhereRefused.contains(c) || (fat && fatRefused.contains(c)))
            return tr("The label cannot hold the character \"%1\".").arg(c);
        // 0xff is the last Latin-1 code: "é" (0xe9) passes, "€" (0x20ac) is refused.
        if (fat && c.unicode() > 0xff)
            return tr("A FAT32 label cannot hold the character \"%1\".").arg(c);
    }
    return QString();
}

} // namespace VolumeLabel
