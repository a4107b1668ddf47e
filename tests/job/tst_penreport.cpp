/*
 * Drives a PenReport through the calls a job makes for its pens and checks the rows, the CSV bytes
 * and the HTML that come back. A report is cleared first; a pen is then opened with begin, told of
 * checks and failures, and closed with finish or abandon, while a refused pen needs one call. Rows
 * keep the order in which they were opened, so the tests read them by index. A row that is closed
 * must stay as it is, whatever is reported for its letter later.
 */
#include "job/penreport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPenReport : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowEachPen();
    void csvIsOneLinePerPen_data();
    void csvIsOneLinePerPen();
    void csvThatCannotBeWrittenSaysWhy();
};

void TestPenReport::rowsFollowEachPen()
{
    PenReport report;
    report.clear();
    // No begin comes before this: a refused pen gets its complete row from this one call, and
    // being the first it is row 0 below.
    report.turnedAway(u'D', QStringLiteral("/dev/sdd1"), 1000, QStringLiteral("not enough disk space"),
                      QStringLiteral("Left"));
    report.begin(u'E', QStringLiteral("/dev/sde1"), 8000, QStringLiteral("usb-0:1.2"));
    report.begin(u'F', QStringLiteral("/pens/F"), 9000);
    report.begin(u'G', QStringLiteral("/dev/sdg1"), 7000);
    report.checked(u'E', true);
    report.failed(u'F', QStringLiteral("copying: pen full"));
    // A later failure does not hide the first one.
    report.failed(u'F', QStringLiteral("eject: busy"));
    report.finish(u'E', true);
    report.finish(u'F', false);
    report.abandon(u'G', QStringLiteral("the job was aborted"));
    // A pen that ended is not changed any more.
    report.checked(u'E', false);
    report.finish(u'G', true);

    const QList<PenReport::Row> rows = report.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).result, PenReport::Result::TurnedAway);
    QCOMPARE(rows.at(0).reason, QStringLiteral("not enough disk space"));
    QCOMPARE(rows.at(0).port, QStringLiteral("Left"));
    QCOMPARE(rows.at(1).port, QStringLiteral("usb-0:1.2"));
    // F was begun without the port argument, so its port must be an empty string.
    QCOMPARE(rows.at(2).port, QString());
    QCOMPARE(rows.at(1).result, PenReport::Result::Copied);
    QCOMPARE(rows.at(1).check, PenReport::Check::Passed);
    QCOMPARE(rows.at(1).device, QStringLiteral("/dev/sde1"));
    QCOMPARE(rows.at(1).size, quint64(8000));
    // The time is measured, so only its sign is certain; zero is valid because the calls above can
    // all fall within one millisecond.
    QVERIFY(rows.at(1).ms >= 0);
    QCOMPARE(rows.at(2).result, PenReport::Result::Failed);
    QCOMPARE(rows.at(2).reason, QStringLiteral("copying: pen full"));
    // checked was not called for F, and a failed copy must not read as a failed check.
    QCOMPARE(rows.at(2).check, PenReport::Check::NotAsked);
    // finish said true for G after abandon had closed the row, so Incomplete and its reason have
    // to survive that call.
    QCOMPARE(rows.at(3).result, PenReport::Result::Incomplete);
    QCOMPARE(rows.at(3).reason, QStringLiteral("the job was aborted"));

    // A pen that comes back under its letter is a row of its own.
    report.begin(u'E', QStringLiteral("/dev/sde1"), 8000);
    report.failed(u'E', QStringLiteral("checking: differs"));
    // A recorded failure outweighs the flag: finish is given true here, yet row 4 must be Failed.
    report.finish(u'E', true);
    QCOMPARE(report.rows().size(), 5);
    QCOMPARE(report.rows().at(1).result, PenReport::Result::Copied);
    QCOMPARE(report.rows().at(4).result, PenReport::Result::Failed);
}

void TestPenReport::csvIsOneLinePerPen_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("line");
    // An empty port leaves two commas side by side, so the later cells keep their columns.
    QTest::newRow("plain") << "pen full" << ""
                           << QByteArray("E,,/pens/E,4096,failed,pen full,00:00:00,not asked\r\n");
    // A comma or a quote puts the whole cell in quotes and doubles the quotes inside it, so "x"
    // becomes ""x"".
    QTest::newRow("comma and quotes")
        << "a.txt: \"x\", y" << ""
        << QByteArray("E,,/pens/E,4096,failed,\"a.txt: \"\"x\"\", y\",00:00:00,not asked\r\n");
    QTest::newRow("line break") << "two\nlines" << ""
                                << QByteArray("E,,/pens/E,4096,failed,\"two\nlines\",00:00:00,not asked\r\n");
    // A name a spreadsheet would run as a formula stays text.
    QTest::newRow("formula") << "=HYPERLINK(1)" << ""
                             << QByteArray("E,,/pens/E,4096,failed,'=HYPERLINK(1),00:00:00,not asked\r\n");
    QTest::newRow("named port") << "pen full" << "Left 1"
                                << QByteArray("E,Left 1,/pens/E,4096,failed,pen full,00:00:00,not asked\r\n");
    QTest::newRow("port path") << "pen full" << "pci-0000:00:14.0-usb-0:1.3"
                               << QByteArray("E,pci-0000:00:14.0-usb-0:1.3,/pens/E,4096,failed,pen full,00:00:00,"
                                             "not asked\r\n");
    QTest::newRow("port name like a formula") << "pen full" << "-1"
                                              << QByteArray("E,'-1,/pens/E,4096,failed,pen full,00:00:00,not asked\r\n");
}

void TestPenReport::csvIsOneLinePerPen()
{
    QFETCH(QString, reason);
    QFETCH(QString, port);
    QFETCH(QByteArray, line);
    PenReport report;
    report.clear();
    report.begin(u'E', QStringLiteral("/pens/E"), 4096, port);
    report.failed(u'E', reason);
    report.finish(u'E', false);
    const QByteArray csv = report.toCsv();
    QVERIFY(csv.startsWith("Pen,Port,Device or folder,Size (bytes),Result,Reason,Time,Check\r\n"));
    // Adding 2 steps over the header's own CR LF. The rest must equal the line exactly, so a
    // second record would fail too.
    QCOMPARE(csv.mid(csv.indexOf("\r\n") + 2), line);
    // The page shows the same cells.
    const QString html = report.toHtml(QString());
    QVERIFY(html.contains(QStringLiteral("<th>Port</th>")));
    // The page escapes the port for HTML but does not take over the CSV apostrophe: -1 is shown as
    // -1.
    QVERIFY(html.contains(QStringLiteral("<td>E</td><td>%1</td>").arg(port.toHtmlEscaped())));
}

void TestPenReport::csvThatCannotBeWrittenSaysWhy()
{
    QTemporaryDir dir;
    PenReport report;
    report.clear();
    report.begin(u'E', QStringLiteral("/pens/E"), 1);
    report.finish(u'E', true);
    QString error;
    QVERIFY(report.writeCsv(dir.filePath(QStringLiteral("report.csv")), &error));
    QFile written(dir.filePath(QStringLiteral("report.csv")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), report.toCsv());
    // The folder named missing was not created, so the file cannot be opened; the call must return
    // false and fill the error.
    QVERIFY(!report.writeCsv(dir.filePath(QStringLiteral("missing/report.csv")), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestPenReport)
#include "tst_penreport.moc"
