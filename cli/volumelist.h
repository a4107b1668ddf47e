#pragma once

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

} // namespace VolumeList
