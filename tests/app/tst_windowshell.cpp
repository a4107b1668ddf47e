#include "app/lineedit.h"
#include "app/pencopier.h"
#include "app/windowrules.h"
#include "storage/tavrosettings.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using WindowRules::Navigation;
using WindowRules::NavigationEvent;
using WindowRules::Page;

Q_DECLARE_METATYPE(WindowRules::Navigation)
Q_DECLARE_METATYPE(WindowRules::NavigationEvent)

class TestWindowShell : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;

    QString settingsFile() const { return env.settingsFile(); }

    void store(const QString &key, const QString &value) { env.store(key, value); }

private Q_SLOTS:
    void initTestCase()
    {
        env.setUp();
    }


    void init() { env.forgetSettings(); }

    void firstRunUsesDefaults()
    {
        PenCopier window(env.drives());
        QCOMPARE(window.size(), QSize(825, 470));
        QCOMPARE(window.minimumSize(), QSize(825, 470));
        QCOMPARE(window.maximumSize(), QSize(825, 470));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vexo"));
        auto *ui = window.form();
        QCOMPARE(ui->stackedWidget1->currentIndex(), 0);
        QVERIFY(ui->actionShow_First_Page->isChecked());
        QVERIFY(ui->actionEnable_setting_USB_ports->isChecked());
        QCOMPARE(window.currentLanguage(), QStringLiteral("en_GB"));
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 0 bytes"));
        QCOMPARE(ui->labelElapsedTime->text(), QStringLiteral("Elapsed time: 00:00:00"));
        QVERIFY(ui->startvexo->description().startsWith(QStringLiteral("Start Vexo ")));
        QVERIFY(!ui->startvexo->description().contains(u'%'));
        // The first page names the pens a job would touch.
        QVERIFY(ui->startvexo->description().contains(QStringLiteral("Pens: virtual pens in ")));
        QVERIFY(!ui->page1goTo2->isEnabled());
        QVERIFY(window.sourceField()->isTextEmpty());
        QCOMPARE(window.sourceField()->placeholderText(), QStringLiteral("[ Type the path to the source folder ]"));
        QCOMPARE(window.labelField()->placeholderText(), QStringLiteral("[ Type the pen label ]"));
        // The virtual pens can take any file system, so NTFS reads plainly.
        QCOMPARE(ui->radioButtonNtfs->text(), QStringLiteral("NTFS"));
        QVERIFY(!ui->radioButtonNtfs->isEnabled());
        QVERIFY(!ui->groupBoxVirusProt->isEnabled());
        // Of the defaults only the language chosen at start is written back.
        QSettings raw(settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.allKeys(), QStringList{QStringLiteral("Global/LANGUAGE")});
        QCOMPARE(raw.value(QStringLiteral("Global/LANGUAGE")).toString(), QStringLiteral("en_GB"));
    }

    void navigationTable_data()
    {
        QTest::addColumn<Navigation>("before");
        QTest::addColumn<NavigationEvent>("event");
        QTest::addColumn<Navigation>("after");

        const Navigation reset{true, false, false, false, Page::Source};
        const Navigation allOn{true, true, true, true, Page::Review};
        const Navigation running{false, false, true, false, Page::Copy};
        const Navigation finished{false, false, false, true, Page::Report};

        QTest::newRow("reset") << allOn << NavigationEvent::Reset << reset;
        QTest::newRow("next step / review") << reset << NavigationEvent::ShowReview
                                            << Navigation{true, true, false, false, Page::Review};
        QTest::newRow("review keeps copy and report")
            << Navigation{true, false, true, true, Page::Source} << NavigationEvent::ShowReview
            << Navigation{true, true, true, true, Page::Review};
        QTest::newRow("start") << Navigation{true, true, false, true, Page::Review} << NavigationEvent::StartJob
                               << Navigation{false, false, true, true, Page::Copy};
        QTest::newRow("abort confirmed") << running << NavigationEvent::AbortConfirmed << finished;
        QTest::newRow("job finished") << Navigation{true, true, true, false, Page::Copy}
                                      << NavigationEvent::JobFinished << finished;
        QTest::newRow("restart") << finished << NavigationEvent::Restart
                                 << Navigation{true, true, false, false, Page::Source};
        QTest::newRow("restart keeps copy") << Navigation{false, false, true, true, Page::Report}
                                            << NavigationEvent::Restart
                                            << Navigation{true, true, true, false, Page::Source};
        QTest::newRow("new job") << finished << NavigationEvent::NewJob << reset;
    }

    void navigationTable()
    {
        QFETCH(Navigation, before);
        QFETCH(NavigationEvent, event);
        QFETCH(Navigation, after);
        QCOMPARE(WindowRules::navigate(before, event), after);
    }

    void windowFollowsNavigation()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        QTest::mouseClick(ui->startvexo, Qt::LeftButton);
        QCOMPARE(ui->stackedWidget1->currentIndex(), 1);

        // Nothing to copy, nothing to start.
        window.showReview();
        QVERIFY(!ui->startCopy->isEnabled());
        env.chooseSource(window);
        window.showReview();
        QVERIFY(ui->startCopy->isEnabled());
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabReview);
        QVERIFY(ui->commandLinkButtonConfig->isEnabled());
        QCOMPARE(ui->labelConfPenLabel->text(), QStringLiteral("Label: Undefined"));
        QCOMPARE(ui->labelConfVerification->text(), QStringLiteral("Integrity check: No"));

        QTest::mouseClick(ui->commandLinkButtonSource, Qt::LeftButton);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabSource);

        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabCopy);
        QVERIFY(!ui->commandLinkButtonSource->isEnabled());
        QVERIFY(!ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(ui->commandLinkButtonCopy->isEnabled());

        window.on_btRestart_clicked();
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabSource);
        QVERIFY(ui->commandLinkButtonSource->isEnabled());
        QVERIFY(ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(!ui->commandLinkButtonDone->isEnabled());

        ui->action_New->trigger();
        QVERIFY(!ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(!ui->commandLinkButtonCopy->isEnabled());
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabSource);
    }

    void firstPageOption_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("outerPage");
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("on") << QStringLiteral("1") << 0;
        QTest::newRow("off") << QStringLiteral("0") << 1;
        QTest::newRow("not a number") << QStringLiteral("yes") << 1;
    }

    void firstPageOption()
    {
        QFETCH(QString, stored);
        QFETCH(int, outerPage);
        if (!stored.isNull())
            store(QStringLiteral("actionShow_First_Page"), stored);

        PenCopier window(env.drives());
        auto *ui = window.form();
        QCOMPARE(ui->stackedWidget1->currentIndex(), outerPage);
        QCOMPARE(ui->actionShow_First_Page->isChecked(), outerPage == 0);

        // Toggling the option is stored at once and never moves the page.
        ui->actionShow_First_Page->trigger();
        QCOMPARE(ui->stackedWidget1->currentIndex(), outerPage);
        QSettings raw(settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Global/actionShow_First_Page")).toString(),
                 outerPage == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    }

    void newAndOpenRefusedOnCopyPage()
    {
        store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *ui = window.form();
        ui->spinBoxTotalCopies->setValue(7);
        env.chooseSource(window);
        window.showReview();
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabCopy);
        QVERIFY(!ui->action_New->isEnabled());
        QVERIFY(!ui->action_Open->isEnabled());
        QVERIFY(ui->action_Save->isEnabled());
        QVERIFY(ui->action_Exit->isEnabled());

        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabCopy);
        QCOMPARE(ui->spinBoxTotalCopies->value(), 7);

        ui->stackedWidget->setCurrentWidget(ui->tabReport);
        QVERIFY(ui->action_New->isEnabled());
        QVERIFY(ui->action_Open->isEnabled());
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->tabSource);
        QCOMPARE(ui->spinBoxTotalCopies->value(), 1);
    }

    void altAloneTogglesMenuBar()
    {
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.isMenuBarToggledOff());

        QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_Alt);
        QVERIFY(window.isMenuBarToggledOff());

        QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_Alt);
        QVERIFY(!window.isMenuBarToggledOff());

        // Another key pressed while Alt is held clears the pending toggle.
        QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(&window, Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_Alt);
        QVERIFY(!window.isMenuBarToggledOff());

        // Alt released together with another modifier is no toggle either.
        QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_Alt, Qt::ShiftModifier);
        QVERIFY(!window.isMenuBarToggledOff());
    }

    void portsOptionUsesPresetCount()
    {
        store(QStringLiteral("N_USB_PORTS"), QStringLiteral("4"));
        PenCopier window(env.drives());
        auto *ui = window.form();
        ui->spinBoxTotalCopies->setValue(10);
        ui->spinBoxThreadNum->setValue(3);

        ui->actionEnable_setting_USB_ports->trigger();
        QVERIFY(!ui->spinBoxThreadNum->isEnabled());
        QCOMPARE(ui->spinBoxThreadNum->value(), 4);
        QSettings raw(settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Global/actionEnable_setting_USB_ports")).toString(), QStringLiteral("0"));

        ui->actionEnable_setting_USB_ports->trigger();
        QVERIFY(ui->spinBoxThreadNum->isEnabled());
        QCOMPARE(ui->spinBoxThreadNum->value(), 3);
    }
};

QTEST_MAIN(TestWindowShell)
#include "tst_windowshell.moc"
