#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

// The job's report per pen: one row for each pen a set took or turned away,
// in the order they came, with what became of it. GUI thread; the
// controller fills it, the window and the CLI show and save it.
class PenReport
{
    Q_DECLARE_TR_FUNCTIONS(PenReport)

public:
    // A pen turned away (no room, or no file system to reach) is no
    // failure: it took no copy and the job asked for another.
    enum class Result { Copied, Failed, Incomplete, TurnedAway };
    enum class Check { NotAsked, Passed, Failed };

    struct Row
    {
        QChar letter;
        // The USB port the pen was in: the operator's name for it, else its
        // path; empty when the pen has none (a virtual pen).
        QString port;
        // The device of the pen, or the folder of a virtual pen.
        QString device;
        quint64 size = 0;
        Result result = Result::Incomplete;
        // Why the pen failed; empty for a copy.
        QString reason;
        // From the set's start to the pen's end; -1 while it runs.
        qint64 ms = -1;
        Check check = Check::NotAsked;
    };

    // A new job: no rows, and its clock starts.
    void clear();
    // A pen joins a set; its time runs from now.
    void begin(QChar letter, const QString &device, quint64 size, const QString &port = QString());
    // A pen turned away before any set took it.
    void turnedAway(QChar letter, const QString &device, quint64 size, const QString &reason,
                    const QString &port = QString());
    void checked(QChar letter, bool passed);
    // The first reason a pen failed is the one kept.
    void failed(QChar letter, const QString &reason);
    // The pen's steps ended; copied only when its copy counts.
    void finish(QChar letter, bool copied);
    // The pen was in work when the job was aborted.
    void abandon(QChar letter, const QString &reason);

    const QList<Row> &rows() const { return m_rows; }

    // The column titles and a row's cells, in the operator's words.
    static QStringList header();
    static QStringList cells(const Row &row);
    static QString resultText(Result result);
    static QString checkText(Check check);
    static QString timeText(qint64 ms);

    // The table as CSV (RFC 4180: commas, quoted where needed, CRLF lines).
    QByteArray toCsv() const;
    // The table as an HTML page for showing and printing, titled unless the
    // title is empty.
    QString toHtml(const QString &title) const;
    // Writes the CSV; false with the reason when the file cannot be written.
    bool writeCsv(const QString &path, QString *error) const;

private:
    Row *find(QChar letter);

    QList<Row> m_rows;
    QElapsedTimer m_clock;
    // When each open row began, on the job's clock.
    QList<qint64> m_started;
};
