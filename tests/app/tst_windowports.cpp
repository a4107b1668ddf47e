/*
 * Checks how the application learns which USB port is which, from the bare list of ports up to the
 * main window. Virtual pens are folders with a settings file each, and a rescan of the shared
 * drives object makes a change known to an open dialog or window. The first tests offer port names
 * straight to the learning class, the next drives the dialog, and the rest open the main window
 * and compare its lamps, settings and job parameters. The environment is shared, so cleanup()
 * unplugs the pens and drops the settings after each test.
 */
#include "app/learnportsdialog.h"
#include "app/pencopier.h"
#include "app/portlearning.h"
#include "feedback/penmodel.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include "testsupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Teaching the ports: the order learned, the names given, and the lamps and
// settings that keep them. The virtual pens stand in ports through their
// "port" setting.
class TestWindowPorts : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;

    // Plugs a pen in a port ("" for a pen that tells none).
    void plug(QChar letter, const QByteArray &port)
    {
        // The port is written before the folder appears and the drives are rescanned, so the pen
        // is found with its port already told. An empty port gives a settings file without a port
        // line.
        writeFile(env.drives()->settingsFile(letter), port.isEmpty() ? QByteArray() : "port=" + port + '\n');
        QVERIFY(QDir(env.pens().path()).mkdir(QString(letter)));
        env.drives()->rescan();
    }

    void unplugAll()
    {
        for (const QString &name : QDir(env.pens().path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QDir(env.pens().filePath(name)).removeRecursively());
        env.drives()->rescan();
    }

    static QPushButton *done(LearnPortsDialog *dialog)
    {
        return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    }

private Q_SLOTS:
    void initTestCase()
    {
        env.setUp();
        env.store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));
    }

    void cleanup()
    {
        unplugAll();
        env.forgetSettings();
    }

    void learningTakesEachNewPortInTurn_data()
    {
        // Outcomes hold one letter per offer: L for learned, K for known, N for no port. The port
        // waited for is one more than the ports learned, so b, a, b gives LLK, two ports and a
        // wait for port 3.
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<QString>("outcomes");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<int>("waiting");
        QTest::newRow("nothing yet") << QStringList() << "" << QStringList() << 1;
        QTest::newRow("in turn") << QStringList{"b", "a", "c"} << "LLL" << QStringList{"b", "a", "c"} << 4;
        QTest::newRow("a port again teaches nothing")
            << QStringList{"b", "a", "b"} << "LLK" << QStringList{"b", "a"} << 3;
        QTest::newRow("a pen with no port is ignored") << QStringList{"", "a", ""} << "NLN" << QStringList{"a"} << 2;
    }

    void learningTakesEachNewPortInTurn()
    {
        QFETCH(QStringList, offers);
        QFETCH(QString, outcomes);
        QFETCH(QStringList, ports);
        QFETCH(int, waiting);
        PortLearning learning;
        QString seen;
        for (const QString &port : offers) {
            switch (learning.offer(port)) {
            case PortLearning::Offer::Learned:
                seen += u'L';
                break;
            case PortLearning::Offer::Known:
                seen += u'K';
                break;
            case PortLearning::Offer::NoPort:
                seen += u'N';
                break;
            }
        }
        QCOMPARE(seen, outcomes);
        QCOMPARE(learning.layout().ports(), ports);
        QCOMPARE(learning.waitingFor(), waiting);
    }

    void learningKeepsTheNamesOfPortsTaughtAgain()
    {
        // Teaching starts the order afresh but remembers the old names: b, once second, becomes
        // the first port and is still Right, while c is new and starts with an empty name.
        PortLearning learning(PortLayout({"a", "b"}, {"Left", "Right"}));
        learning.offer(QStringLiteral("b"));
        learning.offer(QStringLiteral("c"));
        QCOMPARE(learning.layout().names(), (QStringList{"Right", ""}));
        learning.setName(1, QStringLiteral("Middle"));
        // Names are set by an index from 0. With two ports learned, index 5 is out of range and
        // changes nothing.
        learning.setName(5, QStringLiteral("nowhere"));
        QCOMPARE(learning.layout().names(), (QStringList{"Right", "Middle"}));
        // Numbers count from 1, which leaves 0 for a port not taught in this round: a stood in the
        // old layout and still gets 0.
        QCOMPARE(learning.numberOf(QStringLiteral("c")), 2);
        QCOMPARE(learning.numberOf(QStringLiteral("a")), 0);
    }

    void dialogSaysWhatItWaitsForAndWhatItLearned()
    {
        // The old layout holds usb-a, yet the dialog asks for port 1, as old places do not count
        // in a new round. The button stays disabled until a first port is learned, so an empty
        // order cannot be confirmed.
        LearnPortsDialog dialog(env.drives(), PortLayout({"usb-a"}, {"Old"}));
        dialog.show();
        QCOMPARE(dialog.prompt(), QStringLiteral("Plug a USB pen into port 1."));
        QVERIFY(!done(&dialog)->isEnabled());

        plug(u'E', "usb-b");
        QCOMPARE(dialog.lastMessage(), QStringLiteral("Port 1 learned with the USB pen E."));
        QCOMPARE(dialog.prompt(), QStringLiteral("Plug a USB pen into port 2."));
        QVERIFY(done(&dialog)->isEnabled());

        // A pen that tells no port uses up no number: the message changes, but the prompt stays at
        // port 2.
        plug(u'F', "");
        QVERIFY2(dialog.lastMessage().contains(QStringLiteral("USB pen F")) && dialog.lastMessage().contains("ignored"),
                 qPrintable(dialog.lastMessage()));
        QCOMPARE(dialog.prompt(), QStringLiteral("Plug a USB pen into port 2."));

        plug(u'G', "usb-a");
        QCOMPARE(dialog.prompt(), QStringLiteral("Plug a USB pen into port 3."));
        // A port taught again keeps the name it had.
        QCOMPARE(dialog.nameField(1)->text(), QStringLiteral("Old"));

        plug(u'H', "usb-b");
        QCOMPARE(dialog.lastMessage(), QStringLiteral("The USB pen H is in port 1, learned already."));
        QCOMPARE(dialog.prompt(), QStringLiteral("Plug a USB pen into port 3."));
        QVERIFY(!dialog.nameField(2));

        // A name is a short line of plain text.
        QTest::keyClicks(dialog.nameField(0), QStringLiteral("<b>Left</b> top"));
        // Fifteen characters were typed and layout() gives back the first eleven, cut where the
        // space stood and with no blank at the end. The tags come back as typed.
        const PortLayout layout = dialog.layout();
        QCOMPARE(layout.ports(), (QStringList{"usb-b", "usb-a"}));
        QCOMPARE(layout.names(), (QStringList{"<b>Left</b>", "Old"}));
    }

    void doneKeepsTheOrderAndTheNamesForTheLamps()
    {
        // Learned the other way round before.
        QSettings(env.settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Global/USB_PORTS"), QStringList{"usb-left", "usb-right"});
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool answered = false;
        // The dialog runs inside trigger(), which returns once it closes, so the answers are
        // queued beforehand and run in the dialog's own event loop. The flag shows that the lambda
        // found the dialog and got as far as its button.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<LearnPortsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            plug(u'F', "usb-right");
            plug(u'E', "usb-left");
            dialog->nameField(0)->setText(QStringLiteral("Right"));
            dialog->nameField(1)->setText(QStringLiteral("Left"));
            answered = true;
            done(dialog)->click();
        });
        window.form()->actionLearn_ports->trigger();
        QVERIFY(answered);
        QCOMPARE(window.penList()->portLayout().ports(), (QStringList{"usb-right", "usb-left"}));

        // Kept in the settings, so that the next window lays out the same.
        QSettings stored(env.settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("Global/USB_PORTS")).toStringList(),
                 (QStringList{"usb-right", "usb-left"}));
        QCOMPARE(stored.value(QStringLiteral("Global/USB_PORT_NAMES")).toStringList(), (QStringList{"Right", "Left"}));

        // Each pen's lamp is its port's, named as the operator named it.
        QTRY_COMPARE(window.penList()->slotOf(u'F'), 0);
        // Slots count from 0 in the order taught: F went into usb-right first, so it has slot 0
        // although the old settings put that port second.
        QTRY_COMPARE(window.penList()->slotOf(u'E'), 1);
        QCOMPARE(window.penList()->captionAt(0), QStringLiteral("Right · F · plugged in"));
        QCOMPARE(window.penList()->captionAt(1), QStringLiteral("Left · E · plugged in"));

        // The job takes its ports from the lamps.
        const JobParameters parameters = window.jobParameters();
        QCOMPARE(parameters.ports, (QStringList{"usb-right", "usb-left"}));
        QCOMPARE(parameters.portNames, (QStringList{"Right", "Left"}));
    }

    void cancelKeepsWhatWasThere()
    {
        env.store(QStringLiteral("USB_PORTS"), QStringLiteral("usb-x"));
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.penList()->portLayout().ports(), QStringList{"usb-x"});
        QTimer::singleShot(0, this, [&] {
            if (auto *dialog = qobject_cast<LearnPortsDialog *>(QApplication::activeModalWidget())) {
                plug(u'E', "usb-y");
                dialog->reject();
            }
        });
        window.learnPorts();
        // The pen that came in a new port while the dialog was open is
        // learned at the end, as any port first used.
        QTRY_COMPARE(window.penList()->portLayout().ports(), (QStringList{"usb-x", "usb-y"}));
        QCOMPARE(window.penList()->slotOf(u'E'), 1);
    }

    void portsLearnedByUseAreRemembered()
    {
        {
            // The inner scope closes this window before the pens are pulled, so the second window
            // has to take the order from what the first one stored.
            PenCopier window(env.drives());
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            plug(u'G', "usb-2");
            plug(u'E', "usb-1");
            QTRY_COMPARE(window.penList()->portLayout().ports(), (QStringList{"usb-2", "usb-1"}));
            QCOMPARE(window.penList()->slotOf(u'G'), 0);
        }
        unplugAll();
        // Another run, other letters: the same ports light the same lamps.
        plug(u'H', "usb-1");
        plug(u'J', "usb-2");
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // H is listed first, but its port usb-1 was learned second, so it gets slot 1 and J, in
        // usb-2, gets slot 0. The slot follows the port, not the letter or the place in this list.
        window.startCopyWith(2, Tools::PenList{'H', 'J'});
        QCOMPARE(window.penList()->slotOf(u'J'), 0);
        QCOMPARE(window.penList()->slotOf(u'H'), 1);
    }
};

QTEST_MAIN(TestWindowPorts)
#include "tst_windowports.moc"
