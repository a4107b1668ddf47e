/*
 * Tests the controller's bookkeeping of drive letters: which pens are plugged, on work, marked for
 * manual removal, or excluded because the program or the source lies on them. One-letter folders
 * in a temporary directory play the pens, so a test plugs one by making a folder, unplugs it by
 * deleting the folder, and then calls rescan or emits volumeArrived itself. openPens has to run
 * before a probe is built, because the probe is given the drives that openPens creates. The last
 * two table-driven tests work on PenTable alone, without drives.
 */
#include "job/pentable.h"
#include "jobtestsupport.h"
#include "platform/virtual/virtualdrives.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Order and length both count when two tables are compared, so "C__" means three slots of which
// the last two hold a null QChar.
Tools::PenList letterSlots(const QString &text)
{
    Tools::PenList result;
    for (QChar c : text)
        result.append(c == u'_' ? QChar() : c);
    return result;
}

// Joins the first argument of the recorded signals in the order they were sent. The spy isn't
// cleared, so a second call gives the earlier letters again: "G" first, then "GQ".
QString spiedText(const QSignalSpy &spy)
{
    QString result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).value<QChar>());
    return result;
}

} // namespace

// init and cleanup run around each data row as well as each plain test, so no folder or letter
// table carries over from one row to the next.
class TestMonitor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The probes get this as a bare pointer, so it has to outlive them. They are locals of the
    // test functions and are gone before cleanup resets it.
    std::unique_ptr<Platform::VirtualDrives> m_drives;
    // The working directory belongs to the whole process, so the one found before a test is kept
    // here and put back afterwards.
    QString m_startFolder;

    QString pen(QChar letter) const { return m_dir->path() + u'/' + letter; }
    // Only makes the folder. A test that wants the arrival noticed calls rescan afterwards.
    void plug(QChar letter) { QVERIFY(QDir().mkpath(pen(letter))); }

    // Pens present before the program starts, which is started from a folder
    // on the first letter of startedFrom (or off the pens when it is empty).
    void openPens(const QString &pens, const QString &startedFrom = QString())
    {
        // These folders are made before the drives are opened, which makes them pens present from
        // the start and not arrivals.
        for (QChar letter : pens)
            plug(letter);
        m_drives = Platform::VirtualDrives::open(m_dir->path(), nullptr);
        QVERIFY(m_drives);
        // The probe is built later, with this working directory in force, and the pen that holds
        // it counts as the start-up drive.
        if (!startedFrom.isEmpty()) {
            QVERIFY(QDir().mkpath(pen(startedFrom.at(0)) + QLatin1String("/bin")));
            QVERIFY(QDir::setCurrent(pen(startedFrom.at(0)) + QLatin1String("/bin")));
        }
    }

    QString sourceOn(QChar letter) const { return pen(letter) + QLatin1String("/source"); }

private Q_SLOTS:
    void init()
    {
        m_startFolder = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        // The working directory may lie inside the temporary folder, and some platforms refuse to
        // delete a folder in use, so it is moved out first. The drives go before the folder they
        // watch.
        QDir::setCurrent(m_startFolder);
        m_drives.reset();
        m_dir.reset();
    }

    void newControllerHoldsDefaults()
    {
        openPens("");
        const MonitorProbe monitor(m_drives.get());
        const JobParameters &p = monitor.parameters();
        QVERIFY(!p.virusProtection);
        QVERIFY(p.format);
        QVERIFY(!p.integrity);
        QCOMPARE(p.integrityMode, IntegrityMode::Quick);
        QCOMPARE(p.fileSystem, FileSystem::Fat32);
        QVERIFY(p.label.isEmpty() && p.sourcePath.isEmpty());
        QCOMPARE(p.portsUsb, 2);
        QCOMPARE(p.totalCopies, 1);
        QCOMPARE(p.sourceSize, quint64(0));
        // The start-up drive keeps its slot even when the program runs off the pens: the table has
        // one null letter and isn't empty.
        QCOMPARE(monitor.m_pens.excluded, letterSlots("_"));
    }

    void pensAtStartLessTheStartUpDrive()
    {
        // The letters are given out of order on purpose: without F, on which the program starts,
        // the table reads CEG, sorted.
        openPens("GEFC", "F");
        const MonitorProbe monitor(m_drives.get());
        QCOMPARE(monitor.m_pens.excluded, letterSlots("F"));
        QCOMPARE(monitor.m_pens.plugged, letterSlots("CEG"));
        QCOMPARE(monitor.effectivePluginPens(), 3);
    }

    // A row lists the sources set one after another and the excluded table after the last of them.
    // The data function runs before init has made the temporary folder, so "%1" holds its place
    // until the test fills it in.
    void excludedLetters_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("excluded");
        // A dash stands for an empty path: "D-" gives "%1/D/source" followed by an empty string.
        const auto on = [](const char *letters) {
            QStringList sources;
            for (const char *c = letters; *c; ++c)
                sources.append(*c == '-' ? QString()
                                         : QStringLiteral("%1/") + QLatin1Char(*c) + QLatin1String("/source"));
            return sources;
        };
        // C leads as the start-up drive and D stays second, while F, G and H replace one another
        // in the third slot.
        QTest::newRow("four jobs on D F G H") << on("DFGH") << "CDH";
        QTest::newRow("one job") << on("D") << "CD";
        // The table grows from CD to CDF, and the empty path then cuts it back to CD.
        QTest::newRow("empty source only drops a third letter") << on("DF-") << "CD";
        QTest::newRow("empty source on a short list") << on("-") << "C";
        // Duplicates aren't merged: C is entered for each source although it already leads the
        // table.
        QTest::newRow("source on the start-up drive") << on("CC") << "CCC";
        QTest::newRow("source through dot-dot") << QStringList{QStringLiteral("%1/D/../E/source")} << "CE";
        // A path off the pens takes a slot with a null letter. The table goes from "C_" to "C_E"
        // and then, as the third slot is replaced, to "C__".
        QTest::newRow("source on no pen keeps its slot")
            << QStringList{QStringLiteral("/usr/share"), QStringLiteral("%1/E/source"), QStringLiteral("/usr/share")}
            << "C__";
    }

    void excludedLetters()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, excluded);
        openPens("CDEFGH", "C");
        MonitorProbe monitor(m_drives.get());
        for (const QString &source : sources) {
            JobParameters parameters;
            // QString::arg prints a warning when the text has no placeholder, so plain paths skip
            // it.
            parameters.sourcePath = source.contains(u'%') ? source.arg(m_dir->path()) : source;
            monitor.setParameters(parameters);
            // The path is kept as it was given, "/../" included; only the letter is worked out
            // from the pen it leads to.
            QCOMPARE(monitor.parameters().sourcePath, parameters.sourcePath);
        }
        QCOMPARE(monitor.m_pens.excluded, letterSlots(excluded));
    }

    // Choosing a source on a plugged pen takes its letter out of all three tables at once and
    // reports it as unplugged, although its folder is still there.
    void sourcePenLeavesThePensInHand()
    {
        openPens("EFG");
        MonitorProbe monitor(m_drives.get());
        // E stands last in one table and first in the other, so its removal has to go by letter
        // and not by position.
        monitor.m_pens.onWork = letterSlots("FE");
        monitor.m_pens.manualRemove = letterSlots("EG");
        QSignalSpy out(&monitor, &Monitor::penPlugOut);
        JobParameters parameters;
        parameters.sourcePath = sourceOn('E');
        monitor.setParameters(parameters);

        QCOMPARE(monitor.m_pens.plugged, letterSlots("FG"));
        QCOMPARE(monitor.m_pens.onWork, letterSlots("F"));
        QCOMPARE(monitor.m_pens.manualRemove, letterSlots("G"));
        QCOMPARE(spiedText(out), QStringLiteral("E"));
        // Plugged is now FG and G is marked for removal, which leaves F.
        QCOMPARE(monitor.m_pens.effective(), letterSlots("F"));
    }

    void excludedPenNeverEntersTheTable()
    {
        openPens("E", "E");
        MonitorProbe monitor(m_drives.get());
        JobParameters parameters;
        parameters.sourcePath = sourceOn('G');
        QVERIFY(QDir().mkpath(parameters.sourcePath));
        monitor.setParameters(parameters);
        // The spies start after the source is set, so signals from the set-up aren't counted.
        QSignalSpy in(&monitor, &Monitor::penPlugIn);
        QSignalSpy out(&monitor, &Monitor::penPlugOut);

        // F is the one pen that may be reported. The source folder on G was made after the drives
        // opened, so this rescan finds it too, and the emitted arrivals name both excluded letters
        // again. Taking G away must then be just as silent.
        plug('F');
        m_drives->rescan();
        Q_EMIT m_drives->volumeArrived('E');
        Q_EMIT m_drives->volumeArrived('G');
        QVERIFY(QDir(pen('G')).removeRecursively());
        m_drives->rescan();

        QCOMPARE(spiedText(in), QStringLiteral("F"));
        QVERIFY(out.isEmpty());
        QCOMPARE(monitor.m_pens.plugged, letterSlots("F"));
    }

    void arrivalsAndRemovalsKeepTheTable()
    {
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy in(&monitor, &Monitor::penPlugIn);
        QSignalSpy out(&monitor, &Monitor::penPlugOut);

        // Each pen gets its own rescan, which fixes the order of arrival. New letters are
        // appended, not sorted, hence EGF.
        plug('G');
        m_drives->rescan();
        plug('F');
        m_drives->rescan();
        QCOMPARE(monitor.m_pens.plugged, letterSlots("EGF"));
        QCOMPARE(spiedText(in), QStringLiteral("GF"));

        monitor.m_pens.manualRemove = letterSlots("EG");
        QVERIFY(QDir(pen('G')).removeRecursively());
        m_drives->rescan();
        QCOMPARE(monitor.m_pens.plugged, letterSlots("EF"));
        QCOMPARE(monitor.m_pens.manualRemove, letterSlots("E"));
        QCOMPARE(spiedText(out), QStringLiteral("G"));

        // A removal the watcher did not know of is still passed on.
        monitor.setPenPlugOut('Q');
        QCOMPARE(spiedText(out), QStringLiteral("GQ"));
    }

    // An arrival for a letter that is already plugged takes it out of the plugged and manualRemove
    // tables, yet sends penPlugOut and penPlugIn both. The next arrival appends it at the end, so
    // EF becomes F and then FE.
    void secondArrivalTakesThePenOut()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        monitor.m_pens.manualRemove = letterSlots("E");
        QSignalSpy in(&monitor, &Monitor::penPlugIn);
        QSignalSpy out(&monitor, &Monitor::penPlugOut);
        Q_EMIT m_drives->volumeArrived('E');
        QCOMPARE(monitor.m_pens.plugged, letterSlots("F"));
        QVERIFY(monitor.m_pens.manualRemove.isEmpty());
        QCOMPARE(spiedText(out), QStringLiteral("E"));
        QCOMPARE(spiedText(in), QStringLiteral("E"));
        Q_EMIT m_drives->volumeArrived('E');
        QCOMPARE(monitor.m_pens.plugged, letterSlots("FE"));
    }

    void effectivePens_data()
    {
        QTest::addColumn<QString>("plugged");
        QTest::addColumn<QString>("manualRemove");
        QTest::addColumn<QString>("effective");
        QTest::newRow("one to remove") << "EFG"
                                       << "F"
                                       << "EG";
        QTest::newRow("none to remove") << "GEF"
                                        << ""
                                        << "GEF";
        QTest::newRow("all to remove") << "EF"
                                       << "FE"
                                       << "";
        // A mark for a pen that isn't plugged must not lower the count: two pens stay effective.
        QTest::newRow("removal of an absent pen") << "EG"
                                                  << "H"
                                                  << "EG";
    }

    void effectivePens()
    {
        QFETCH(QString, plugged);
        QFETCH(QString, manualRemove);
        QFETCH(QString, effective);
        PenTable table;
        table.plugged = letterSlots(plugged);
        table.manualRemove = letterSlots(manualRemove);
        QCOMPARE(table.effective(), letterSlots(effective));
        QCOMPARE(table.effectiveCount(), int(effective.size()));
        // The count of lacking pens stops at zero: with EG plugged and four wanted it is 2, and
        // with GEF it is 1.
        QCOMPARE(table.missing(4), std::max(0, 4 - int(effective.size())));
    }

    // The expected step is the smaller of the ports and the copies still to make, held at zero.
    // With 3 ports, 5 wanted and 4 done it is 1; with 6 done the remainder is -1, which gives 0.
    void step_data()
    {
        QTest::addColumn<int>("ports");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("step");
        QTest::newRow("last pen") << 3 << 5 << 4 << 1;
        QTest::newRow("more done than wanted") << 3 << 5 << 6 << 0;
        QTest::newRow("full set") << 3 << 10 << 0 << 3;
        QTest::newRow("no ports") << 0 << 5 << 0 << 0;
        QTest::newRow("no copies") << 2 << 0 << 0 << 0;
    }

    void step()
    {
        QFETCH(int, ports);
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(int, step);
        QCOMPARE(PenTable::step(ports, total, done), step);
    }
};

QTEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
