/*
 * Checks which USB ports a job accepts pens from and how it names those ports. One JobPorts object
 * takes a whole row of arrivals, since an accepted port can change what later pens are told; the
 * answers are gathered into a string of signs, and the resulting port list is compared at the end.
 */
#include "job/jobports.h"

#include <QTest>

class TestJobPorts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pens arrive in order, each in the port given; the letters say which
    // were taken ("+") and which wait ("-").
    void theJobTakesTheFirstLearnedPorts_data()
    {
        QTest::addColumn<QStringList>("learned");
        QTest::addColumn<int>("ports");
        QTest::addColumn<QStringList>("arrivals");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QStringList>("jobPorts");
        const QStringList abcd{"a", "b", "c", "d"};
        QTest::newRow("ports among the first N")
            << abcd << 2 << QStringList{"b", "a", "b"} << "+++" << QStringList{"a", "b"};
        // c and d are learned, but third and fourth in the list, beyond the two ports of this job.
        QTest::newRow("a learned port after the first N waits")
            << abcd << 2 << QStringList{"a", "c", "d"} << "+--" << QStringList{"a", "b"};
        QTest::newRow("an unknown port waits once N are learned") << abcd << 4 << QStringList{"x", "d"} << "-+" << abcd;
        // x and y fill the two places left beside a; z comes when three are known and waits, while
        // x, now learned, is taken again.
        QTest::newRow("unknown ports are learned while fewer than N are")
            << QStringList{"a"} << 3 << QStringList{"x", "y", "z", "x"} << "++-+" << QStringList{"a", "x", "y"};
        QTest::newRow("nothing learned: the first N ports used")
            << QStringList() << 2 << QStringList{"p", "q", "r", "q"} << "++-+" << QStringList{"p", "q"};
        // An empty port name is taken even when the job's one place belongs to a, and it is not
        // added to the list.
        QTest::newRow("a pen with no port is never held")
            << abcd << 1 << QStringList{"", "c", ""} << "+-+" << QStringList{"a"};
        QTest::newRow("no job takes every pen") << abcd << -1 << QStringList{"d", "x"} << "++" << QStringList();
    }

    void theJobTakesTheFirstLearnedPorts()
    {
        QFETCH(QStringList, learned);
        QFETCH(int, ports);
        QFETCH(QStringList, arrivals);
        QFETCH(QString, taken);
        QFETCH(QStringList, jobPorts);
        // A negative count picks the default object, which stands for no job; its port list is not
        // compared.
        JobPorts job = ports < 0 ? JobPorts() : JobPorts(learned, {}, ports);
        QString result;
        for (const QString &port : arrivals)
            result += job.takes(port) ? u'+' : u'-';
        QCOMPARE(result, taken);
        if (ports >= 0)
            QCOMPARE(job.ports(), jobPorts);
    }

    void portsAreNamedAsTheOperatorNamedThem()
    {
        // Names pair with ports by position. An empty name, as for b, or an unknown port, as x,
        // gives back the port itself, and the count of 1 does not keep c from its name.
        const JobPorts job({"a", "b", "c"}, {"Left", "", "Right"}, 1);
        QCOMPARE(job.nameOf(QStringLiteral("a")), QStringLiteral("Left"));
        QCOMPARE(job.nameOf(QStringLiteral("b")), QStringLiteral("b"));
        QCOMPARE(job.nameOf(QStringLiteral("c")), QStringLiteral("Right"));
        QCOMPARE(job.nameOf(QStringLiteral("x")), QStringLiteral("x"));
    }
};

QTEST_APPLESS_MAIN(TestJobPorts)
#include "tst_jobports.moc"
