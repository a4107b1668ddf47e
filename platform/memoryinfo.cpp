/*
 * Turns a MemAvailable line of the kernel's memory report into a byte count, and gives 0 on
 * systems other than Linux.
 */
#include "platform/memoryinfo.h"

#include <QFile>

namespace Platform {

quint64 memoryForCache()
{
#ifdef Q_OS_LINUX
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // "MemAvailable:   12345678 kB"
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        // A missing or unreadable number leaves ok false and ends in 0.
        const quint64 kib = fields.size() >= 2 ? fields.at(1).toULongLong(&ok) : 0;
        return ok ? kib * 1024 : 0;
    }
#endif
    return 0;
}

} // namespace Platform
