/*
 * Checks how the value of --drives becomes an option and then a backend, and which default applies
 * without it. Parsing is tested on plain strings, the backend on a temporary folder, and the
 * default on a private bus, first without and then with a mocked disk service. Qt Test runs the
 * slots in the order they are declared, and the last one depends on that because it changes the
 * system bus for the whole process.
 */
#include "platform/drivebackend.h"
#include "platform/drivesoption.h"
#include "platform/platform.h"

#include "mocksystembus.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Platform::DrivesOption;

class TestDrivesOption : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // Kept as an int, with 0 as a filler in the rows that must not parse; parse() does not
        // look at it there.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("fixed");
        const int virtualKind = int(DrivesOption::Kind::Virtual);
        const int systemKind = int(DrivesOption::Kind::System);
        QTest::newRow("virtual") << "virtual:/srv/pens" << true << virtualKind << "/srv/pens" << false << false;
        // Only the first colon separates the kind from the folder, so "virtual:/a:b" gives "/a:b".
        QTest::newRow("virtual with colon") << "virtual:/a:b" << true << virtualKind << "/a:b" << false << false;
        QTest::newRow("system") << "system" << true << systemKind << "" << false << false;
        QTest::newRow("system+loop") << "system+loop" << true << systemKind << "" << true << false;
        QTest::newRow("system+fixed") << "system+fixed" << true << systemKind << "" << false << true;
        QTest::newRow("system+fixed+loop") << "system+fixed+loop" << true << systemKind << "" << true << true;
        QTest::newRow("system+usb") << "system+usb" << false << 0 << "" << false << false;
        QTest::newRow("system+") << "system+" << false << 0 << "" << false << false;
        QTest::newRow("systemloop") << "systemloop" << false << 0 << "" << false << false;
        QTest::newRow("virtual without folder") << "virtual:" << false << 0 << "" << false << false;
        QTest::newRow("unknown") << "usb" << false << 0 << "" << false << false;
    }

    void parse()
    {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QString error;
        const std::optional<DrivesOption> option = DrivesOption::parse(value, &error);
        QCOMPARE(option.has_value(), valid);
        // The error text is filled exactly when there is no option, so a caller may test either
        // one.
        QCOMPARE(error.isEmpty(), valid);
        if (option) {
            QFETCH(int, kind);
            QFETCH(QString, directory);
            QCOMPARE(int(option->kind), kind);
            QCOMPARE(option->directory, directory);
            QFETCH(bool, loop);
            QFETCH(bool, fixed);
            QCOMPARE(option->allowLoop, loop);
            QCOMPARE(option->allowFixed, fixed);
        }
    }

    void backendFromArguments_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("works");
        QTest::newRow("existing folder") << "--drives=virtual:%1" << true;
        QTest::newRow("missing folder") << "--drives=virtual:%1/missing" << false;
        // This argument has no %1, so arg() leaves it unchanged and only logs a warning.
        QTest::newRow("unknown system extra") << "--drives=system+usb" << false;
    }

    void backendFromArguments()
    {
        QFETCH(QString, argument);
        QFETCH(bool, works);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        // The first list entry stands where the program name goes, and the option follows it.
        const std::unique_ptr<Platform::DriveBackend> backend =
            Platform::backendFromArguments({QStringLiteral("vexo"), argument.arg(dir.path())}, &error);
        QCOMPARE(bool(backend), works);
        QCOMPARE(error.isEmpty(), works);
        if (works)
            QVERIFY(backend->description().contains(dir.path()));
    }

    // The words of both programs' help and manual pages name the folder the
    // default takes when the disk service does not answer.
    void defaultDescriptionNamesTheFolder()
    {
        // With the variable unset the folder must lie below the home folder. It is restored before
        // the first check, since a failing one returns at once, and isNull() tells an unset
        // variable from an empty one.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_HOME");
        const QString folder = DrivesOption::virtualDefaultFolder();
        if (!saved.isNull())
            qputenv("XDG_DATA_HOME", saved);
        QVERIFY(folder.startsWith(QDir::homePath() + u'/'));
        // Swaps the home folder for a tilde: with home "/home/u", the folder "/home/u/x" becomes
        // "~/x".
        const QString shown = u'~' + folder.mid(QDir::homePath().size());
        QVERIFY2(DrivesOption::defaultDescription().endsWith(QStringLiteral("else virtual pens in ") + shown),
                 qPrintable(DrivesOption::defaultDescription()));
        QVERIFY(DrivesOption::defaultDescription().startsWith(
            QStringLiteral("the machine's USB pens when the UDisks2 service answers")));
    }

    // Last: it takes a private bus for the system bus of this process.
    void defaultFollowsTheDiskService()
    {
        if (const QString missing = MockSystemBus::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        // Declared before the backend, so the backend is destroyed first, while the bus is still
        // running.
        MockSystemBus bus;
        QVERIFY(bus.start());
        // The bus answers but nobody owns the disk service's name yet, so the default must be the
        // virtual folder.
        const DrivesOption without = DrivesOption::defaultOption();
        QCOMPARE(int(without.kind), int(DrivesOption::Kind::Virtual));
        QCOMPARE(without.directory, DrivesOption::virtualDefaultFolder());

        QVERIFY(bus.startMock(QStringLiteral(UDISKS2_MOCK), QStringLiteral("org.freedesktop.UDisks2")));
        // The same call must now answer differently within one process, so the earlier result may
        // not be cached. startMock() has already waited for the name to appear on the bus.
        const DrivesOption with = DrivesOption::defaultOption();
        QCOMPARE(int(with.kind), int(DrivesOption::Kind::System));
        QString error;
        const std::unique_ptr<Platform::DriveBackend> backend =
            Platform::backendFromArguments({QStringLiteral("vexo")}, &error);
        QVERIFY2(backend, qPrintable(error));
        QCOMPARE(backend->description(), QStringLiteral("Real USB pens"));
    }
};

QTEST_GUILESS_MAIN(TestDrivesOption)
#include "tst_drivesoption.moc"
