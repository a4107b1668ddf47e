#pragma once

#include "platform/drivebackend.h"

#include <QString>

// What a pen's volume label may hold, said once for the window, the
// command-line runner, the job validation and the label operations.
namespace VolumeLabel {

// Longest volume label each file system keeps; "autorun.inf" always gets the
// whole label.
inline constexpr int FatLength = 11;
inline constexpr int NtfsLength = 32;
int maxLength(Platform::FileSystem fileSystem);

// Why a label cannot be written on a file system, in a sentence for the
// operator; empty when it can. Control characters and the command
// interpreter's special characters are refused everywhere, so that a label
// stays one plain line wherever it is written; FAT also refuses the
// characters its directory entries cannot hold and anything outside Latin-1.
QString refusal(const QString &label, Platform::FileSystem fileSystem);

// The part of a label the volume keeps.
QString forVolume(const QString &label, Platform::FileSystem fileSystem);

} // namespace VolumeLabel
