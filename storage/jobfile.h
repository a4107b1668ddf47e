#pragma once

#include <QString>

// The settings of one duplication job as a job file holds them: the state of
// the settings widgets, one key each. Missing keys take the defaults below.
struct JobFile
{
    bool groupBoxIntegrity = false;
    bool radioButtonCheckQuick = true;
    bool radioButtonCheckMd5 = false;
    bool groupBoxFormat = false;
    bool radioButtonFat32 = true;
    bool radioButtonNtfs = false;
    bool groupBoxVirusProt = false;
    int spinBoxTotalCopies = 1;
    int spinBoxThreadNum = 1;
    QString sourcePath;
    QString penLabel;

    // Reads a job file; a path that does not exist or is no job file gives
    // the defaults. The loaded virus protection is not yet ruled on: see
    // virusProtectionAfterLoad().
    static JobFile load(const QString &path);
    // Writes the eleven keys, leaving any other key of the file in place;
    // false when the file could not be written.
    bool save(const QString &path) const;

    // The virus protection a loaded job ends up with: off when the pens are
    // not formatted, on when they are formatted as NTFS, as loaded otherwise.
    static bool virusProtectionAfterLoad(bool format, bool ntfs, bool loadedVirusProtection);
};
