/*
 * Lists the volumes of a drive backend, choosing the way by its concrete type. Linux drives answer
 * for themselves, while virtual drives have their folder read entry by entry, refused letters
 * included. Another backend yields only its present pens.
 */
#include "platform/volumesurvey.h"

#include "platform/virtual/virtualdrives.h"
#ifdef Q_OS_LINUX
#include "platform/linux/linuxdrives.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Platform {

namespace {

QList<VolumeEntry> virtualVolumes(const VirtualDrives &drives)
{
    QList<VolumeEntry> pens;
    QList<VolumeEntry> others;
    const QDir folder(drives.directory());
    // QDir::System keeps links whose target is gone in the list, so that they can be shown as
    // refused.
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // Only a single capital letter counts: "E" goes on, "e" and "E1" are skipped.
        if (name.size() != 1 || name.at(0) < u'A' || name.at(0) > u'Z')
            continue;
        const QChar letter = name.at(0);
        const QFileInfo info(folder.filePath(name));
        // Files are no volumes; a link at a letter is shown, refused.
        if (!info.isSymLink() && !info.isDir())
            continue;
        VolumeEntry entry;
        entry.device = info.filePath();
        quint64 freeBytes = 0;
        drives.volumeSizes(letter, &entry.size, &freeBytes);
        const QSettings volume(drives.volumeFile(letter), QSettings::IniFormat);
        entry.fileSystem = volume.value(QStringLiteral("fileSystem")).toString();
        entry.label = volume.value(QStringLiteral("label")).toString();
        entry.refusal = drives.refusal(letter);
        if (entry.refusal.isEmpty()) {
            // Set for pens alone; a refused entry keeps its null letter and is told apart by its
            // device path.
            entry.letter = letter;
            pens.append(entry);
        } else {
            others.append(entry);
        }
    }
    // Names came sorted, so each group is in letter order: with C refused, B, C, D gives B, D, C.
    return pens + others;
}

} // namespace

QList<VolumeEntry> surveyVolumes(const DriveBackend &backend)
{
#ifdef Q_OS_LINUX
    if (const auto *linux = qobject_cast<const LinuxDrives *>(&backend))
        return linux->volumes();
#endif
    if (const auto *virtualDrives = qobject_cast<const VirtualDrives *>(&backend))
        return virtualVolumes(*virtualDrives);
    // The file system and label stay empty here.
    QList<VolumeEntry> pens;
    for (QChar letter : backend.presentPens()) {
        VolumeEntry entry;
        entry.letter = letter;
        entry.device = backend.rootPath(letter);
        quint64 freeBytes = 0;
        backend.volumeSizes(letter, &entry.size, &freeBytes);
        pens.append(entry);
    }
    return pens;
}

} // namespace Platform
