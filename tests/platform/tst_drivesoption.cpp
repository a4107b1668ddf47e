#include "platform/drivebackend.h"
#include "platform/drivesoption.h"
#include "platform/platform.h"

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
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("directory");
        QTest::newRow("virtual") << "virtual:/srv/pens" << true << int(DrivesOption::Kind::Virtual) << "/srv/pens";
        QTest::newRow("virtual with colon") << "virtual:/a:b" << true << int(DrivesOption::Kind::Virtual) << "/a:b";
        QTest::newRow("system") << "system" << true << int(DrivesOption::Kind::System) << "";
        QTest::newRow("virtual without folder") << "virtual:" << false << 0 << "";
        QTest::newRow("unknown") << "usb" << false << 0 << "";
    }

    void parse()
    {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QString error;
        const std::optional<DrivesOption> option = DrivesOption::parse(value, &error);
        QCOMPARE(option.has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
        if (option) {
            QFETCH(int, kind);
            QFETCH(QString, directory);
            QCOMPARE(int(option->kind), kind);
            QCOMPARE(option->directory, directory);
        }
    }

    void installFromArguments_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("works");
        QTest::newRow("existing folder") << "--drives=virtual:%1" << true;
        QTest::newRow("missing folder") << "--drives=virtual:%1/missing" << false;
        QTest::newRow("system pens are not built yet") << "--drives=system" << false;
    }

    void installFromArguments()
    {
        QFETCH(QString, argument);
        QFETCH(bool, works);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        Platform::setDrives(nullptr);
        std::unique_ptr<Platform::DriveBackend> backend(
            Platform::installFromArguments({QStringLiteral("vexo"), argument.arg(dir.path())}, &error));
        QCOMPARE(bool(backend), works);
        QCOMPARE(Platform::drives(), backend.get());
        QCOMPARE(error.isEmpty(), works);
        Platform::setDrives(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestDrivesOption)
#include "tst_drivesoption.moc"
