/*
 * Derives what the form may show or accept from its current choices, keeping nothing between
 * calls. The label advice asks for the refusal first, and both take their file system from
 * labelFileSystem(), so the length named belongs to the rule applied.
 */
#include "app/formrules.h"

#include "common/jobparameters.h"
#include "common/volumelabel.h"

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
    // The upper bound must be at least 1, as qBound needs. Were it 4, a wish for 6 would give 4
    // and a preset of 0 would give 1.
    return qBound(1, wanted, JobParameters::mostPorts(copies));
}

Platform::FileSystem labelFileSystem(bool format, bool ntfs)
{
    return VolumeLabel::checkedAgainst(format, ntfs ? Platform::FileSystem::Ntfs : Platform::FileSystem::Fat32);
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
    // Tested before the file system, so unformatted pens get the reason for their limit even with
    // ntfs set.
    if (!format)
        return tr("Up to %1 characters: a pen that is not formatted may be FAT32.").arg(keeps);
    if (fileSystem == Platform::FileSystem::Ntfs)
        return tr("NTFS keeps up to %1 characters.").arg(keeps);
    return tr("FAT32 keeps up to %1 characters.").arg(keeps);
}

bool virusProtectionAllowed(bool format, bool ntfs)
{
    return format && ntfs;
}

} // namespace FormRules
