#include "app/formrules.h"

#include "platform/volumelabel.h"

#include <QCoreApplication>

namespace FormRules {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FormRules", text);
}

} // namespace

int portsShown(bool portsEditable, int userPorts, int fixedPorts, int copies)
{
    const int wanted = portsEditable ? userPorts : fixedPorts;
    return qBound(1, wanted, qMax(1, copies));
}

Platform::FileSystem labelFileSystem(bool format, bool ntfs)
{
    return format && ntfs ? Platform::FileSystem::Ntfs : Platform::FileSystem::Fat32;
}

QString labelRefusal(const QString &label, bool format, bool ntfs)
{
    return VolumeLabel::refusal(label, labelFileSystem(format, ntfs));
}

QString labelAdvice(const QString &label, bool format, bool ntfs)
{
    const QString refused = labelRefusal(label, format, ntfs);
    if (!refused.isEmpty())
        return refused;
    const Platform::FileSystem fileSystem = labelFileSystem(format, ntfs);
    const int keeps = VolumeLabel::maxLength(fileSystem);
    const QString kept = VolumeLabel::forVolume(label, fileSystem);
    if (!format) {
        return label.size() <= keeps ? tr("A FAT32 pen keeps up to %1 characters, an NTFS pen %2.")
                                           .arg(keeps)
                                           .arg(VolumeLabel::NtfsLength)
                                     : tr("A FAT32 pen keeps the first %1 characters: \"%2\".").arg(keeps).arg(kept);
    }
    if (fileSystem == Platform::FileSystem::Ntfs) {
        return label.size() <= keeps ? tr("NTFS keeps up to %1 characters.").arg(keeps)
                                     : tr("NTFS keeps the first %1 characters: \"%2\".").arg(keeps).arg(kept);
    }
    return label.size() <= keeps ? tr("FAT32 keeps up to %1 characters.").arg(keeps)
                                 : tr("FAT32 keeps the first %1 characters: \"%2\".").arg(keeps).arg(kept);
}

bool virusProtectionAllowed(bool format, bool ntfs)
{
    return format && ntfs;
}

} // namespace FormRules
