#pragma once

#include "platform/drivebackend.h"

#include <QString>

// The rules that tie the Source page's widgets together, as plain functions
// of plain values.
namespace FormRules {

// The port count the port box shows: the operator's own choice while the
// ports option is on, the preset count while it is off (a preset of 0 or
// less means one port); never more than the copies, nor than the letters.
int portsShown(bool portsEditable, int userPorts, int fixedPorts, int copies);

// The file system a job's labels are checked against: the chosen one when
// the pens are formatted; FAT32's stricter rule when they are not, as a pen
// may come with either.
Platform::FileSystem labelFileSystem(bool format, bool ntfs);

// Why the label cannot go on the job's pens, empty when it can.
QString labelRefusal(const QString &label, bool format, bool ntfs);

// What the operator is told under the label field as they type: the refusal,
// or how long a label the pens take.
QString labelAdvice(const QString &label, bool format, bool ntfs);

// Whether the autorun lock may be chosen: it needs pens formatted as NTFS.
bool virusProtectionAllowed(bool format, bool ntfs);

} // namespace FormRules
