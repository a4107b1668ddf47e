#include "storage/tavrosettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestTavroSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }

    void firstRunGivesDefaults()
    {
        TavroSettings settings(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());
        QVERIFY(!QFile::exists(settings.fileName()));
        QCOMPARE(settings.value(QStringLiteral("LANGUAGE"), QStringLiteral("en_GB")), QStringLiteral("en_GB"));
        QCOMPARE(settings.value(QStringLiteral("N_USB_PORTS"), QStringLiteral("0")).toInt(), 0);
        QVERIFY(settings.fileName().startsWith(m_dir.path()));
        QVERIFY(settings.fileName().endsWith(QStringLiteral("Norvane.ini")));
    }

    void everyWriteReachesTheFileAtOnce()
    {
        TavroSettings settings(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());
        settings.setValue(QStringLiteral("OPEN_DIR"), QStringLiteral("/srv/pens source"));
        settings.setValue(QStringLiteral("actionShow_First_Page"), 0);

        // A second reader of the file sees both values without any save step.
        QSettings raw(settings.fileName(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Global/OPEN_DIR")).toString(), QStringLiteral("/srv/pens source"));
        QCOMPARE(raw.value(QStringLiteral("Global/actionShow_First_Page")).toString(), QStringLiteral("0"));

        TavroSettings again(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());
        QCOMPARE(again.value(QStringLiteral("actionShow_First_Page"), QStringLiteral("1")), QStringLiteral("0"));
    }

    void explicitDirectoryNamesTheFile()
    {
        QTemporaryDir dir;
        TavroSettings settings(QStringLiteral("vexo"), QStringLiteral("Norvane"), QSettings::UserScope, dir.path());
        settings.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("pt_PT"));
        QCOMPARE(settings.fileName(), dir.path() + QStringLiteral("/vexo.ini"));
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/vexo.ini")));
    }

    void listsKeepTheirOrderAndOddCharacters()
    {
        QTemporaryDir dir;
        const QStringList ports{QStringLiteral("pci-0000:00:14.0-usb-0:1.3"), QStringLiteral("a, \"b\"; c"),
                                QString(), QStringLiteral("Izquierda ñ")};
        {
            TavroSettings settings(QStringLiteral("x"), QStringLiteral("Norvane"), QSettings::UserScope, dir.path());
            QCOMPARE(settings.values(QStringLiteral("USB_PORTS")), QStringList());
            settings.setValues(QStringLiteral("USB_PORTS"), ports);
        }
        TavroSettings again(QStringLiteral("x"), QStringLiteral("Norvane"), QSettings::UserScope, dir.path());
        QCOMPARE(again.values(QStringLiteral("USB_PORTS")), ports);
        again.setValues(QStringLiteral("USB_PORTS"), {QStringLiteral("one")});
        QCOMPARE(again.values(QStringLiteral("USB_PORTS")), QStringList{QStringLiteral("one")});
    }

    void unreadableTextReadsAsZero()
    {
        QTemporaryDir dir;
        TavroSettings settings(QStringLiteral("x"), QStringLiteral("Norvane"), QSettings::UserScope, dir.path());
        settings.setValue(QStringLiteral("N_USB_PORTS"), QStringLiteral("four"));
        QCOMPARE(settings.value(QStringLiteral("N_USB_PORTS"), QStringLiteral("0")).toInt(), 0);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTavroSettings)
#include "tst_tavrosettings.moc"
