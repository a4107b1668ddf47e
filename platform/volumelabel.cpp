/*
 * Checks a label's characters against its file system and separately cuts it to the length kept,
 * so refusal() passes an overlong label.
 */
#include "platform/volumelabel.h"

#include <QCoreApplication>

namespace VolumeLabel {

namespace {

const QString everywhereRefused = QStringLiteral("&|<>^%\"");
const QString fatRefused = QStringLiteral("*?.,;:/\\+=[]");

QString tr(const char *text)
{
    return QCoreApplication::translate("VolumeLabel", text);
}

} // namespace

int maxLength(Platform::FileSystem fileSystem)
{
    return fileSystem == Platform::FileSystem::Ntfs ? NtfsLength : FatLength;
}

QString refusal(const QString &label, Platform::FileSystem fileSystem)
{
    const bool fat = fileSystem == Platform::FileSystem::Fat32;
    for (QChar c : label) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return tr("The label cannot hold control characters.");
        if (everywhereRefused.contains(c) || (fat && fatRefused.contains(c)))
            return tr("The label cannot hold the character \"%1\".").arg(c);
        // U+00FF still passes here and U+0100 does not; NTFS takes both.
        if (fat && c.unicode() > 0xff)
            return tr("A FAT32 label cannot hold the character \"%1\".").arg(c);
    }
    return QString();
}

QString forVolume(const QString &label, Platform::FileSystem fileSystem)
{
    // Counts UTF-16 units: 14 plain letters become 11 for FAT32 and stay 14 for NTFS.
    return label.left(maxLength(fileSystem));
}

} // namespace VolumeLabel
