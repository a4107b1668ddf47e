#pragma once

#include "common/filesystem.h"

#include <QString>

// What a pen's volume label may hold, said once for the job file, the
// window, the command-line runner, the job validation and the label
// operations.
namespace VolumeLabel {

// Longest volume label each file system keeps. A longer label is refused,
// never cut: a pen gets the label its job asks for or the job does not run.
inline constexpr int FatLength = 11;
inline constexpr int NtfsLength = 32;
int maxLength(FileSystem fileSystem);

// The file system a job's label is checked against: the chosen one when the
// pens are formatted; FAT32's stricter rule when they are not, as a pen may
// come with either.
FileSystem checkedAgainst(bool format, FileSystem chosen);

// Why a label cannot be written on a file system, in a sentence for the
// operator; empty when it can. Control characters and the command
// interpreter's special characters are refused everywhere, so that a label
// stays one plain line wherever it is written; FAT also refuses the
// characters its directory entries cannot hold and anything outside Latin-1.
QString refusal(const QString &label, FileSystem fileSystem);

} // namespace VolumeLabel
