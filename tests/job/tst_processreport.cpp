/*
 * Checks how ProcessReport turns the status of single operations into one verdict per pen. Setters
 * record an operation's status for a letter, the set lists show the verdict while the set is open,
 * and commitSet moves the letters to the lists of the whole job. beginSet opens a new table and
 * files the one before it in the history. The tests share one report, which init brings back to an
 * empty set before each of them.
 */
#include "job/processreport.h"

#include <QTest>

class TestProcessReport : public QObject
{
    Q_OBJECT

private:
    ProcessReport m_report;
    ProcessReport *report = &m_report;

    // Maps an operation name from the data rows to its setter. QFAIL returns from this helper
    // alone, so a misspelt name marks the test as failed while the caller's loop goes on.
    void setStatus(const QString &operation, QChar letter, PenStatus status)
    {
        if (operation == "format")
            report->setFormatStatus(letter, status);
        else if (operation == "label")
            report->setLabelStatus(letter, status);
        else if (operation == "copy")
            report->setCopyStatus(letter, status);
        else if (operation == "protection")
            report->setVirusProtectionStatus(letter, status);
        else if (operation == "integrity")
            report->setIntegrityStatus(letter, status);
        else if (operation == "eject")
            report->setEjectStatus(letter, status);
        else
            QFAIL("unknown operation");
    }

private Q_SLOTS:
    void init()
    {
        report->clearLists();
        report->clearHistory();
        report->beginSet({});
    }

    void classification_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("successful");
        QTest::addColumn<bool>("failed");
        QTest::newRow("all good") << QStringList{"format+", "copy+", "integrity+", "eject+"} << true << false;
        // A pen that already counted as good after its copy has to change sides when a later
        // operation fails.
        QTest::newRow("integrity fails after a good copy")
            << QStringList{"copy+", "integrity-", "eject+"} << false << true;
        QTest::newRow("format fails, copy succeeds") << QStringList{"format-", "copy+"} << false << true;
        QTest::newRow("label fails") << QStringList{"label-", "copy+"} << false << true;
        QTest::newRow("protection fails") << QStringList{"copy+", "protection-"} << false << true;
        // The data is on the pen by then, so a failed eject does not take the copy away from the
        // count.
        QTest::newRow("only the eject fails") << QStringList{"copy+", "eject-"} << true << false;
        QTest::newRow("copy fails") << QStringList{"copy-", "eject+"} << false << true;
    }

    void classification()
    {
        QFETCH(QStringList, results);
        QFETCH(bool, successful);
        QFETCH(bool, failed);
        report->beginSet({'E'});
        for (const QString &result : results) {
            // The last character is the outcome: "format+" gives the operation format and the
            // status Successful.
            const QString operation = result.chopped(1);
            setStatus(operation, 'E', Processing);
            setStatus(operation, 'E', result.endsWith(u'+') ? Successful : Failed);
        }
        QCOMPARE(report->setSuccessfulPens().contains('E'), successful);
        QCOMPARE(report->setFailedPens().contains('E'), failed);
        report->commitSet();
        // The sum of both lists shows that the pen was committed once and to one side only.
        QCOMPARE(report->successfulPens().size() + report->failedPens().size(), 1);
    }

    void twoFailuresCountOnce()
    {
        report->beginSet({'E'});
        report->setFormatStatus('E', Failed);
        report->setCopyStatus('E', Failed);
        QCOMPARE(report->setFailedPens(), Tools::PenList({'E'}));
    }

    void setOfThreeInOrderOfFirstSuccess()
    {
        report->beginSet({'E', 'F', 'G'});
        // G succeeds twice. It keeps its first place and is not listed again, which gives G, E, F.
        for (QChar letter : {QChar('G'), QChar('E'), QChar('F'), QChar('G')})
            report->setCopyStatus(letter, Successful);
        QCOMPARE(report->setSuccessfulPens(), Tools::PenList({'G', 'E', 'F'}));
        QCOMPARE(report->currentTable().value('E').copy, Successful);
        // The format was not reported in this set, so its cell still has the value a new table
        // starts with.
        QCOMPARE(report->currentTable().value('E').format, Unavailable);
        report->commitSet();
        QCOMPARE(report->successfulPens().size(), 3);
        QVERIFY(report->setSuccessfulPens().isEmpty());
    }

    void letterOutsideTheTableStillCounts()
    {
        report->beginSet({'E'});
        // X has no row in the table of this set, but its failure must not be lost from the count.
        report->setCopyStatus('X', Failed);
        QVERIFY(!report->currentTable().contains('X'));
        QCOMPARE(report->setFailedPens(), Tools::PenList({'X'}));
    }

    void historyKeepsEarlierTables()
    {
        report->beginSet({'E'});
        // init and the line above have already filed tables. Clearing here leaves E's table as the
        // one that the next beginSet files.
        report->clearHistory();
        report->beginSet({'F'});
        QCOMPARE(report->tableHistory().size(), 1);
        QVERIFY(report->tableHistory().at(0).contains('E'));
        // The end of the job files the table still open, F's, so the history grows from 1 to 2.
        report->finishJob();
        QCOMPARE(report->tableHistory().size(), 2);
    }

    void elapsedIsKept()
    {
        report->setElapsed(12000);
        report->clearLists();
        QCOMPARE(report->elapsed(), 12000);
    }

    void statusNamesAreIndexed()
    {
        QCOMPARE(ProcessReport::statusNames().size(), 5);
        // The status value itself is the index into the names, so the list must keep the order of
        // the enum.
        QCOMPARE(ProcessReport::statusNames().at(Successful), "Successful");
    }
};

QTEST_GUILESS_MAIN(TestProcessReport)
#include "tst_processreport.moc"
