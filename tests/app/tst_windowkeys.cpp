/*
 * Drives the main window with key presses and accessibility actions, then checks the page, job and
 * fields that result. Each test builds its own PenCopier on the drives of the one shared
 * environment and activates it where keys are sent. A modal box blocks the call that opens it, so
 * the answer is armed before the key or click that brings it up. Settings and the source folder
 * are prepared once, in initTestCase(), and the language test puts English back for the tests
 * after it.
 */
#include "app/languageaction.h"
#include "app/lineedit.h"
#include "app/pencopier.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include "testsupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCommandLinkButton>
#include <QFileDialog>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>

// The window by keyboard and through a screen reader's actions.
class TestWindowKeys : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;
    QTemporaryDir source;

    // Qt matches a window's shortcuts only while that window is active, so tests that send keys
    // call this first. A failed QVERIFY returns from this helper alone: the failure is recorded,
    // but the calling test goes on.
    static void activate(PenCopier &window)
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Takes a new window to a running job of two copies. The button that leads on may become
    // enabled only some time after the path is set, hence the wait before showReview(). The abort
    // and lamp tests need the job still running on return.
    void startJob(PenCopier &window)
    {
        auto *ui = window.form();
        ui->spinBoxTotalCopies->setValue(2);
        window.sourceField()->setText(source.path());
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        window.showReview();
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        QVERIFY(window.isJobRunning());
    }

    // Closes a modal box if one shows before the event loop is next idle;
    // true when one did.
    static bool closesABox(const std::function<void()> &action)
    {
        bool seen = false;
        // A zero timer fires at the next pass of an event loop. If action() opens a modal box,
        // that is the box's own loop, running inside action(); closing the box there is what lets
        // action() return.
        QTimer::singleShot(0, qApp, [&seen] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen = true;
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    box->button(QMessageBox::No)->click();
                else
                    modal->close();
            }
        });
        action();
        // When no box opened, the timer may still be pending. It has to run before seen goes out
        // of scope, as it holds a reference to it, and it must not linger to close a box of a
        // later step.
        QCoreApplication::processEvents();
        return seen;
    }

    // Gives the character after the first ampersand in lower case, so keys compare without regard
    // to case: "&Start" has its mark at 0 and yields 's'. A text without an ampersand, or with one
    // only at its end, yields a null QChar.
    static QChar mnemonic(const QString &text)
    {
        const qsizetype mark = text.indexOf(u'&');
        return mark >= 0 && mark + 1 < text.size() ? text.at(mark + 1).toLower() : QChar();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's own dialogs are widgets of this process, so folderDialogOpensAtTheTypedFolder() can
        // find the QFileDialog as the active modal widget.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        env.setUp();
        env.store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));
        writeFile(source.filePath(QStringLiteral("handout.txt")), "Programme of the day\n");
    }

    void escapeGoesBackFromReview()
    {
        PenCopier window(env.drives());
        activate(window);
        auto *ui = window.form();
        env.chooseSource(window);
        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        QTest::keyClick(&window, Qt::Key_Escape);
        // Compared without a wait, so the step back must be complete when the key press returns.
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabSource);
        // On the Source page there is nothing to go back to.
        QVERIFY(!closesABox([&] { QTest::keyClick(&window, Qt::Key_Escape); }));
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabSource);
    }

    void escapeAsksBeforeAborting()
    {
        PenCopier window(env.drives());
        activate(window);
        auto *ui = window.form();
        startJob(window);
        QString question;
        // Armed before the key, because the box holds up keyClick() until it is answered. The text
        // of the box is left in question.
        answerNextMessageBox(QMessageBox::No, &question);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY2(question.contains(QStringLiteral("abort")), qPrintable(question));
        QVERIFY(window.isJobRunning());
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);

        // The message box took the activation from the window, which needs it back before the next
        // key.
        activate(window);
        answerNextMessageBox(QMessageBox::Yes);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isJobRunning());
        // No wait here: the Report page must already be showing by the time isJobRunning() turns
        // false.
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReport);
    }

    // Start, Abort and Force show their key with Alt on the button, in every
    // language, and no menu takes the same key.
    void buttonsShowTheirKeys_data()
    {
        // The number is a position in both the language menu and availableLanguages(), so the two
        // must keep the same order.
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Spanish") << 1;
        QTest::newRow("Portuguese") << 2;
    }

    void buttonsShowTheirKeys()
    {
        QFETCH(int, language);
        PenCopier window(env.drives());
        activate(window);
        auto *ui = window.form();
        ui->menuLanguage->actions().at(language)->trigger();
        QTRY_COMPARE(window.currentLanguage(), LanguageAction::availableLanguages().at(language));

        // A menu title without a mnemonic adds a null QChar. That cannot clash with a button,
        // whose key is checked to be non-null first.
        QSet<QChar> menuKeys;
        for (QAction *menu : ui->menuBar->actions())
            menuKeys.insert(mnemonic(menu->text()));
        QSet<QChar> buttonKeys;
        for (QCommandLinkButton *button : {ui->startCopy, ui->btAbort, ui->btForceCopy}) {
            const QChar key = mnemonic(button->text());
            QVERIFY2(!key.isNull(), qPrintable(button->text()));
            QVERIFY2(!menuKeys.contains(key), qPrintable(button->text()));
            // Qt presses neither of two widgets that answer to the same mnemonic at once, so the
            // three buttons must differ among themselves as well as from the menus.
            QVERIFY2(!buttonKeys.contains(key), qPrintable(button->text()));
            buttonKeys.insert(key);
        }

        // Alt with the key presses the button.
        window.sourceField()->setText(source.path());
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        window.showReview();
        // Reads the key from the text shown now, so it follows the language. For "&Abort" the
        // sequence is Alt+A, and key() drops the modifier to leave Key_A; Alt is passed to
        // keyClick() separately.
        const auto keyOf = [](QCommandLinkButton *button) {
            return Qt::Key(QKeySequence::mnemonic(button->text())[0].key());
        };
        QTest::keyClick(&window, keyOf(ui->startCopy), Qt::AltModifier);
        // A mnemonic works through animateClick(), which releases the button a moment later, so
        // the job is waited for and not expected at once.
        QTRY_VERIFY(window.isJobRunning());
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        // The button is pressed as a click is, so Abort still asks first.
        QString question;
        answerNextMessageBox(QMessageBox::Yes, &question);
        QTest::keyClick(&window, keyOf(ui->btAbort), Qt::AltModifier);
        QTRY_VERIFY(!window.isJobRunning());
        QVERIFY(!question.isEmpty());

        // Later tests look for English words such as "Throw away", so the language goes back to
        // row 0.
        ui->menuLanguage->actions().at(0)->trigger();
        QTRY_COMPARE(window.currentLanguage(), QStringLiteral("en_GB"));
    }

    // Tab goes round each page and the page buttons at its side.
    void tabReachesThePageButtons()
    {
        PenCopier window(env.drives());
        activate(window);
        auto *ui = window.form();
        env.chooseSource(window);
        // Presses Tab from start until the focus is back there, and returns the widgets passed,
        // without start itself. With a ring of start, A and B, three presses give A and B. The
        // limit of 40 ends the loop if the focus never returns.
        const auto round = [&](QWidget *start) {
            start->setFocus(Qt::TabFocusReason);
            QList<QWidget *> visited;
            for (int n = 0; n < 40; ++n) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *now = QApplication::focusWidget();
                if (now == start)
                    break;
                visited.append(now);
            }
            return visited;
        };
        QList<QWidget *> visited = round(window.sourceField());
        // Shows that the round closed. Had the loop run out at 40, the focus would be on some
        // other widget.
        QCOMPARE(QApplication::focusWidget(), window.sourceField());
        QVERIFY(visited.contains(ui->commandLinkButtonSource));
        QVERIFY(visited.contains(ui->page1goTo2));
        QVERIFY(visited.contains(window.labelField()));

        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        visited = round(ui->startCopy);
        QCOMPARE(QApplication::focusWidget(), ui->startCopy);
        QVERIFY(visited.contains(ui->commandLinkButtonSource));
        QVERIFY(visited.contains(ui->commandLinkButtonConfig));
    }

    void newAsksBeforeThrowingAwayAForm()
    {
        PenCopier window(env.drives());
        activate(window);
        auto *ui = window.form();
        // A form with nothing entered goes without a question.
        QVERIFY(!closesABox([&] { QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier); }));

        window.sourceField()->setText(source.path());
        // Both fields are changed so that No can be seen to keep both, and 4 differs from the 1
        // that a new form starts with.
        ui->spinBoxTotalCopies->setValue(4);
        QString question;
        answerNextMessageBox(QMessageBox::No, &question);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY2(question.contains(QStringLiteral("Throw away")), qPrintable(question));
        QCOMPARE(window.sourceField()->enteredText(), source.path());
        QCOMPARE(ui->spinBoxTotalCopies->value(), 4);

        activate(window);
        answerNextMessageBox(QMessageBox::Yes);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(window.sourceField()->isTextEmpty());
        QCOMPARE(ui->spinBoxTotalCopies->value(), 1);
    }

    void folderDialogOpensAtTheTypedFolder()
    {
        QTemporaryDir typed;
        PenCopier window(env.drives());
        activate(window);
        window.sourceField()->setText(typed.path());
        QString shown;
        // Set before the slot is called, since it must run inside the dialog's event loop. If no
        // file dialog is up, shown stays empty and the comparison below fails.
        QTimer::singleShot(0, qApp, [&shown] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                shown = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        // The slot is found by its name at run time: after a rename this still compiles, but
        // invokeMethod() returns false.
        QVERIFY(QMetaObject::invokeMethod(&window, "on_addPath_clicked"));
        QCOMPARE(shown, QDir(typed.path()).absolutePath());
        // Cancelled: the field keeps what was typed.
        QCOMPARE(window.sourceField()->enteredText(), typed.path());
    }

    // A screen reader ticks Format through the box's toggle action: the file
    // systems follow as they do for a click.
    void formatToggleActionEnablesFileSystems()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        QAccessibleInterface *format = QAccessible::queryAccessibleInterface(ui->groupBoxFormat);
        QVERIFY(format && format->actionInterface());
        const QString toggle = QAccessibleActionInterface::toggleAction();
        QVERIFY(format->actionInterface()->actionNames().contains(toggle));
        QVERIFY(!ui->radioButtonFat32->isEnabled());
        format->actionInterface()->doAction(toggle);
        QVERIFY(ui->groupBoxFormat->isChecked());
        QVERIFY(ui->radioButtonFat32->isEnabled());
        // Whether NTFS can be chosen depends on what the drives report, so the expected value is
        // asked for and not fixed.
        QCOMPARE(ui->radioButtonNtfs->isEnabled(), env.drives()->canFormat(FileSystem::Ntfs));
        format->actionInterface()->doAction(toggle);
        QVERIFY(!ui->groupBoxFormat->isChecked());
        QVERIFY(!ui->radioButtonFat32->isEnabled());
        QVERIFY(!ui->groupBoxVirusProt->isEnabled());
    }

    // A lamp reads as focused only while the list has the focus: once the
    // keyboard has moved on, no lamp claims it.
    void lampsGiveUpTheFocus()
    {
        PenCopier window(env.drives());
        activate(window);
        auto *ui = window.form();
        startJob(window);
        window.startCopyWith(3, Tools::PenList{'E'});
        QListView *lamps = ui->listViewPens;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(lamps);
        QVERIFY(list);
        // Collects names and not a count, so that a failure tells which lamp still claims the
        // focus. A null child is skipped.
        const auto focusedLamps = [list] {
            QStringList focused;
            for (int n = 0; n < list->childCount(); ++n) {
                if (QAccessibleInterface *child = list->child(n); child && child->state().focused)
                    focused << child->text(QAccessible::Name);
            }
            return focused;
        };
        lamps->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(lamps->hasFocus());
        // A current lamp must exist, or the checks after the focus moves would pass with nothing
        // to test.
        QVERIFY(lamps->currentIndex().isValid());
        ui->btAbort->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ui->btAbort->hasFocus());
        QVERIFY(!list->state().focused);
        QVERIFY2(focusedLamps().isEmpty(), qPrintable(focusedLamps().join(u',')));
        // A new layout of the lamps brings no claim back.
        window.startCopyWith(4, Tools::PenList{'E', 'F'});
        QTRY_VERIFY2(focusedLamps().isEmpty(), qPrintable(focusedLamps().join(u',')));
        // Ends the job through the usual question before the window goes out of scope.
        answerNextMessageBox(QMessageBox::Yes);
        ui->btAbort->click();
    }
};

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
