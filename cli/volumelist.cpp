/*
 * Turns volumes and a job's space needs into plain text lines on the caller's stream. The volume
 * table is gathered in memory first, because a column's width is known only once every row has
 * been measured, while the two space reports write as they go. Sizes all go through sizeText(),
 * and each printing function flushes the stream before it returns.
 */
#include "cli/volumelist.h"

#include <QTextStream>

#include <algorithm>

namespace VolumeList {

namespace {

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

QString sizeText(quint64 bytes)
{
    static const char *const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double value = double(bytes);
    int unit = 0;
    // 1536 bytes are divided once and give "1.5 KiB". Index 4 is the last unit, so anything larger
    // stays in TiB.
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    // Plain bytes are printed from the integer, without a decimal.
    if (unit == 0)
        return QStringLiteral("%1 B").arg(bytes);
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString verdict(const Platform::VolumeEntry &entry)
{
    return entry.refusal.isEmpty() ? QStringLiteral("pen") : QStringLiteral("not a pen: ") + entry.refusal;
}

void print(const QList<Platform::VolumeEntry> &entries, QTextStream &out)
{
    // The padded columns, indexes 0 to 5. The verdict comes after them at index 6 and is not
    // measured, so a long refusal widens nothing.
    constexpr int Columns = 6;
    QList<QStringList> rows;
    for (const Platform::VolumeEntry &entry : entries)
        rows.append({entry.letter.isNull() ? QStringLiteral("-") : QString(entry.letter), orDash(entry.device),
                     sizeText(entry.size), orDash(entry.fileSystem), orDash(entry.label), orDash(entry.port),
                     verdict(entry)});
    QList<qsizetype> widths(Columns, 0);
    for (const QStringList &row : std::as_const(rows)) {
        for (int i = 0; i < Columns; ++i)
            widths[i] = std::max(widths[i], row.at(i).size());
    }
    for (const QStringList &row : std::as_const(rows)) {
        QString text;
        // Two spaces part a column's widest cell from the next column.
        for (int i = 0; i < Columns; ++i)
            text += row.at(i).leftJustified(widths[i] + 2);
        out << text << row.at(Columns) << '\n';
    }
    if (rows.isEmpty())
        out << "no volumes\n";
    out.flush();
}

void printSpace(const QList<PenSpace> &spaces, quint64 contentBytes, bool format, QTextStream &out)
{
    out << "the job's files: " << sizeText(contentBytes) << '\n';
    for (const PenSpace &space : spaces) {
        // The proviso is added only for a pen that fits and is not formatted: files already on it
        // stay and take up room.
        out << "pen " << space.letter << ": the job needs " << sizeText(space.needed) << " in clusters of "
            << sizeText(space.cluster) << "; it holds " << sizeText(space.size)
            << (space.fits ? ": fits" : ": too small") << (format || !space.fits ? "" : " if that much is free")
            << '\n';
    }
    out.flush();
}

void printImageSpace(const QList<PenSpace> &spaces, quint64 imageBytes, QTextStream &out)
{
    out << "the job's image: " << sizeText(imageBytes) << '\n';
    for (const PenSpace &space : spaces) {
        out << "pen " << space.letter << ": the image needs " << sizeText(space.needed) << "; its medium holds "
            << sizeText(space.size) << (space.fits ? ": fits" : ": too small") << '\n';
    }
    out.flush();
}

} // namespace VolumeList
