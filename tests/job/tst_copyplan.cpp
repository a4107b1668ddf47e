/*
 * Table test of CopyPlan::toStart, which gets the copies left, the ready pens and the busy ports
 * and returns the letters to start. Rows write pens and ports as short strings in seconds; the
 * test slot turns them into the plan's structures and compares the returned letters as one string.
 * No drive or thread takes part, so a row's answer can be worked out by hand.
 */
#include "job/copyplan.h"

#include <QTest>

// Which pens ready now start when each port runs on its own.
class TestCopyPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toStart_data()
    {
        QTest::addColumn<int>("copies");
        // Pens ready now and what a copy took at their ports (s), as "D6 G0".
        QTest::addColumn<QString>("ready");
        // Busy ports: when each is free and what a copy takes there (s), as "3+2".
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("start");

        // A figure of 0 means that the pace is unknown, so no pen is held back as too slow.
        QTest::newRow("nothing known: every pen starts") << 4 << "D0 E0 F0 G0"
                                                         << ""
                                                         << "DEFG";
        QTest::newRow("no copies left") << 0 << "D0"
                                        << ""
                                        << "";
        // E and F, at 3 and 2 s, beat D at 6 s. The letters are expected in the order of the ready
        // list, not by speed.
        QTest::newRow("more pens than copies: the fastest") << 2 << "D6 E3 F2"
                                                            << ""
                                                            << "EF";
        QTest::newRow("a slow pen waits for the last copy") << 1 << "D6"
                                                            << "0+2 0+3"
                                                            << "";
        // Without D the two ports end copies at 2, 3 and 4 s: all three are made before D could
        // end at 6 s.
        QTest::newRow("a slow pen waits while faster ports make every copy sooner") << 3 << "D6"
                                                                                    << "0+2 0+3"
                                                                                    << "";
        // By 6 s the two ports end only five copies (2, 3, 4, 6, 6) and the sixth would come at 8
        // s; D brings it at 6 s.
        QTest::newRow("a slow pen starts while it helps") << 6 << "D6"
                                                          << "0+2 0+3"
                                                          << "D";
        QTest::newRow("a fast pen always starts") << 1 << "G2"
                                                  << "1+6"
                                                  << "G";
        QTest::newRow("a busy port of unknown pace holds nothing back") << 1 << "D6"
                                                                        << "0+0"
                                                                        << "D";
        // The busy port would end the copy at 3 + 2 = 5 s, before D's 6 s; in the next row it is 5
        // + 2 = 7 s, so D starts.
        QTest::newRow("a port that frees soon") << 1 << "D6"
                                                << "3+2"
                                                << "";
        QTest::newRow("a port that frees too late") << 1 << "D6"
                                                    << "5+2"
                                                    << "D";
        QTest::newRow("at the same end the busy port goes first") << 1 << "D4"
                                                                  << "2+2"
                                                                  << "";
    }

    void toStart()
    {
        QFETCH(int, copies);
        QFETCH(QString, ready);
        QFETCH(QString, busy);
        QFETCH(QString, start);
        QList<CopyPlan::Ready> pens;
        // "D6" becomes the letter D and 6000: the rows' seconds are multiplied by 1000.
        for (const QString &pen : ready.split(u' ', Qt::SkipEmptyParts))
            pens.append({pen.at(0), pen.mid(1).toLongLong() * 1000});
        QList<CopyPlan::Busy> ports;
        for (const QString &port : busy.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = port.split(u'+');
            ports.append({parts.at(0).toLongLong() * 1000, parts.at(1).toLongLong() * 1000});
        }
        QString started;
        for (QChar letter : CopyPlan::toStart(0, copies, pens, ports))
            started.append(letter);
        QCOMPARE(started, start);
    }
};

QTEST_GUILESS_MAIN(TestCopyPlan)
#include "tst_copyplan.moc"
