/*
 * Drives copying jobs through the real widgets of the window, with folders standing in for USB
 * pens, and checks what the window shows at each stage. A job goes from the first page through
 * Review and Copy to the Report. The helpers start a job and plug or unplug a pen by making or
 * removing its folder and having the drives rescanned; the window's Monitor then works through the
 * event loop, so its results are waited for. An ejected pen moves into the folder "ejected". The
 * pens folder is shared by all tests, so a pen that was not ejected has to be taken out before its
 * letter can be used again.
 */
#include "app/copypages.h"
#include "app/lineedit.h"
#include "app/pencopier.h"
#include "feedback/penmodel.h"
#include "job/monitor.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include "testsupport.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>

class TestWindowJob : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;
    // Filled once by initTestCase() and then copied by the jobs. Its size matters to one test: 300
    // KB do not fit on a pen of 100K.
    QTemporaryDir sourceDir;

    // A pen is a folder named by its letter, and it is noticed at the rescan. The mkdir() fails if
    // the folder exists, so a letter left in by an earlier test shows up here. A failed check
    // leaves only this helper; the calling test is marked as failed but goes on to its next line.
    void plug(QChar letter)
    {
        QVERIFY(QDir(env.pens().path()).mkdir(QString(letter)));
        env.drives()->rescan();
    }

private Q_SLOTS:
    void initTestCase()
    {
        env.setUp();
        // Makes the windows open past the welcome page, which is index 1 of the outer stack. There
        // is no init() that clears the settings here, so it holds for all the tests.
        env.store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));

        writeFile(sourceDir.filePath(QStringLiteral("readme.txt")), "Welcome to the conference\n");
        // The folders and the space in the name make sure that a copy keeps the tree and does not
        // trip over the path.
        writeFile(sourceDir.filePath(QStringLiteral("slides/day one.pdf")), QByteArray(300 * 1024, 'p'));
        writeFile(sourceDir.filePath(QStringLiteral("slides/extra/notes.md")), "# notes\n");
    }

    void wholeJobThroughTheWidgets()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        QCOMPARE(ui->stackedWidgetWindow->currentIndex(), 1);

        // Every lamp state each pen went through, in order.
        QHash<QString, QList<int>> lampHistory;
        PenModel *pens = window.penList();
        connect(pens, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from, const QModelIndex &to) {
            for (int row = from.row(); row <= to.row(); ++row) {
                // The history is kept by letter and not by row, because a row is a port and a
                // later pen may take the row of one that has gone.
                QList<int> &history = lampHistory[pens->letterAt(row)];
                // A state reported twice in a row is noted once: PluggedIn, PluggedIn, OnCopy
                // becomes two entries. Data changes that leave the state alone therefore add
                // nothing.
                if (history.isEmpty() || history.last() != pens->stateAt(row))
                    history.append(pens->stateAt(row));
            }
        });

        window.activateWindow();
        // The field must really get the focus from the click below, and that takes an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Clicking into the field takes its hint away, as for an operator.
        QTest::mouseClick(window.sourceField(), Qt::LeftButton);
        QVERIFY(window.sourceField()->text().isEmpty());
        QTest::keyClicks(window.sourceField(), sourceDir.path());
        // The button opens up some time after the path is typed, so it has to be waited for before
        // the click.
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        QVERIFY(ui->labelTotalSize->text().startsWith(QStringLiteral("Space required on each USB pen: ")));

        // Three copies on two ports need two sets: one of two pens, then one of a single pen.
        ui->spinBoxTotalCopies->setValue(3);
        ui->spinBoxThreadNum->setValue(2);
        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        QCOMPARE(ui->labelConfTotalPens->text(), QStringLiteral("Copies: 3"));
        QCOMPARE(ui->labelConfPensTime->text(), QStringLiteral("USB ports: 2"));

        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);

        plug(u'E');
        plug(u'F');
        // The first set is ejected into DIR/ejected; one more pen finishes the job.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.pens().filePath(QStringLiteral("ejected/F-1"))), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.pens().filePath(QStringLiteral("ejected/E-1"))), 30000);
        // Plugged in only after both ejects, so that G belongs to the second set.
        plug(u'G');

        QTRY_COMPARE_WITH_TIMEOUT(ui->stackedWidgetSteps->currentWidget(), ui->tabReport, 30000);
        QCOMPARE(ui->labelDoneCopied->text(), QStringLiteral("Number of USB pens copied: 3 / 3"));
        QCOMPARE(ui->labelDoneTotalFailPens->text(), QStringLiteral("Number of failed USB pens: 0"));
        QVERIFY(ui->commandLinkButtonDone->isEnabled());
        // Once the report is shown there is no way back to the settings of this job by the step
        // buttons.
        QVERIFY(!ui->commandLinkButtonSource->isEnabled());
        // A child of a hidden window never counts as visible, so the log has to be visible only if
        // the window is.
        QVERIFY(ui->textEditDoneLog->isVisible() || !window.isVisible());
        QVERIFY(!ui->textEditDoneLog->toPlainText().isEmpty());

        for (const QString &pen : {QStringLiteral("E-1"), QStringLiteral("F-1"), QStringLiteral("G-1")}) {
            const QString copy = env.pens().filePath(QStringLiteral("ejected/") + pen);
            QFile notes(copy + QStringLiteral("/slides/extra/notes.md"));
            QVERIFY2(notes.open(QIODevice::ReadOnly), qPrintable(copy));
            QCOMPARE(notes.readAll(), QByteArray("# notes\n"));
            // The size stands for the content of the large file: 300 * 1024 is 307200 bytes, so a
            // copy that was cut short fails.
            QCOMPARE(QFileInfo(copy + QStringLiteral("/slides/day one.pdf")).size(), 300 * 1024);
        }

        // Each pen went red, yellow, then green once done, and stayed green
        // after its eject: it is still in its port until taken out.
        for (const QString &letter : {QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")}) {
            const QList<int> history = lampHistory.value(letter);
            const qsizetype red = history.indexOf(PenModel::PluggedIn);
            // Each search starts at the state found before it, so the three must come in this
            // order. A history of red, yellow, green gives 0, 1 and 2.
            const qsizetype yellow = history.indexOf(PenModel::OnCopy, red);
            const qsizetype green = history.indexOf(PenModel::Loaded, yellow);
            // A state that was not found gives -1 and fails one of the first three comparisons, so
            // mid() is reached only with a real position. From green on, Free must not appear, or
            // the lamp would have gone out too early.
            QVERIFY2(red >= 0 && yellow > red && green > yellow && !history.mid(green).contains(PenModel::Free),
                     qPrintable(letter + QStringLiteral(": ") + QDebug::toString(history)));
        }
    }

    void progressLabelAndForceQuestion_data()
    {
        // The total is fixed at 5 in the test. The two rows cover the singular and the plural: "1
        // pen" and "3 pens".
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("overall");
        QTest::newRow("one pen") << 1 << 0 << QStringLiteral("1 pen") << QStringLiteral("Overall 0/5");
        QTest::newRow("three pens") << 3 << 2 << QStringLiteral("3 pens") << QStringLiteral("Overall 2/5");
    }

    void progressLabelAndForceQuestion()
    {
        QFETCH(int, set);
        QFETCH(int, done);
        QFETCH(QString, steps);
        QFETCH(QString, overall);
        PenCopier window(env.drives());
        window.updateProgressLabel(set, done, 5);
        QCOMPARE(window.form()->labelSteps->text(), steps);
        QCOMPARE(window.form()->labelOverall->text(), overall);
    }

    void progressBarsTakeValuesAboveTheirMaximum()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        // The pairs are the ranges of the bars: 0 to 10 for the overall bar and 0 to 4 for the
        // other.
        window.startProgressBars({0, 10}, {0, 4});
        window.updateProgressBarsCurrentValue(3, 2);
        QCOMPARE(ui->progressBarOverAll->value(), 3);
        QCOMPARE(ui->progressBarPenPlug->value(), 2);
        // Values above the range must fill the bar: 12 becomes 10 and 9 becomes 4. QProgressBar
        // itself ignores a value out of range, so without a cap the bars would stay at 3 and 2.
        window.updateProgressBarsCurrentValue(12, 9);
        QCOMPARE(ui->progressBarOverAll->value(), 10);
        QCOMPARE(ui->progressBarPenPlug->value(), 4);
        // A negative value leaves the bar where it was, at 10, and does not pull it down to 0.
        // Only the call to initProgressBars() below empties it.
        window.updateProgressBarsCurrentValue(-1, -5);
        QCOMPARE(ui->progressBarOverAll->value(), 10);
        window.initProgressBars();
        QCOMPARE(ui->progressBarOverAll->value(), 0);
    }

    void abortAsksFirst()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        env.chooseSource(window);
        window.showReview();
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);

        // The answer has to be arranged before the click. The box is modal and runs its own event
        // loop, so mouseClick() does not return until it has been answered.
        answerNextMessageBox(QMessageBox::No);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);

        QString question;
        answerNextMessageBox(QMessageBox::Yes, &question);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Are you sure you want to abort the job?"));
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReport);
        // After the abort the Done step alone is open, so the pages of the ended job cannot be
        // entered again.
        QVERIFY(!ui->commandLinkButtonSource->isEnabled());
        QVERIFY(!ui->commandLinkButtonConfig->isEnabled());
        QVERIFY(!ui->commandLinkButtonCopy->isEnabled());
        QVERIFY(ui->commandLinkButtonDone->isEnabled());
    }

    // Starts a job of the given copies on one port from the Review page.
    void startJob(PenCopier &window, int copies, const QString &source, int ports = 1)
    {
        // The values are set before showReview(), and the start is a real click. The wait in
        // between is needed because the form does not accept the source at once. On return the
        // Copy page is shown and the job runs, but no pen has been asked for by the test yet.
        auto *ui = window.form();
        ui->spinBoxTotalCopies->setValue(copies);
        ui->spinBoxThreadNum->setValue(ports);
        window.sourceField()->setText(source);
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        window.showReview();
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        QVERIFY(window.isJobRunning());
    }

    void unplug(QChar letter)
    {
        // Taking a pen out removes its folder with all that was copied onto it, so the next pen of
        // this letter starts empty. Standing among the private slots does not make this helper a
        // test, nor startJob(): QtTest runs only slots without parameters.
        QVERIFY(QDir(env.pens().filePath(QString(letter))).removeRecursively());
        env.drives()->rescan();
    }

    // Closing the window during a job asks first; No keeps the job, Yes
    // aborts it, names the pens left incomplete and lets the program end.
    void quittingDuringAJobAsksAbortsAndEnds()
    {
        // On the heap, because the window is deleted in the middle of its job further down.
        auto *window = new PenCopier(env.drives());
        auto *ui = window->form();
        startJob(*window, 2, sourceDir.path());

        QString question;
        answerNextMessageBox(QMessageBox::No, &question);
        // close() gives false when the window refuses, which is how the test learns that No was
        // respected.
        QVERIFY(!window->close());
        QCOMPARE(question, QStringLiteral("A job is running: abort it and quit?"));
        QVERIFY(window->isJobRunning());
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);

        // Quit while the pen's set is being worked on.
        QString informative;
        // The handler is queued, so it runs after the controller has finished emitting and not
        // from inside it. With the window as context, it goes away together with the window.
        connect(
            window->controller(), &Monitor::setPenOnCopy, window,
            [&] {
                // One more turn of the event loop, so that the window is not deleted within the
                // handler of its own connection.
                QTimer::singleShot(0, window, [&] {
                    // Set up before close() but run during it: the box opened by close() spins an
                    // event loop, and this timer fires there and finds the box as the active modal
                    // widget. The application is its context, so it does not hang on the window.
                    QTimer::singleShot(0, qApp, [&] {
                        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        QVERIFY(box);
                        informative = box->informativeText();
                        // No is the default, so an Enter pressed by habit keeps the job going.
                        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                        box->button(QMessageBox::Yes)->click();
                    });
                    QElapsedTimer clock;
                    clock.start();
                    QVERIFY(window->close());
                    delete window;
                    window = nullptr;
                    // Closing and deleting in the middle of a copy must not wait for the copy to
                    // end. Both together have to take less than 2 seconds.
                    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
                });
            },
            Qt::QueuedConnection);
        plug(u'E');
        // The pointer becomes null only as the last step but one of the nested handler, so waiting
        // for it waits for the whole quit. The captured locals stay alive meanwhile, since the
        // test is still inside this line.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        QCOMPARE(informative, QStringLiteral("The USB pen E will be left incomplete."));
        // The abort did not eject E, so its folder is still there and would make a later
        // plug(u'E') fail.
        unplug(u'E');
    }

    // An aborted job's report shows its own numbers, the pens it left and its
    // own log to its last line, never the job before.
    void abortedJobReportsItself()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        // Plays the end of an earlier job, whose 5 and 2 must not show up in the report checked
        // below. The total is 1 because the number of copies was left as it was.
        window.finished(5, 2);
        QCOMPARE(ui->labelDoneCopied->text(), QStringLiteral("Number of USB pens copied: 5 / 1"));

        startJob(window, 3, sourceDir.path());
        plug(u'H');
        QTRY_COMPARE_WITH_TIMEOUT(ui->labelOverall->text(), QStringLiteral("Overall 1/3"), 30000);
        // Connected only after H is done, so the abort strikes while J is being worked on. It is
        // queued to let the controller finish its signal before the click reaches it.
        connect(
            window.controller(), &Monitor::setPenOnCopy, &window,
            [&] {
                answerNextMessageBox(QMessageBox::Yes);
                QTest::mouseClick(ui->btAbort, Qt::LeftButton);
            },
            Qt::QueuedConnection);
        plug(u'J');
        QTRY_COMPARE_WITH_TIMEOUT(ui->stackedWidgetSteps->currentWidget(), ui->tabReport, 10000);
        QVERIFY(!window.isJobRunning());
        QCOMPARE(ui->labelDoneCopied->text(), QStringLiteral("Number of USB pens copied: 1 / 3"));
        // J counts neither as copied nor as failed: a pen cut off by an abort is listed on the
        // line for incomplete pens.
        QCOMPARE(ui->labelDoneTotalFailPens->text(), QStringLiteral("Number of failed USB pens: 0"));
        QVERIFY(!ui->labelDoneIncomplete->isHidden());
        QCOMPARE(ui->labelDoneIncomplete->text(), QStringLiteral("USB pens left incomplete: J"));
        QVERIFY(!ui->textEditDoneLog->isHidden());
        const QString log = ui->textEditDoneLog->toPlainText();
        // A section of -1 is the last line, so "a\nb\nc" gives "c". The check would fail if the
        // report took its copy of the log before the abort had written its last words.
        QVERIFY2(log.trimmed().endsWith(ui->textEditLog->toPlainText().trimmed().section(u'\n', -1)), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("abort")), qPrintable(log));
        QCOMPARE(log.trimmed(), ui->textEditLog->toPlainText().trimmed());

        // The next job sees the aborted pen still in, as used, and asks for it.
        QTest::mouseClick(ui->btNew, Qt::LeftButton);
        startJob(window, 1, sourceDir.path());
        // The slot is looked up by letter and checked first, because a negative one means that J
        // has no lamp at all.
        const int slot = window.penList()->slotOf(u'J');
        QVERIFY(slot >= 0);
        QCOMPARE(window.penList()->stateAt(slot), int(PenModel::Used));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("J")),
                 qPrintable(window.statusBar()->currentMessage()));
        // Taking J out must clear the request in the status bar, as there is no more pen to ask
        // for.
        unplug(u'J');
        QTRY_VERIFY(window.statusBar()->currentMessage().isEmpty());
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
    }

    // After a set, the lamps tell the pens to keep from the pens to throw
    // away, in colour and in words, until new pens take their ports.
    void lampsSayWhichPensFailed()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        // At least 900 by 600, or larger if the window asks for more, so that the row of lamps has
        // the space measured below.
        window.resize(window.sizeHint().expandedTo(QSize(900, 600)));
        window.show();
        startJob(window, 3, sourceDir.path(), 2);
        plug(u'R');
        // A folder where a file must go makes S's copy fail.
        QVERIFY(QDir(env.pens().path()).mkpath(QStringLiteral("S/readme.txt")));
        // S is made by hand and not by plug(), because the folder in the way has to be there
        // before the rescan notices the pen.
        env.drives()->rescan();
        PenModel *pens = window.penList();
        // One good copy out of three leaves the job unfinished, so it stops between sets with the
        // Copy page still up. That is the moment when the lamps are read.
        QTRY_VERIFY_WITH_TIMEOUT(window.controller()->jobState() == Monitor::SetFinished, 30000);

        // Both pens went with their ejects; their lamps stay.
        const int done = 0;
        // The rows follow the order in which the pens were plugged in: R took 0 and S took 1.
        const int failed = 1;
        QCOMPARE(pens->letterAt(done), QStringLiteral("R"));
        QCOMPARE(pens->stateAt(done), int(PenModel::Loaded));
        QCOMPARE(pens->captionAt(done), QStringLiteral("R · done — remove"));
        QCOMPARE(pens->letterAt(failed), QStringLiteral("S"));
        QCOMPARE(pens->stateAt(failed), int(PenModel::Failed));
        const QString caption = pens->captionAt(failed);
        QVERIFY2(caption.startsWith(QStringLiteral("S · failed: ")) && caption.contains(QStringLiteral("readme.txt")),
                 qPrintable(caption));
        const QModelIndex failedLamp = pens->index(failed, 0);
        // Takes the caption apart again: in "S · failed: ..." the letter is at 0 and the words
        // begin at 4, after a space, the dot and another space. The spoken text is then "USB pen
        // S: failed: ...".
        QCOMPARE(failedLamp.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("USB pen ") + caption.mid(0, 1) + QStringLiteral(": ") + caption.mid(4));
        // The row of lamps is tall enough for the lamp and its caption.
        QVERIFY(ui->listViewPens->visualRect(failedLamp).height()
                >= 50 + 2 * QFontMetrics(ui->listViewPens->font()).height());
        QVERIFY(ui->listViewPens->height() >= ui->listViewPens->visualRect(failedLamp).height());
        // Saves a picture when the variable names a folder, and does nothing otherwise. The result
        // is not checked, so it cannot fail the test.
        if (const QString shots = qEnvironmentVariable("VEXO_SCREENSHOTS"); !shots.isEmpty())
            window.grab().save(shots + QStringLiteral("/copy-failed-lamp.png"));

        // A new pen takes the first port; the failed pen stays on show.
        plug(u'T');
        // T gets row 0 although the failed lamp would also be free to give away: the lamp of a
        // good pen goes first, as the failed one still has something to tell.
        QTRY_COMPARE(pens->stateAt(done), int(PenModel::PluggedIn));
        QCOMPARE(pens->letterAt(done), QStringLiteral("T"));
        QCOMPARE(pens->stateAt(failed), int(PenModel::Failed));
        if (const QString shots = qEnvironmentVariable("VEXO_SCREENSHOTS"); !shots.isEmpty())
            window.grab().save(shots + QStringLiteral("/copy-new-pen.png"));
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
        QTRY_VERIFY(!window.isJobRunning());
        // R and S left by their ejects, but the abort leaves T in, so it is taken out here.
        unplug(u'T');
    }

    // A pen turned away for space is ejected at once; its lamp stays to say
    // why until a new pen needs its port.
    void aPenTurnedAwayKeepsItsLampToSayWhy()
    {
        // Limits the virtual pen U to 100K, far less than the 300 KB of the source. It must be
        // written before U is plugged in, so that the limit is known when the pen is looked at.
        writeFile(env.pens().filePath(QStringLiteral(".vexo/U.ini")), "capacity=100K\n");
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.show();
        startJob(window, 3, sourceDir.path(), 2);
        plug(u'U');
        plug(u'R');
        PenModel *pens = window.penList();
        // U was plugged in first, so its lamp is row 0.
        QTRY_COMPARE_WITH_TIMEOUT(pens->stateAt(0), int(PenModel::Failed), 30000);
        QCOMPARE(pens->letterAt(0), QStringLiteral("U"));
        QVERIFY2(pens->captionAt(0).startsWith(QStringLiteral("U · failed: not enough disk space")),
                 qPrintable(pens->captionAt(0)));
        // The eject took the pen's volume; the lamp is still there.
        QTRY_VERIFY(!QDir(env.pens().filePath(QStringLiteral("U"))).exists());
        // Nothing is supposed to happen here, so there is no state to wait for. The pause gives a
        // late update the time to clear the lamp, which the next line would catch.
        QTest::qWait(200);
        QCOMPARE(pens->stateAt(0), int(PenModel::Failed));
        const QList<PenReport::Row> rows = window.controller()->penReport().rows();
        // The pen turned away is in the report while the job still runs. R is plugged in too but
        // has no row yet.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.constFirst().result, PenReport::Result::TurnedAway);
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
        QTRY_VERIFY(!window.isJobRunning());
        unplug(u'R');
        // Without this the next test, which plugs in U again, would get the small pen and see it
        // turned away.
        QFile::remove(env.pens().filePath(QStringLiteral(".vexo/U.ini")));
    }

    // The report lists every pen with what became of it, and saves the list.
    void reportListsEveryPen()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.resize(window.sizeHint().expandedTo(QSize(900, 650)));
        window.show();
        // Two copies with two ports: U succeeds and V fails, which leaves one copy to make and
        // gives W its own set.
        startJob(window, 2, sourceDir.path(), 2);
        plug(u'U');
        QVERIFY(QDir(env.pens().path()).mkpath(QStringLiteral("V/readme.txt")));
        env.drives()->rescan();
        // W must wait for the end of the first set, so that the rows come in the order U, V, W.
        QTRY_VERIFY_WITH_TIMEOUT(window.controller()->jobState() == Monitor::SetFinished, 30000);
        plug(u'W');
        QTRY_COMPARE_WITH_TIMEOUT(ui->stackedWidgetSteps->currentWidget(), ui->tabReport, 30000);

        auto *view = window.findChild<QTextEdit *>(QStringLiteral("textEditPens"));
        QVERIFY(view);
        QVERIFY(view->isVisible());
        // The table is the first frame inside the document's root frame. value(0) gives null for
        // an empty list, and the cast passes null on, so a report without a table fails at the
        // next check and does not crash.
        auto *table = qobject_cast<QTextTable *>(view->document()->rootFrame()->childFrames().value(0));
        QVERIFY(table);
        // The column titles, and a row for each pen.
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->columns(), 8);
        // Skips the row of titles: cell(0, 4) reads table row 1, which is the result of the first
        // pen.
        const auto cell = [table](int row, int column) {
            return table->cellAt(row + 1, column).firstCursorPosition().block().text();
        };
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("Port"));
        QCOMPARE(table->cellAt(0, 4).firstCursorPosition().block().text(), QStringLiteral("Result"));
        QCOMPARE(cell(0, 0), QStringLiteral("U"));
        // A virtual pen stands in no port.
        QCOMPARE(cell(0, 1), QString());
        QCOMPARE(cell(0, 4), QStringLiteral("copied"));
        QCOMPARE(cell(0, 7), QStringLiteral("not asked"));
        QCOMPARE(cell(1, 0), QStringLiteral("V"));
        QCOMPARE(cell(1, 4), QStringLiteral("failed"));
        QVERIFY2(cell(1, 5).contains(QStringLiteral("readme.txt")), qPrintable(cell(1, 5)));
        QCOMPARE(cell(2, 0), QStringLiteral("W"));
        QCOMPARE(cell(2, 4), QStringLiteral("copied"));
        // The total is the number of copies asked for, not of pens used. Three pens went in, two
        // were copied and one failed, which gives 2 / 2 and 1.
        QCOMPARE(ui->labelDoneCopied->text(), QStringLiteral("Number of USB pens copied: 2 / 2"));
        QCOMPARE(ui->labelDoneTotalFailPens->text(), QStringLiteral("Number of failed USB pens: 1"));
        if (const QString shots = qEnvironmentVariable("VEXO_SCREENSHOTS"); !shots.isEmpty())
            window.grab().save(shots + QStringLiteral("/report-table.png"));

        auto *pages = window.findChild<CopyPages *>();
        QVERIFY(pages);
        QTemporaryDir out;
        QString error;
        // The ending of the file name decides the format: .csv gives the text of the report's
        // toCsv(), compared byte for byte, and .pdf gives a document, known by the "%PDF-" that
        // such files start with.
        QVERIFY2(pages->saveReport(out.filePath(QStringLiteral("pens.csv")), &error), qPrintable(error));
        QFile csv(out.filePath(QStringLiteral("pens.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(), window.controller()->penReport().toCsv());
        QVERIFY2(pages->saveReport(out.filePath(QStringLiteral("pens.pdf")), &error), qPrintable(error));
        QFile pdf(out.filePath(QStringLiteral("pens.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // The folder "missing" was never made, so the file cannot be opened. The failure has to
        // come back as false together with a reason to show.
        QVERIFY(!pages->saveReport(out.filePath(QStringLiteral("missing/pens.pdf")), &error));
        QVERIFY(!error.isEmpty());
    }

    // No pen copied: the average time per pen is no number.
    void averageWithoutCopiesIsADash()
    {
        PenCopier window(env.drives());
        // Two failed pens do not help: the average divides by the pens copied, and those are 0.
        // With one copied, as below, there is a number again, and its seconds are 00 because
        // hardly any time has passed.
        window.finished(0, 2);
        QCOMPARE(window.form()->labelAverage->text(), QStringLiteral("Average time per USB pen: —"));
        window.finished(1, 0);
        QVERIFY(window.form()->labelAverage->text().endsWith(QStringLiteral(":00")));
    }

    // The finished job's report ends with the job's last log line.
    void finishedReportEndsWithTheLastLine()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        startJob(window, 1, sourceDir.path());
        plug(u'G');
        QTRY_COMPARE_WITH_TIMEOUT(ui->stackedWidgetSteps->currentWidget(), ui->tabReport, 30000);
        // The last line has the form "time : words", and section 1 on " : " keeps the words. It is
        // waited for because the line may arrive just after the page has changed.
        QTRY_COMPARE(ui->textEditDoneLog->toPlainText().trimmed().section(u'\n', -1).section(QStringLiteral(" : "), 1),
                     QStringLiteral("Vexo job finished."));
    }

    // Force is offered only with a pen in, and its question counts them.
    void forceNamesTheUsablePens()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        // Three ports, so that one or two pens are not a full set and the job keeps waiting for
        // more.
        startJob(window, 3, sourceDir.path(), 3);
        QVERIFY(!ui->btForceCopy->isEnabled());

        plug(u'K');
        QTRY_VERIFY(ui->btForceCopy->isEnabled());
        QString question;
        // Answering No leaves the job waiting as it was, which lets the same job be asked again
        // with a second pen.
        answerNextMessageBox(QMessageBox::No, &question);
        QTest::mouseClick(ui->btForceCopy, Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Only 1 USB pen plugged in.\nGo on with it?"));

        plug(u'L');
        answerNextMessageBox(QMessageBox::No, &question);
        QTest::mouseClick(ui->btForceCopy, Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Only 2 USB pens plugged in.\nGo on with them?"));

        unplug(u'K');
        unplug(u'L');
        // With both pens out there is nothing to go on with, so the button must close again during
        // the same job.
        QTRY_VERIFY(!ui->btForceCopy->isEnabled());
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
    }

    // A whole job with the keyboard alone: Tab, typing and Enter.
    void keyboardOnlyJob()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.activateWindow();
        // Without an active window focusWidget() is null and the key presses below would have no
        // target.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.sourceField());
        QTest::keyClicks(window.sourceField(), sourceDir.path());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui->addPath);
        // Tab passes over disabled widgets, so the button must be open before tabTo() goes looking
        // for it.
        QTRY_VERIFY(ui->page1goTo2->isEnabled());

        // Presses Tab on whatever has the focus until the target has it. The limit of 40 turns an
        // unreachable widget into a false result instead of an endless loop.
        auto tabTo = [&](QWidget *target) {
            for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == target;
        };
        QVERIFY(tabTo(ui->page1goTo2));
        // Return presses a push button only if it is an auto-default one, which
        // optionBoxesAreReadByTheirOwnNames() checks for the command links. The start button below
        // is pressed with the Enter of the number pad, a key of its own in Qt.
        QTest::keyClick(ui->page1goTo2, Qt::Key_Return);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        QVERIFY(tabTo(ui->startCopy));
        QTest::keyClick(ui->startCopy, Qt::Key_Enter);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        plug(u'M');
        QTRY_COMPARE_WITH_TIMEOUT(ui->stackedWidgetSteps->currentWidget(), ui->tabReport, 30000);
        QCOMPARE(ui->labelDoneCopied->text(), QStringLiteral("Number of USB pens copied: 1 / 1"));
    }

    // Alt alone hides the menu bar; the menus' shortcuts still work.
    void shortcutsWorkWithTheMenuBarHidden()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Serves twice: it makes the form count as filled, so that the question comes up, and it
        // lets the reset to 1 be seen.
        ui->spinBoxTotalCopies->setValue(5);
        // Press and release with no other key in between is what toggles the bar. Alt held for a
        // shortcut must not count as that.
        QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&window, Qt::Key_Alt);
        QVERIFY(window.isMenuBarToggledOff());
        // The filled form asks first.
        answerNextMessageBox(QMessageBox::Yes);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->spinBoxTotalCopies->value(), 1);
        // The titles keep their marks while the bar is hidden, so Alt with a letter has something
        // to refer to.
        for (QMenu *menu : {ui->menuFile, ui->menuLanguage, ui->menuOptions, ui->menuHelp})
            QVERIFY2(menu->title().contains(u'&'), qPrintable(menu->title()));
    }

    void detailsToggle()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        QVERIFY(ui->textEditDoneLog->isHidden());
        // Called without a job, it still fills the report and opens the log. The total shown is 1,
        // since the number of copies was left untouched.
        window.finished(2, 1);
        QCOMPARE(ui->labelDoneCopied->text(), QStringLiteral("Number of USB pens copied: 2 / 1"));
        QCOMPARE(ui->labelDoneTotalFailPens->text(), QStringLiteral("Number of failed USB pens: 1"));
        QVERIFY(!ui->textEditDoneLog->isHidden());
        QCOMPARE(ui->btMoreDetails->toolTip(), QStringLiteral("Click to hide the job's log."));
        QVERIFY(!ui->btMoreDetails->accessibleName().isEmpty());

        // The tool tip must turn over with the log, because it names what the next click does.
        QTest::mouseClick(ui->btMoreDetails, Qt::LeftButton);
        QVERIFY(ui->textEditDoneLog->isHidden());
        QCOMPARE(ui->btMoreDetails->toolTip(), QStringLiteral("Click to show the job's log."));
    }

    // A job the controller stops for a cause outside the pens says why in its report.
    void stoppedJobReportsItsCause()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        startJob(window, 2, sourceDir.path());
        // Emits the controller's signal by hand, so the source need not really vanish. The cause
        // comes first and finished() follows, since it is the latter that brings up the report.
        Q_EMIT window.controller()->jobStopped(QStringLiteral("the source folder is gone"));
        window.finished(0, 0);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReport);
        QVERIFY(!ui->labelDoneStopped->isHidden());
        QCOMPARE(ui->labelDoneStopped->text(), QStringLiteral("the source folder is gone"));
        QTest::mouseClick(ui->btNew, Qt::LeftButton);
        startJob(window, 1, sourceDir.path());
        // The start of a new job must clear the cause, or the next report would blame it for the
        // stop of the one before.
        QVERIFY(ui->labelDoneStopped->text().isEmpty());
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
    }

    void optionBoxesAreReadByTheirOwnNames()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        QCOMPARE(ui->groupBoxIntegrity->accessibleName(), QStringLiteral("Integrity check"));
        QCOMPARE(ui->groupBoxFormat->accessibleName(), QStringLiteral("Format"));
        QCOMPARE(ui->groupBoxVirusProt->accessibleName(), QStringLiteral("Autorun Lock"));
        QCOMPARE(ui->spinBoxTotalCopies->accessibleName(), QStringLiteral("Number of copies"));
        QVERIFY(ui->spinBoxTotalCopies->accessibleDescription().contains(QStringLiteral("1 to 99")));
        // Outside a dialog a push button is not auto-default by itself, so each command link has
        // to be set that way for Return to press it.
        const QList<QCommandLinkButton *> buttons = window.findChildren<QCommandLinkButton *>();
        for (QCommandLinkButton *button : buttons)
            QVERIFY2(button->autoDefault(), qPrintable(button->objectName()));
    }

    void everyControlIsNamedForAssistiveTools()
    {
        PenCopier window(env.drives());
        const QList<QWidget *> widgets = window.findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // The casts take in derived classes as well, so a control of the program's own counts
            // if it builds on one of these types. Labels and plain containers are left out.
            const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
                                 || qobject_cast<QLineEdit *>(widget) || qobject_cast<QProgressBar *>(widget)
                                 || qobject_cast<QAbstractItemView *>(widget);
            // Names that begin with "qt_" belong to the parts that Qt puts inside its own widgets,
            // such as the line edit of a spin box. The widget around them carries the name.
            if (!control || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QString name = widget->accessibleName();
            if (name.isEmpty()) {
                // A button without an accessible name is read out by its text, so the text will
                // do. The other kinds need a name of their own.
                if (auto *button = qobject_cast<QAbstractButton *>(widget))
                    name = button->text();
            }
            QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
            // The bit is tested, not the whole value, because StrongFocus contains it too: 11 & 1
            // is 1, while ClickFocus gives 2 & 1, which is 0. Disabled controls and progress bars
            // take no input, so Tab need not stop there.
            if (widget->isEnabled() && !qobject_cast<QProgressBar *>(widget))
                QVERIFY2(widget->focusPolicy() & Qt::TabFocus, qPrintable(widget->objectName()));
        }
    }
};

QTEST_MAIN(TestWindowJob)
#include "tst_windowjob.moc"
