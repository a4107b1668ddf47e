/*
 * Checks how a port layout assigns lamps: a learned port keeps the place it was learned at, a pen
 * without a port gets a lamp chosen by state, and a new port goes to the end. Each lookup takes
 * the lamp states as a short string that lampsOf turns into a list, one character per lamp. A
 * lookup can also teach the layout a port, so the tests compare the port list after the call as
 * well as the lamp returned. The remaining tests pin down how a given name is cleaned and how
 * names and ports passed to the constructor are paired.
 */
#include "feedback/portlayout.h"

#include <QTest>

namespace {

// "H" a held lamp, "." a free one, "r" one shown for a pen that ended and left.
QList<PortLayout::Lamp> lampsOf(const QString &text)
{
    QList<PortLayout::Lamp> lamps;
    // Any character other than H and r counts as a free lamp.
    for (QChar c : text)
        lamps.append(c == u'H'   ? PortLayout::Lamp::Held
                     : c == u'r' ? PortLayout::Lamp::Reusable
                                 : PortLayout::Lamp::Free);
    return lamps;
}

} // namespace

class TestPortLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPenTakesItsPortsLamp_data()
    {
        QTest::addColumn<QStringList>("learned");
        QTest::addColumn<QString>("lamps");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<QStringList>("after");
        // The ports a, b and c have the places 0, 1 and 2, which are also the indexes of their
        // lamps.
        const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("no port: lowest free") << abc << "H.." << QString() << 1 << abc;
        // Lamp 0 is reusable and lamp 1 is free, so 1 wins although 0 is lower.
        QTest::newRow("no port: a free lamp before a reusable one") << abc << "r.." << QString() << 1 << abc;
        QTest::newRow("no port: a reusable lamp when none is free") << abc << "HrH" << QString() << 1 << abc;
        QTest::newRow("no port, every lamp held") << abc << "HHH" << QString() << -1 << abc;
        QTest::newRow("a learned port: its own lamp, not the lowest") << abc << "..."
                                                                      << "c" << 2 << abc;
        QTest::newRow("its own lamp even when reusable") << abc << ".r."
                                                         << "b" << 1 << abc;
        // Lamp 0 belongs to a but is held, so the pen falls back to the one free lamp, 1.
        QTest::newRow("its lamp held by a pen with no port") << abc << "H.H"
                                                             << "a" << 1 << abc;
        // With two lamps, place 2 does not exist. The answer is -1 although both lamps are free.
        QTest::newRow("a port beyond the layout has no lamp") << abc << ".."
                                                              << "c" << -1 << abc;
        QTest::newRow("a new port is learned at the end") << abc << "...."
                                                          << "d" << 3 << QStringList{"a", "b", "c", "d"};
        // The new port gets place 3, but the lamps end at 2: no lamp now, yet the place is kept.
        QTest::newRow("a new port beyond the layout is learned too") << abc << "..."
                                                                     << "d" << -1 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("first port ever") << QStringList() << ".."
                                         << "x" << 0 << QStringList{"x"};
    }

    void aPenTakesItsPortsLamp()
    {
        QFETCH(QStringList, learned);
        QFETCH(QString, lamps);
        QFETCH(QString, port);
        QFETCH(int, lamp);
        QFETCH(QStringList, after);
        PortLayout layout(learned);
        // The lookup has to run before ports() is compared, since it is what adds a new port.
        QCOMPARE(layout.lampFor(port, lampsOf(lamps)), lamp);
        QCOMPARE(layout.ports(), after);
    }

    void portsAreLearnedInTheOrderOfFirstUse()
    {
        PortLayout layout;
        const QString three = QStringLiteral("...");
        QCOMPARE(layout.lampFor(QStringLiteral("p2"), lampsOf(three)), 0);
        QCOMPARE(layout.lampFor(QStringLiteral("p1"), lampsOf(QStringLiteral("H.."))), 1);
        // The same port later, with a different pen: the same lamp.
        QCOMPARE(layout.lampFor(QStringLiteral("p2"), lampsOf(QStringLiteral(".H."))), 0);
        QCOMPARE(layout.ports(), (QStringList{"p2", "p1"}));
        // learn() reports whether the list grew, so a known port and an empty one both give false.
        QVERIFY(!layout.learn(QStringLiteral("p1")));
        QVERIFY(!layout.learn(QString()));
        QCOMPARE(layout.placeOf(QStringLiteral("p1")), 1);
        QCOMPARE(layout.placeOf(QString()), -1);
        QCOMPARE(layout.placeOf(QStringLiteral("p9")), -1);
    }

    void namesAreShortPlainLines_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("as is") << "Left 1"
                               << "Left 1";
        QTest::newRow("trimmed") << "  Left 1 "
                                 << "Left 1";
        QTest::newRow("one line") << "Left\n1"
                                  << "Left 1";
        // "Front left t" is exactly twelve characters, so the cut may fall inside a word.
        QTest::newRow("cut at twelve") << "Front left top port"
                                       << "Front left t";
        // With single spaces, the twelfth character is the space before "top". It is dropped too,
        // which leaves eleven.
        QTest::newRow("no space left at the cut") << "Front  left1 top"
                                                  << "Front left1";
        // The emoji takes two UTF-16 units, at positions 12 and 13. A plain cut at twelve would
        // keep half of it, so it goes entirely.
        QTest::newRow("never half a character") << QString(11, u'x') + QStringLiteral("😀") << QString(11, u'x');
        QTest::newRow("empty") << "   "
                               << "";
    }

    void namesAreShortPlainLines()
    {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        PortLayout layout({QStringLiteral("a")});
        layout.setName(QStringLiteral("a"), given);
        QCOMPARE(layout.name(QStringLiteral("a")), kept);
        QCOMPARE(layout.names(), QStringList{kept});
    }

    void namesFollowTheirPorts()
    {
        // Names pair with ports by their index in the input. The second "a" is dropped together
        // with its name, so "c" still gets "Right" and not "ignored".
        const PortLayout layout({"a", "b", "a", "c"}, {"Left", "", "ignored", "Right"});
        QCOMPARE(layout.ports(), (QStringList{"a", "b", "c"}));
        QCOMPARE(layout.names(), (QStringList{"Left", "", "Right"}));
        QCOMPARE(layout.name(QStringLiteral("b")), QString());
    }
};

// Nothing here needs an event loop, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestPortLayout)
#include "tst_portlayout.moc"
