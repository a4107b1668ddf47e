/*
 * Drives the PenCopier window inside the test process, with virtual pens and an INI settings file
 * in temporary folders. The environment is set up once, and the settings file is deleted before
 * each test, so a test starts as a first run unless it stores keys itself. Such keys have to be
 * written before the window is constructed, because the start page and options are checked right
 * afterwards. Tests then act on the form's widgets and actions and read back either the widgets or
 * the raw settings file. The navigation rules are also checked as a plain table, without a window.
 */
#include "app/lineedit.h"
#include "app/pencopier.h"
#include "app/windowrules.h"
#include "feedback/systemtray.h"
#include "storage/tavrosettings.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

using WindowRules::Navigation;
using WindowRules::NavigationEvent;
using WindowRules::Page;

// QTest stores data columns by meta-type, so both types must be declared before addColumn and
// QFETCH can use them. The macro has to stand at global scope.
Q_DECLARE_METATYPE(WindowRules::Navigation)
Q_DECLARE_METATYPE(WindowRules::NavigationEvent)

class TestWindowShell : public QObject
{
    Q_OBJECT

private:
    // One environment serves the whole class. Windows take a raw pointer to its drives, so it must
    // outlive them; it does, because the windows live inside single test functions.
    WindowEnvironment env;

    // The share of a picture's outer two pixel rows and columns that shows
    // the given colour.
    static double frameShare(const QImage &image, const QColor &colour)
    {
        int hits = 0;
        int total = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Skips the interior and keeps a border two pixels wide. In a 10 x 10 picture the
                // inner 6 x 6 is passed over and 64 pixels are counted.
                if (x >= 2 && x < image.width() - 2 && y >= 2 && y < image.height() - 2)
                    continue;
                ++total;
                const QColor pixel = image.pixelColor(x, y);
                // Sum of the three channel differences, with alpha left out. A pixel off by 20 in
                // each channel scores 60 and just misses; one off by 19 in each scores 57 and
                // counts.
                const int distance = qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green())
                                     + qAbs(pixel.blue() - colour.blue());
                if (distance < 60)
                    ++hits;
            }
        }
        // An empty picture counts no pixels and gives 0.0, which avoids a division by zero.
        return total ? double(hits) / total : 0.0;
    }

    QString settingsFile() const { return env.settingsFile(); }

    // Takes the bare key: the environment puts "Global/" in front, which is why checks on the raw
    // file spell out the full name.
    void store(const QString &key, const QString &value) { env.store(key, value); }

private Q_SLOTS:
    // A failed check in setUp() fails initTestCase(), and QTest then runs none of the tests, so no
    // window is built without drives.
    void initTestCase() { env.setUp(); }

    // QTest calls this before each test function and again before each data row, so a key stored
    // by one row is gone for the next.
    void init() { env.forgetSettings(); }

    void firstRunUsesDefaults()
    {
        PenCopier window(env.drives());
        // 825 x 470, or what the pages need where that is more (the
        // Report page's buttons take 844 x 475); no larger, and no fixed size.
        QCOMPARE(window.size(), QSize(825, 470).expandedTo(window.minimumSizeHint()));
        QVERIFY(window.width() < 900 && window.height() < 520);
        QVERIFY(window.minimumSize().width() <= window.width());
        QVERIFY(window.minimumSize().height() <= window.height());
        // QWIDGETSIZE_MAX is Qt's own default for a widget without an upper limit, so a fixed or
        // capped size anywhere in the window's set-up would fail here.
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vexo"));
        auto *ui = window.form();
        QCOMPARE(ui->stackedWidgetWindow->currentIndex(), 0);
        QVERIFY(ui->actionShow_First_Page->isChecked());
        QVERIFY(ui->actionEnable_setting_USB_ports->isChecked());
        QCOMPARE(window.currentLanguage(), QStringLiteral("en_GB"));
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 0 bytes"));
        QCOMPARE(ui->labelElapsedTime->text(), QStringLiteral("Elapsed time: 00:00:00"));
        QVERIFY(ui->startvexo->description().startsWith(QStringLiteral("Start Vexo ")));
        // A percent sign left over would mean that a placeholder in the translated text was never
        // filled in.
        QVERIFY(!ui->startvexo->description().contains(u'%'));
        // The first page names the pens a job would touch.
        QVERIFY(ui->startvexo->description().contains(QStringLiteral("Pens: virtual pens in ")));
        // The way on from the Source page stays shut until a source has been measured;
        // chooseSource() waits for this same button to open.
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
        // The complete key list is compared, so a further default written to the file at start
        // fails the test even when its value is right.
        QCOMPARE(raw.allKeys(), QStringList{QStringLiteral("Global/LANGUAGE")});
        QCOMPARE(raw.value(QStringLiteral("Global/LANGUAGE")).toString(), QStringLiteral("en_GB"));
    }

    void longPensFolderFitsTheStartButton()
    {
        // Declared before the drives and the window so that it is destroyed last; the folder has
        // to exist as long as they use it.
        QTemporaryDir base;
        const QString folder =
            base.path() + QStringLiteral("/a-rather-long-folder-name-for-the-pens/and-another-level/pens");
        QVERIFY(QDir().mkpath(folder));
        QString error;
        const auto drives = Platform::VirtualDrives::open(folder, &error);
        QVERIFY2(drives, qPrintable(error));
        PenCopier window(drives.get());
        // The button gets its real width only when the window is laid out, and both the shortening
        // and the width check below depend on that width.
        window.show();
        const QCommandLinkButton *start = window.form()->startvexo;
        // Section -1 is the text after the last line break, so the lines above it in the
        // description do not affect the checks.
        const QString pensLine = start->description().section(u'\n', -1);
        // The button shows the folder's two ends on one line; the tool tip has it all.
        QVERIFY2(pensLine.startsWith(QStringLiteral("Pens: virtual pens in ")), qPrintable(pensLine));
        QVERIFY2(pensLine.contains(QChar(0x2026)) && pensLine.endsWith(QStringLiteral("/pens")), qPrintable(pensLine));
        QVERIFY(start->toolTip().contains(folder));
        // Measured with the button's own font: the shortened line must fit the button's width, or
        // its end would be cut off.
        QVERIFY(start->width() >= start->fontMetrics().horizontalAdvance(pensLine));
    }

    void navigationTable_data()
    {
        QTest::addColumn<Navigation>("before");
        QTest::addColumn<NavigationEvent>("event");
        QTest::addColumn<Navigation>("after");

        // The four flags follow the step buttons from source and review to copy and report; the
        // last member is the page shown. Reset therefore leaves just the first button enabled and
        // shows the Source page.
        const Navigation reset{true, false, false, false, Page::Source};
        const Navigation allOn{true, true, true, true, Page::Review};
        const Navigation running{false, false, true, false, Page::Copy};
        const Navigation finished{false, false, false, true, Page::Report};

        QTest::newRow("reset") << allOn << NavigationEvent::Reset << reset;
        QTest::newRow("next step / review")
            << reset << NavigationEvent::ShowReview << Navigation{true, true, false, false, Page::Review};
        QTest::newRow("review keeps copy and report")
            << Navigation{true, false, true, true, Page::Source} << NavigationEvent::ShowReview
            << Navigation{true, true, true, true, Page::Review};
        // The report flag is on beforehand, so a StartJob that cleared it would fail. Starting
        // closes the first two steps and opens the copy step.
        QTest::newRow("start") << Navigation{true, true, false, true, Page::Review} << NavigationEvent::StartJob
                               << Navigation{false, false, true, true, Page::Copy};
        QTest::newRow("abort confirmed") << running << NavigationEvent::AbortConfirmed << finished;
        // Starts with the first two flags on, unlike the abort row, yet must end in the same
        // state: a finished job leaves nothing but the report open.
        QTest::newRow("job finished") << Navigation{true, true, true, false, Page::Copy} << NavigationEvent::JobFinished
                                      << finished;
        QTest::newRow("restart") << finished << NavigationEvent::Restart
                                 << Navigation{true, true, false, false, Page::Source};
        QTest::newRow("restart keeps copy")
            << Navigation{false, false, true, true, Page::Report} << NavigationEvent::Restart
            << Navigation{true, true, true, false, Page::Source};
        // NewJob and Restart both begin at finished and show the Source page. They differ in the
        // second flag: Restart opens the review, NewJob does not.
        QTest::newRow("new job") << finished << NavigationEvent::NewJob << reset;
    }

    void navigationTable()
    {
        QFETCH(Navigation, before);
        QFETCH(NavigationEvent, event);
        QFETCH(Navigation, after);
        // navigate() takes a state and an event and returns the next state, so the rules can be
        // tested here without a window; windowFollowsNavigation() checks that the widgets obey
        // them.
        QCOMPARE(WindowRules::navigate(before, event), after);
    }

    void windowFollowsNavigation()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        QTest::mouseClick(ui->startvexo, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetWindow->currentIndex(), 1);

        // Nothing to copy, nothing to start.
        window.showReview();
        QVERIFY(!ui->startCopy->isEnabled());
        // Writes a small file and waits for the window to measure the folder. Without that wait
        // the review below could still find nothing to copy.
        env.chooseSource(window);
        window.showReview();
        QVERIFY(ui->startCopy->isEnabled());
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        QVERIFY(ui->commandLinkButtonConfig->isEnabled());
        QCOMPARE(ui->labelConfPenLabel->text(), QStringLiteral("Label: Undefined"));
        QCOMPARE(ui->labelConfVerification->text(), QStringLiteral("Integrity check: No"));

        // Going back by the step button changes the page but leaves the job startable, as the
        // click on startCopy below relies on.
        QTest::mouseClick(ui->commandLinkButtonSource, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabSource);

        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        QVERIFY(!ui->commandLinkButtonSource->isEnabled());
        QVERIFY(!ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(ui->commandLinkButtonCopy->isEnabled());

        // Matches the table's restart rows: source and review open again, the report button
        // closes. The copy button is not checked until New has closed it.
        window.on_btRestart_clicked();
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabSource);
        QVERIFY(ui->commandLinkButtonSource->isEnabled());
        QVERIFY(ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(!ui->commandLinkButtonDone->isEnabled());

        // The form still holds the job's settings: New asks first.
        answerNextMessageBox(QMessageBox::Yes);
        // The answer has to be armed before this call, since trigger() does not return while the
        // modal box is open. The timer fires in the box's own event loop and clicks Yes there.
        ui->action_New->trigger();
        QVERIFY(!ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(!ui->commandLinkButtonCopy->isEnabled());
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabSource);
    }

    void firstPageOption_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("outerPage");
        // A null string stands for a key that is absent from the file; the test then stores
        // nothing and expects the default, the first page.
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("on") << QStringLiteral("1") << 0;
        QTest::newRow("off") << QStringLiteral("0") << 1;
        // Text that is no number counts as off, like "0", and does not fall back to the default.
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
        QCOMPARE(ui->stackedWidgetWindow->currentIndex(), outerPage);
        QCOMPARE(ui->actionShow_First_Page->isChecked(), outerPage == 0);

        // Toggling the option is stored at once and never moves the page.
        ui->actionShow_First_Page->trigger();
        QCOMPARE(ui->stackedWidgetWindow->currentIndex(), outerPage);
        QSettings raw(settingsFile(), QSettings::IniFormat);
        // The file must hold the flipped state. In the "not a number" row the option starts
        // unchecked, so triggering it replaces "yes" with "1".
        QCOMPARE(raw.value(QStringLiteral("Global/actionShow_First_Page")).toString(),
                 outerPage == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    }

    void newAndOpenRefusedOnCopyPage()
    {
        store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *ui = window.form();
        // Seven is a marker: New puts the number of copies back to 1, so a New that slipped
        // through on the Copy page would show in this box.
        ui->spinBoxTotalCopies->setValue(7);
        env.chooseSource(window);
        window.showReview();
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        QVERIFY(!ui->action_New->isEnabled());
        QVERIFY(!ui->action_Open->isEnabled());
        QVERIFY(ui->action_Save->isEnabled());
        QVERIFY(ui->action_Exit->isEnabled());

        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        QCOMPARE(ui->spinBoxTotalCopies->value(), 7);

        // The page is switched directly, with no job running to its end, which shows that the two
        // actions follow the current page of the stack.
        ui->stackedWidgetSteps->setCurrentWidget(ui->tabReport);
        QVERIFY(ui->action_New->isEnabled());
        QVERIFY(ui->action_Open->isEnabled());
        // No answer is armed this time, so a message box here would block the test: New on the
        // Report page has to go ahead without asking.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabSource);
        QCOMPARE(ui->spinBoxTotalCopies->value(), 1);
    }

    void commandButtonsShowTheirFocus_data()
    {
        QTest::addColumn<bool>("welcome");
        QTest::addColumn<QString>("button");
        QTest::newRow("start button") << true << "startvexo";
        QTest::newRow("page button") << false << "commandLinkButtonSource";
    }

    // Enter presses the focused command button, so the operator must see
    // which one that is.
    void commandButtonsShowTheirFocus()
    {
        QFETCH(bool, welcome);
        QFETCH(QString, button);
        store(QStringLiteral("actionShow_First_Page"), welcome ? QStringLiteral("1") : QStringLiteral("0"));
        PenCopier window(env.drives());
        window.activateWindow();
        // A widget can hold the keyboard focus only in the active window, so without this wait
        // hasFocus() could fail for reasons outside the button.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *target = window.findChild<QCommandLinkButton *>(button);
        QVERIFY(target);
        const QColor mark = target->palette().color(QPalette::Highlight);

        // The button may already have the focus when the window opens; clearing it gives a true
        // picture of the unfocused state to compare with.
        target->clearFocus();
        QVERIFY(!target->hasFocus());
        const double without = frameShare(target->grab().toImage(), mark);
        target->setFocus(Qt::TabFocusReason);
        QVERIFY(target->hasFocus());
        const double with = frameShare(target->grab().toImage(), mark);
        // The wide gap between the two limits tolerates rounded corners and blended pixels, while
        // a mark on one side only would stay below 0.8.
        QVERIFY2(without < 0.2, qPrintable(QString::number(without)));
        QVERIFY2(with > 0.8, qPrintable(QString::number(with)));
    }

    void altAloneTogglesMenuBar()
    {
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.isMenuBarToggledOff());

        QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_Alt);
        QVERIFY(window.isMenuBarToggledOff());

        // The second Alt brings the menu bar back, so the two cases below start from the visible
        // state and a wrong toggle would be seen.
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

    void eachWindowOwnsItsTray()
    {
        // Held by pointer so that it can be destroyed while the second window is still alive.
        auto first = std::make_unique<PenCopier>(env.drives());
        PenCopier second(env.drives());
        const QList<SystemTray *> firstTrays = first->findChildren<SystemTray *>();
        const QList<SystemTray *> secondTrays = second.findChildren<SystemTray *>();
        QCOMPARE(firstTrays.size(), 1);
        QCOMPARE(secondTrays.size(), 1);
        QVERIFY(firstTrays.first() != secondTrays.first());
        QCOMPARE(firstTrays.first()->contextMenu(), first->form()->menuFile);

        // QPointer turns null when its object is deleted, so it can tell after the reset whether
        // the tray went with its window.
        const QPointer<SystemTray> tray = firstTrays.first();
        first.reset();
        QVERIFY(tray.isNull());
        QCOMPARE(second.findChildren<SystemTray *>(), secondTrays);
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
        // The port count comes from N_USB_PORTS while the option is off; the 3 entered above must
        // be remembered, as it returns when the option is switched on again.
        QCOMPARE(ui->spinBoxThreadNum->value(), 4);
        QSettings raw(settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Global/actionEnable_setting_USB_ports")).toString(), QStringLiteral("0"));

        ui->actionEnable_setting_USB_ports->trigger();
        QVERIFY(ui->spinBoxThreadNum->isEnabled());
        QCOMPARE(ui->spinBoxThreadNum->value(), 3);
    }

    // Names of files, folders and labels may look like markup; the window
    // shows them as they are written, in the log and on every page.
    void namesReadAsTheyAreWritten()
    {
        PenCopier window(env.drives());
        const QList<QPair<QString, bool>> lines = {
            {QStringLiteral("10:00:00 : Drive E: <b>x</b>.txt: the pen is full."), true},
            {QStringLiteral("10:00:01 : Copy of a&amp;b<c>.txt and <img src=x>.txt"), false},
            {QStringLiteral("10:00:02 : The USB pen E does not have enough disk space."), false},
        };
        for (const auto &[line, emphasised] : lines)
            window.updateLog(line, emphasised);
        for (QTextEdit *view : {window.form()->textEditLog, window.form()->textEditDoneLog}) {
            const QTextDocument *document = view->document();
            // One block for each line: an empty block at the start or a line split in two would
            // shift the comparisons below.
            QCOMPARE(document->blockCount(), int(lines.size()));
            for (int i = 0; i < lines.size(); ++i) {
                const QTextBlock block = document->findBlockByNumber(i);
                QCOMPARE(block.text(), lines.at(i).first);
                // Reads the format of the block's first piece of text, which is enough to tell an
                // emphasised line from a plain one.
                const bool bold = block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
                QCOMPARE(bold, lines.at(i).second);
            }
        }
        // Every label of the form shows its text as plain text.
        const QList<QLabel *> labels = window.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^label")));
        // Guards the loop below, which would pass without checking anything if the search by
        // object name found no labels.
        QVERIFY(labels.size() > 20);
        for (const QLabel *label : labels)
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
};

// Creates a QApplication, which widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestWindowShell)
#include "tst_windowshell.moc"
