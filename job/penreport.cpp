/*
 * Keeps a row for each pen of a job and renders the rows as CSV or HTML. begin opens a row,
 * checked and failed add to it while it is open, and finish or abandon closes it by storing its
 * time; a negative ms means open. These later calls name a pen by its letter and reach the
 * letter's newest row. Both outputs take their columns from header and cells, whose order must
 * match.
 */
#include "job/penreport.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTime>

void PenReport::clear()
{
    m_rows.clear();
    m_started.clear();
    m_clock.start();
}

PenReport::Row *PenReport::find(QChar letter)
{
    // The latest row of the letter: a letter comes back with another pen.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows.at(i).letter == letter)
            return &m_rows[i];
    }
    return nullptr;
}

void PenReport::begin(QChar letter, const QString &device, quint64 size, const QString &port)
{
    // Covers a begin without an earlier clear: the elapsed time of a clock never started has no
    // meaning.
    if (!m_clock.isValid())
        m_clock.start();
    Row row;
    row.letter = letter;
    row.port = port;
    row.device = device;
    row.size = size;
    m_rows.append(row);
    // Start times sit at the same index as their rows, which finish and abandon rely on, so both
    // lists must grow and be cleared together.
    m_started.append(m_clock.elapsed());
}

void PenReport::turnedAway(QChar letter, const QString &device, quint64 size, const QString &reason,
                           const QString &port)
{
    begin(letter, device, size, port);
    Row &row = m_rows.last();
    row.result = Result::TurnedAway;
    row.reason = reason;
    // Closes the row at once, so later reports for the letter leave it alone; its time reads
    // 00:00:00.
    row.ms = 0;
}

void PenReport::checked(QChar letter, bool passed)
{
    if (Row *row = find(letter); row && row->ms < 0)
        row->check = passed ? Check::Passed : Check::Failed;
}

void PenReport::failed(QChar letter, const QString &reason)
{
    Row *row = find(letter);
    // Only the first failure is kept; a second would hide what went wrong first.
    if (!row || row->ms >= 0 || !row->reason.isEmpty())
        return;
    row->result = Result::Failed;
    row->reason = reason;
}

void PenReport::finish(QChar letter, bool copied)
{
    Row *row = find(letter);
    if (!row || row->ms >= 0)
        return;
    // A failure noted earlier outweighs copied, so such a row stays failed.
    if (copied && row->reason.isEmpty())
        row->result = Result::Copied;
    else if (row->result != Result::Failed)
        row->result = Result::Failed;
    row->ms = m_clock.elapsed() - m_started.at(row - m_rows.data());
}

void PenReport::abandon(QChar letter, const QString &reason)
{
    Row *row = find(letter);
    if (!row || row->ms >= 0)
        return;
    row->result = Result::Incomplete;
    // Unlike failed, this replaces a reason already noted.
    row->reason = reason;
    row->ms = m_clock.elapsed() - m_started.at(row - m_rows.data());
}

QStringList PenReport::header()
{
    return {tr("Pen"),    tr("Port"), tr("Device or folder"), tr("Size (bytes)"), tr("Result"), tr("Reason"), tr("Time"), tr("Check")};
}

QString PenReport::resultText(Result result)
{
    switch (result) {
    case Result::Copied:
        return tr("copied");
    case Result::Failed:
        return tr("failed");
    case Result::TurnedAway:
        return tr("turned away");
    case Result::Incomplete:
        break;
    }
    return tr("incomplete");
}

QString PenReport::checkText(Check check)
{
    switch (check) {
    case Check::Passed:
        return tr("passed");
    case Check::Failed:
        return tr("failed");
    case Check::NotAsked:
        break;
    }
    return tr("not asked");
}

QString PenReport::timeText(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("—");
    // Rounds to the nearest second: 3725500 ms becomes 3726 s, shown as 01:02:06.
    const qint64 seconds = (ms + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QStringList PenReport::cells(const Row &row)
{
    return {QString(row.letter), row.port,  row.device, QString::number(row.size), resultText(row.result), row.reason,
            timeText(row.ms),    checkText(row.check)};
}

namespace {

QByteArray csvField(const QString &text)
{
    // A cell that a spreadsheet would take for a formula is kept as text.
    QString field = text;
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front()))
        field.prepend(u'\'');
    // Quoting comes last, so that the apostrophe lands inside the quotes: =A,B becomes "'=A,B".
    // Quotes within the text are doubled.
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
        field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return field.toUtf8();
}

QByteArray csvLine(const QStringList &cells)
{
    QByteArrayList fields;
    for (const QString &cell : cells)
        fields.append(csvField(cell));
    return fields.join(',') + "\r\n";
}

} // namespace

QByteArray PenReport::toCsv() const
{
    QByteArray csv = csvLine(header());
    for (const Row &row : m_rows)
        csv += csvLine(cells(row));
    return csv;
}

QString PenReport::toHtml(const QString &title) const
{
    QString html = QStringLiteral("<html><body>");
    if (!title.isEmpty())
        html += QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const QString &cell : header())
        html += QStringLiteral("<th>%1</th>").arg(cell.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const Row &row : m_rows) {
        html += QStringLiteral("<tr>");
        // Escaped because a device name or reason may hold < or &, which would otherwise be read
        // as markup.
        for (const QString &cell : cells(row))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

bool PenReport::writeCsv(const QString &path, QString *error) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves an earlier report as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toCsv()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
