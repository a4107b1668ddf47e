#pragma once

#include "job/penspace.h"
#include "platform/volumeentry.h"

#include <QList>
#include <QString>

class QTextStream;

// What "vexo-cli --list" prints: every volume the backend sees, one a line
// (letter or "-", device, size, file system, label, physical USB port, and
// "pen" or "not a pen: <why>"; "-" for what is not known), so that an
// operator knows which disks a job would touch and which port each is in.
namespace VolumeList {

// Sizes in binary units with one decimal, e.g. "7.5 GiB".
QString sizeText(quint64 bytes);
QString verdict(const Platform::VolumeEntry &entry);
void print(const QList<Platform::VolumeEntry> &entries, QTextStream &out);
// What a job takes on each pen, its files in whole clusters of the pen's
// file system (or of the format's), beside the pen's size.
void printSpace(const QList<PenSpace> &spaces, quint64 contentBytes, bool format, QTextStream &out);
// What a disk image takes on each pen: its whole medium.
void printImageSpace(const QList<PenSpace> &spaces, quint64 imageBytes, QTextStream &out);

} // namespace VolumeList
