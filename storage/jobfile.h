#pragma once

#include <QString>

#include <optional>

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
    // Each port runs on its own (key continuousPorts, written only when set).
    bool continuousPorts = false;
    QString sourcePath;
    QString penLabel;
    // A disk image instead of the source folder (key _sourceImage), and the
    // SHA-256 it must have (key _imageSha256); both written only when set.
    QString sourceImage;
    QString imageSha256;

    // Why a job file gave no job.
    enum class Refusal {
        Unreadable, // missing, a folder, or not readable
        NotAJob,    // empty, or none of the job's keys
        BadValue,   // a key holds a value it does not take
        Conflict,   // the job's own choices cannot go together
    };

    // Reads a job file as the window and the runner take it: a file that
    // cannot be read, holds none of the job's keys, has a key with a value
    // the form could not hold, or asks for what no job can do gives no job,
    // the reason (for a bad value, the key and the value, one a line) and
    // what kind of refusal it is; otherwise the job with the rules of
    // loading applied (see virusProtectionAfterLoad()). A missing key takes
    // its default; nothing is ever turned into a value the file did not say.
    static std::optional<JobFile> read(const QString &path, QString *error, Refusal *refusal = nullptr);
    // Writes the eleven keys, and continuousPorts when it is set, leaving any
    // other key of the file in place;
    // false when the file could not be written, with the reason in error.
    bool save(const QString &path, QString *error = nullptr) const;

    // The pens are formatted as NTFS; a file that ticks both choices means
    // FAT32, as the form shows it.
    bool ntfs() const { return radioButtonNtfs && !radioButtonFat32; }
    // The check compares MD5 digests; otherwise it is the quick one.
    bool md5() const { return radioButtonCheckMd5; }

    // Why the job's choices cannot go together (the autorun lock on pens
    // that are formatted as FAT32, a folder and an image at once); empty
    // when they can.
    QString conflict() const;
    // The keys an image job holds set that do not apply to an image (the
    // format, the label, the autorun lock); it runs without them.
    QStringList ignoredByImage() const;

    // The virus protection a loaded job ends up with: off when the pens are
    // not formatted, as saved otherwise (a lock asked on FAT32 pens is then
    // refused through conflict(), never quietly dropped or added).
    static bool virusProtectionAfterLoad(bool format, bool ntfs, bool loadedVirusProtection);

    // A job file path with the job file extension, added when it has none.
    static QString withExtension(const QString &path);
};
