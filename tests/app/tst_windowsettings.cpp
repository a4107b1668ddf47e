/*
 * Drives the main window's Source and Review pages and checks what the form, the saved job file
 * and the job parameters then hold. Values go in through the widgets or a loaded file, and private
 * helpers toggle a box, save a job and take a snapshot of the form that compares as a whole. Each
 * test builds its own window on the shared environment. Sources are measured in the background, so
 * tests that need a size or a reason wait for it with the QTRY macros.
 */
#include "app/lineedit.h"
#include "app/pencopier.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The Source page's rules and its job files, on the real window.
class TestWindowSettings : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;
    // Lives as long as the test object, so files written here outlast a single test or data row.
    // Tests that run once per row reuse one file name and have to replace or remove what the row
    // before left.
    QTemporaryDir work;

    // Toggles a checkable group box as the keyboard does, so its clicked() runs.
    static void toggle(QGroupBox *box) { QTest::keyClick(box, Qt::Key_Space); }

    static void save(PenCopier &window, const QString &path)
    {
        // The slot is called by name through the meta-object system. The check proves that the
        // slot was found and called, not that a file was written: failedSaveSaysWhy() passes it
        // with a path that cannot be written.
        QVERIFY(QMetaObject::invokeMethod(&window, "saveConfigurations", Q_ARG(QString, path)));
    }

    // A snapshot of the form's choices. The defaulted comparison covers each field, so a field
    // added here is checked at once by the tests that compare whole forms.
    struct Form
    {
        bool integrity, quick, md5, format, fat32, ntfs, virus, virusEnabled;
        int copies, ports;
        QString source, label;
        bool operator==(const Form &) const = default;
    };
    static Form read(PenCopier &window)
    {
        auto *ui = window.form();
        // The values are matched to Form by position. Eight booleans stand in a row, so two of
        // them swapped here would still compile and would mix up the choices without a word.
        return {ui->groupBoxIntegrity->isChecked(),   ui->radioButtonCheckQuick->isChecked(),
                ui->radioButtonCheckMd5->isChecked(), ui->groupBoxFormat->isChecked(),
                ui->radioButtonFat32->isChecked(),    ui->radioButtonNtfs->isChecked(),
                ui->groupBoxVirusProt->isChecked(),   ui->groupBoxVirusProt->isEnabled(),
                ui->spinBoxTotalCopies->value(),      ui->spinBoxThreadNum->value(),
                window.sourceField()->enteredText(),  window.labelField()->enteredText()};
    }

private Q_SLOTS:
    void initTestCase() { env.setUp(); }

    void roundTripKeepsEveryChoice()
    {
        const QString path = work.filePath(QStringLiteral("round.vexojob"));
        Form saved;
        {
            // The first window is gone before the second is built, so the choices can reach the
            // second one through the job file and not through a shared widget.
            PenCopier window(env.drives());
            auto *ui = window.form();
            ui->groupBoxIntegrity->setChecked(true);
            ui->radioButtonCheckMd5->setChecked(true);
            toggle(ui->groupBoxFormat);
            ui->radioButtonNtfs->click();
            // This has to come after the click on NTFS, which turns the lock on by itself. Done
            // before it, the click would undo the choice and the test would no longer cover a lock
            // left off.
            ui->groupBoxVirusProt->setChecked(false);
            // Copies go first because they cap the ports: on a fresh form 4 ports would be cut
            // down to the copies set so far.
            ui->spinBoxTotalCopies->setValue(12);
            ui->spinBoxThreadNum->setValue(4);
            // The semicolon, equals sign, comma, quotes and accented letters each mean something
            // to an INI file or its encoding, so the path comes back whole if the values are
            // escaped on writing and read back the same way.
            window.sourceField()->setText(QStringLiteral("/srv/a;b=c, \"quoted\" ünïcode"));
            window.labelField()->setText(QStringLiteral("EXPO 2026"));
            saved = read(window);
            save(window, path);
        }
        PenCopier window(env.drives());
        window.loadConfigurations(path);
        Form loaded = read(window);
        // The lock left off on NTFS pens loads off, as it was saved.
        QVERIFY(!saved.virus);
        QCOMPARE(loaded, saved);
        // Loading also brings the operator to the Source page, where the loaded values can be
        // seen.
        QCOMPARE(window.form()->stackedWidgetWindow->currentIndex(), 1);
        QCOMPARE(window.form()->stackedWidgetSteps->currentWidget(), window.form()->tabSource);
    }

    void loadRules_data()
    {
        // The first column is the text of a job file and the others are what the form shows after
        // loading it. A key left out falls back to its default, such as 1 for the copies or no
        // format.
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("format");
        QTest::addColumn<bool>("ntfs");
        QTest::addColumn<bool>("virus");
        QTest::addColumn<bool>("virusEnabled");
        QTest::addColumn<int>("copies");

        QTest::newRow("only copies") << QStringLiteral("[General]\nspinBoxTotalCopies=7\n") << false << false << false
                                     << false << 7;
        // The file asks for the lock, but without a format there is nothing to put it on, so it
        // loads as off and disabled. The choice of NTFS is still kept, for the case that the
        // format is turned on later.
        QTest::newRow("format off drops protection")
            << QStringLiteral("[General]\ngroupBoxFormat=false\ngroupBoxVirusProt=true\nradioButtonFat32=false\n"
                              "radioButtonNtfs=true\n")
            << false << true << false << false << 1;
        // Loading once turned the lock on here, against what was saved.
        QTest::newRow("ntfs keeps the lock off")
            << QStringLiteral("[General]\ngroupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n"
                              "groupBoxVirusProt=false\n")
            << true << true << false << true << 1;
        // The twin of the row before, with the lock saved as on. Together they show that the saved
        // value decides and not the rule that choosing NTFS by hand turns the lock on.
        QTest::newRow("ntfs keeps the lock on")
            << QStringLiteral("[General]\ngroupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n"
                              "groupBoxVirusProt=true\n")
            << true << true << true << true << 1;
        QTest::newRow("leading zeros are still the number")
            << QStringLiteral("[General]\nspinBoxTotalCopies=007\n") << false << false << false << false << 7;
    }

    void loadRules()
    {
        QFETCH(QString, content);
        QFETCH(bool, format);
        QFETCH(bool, ntfs);
        QFETCH(bool, virus);
        QFETCH(bool, virusEnabled);
        QFETCH(int, copies);

        const QString path = work.filePath(QStringLiteral("rules.vexojob"));
        QFile file(path);
        // Truncated on opening, as the rows share one path and a longer file from the row before
        // would leave its tail behind. The file is closed before loading so that its content is on
        // disk.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        file.close();

        PenCopier window(env.drives());
        window.loadConfigurations(path);
        const Form form = read(window);
        QCOMPARE(form.format, format);
        QCOMPARE(form.ntfs, ntfs);
        QCOMPARE(form.virus, virus);
        QCOMPARE(form.virusEnabled, virusEnabled);
        QCOMPARE(form.copies, copies);
        // None of the rows names a source or a label, so both fields have to be empty, with no
        // hint text counted as a value.
        QVERIFY(form.source.isEmpty());
        QVERIFY(form.label.isEmpty());
        // The file system can be chosen only while a format is on, so the radio button is enabled
        // exactly when the format is.
        QCOMPARE(window.form()->radioButtonFat32->isEnabled(), format);

        // The runner reads the same file into the same choices.
        const std::optional<JobFile> job = JobFile::read(path, nullptr);
        QVERIFY(job);
        // Both sides apply their own rules to the same file. For the row with the format off and
        // the lock on, the window and the runner both have to drop the lock, or a job would behave
        // differently depending on who starts it.
        const JobParameters runner = JobFileParameters::of(*job, 0);
        const JobParameters shown = window.jobParameters();
        QCOMPARE(shown.format, runner.format);
        QCOMPARE(shown.fileSystem, runner.fileSystem);
        QCOMPARE(shown.virusProtection, runner.virusProtection);
        QCOMPARE(shown.integrity, runner.integrity);
        QCOMPARE(shown.integrityMode, runner.integrityMode);
    }

    void aHintIsNeverSaved()
    {
        const QString path = work.filePath(QStringLiteral("hint.vexojob"));
        PenCopier window(env.drives());
        // Saved from an untouched form, whose source and label fields show their placeholders.
        // Both values have to be stored as empty, or the hints would come back as a real path and
        // label on the next load.
        save(window, path);
        QSettings job(path, QSettings::IniFormat);
        QCOMPARE(job.value(QStringLiteral("_sourcePath")).toString(), QString());
        QCOMPARE(job.value(QStringLiteral("_penLabel")).toString(), QString());
        // The whole set of keys is written even when nothing was chosen. A key added to or dropped
        // from the job file changes this count, so the change is noticed here.
        QCOMPARE(job.allKeys().size(), 11);
    }

    void formatCoupling_data()
    {
        // The first two columns say what the operator does and the last three what follows from
        // it. NTFS with a format turns the lock on and enables it, FAT32 leaves it off and
        // disabled, and turning the format off clears the lock and disables the file systems.
        QTest::addColumn<bool>("ntfsFirst");
        QTest::addColumn<bool>("formatOn");
        QTest::addColumn<bool>("virus");
        QTest::addColumn<bool>("virusEnabled");
        QTest::addColumn<bool>("fat32Enabled");
        QTest::newRow("format on with FAT32") << false << true << false << false << true;
        QTest::newRow("format on with NTFS") << true << true << true << true << true;
        QTest::newRow("format off after NTFS") << true << false << false << false << false;
    }

    void formatCoupling()
    {
        QFETCH(bool, ntfsFirst);
        QFETCH(bool, formatOn);
        QFETCH(bool, virus);
        QFETCH(bool, virusEnabled);
        QFETCH(bool, fat32Enabled);
        PenCopier window(env.drives());
        auto *ui = window.form();
        if (ntfsFirst) {
            // The format goes on before NTFS is clicked, because the file system buttons are
            // disabled without a format and a disabled button ignores clicks. The row that ends
            // without a format then turns it off with a second toggle.
            toggle(ui->groupBoxFormat);
            ui->radioButtonNtfs->click();
            if (!formatOn)
                toggle(ui->groupBoxFormat);
        } else if (formatOn) {
            toggle(ui->groupBoxFormat);
        }
        QCOMPARE(ui->groupBoxFormat->isChecked(), formatOn);
        QCOMPARE(ui->groupBoxVirusProt->isChecked(), virus);
        QCOMPARE(ui->groupBoxVirusProt->isEnabled(), virusEnabled);
        QCOMPARE(ui->radioButtonFat32->isEnabled(), fat32Enabled);
        window.showReview();
        // The file system is named only while a format is on. In the last row NTFS was chosen
        // first, yet the page has to say No.
        QCOMPARE(ui->labelConfFileSystem->text(),
                 formatOn
                     ? QStringLiteral("Format: %1").arg(ntfsFirst ? QStringLiteral("NTFS") : QStringLiteral("FAT32"))
                     : QStringLiteral("Format: No"));
    }

    void copiesBoundThePorts()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        ui->spinBoxTotalCopies->setValue(6);
        ui->spinBoxThreadNum->setValue(5);
        // Going from 6 copies to 3 pulls the ports down from 5 to 3, as more ports than copies
        // would have nothing to do. Going up to 9 raises the maximum to 9 but leaves the value at
        // 3: the earlier 5 does not come back.
        ui->spinBoxTotalCopies->setValue(3);
        QCOMPARE(ui->spinBoxThreadNum->value(), 3);
        ui->spinBoxTotalCopies->setValue(9);
        QCOMPARE(ui->spinBoxThreadNum->value(), 3);
        QCOMPARE(ui->spinBoxThreadNum->maximum(), 9);
    }

    // A job file that cannot load says why, as plain text, and leaves the
    // form as it was: not one of its values is taken, not even the good ones.
    void refusedJobFileSaysWhyAndChangesNothing_data()
    {
        // The reason is a part of the message, not the whole of it. A null content means that no
        // file is written at all, which is what the first row needs.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("cannot be read");
        QTest::newRow("foreign") << QByteArray("\x01\x02 garbage") << QStringLiteral("is not a Vexo job");
        QTest::newRow("lock on FAT32") << QByteArray(
            "[General]\ngroupBoxFormat=true\ngroupBoxVirusProt=true\nspinBoxTotalCopies=2\n")
                                       << QStringLiteral("the lock needs NTFS");
        // Valid values that differ from those of a fresh form. The bad line is added after them,
        // so if loading took values before it had checked them all, the format, NTFS or MD5 choice
        // would show up in the form.
        const QByteArray good = "[General]\ngroupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n"
                                "radioButtonCheckMd5=true\n";
        const QString copies =
            QStringLiteral("The key spinBoxTotalCopies holds \"%1\". The number of copies is a whole "
                           "number from 1 to 99.");
        QTest::newRow("copies -5") << good + "spinBoxTotalCopies=-5\n" << copies.arg("-5");
        QTest::newRow("copies abc") << good + "spinBoxTotalCopies=abc\n" << copies.arg("abc");
        QTest::newRow("copies 2.5") << good + "spinBoxTotalCopies=2.5\n" << copies.arg("2.5");
        QTest::newRow("copies 0") << good + "spinBoxTotalCopies=0\n" << copies.arg("0");
        QTest::newRow("copies 100") << good + "spinBoxTotalCopies=100\n" << copies.arg("100");
        // Above the largest 32-bit integer, 2147483647. The message has to name the number as the
        // file has it, not what an overflow would make of it.
        QTest::newRow("copies beyond int") << good + "spinBoxTotalCopies=99999999999\n" << copies.arg("99999999999");
        // With 60 copies the ports are held by their own limit, 23. In the next row 3 copies bring
        // that limit down to 3, and the message names the lower number.
        QTest::newRow("ports 50") << good + "spinBoxTotalCopies=60\nspinBoxThreadNum=50\n"
                                  << QStringLiteral("The key spinBoxThreadNum holds \"50\". The number of USB ports is "
                                                    "a whole number from 1 to 23");
        QTest::newRow("ports above the copies") << good + "spinBoxTotalCopies=3\nspinBoxThreadNum=5\n"
                                                << QStringLiteral("spinBoxThreadNum holds \"5\". The number of USB "
                                                                  "ports is a whole number from 1 to 3");
        QTest::newRow("flag maybe") << good + "groupBoxIntegrity=maybe\n"
                                    << QStringLiteral("The key groupBoxIntegrity holds \"maybe\". It takes true or "
                                                      "false.");
        // A flag is spelled true or false. The digit is refused too, although Qt would turn it
        // into true by itself.
        QTest::newRow("flag 1") << good + "groupBoxIntegrity=1\n"
                                << QStringLiteral("The key groupBoxIntegrity holds \"1\".");
        QTest::newRow("markup stays text") << good + "groupBoxIntegrity=<b>yes</b>\n"
                                           << QStringLiteral("holds \"<b>yes</b>\"");
        // The text has 42 characters against the 32 that NTFS keeps. It is refused, not cut short,
        // so the pens cannot end up with a label that nobody typed.
        QTest::newRow("label longer than any pen keeps")
            << good + "_penLabel=SUMMER HOLIDAY PHOTOS OF 2010 IN THE HILLS\n"
            << QStringLiteral("The key _penLabel holds \"SUMMER HOLIDAY PHOTOS OF 2010 IN THE HILLS\". An NTFS "
                              "label holds at most 32 characters; this one has 42.");
        // An INI file read by QSettings splits an unquoted value at its commas, so this path
        // arrives as a list of two texts. It is refused with the value as written, and neither
        // half is taken for the path.
        QTest::newRow("unquoted comma") << good + "_sourcePath=/srv/a,b\n"
                                        << QStringLiteral("The key _sourcePath holds \"/srv/a,b\". It takes one text");
        // The flag and the copies are both reported, one to a line, and the good source between
        // them is not mentioned. The flag comes first although the file has the copies first, so
        // the order of the messages is not that of the lines in the file.
        QTest::newRow("every bad value is named")
            << good + "spinBoxTotalCopies=-5\n_sourcePath=/srv/expo\ngroupBoxIntegrity=maybe\n"
            << QStringLiteral("The key groupBoxIntegrity holds \"maybe\". It takes true or false.\n"
                              "The key spinBoxTotalCopies holds \"-5\".");
    }

    void refusedJobFileSaysWhyAndChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = work.filePath(QStringLiteral("refused.vexojob"));
        // Removed before each row, as the rows share the path: the row for a missing file must not
        // find one left from earlier.
        QFile::remove(path);
        if (!content.isNull())
            writeFile(path, content);

        PenCopier window(env.drives());
        auto *ui = window.form();
        // Neither value is the default, so the comparison below catches a form that was reset as
        // well as one that took something from the refused file.
        ui->spinBoxTotalCopies->setValue(7);
        window.labelField()->setText(QStringLiteral("KEEP"));
        const Form before = read(window);
        window.loadConfigurations(path);
        auto *box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        // The message box does not block loadConfigurations(), so the test can wait for it, read
        // it and close it from the same function.
        QTRY_VERIFY(box->isVisible());
        QVERIFY2(box->text().contains(reason), qPrintable(box->text()));
        // The message quotes values from the file. As plain text, a value such as the one with
        // bold tags is shown letter by letter and not rendered.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(read(window), before);
        box->accept();
    }

    void failedSaveSaysWhy()
    {
        PenCopier window(env.drives());
        // The folders in this path do not exist, and saving reports that instead of creating them.
        save(window, work.filePath(QStringLiteral("no/such/folder/job.vexojob")));
        auto *box = window.findChild<QMessageBox *>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QVERIFY2(box->text().contains(QStringLiteral("cannot be written")), qPrintable(box->text()));
    }

    // The hint is the field's placeholder: Ctrl+N while typing, then typing
    // again, gives exactly what was typed.
    void hintIsNeverPartOfTheValue()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.activateWindow();
        // Keyboard shortcuts work in the active window, so Ctrl+N needs the window to be active
        // before any key is sent.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Brings up the page with the source and label fields, so that the clicks land on visible
        // widgets.
        ui->stackedWidgetWindow->setCurrentIndex(1);
        const QList<LineEdit *> fields{window.sourceField(), window.labelField()};
        for (LineEdit *field : fields) {
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClicks(field, QStringLiteral("OLD"));
        }
        // The cursor stays in the label field through the reset, which asks
        // first, as the form holds what was typed.
        answerNextMessageBox(QMessageBox::Yes);
        QTest::keyClick(window.labelField(), Qt::Key_N, Qt::ControlModifier);
        for (LineEdit *field : fields) {
            QVERIFY(field->text().isEmpty());
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClicks(field, QStringLiteral("NEW"));
            QCOMPARE(field->text(), QStringLiteral("NEW"));
            // The hint is still there after the reset and the typing, but as the placeholder,
            // which is not part of text().
            QVERIFY(!field->placeholderText().isEmpty());
        }
        // The value is followed to each place it can go: the job's parameters here and the saved
        // file below.
        QCOMPARE(window.jobParameters().label, QStringLiteral("NEW"));
        QCOMPARE(window.jobParameters().sourcePath, QStringLiteral("NEW"));
        const QString path = work.filePath(QStringLiteral("typed.vexojob"));
        save(window, path);
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("_penLabel")).toString(),
                 QStringLiteral("NEW"));
    }

    // What the label field says as the operator types, and what Start allows.
    void labelIsCheckedAgainstTheChosenFileSystem_data()
    {
        // Label and format go in; the last three columns are the advice while typing, the label on
        // the Review page and whether Start is enabled. In each row the reviewed label equals the
        // typed one: a bad label is refused, never altered.
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("format"); // 0 none, 1 FAT32, 2 NTFS
        QTest::addColumn<QString>("advice");
        QTest::addColumn<QString>("reviewed");
        QTest::addColumn<bool>("startable");
        QTest::newRow("ampersand") << "A&B" << 2 << "cannot hold the character \"&\""
                                   << "A&B" << false;
        QTest::newRow("percent") << "50%" << 1 << "cannot hold the character \"%\""
                                 << "50%" << false;
        QTest::newRow("quote") << "say\"hi" << 0 << "cannot hold the character \"\"\""
                               << "say\"hi" << false;
        QTest::newRow("pipe") << "a|b" << 2 << "cannot hold the character \"|\""
                              << "a|b" << false;
        // FAT32 refuses the plus sign and NTFS takes it, so this row and the next differ in
        // nothing but the format, and the outcome turns around.
        QTest::newRow("plus on FAT32") << "A+B" << 1 << "cannot hold the character \"+\""
                                       << "A+B" << false;
        QTest::newRow("plus on NTFS") << "A+B" << 2 << "NTFS keeps up to 32 characters"
                                      << "A+B" << true;
        QTest::newRow("FAT32 refuses a long one")
            << "EXPO 2026 MADRID" << 1 << "A FAT32 label holds at most 11 characters; this one has 16."
            << "EXPO 2026 MADRID" << false;
        QTest::newRow("FAT32 fits") << "EXPO" << 1 << "FAT32 keeps up to 11 characters"
                                    << "EXPO" << true;
        QTest::newRow("NTFS keeps it") << "EXPO 2026 MADRID" << 2 << "NTFS keeps up to 32 characters"
                                       << "EXPO 2026 MADRID" << true;
        // Without a format the file system of the pens is not known, so the stricter rule of FAT32
        // applies: 16 characters are over the limit of 11, though NTFS would keep them.
        QTest::newRow("no format, long") << "EXPO 2026 MADRID" << 0
                                         << "A FAT32 label holds at most 11 characters; this one has 16."
                                         << "EXPO 2026 MADRID" << false;
        QTest::newRow("no format, short") << "EXPO 2026" << 0 << "a pen that is not formatted may be FAT32"
                                          << "EXPO 2026" << true;
    }

    void labelIsCheckedAgainstTheChosenFileSystem()
    {
        QFETCH(QString, label);
        QFETCH(int, format);
        QFETCH(QString, advice);
        QFETCH(QString, reviewed);
        QFETCH(bool, startable);
        PenCopier window(env.drives());
        auto *ui = window.form();
        // With a source chosen, the label is the one thing left that can hold the job back, so the
        // state of Start tells about the label alone.
        env.chooseSource(window);
        // Turning the format on leaves FAT32 chosen, which is all that format 1 needs; format 2
        // goes on to click NTFS.
        if (format > 0)
            toggle(ui->groupBoxFormat);
        if (format == 2)
            ui->radioButtonNtfs->click();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.labelField(), Qt::LeftButton);
        // Typed key by key, so the advice is worked out along the way and the next check proves
        // that the field neither swallowed nor changed a character.
        QTest::keyClicks(window.labelField(), label);
        QCOMPARE(window.labelField()->text(), label);
        QVERIFY2(ui->labelPenLabelAdvice->text().contains(advice), qPrintable(ui->labelPenLabelAdvice->text()));

        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        QCOMPARE(ui->labelConfPenLabel->text(), QStringLiteral("Label: ") + reviewed);
        QCOMPARE(ui->startCopy->isEnabled(), startable);
        // Start and the problem text go together: a disabled button comes with a reason, and an
        // enabled one with none.
        QCOMPARE(ui->labelConfProblem->text().isEmpty(), startable);
        // Neither the button nor a direct call starts a refused job.
        if (!startable) {
            window.startJob();
            QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
            QVERIFY(!window.isJobRunning());
        }
    }

    void reviewListsTheAutorunLock()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        env.chooseSource(window);
        window.showReview();
        QCOMPARE(ui->labelConfVirusProt->text(), QStringLiteral("Autorun lock: No"));
        // Each showReview() fills the page anew from the form. The lock is not touched here:
        // choosing NTFS turns it on, and the page has to show it.
        toggle(ui->groupBoxFormat);
        ui->radioButtonNtfs->click();
        window.showReview();
        QCOMPARE(ui->labelConfVirusProt->text(), QStringLiteral("Autorun lock: Yes"));
        ui->groupBoxIntegrity->setChecked(true);
        window.showReview();
        // The integrity check was turned on without choosing a kind, so the page names the one
        // preselected.
        QCOMPARE(ui->labelConfVerification->text(), QStringLiteral("Integrity check: Quick"));
    }

    // A format erases the pens: the Review page says so right above Start,
    // whole, in words of its own, and says nothing of it without a format.
    void reviewWarnsThatFormatErases_data()
    {
        QTest::addColumn<int>("format"); // 0 none, 1 FAT32, 2 NTFS
        QTest::newRow("no format") << 0;
        QTest::newRow("FAT32") << 1;
        QTest::newRow("NTFS") << 2;
    }

    void reviewWarnsThatFormatErases()
    {
        QFETCH(int, format);
        PenCopier window(env.drives());
        auto *ui = window.form();
        // isVisible() is true only when the window and each parent widget are shown as well. The
        // page is therefore brought up and the window exposed before the warning is looked at.
        ui->stackedWidgetWindow->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        env.chooseSource(window);
        // Needed for the NTFS row, where the lock comes on by itself and a job with the lock but
        // no label is refused. Without it Start would be disabled there.
        window.labelField()->setText(QStringLiteral("EXPO"));
        if (format > 0)
            toggle(ui->groupBoxFormat);
        if (format == 2)
            ui->radioButtonNtfs->click();
        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabReview);
        QVERIFY(ui->startCopy->isEnabled());
        QLabel *warning = ui->labelConfFormatWarning;
        QCOMPARE(warning->isVisible(), format > 0);
        if (format == 0) {
            QVERIFY(warning->text().isEmpty());
            return;
        }
        QVERIFY2(warning->text().contains(QStringLiteral("Format ERASES the USB pens")), qPrintable(warning->text()));
        // A screen reader is given the same words as the eye.
        QCOMPARE(warning->accessibleName(), warning->text());
        // Above Start and shown whole.
        QVERIFY(warning->mapTo(&window, QPoint(0, 0)).y() < ui->startCopy->mapTo(&window, QPoint(0, 0)).y());
        // The label may have been squeezed by the layout. At its present width the wrapped text
        // needs heightForWidth() pixels, and less height than that would cut off lines of the
        // warning.
        QVERIFY2(warning->height() >= warning->heightForWidth(warning->width()),
                 qPrintable(
                     QStringLiteral("%1 < %2").arg(warning->height()).arg(warning->heightForWidth(warning->width()))));
        // Leaving the format off again takes the warning away.
        ui->commandLinkButtonSource->click();
        toggle(ui->groupBoxFormat);
        window.showReview();
        QVERIFY(!warning->isVisible());
    }

    // What the controller would refuse is refused on the Review page.
    void reviewRefusesWhatTheControllerWould()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        env.chooseSource(window);
        toggle(ui->groupBoxFormat);
        ui->radioButtonNtfs->click();
        // The lock came on with NTFS, not by a choice of its own, and it brings a demand with it:
        // the pens need a label.
        QVERIFY(ui->groupBoxVirusProt->isChecked());
        window.showReview();
        QVERIFY(!ui->startCopy->isEnabled());
        QVERIFY2(ui->labelConfProblem->text().contains(QStringLiteral("give the pens a label")),
                 qPrintable(ui->labelConfProblem->text()));
        window.labelField()->setText(QStringLiteral("EXPO"));
        // The label alone does not reopen the page: the check is made again here, and with the
        // label given nothing else stands in the way of Start.
        window.showReview();
        QVERIFY(ui->startCopy->isEnabled());
    }

    // A count still on its way when the field changes must not come back as
    // the size of what the field holds now.
    void staleCountIsDiscarded()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("data.bin")), QByteArray(4096, 'x'));
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.sourceField()->setText(source.path());
        // The count ends and its result waits in the queue while the operator
        // empties the field.
        QThread::msleep(300);
        // Cleared while the result may already be waiting. The sleep before this line runs no
        // events, unlike QTest::qWait(), so the count could not be delivered while the path was
        // still in the field.
        window.sourceField()->clear();
        // The event loop runs here, so a waiting result is delivered now, to a field that is
        // already empty. It must not enable the button or show the size of the data file.
        QTest::qWait(200);
        QVERIFY(!ui->page1goTo2->isEnabled());
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 0 bytes"));
        QCOMPARE(ui->labelSourceProblem->text(), QStringLiteral("Type or choose the folder to copy."));
    }

    void badSourceSaysWhy_data()
    {
        // FILE and EMPTY are markers, not paths: the test replaces them with a file and a folder
        // that it makes in the temporary folder. The other two are used as they stand.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("relative") << QStringLiteral("pens/source") << QStringLiteral("whole path");
        QTest::newRow("missing") << QStringLiteral("/no/such/folder") << QStringLiteral("does not exist");
        QTest::newRow("a file") << QStringLiteral("FILE") << QStringLiteral("is a file");
        QTest::newRow("only empty files") << QStringLiteral("EMPTY") << QStringLiteral("nothing to copy");
    }

    void badSourceSaysWhy()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        if (path == QLatin1String("FILE")) {
            path = work.filePath(QStringLiteral("plain.txt"));
            writeFile(path, "text");
        } else if (path == QLatin1String("EMPTY")) {
            path = work.filePath(QStringLiteral("empty-files"));
            // There are two files, one of them in a subfolder, but together they hold no bytes.
            // The source counts as having nothing to copy, just as if it held no files.
            writeFile(path + QStringLiteral("/a.txt"), QByteArray());
            writeFile(path + QStringLiteral("/sub/b.txt"), QByteArray());
        }
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.sourceField()->setText(path);
        // The reason is waited for, since a source is looked at in the background. The button to
        // the next page has to stay disabled once the reason is there.
        QTRY_VERIFY2(ui->labelSourceProblem->text().contains(reason), qPrintable(ui->labelSourceProblem->text()));
        QVERIFY(!ui->page1goTo2->isEnabled());
    }

    // With the ports option off the preset count is what jobs run with.
    void presetPortsAreUsed()
    {
        env.store(QStringLiteral("N_USB_PORTS"), QStringLiteral("4"));
        // With the option off, the spin box is disabled and shows the preset instead of a choice
        // of the operator.
        env.store(QStringLiteral("actionEnable_setting_USB_ports"), QStringLiteral("0"));
        {
            PenCopier window(env.drives());
            auto *ui = window.form();
            QVERIFY(!ui->spinBoxThreadNum->isEnabled());
            ui->spinBoxTotalCopies->setValue(10);
            QCOMPARE(ui->spinBoxThreadNum->value(), 4);
            QCOMPARE(window.jobParameters().portsUsb, 4);
            // The preset is still capped by the copies: 4 ports with 10 copies stay 4, but with 2
            // copies the job runs with 2.
            ui->spinBoxTotalCopies->setValue(2);
            QCOMPARE(window.jobParameters().portsUsb, 2);
        }
        // The settings are dropped between the two windows, so the second starts with the option
        // on and no preset stored.
        env.forgetSettings();
        {
            // Toggling the option off and on brings the operator's choice back.
            PenCopier window(env.drives());
            auto *ui = window.form();
            ui->spinBoxTotalCopies->setValue(10);
            ui->spinBoxThreadNum->setValue(3);
            ui->actionEnable_setting_USB_ports->trigger();
            // With no preset stored the count falls back to 1. The operator's 3 is kept aside
            // meanwhile and returns when the option is turned on again.
            QCOMPARE(ui->spinBoxThreadNum->value(), 1);
            ui->actionEnable_setting_USB_ports->trigger();
            QCOMPARE(ui->spinBoxThreadNum->value(), 3);
        }
        // There is no cleanup() in this class, so the test drops its settings itself before
        // another one builds a window.
        env.forgetSettings();
    }

    void autorunLabelQuestionForEverySpelling_data()
    {
        // The rows differ in the case of the section and the key, in blanks around the equals
        // sign, in line endings and in a line before the label. The same label has to be found in
        // each.
        QTest::addColumn<QByteArray>("autorun");
        QTest::newRow("lower case") << QByteArray("[autorun]\r\nlabel=SHOW\r\n");
        QTest::newRow("mixed case") << QByteArray("[AutoRun]\nLabel = SHOW\n");
        QTest::newRow("upper case") << QByteArray("[AUTORUN]\nopen=x.exe\nLABEL=SHOW\n");
    }

    void autorunLabelQuestionForEverySpelling()
    {
        QFETCH(QByteArray, autorun);
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("autorun.inf")), autorun);
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.sourceField()->setText(source.path());
        // The source has to be measured before the button works, and a click on a disabled button
        // would raise no question.
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        window.labelField()->setText(QStringLiteral("MINE"));
        QString question;
        // Set up before the click, because the checks right after it expect the question to be
        // asked and answered already.
        answerNextMessageBox(QMessageBox::No, &question);
        QTest::mouseClick(ui->page1goTo2, Qt::LeftButton);
        QVERIFY2(question.contains(QStringLiteral("SHOW")), qPrintable(question));
        // After the answer No the job goes on without a label: neither the typed MINE nor SHOW is
        // used.
        QCOMPARE(ui->labelConfPenLabel->text(), QStringLiteral("Label: Undefined"));
    }

    // Many small files: the need is their clusters, far above their bytes.
    void sourcePageCountsClusters()
    {
        QTemporaryDir source;
        // Each file of 50 bytes fills a cluster of its own. On FAT a name of up to 13 characters,
        // such as "note 2000.txt", takes two directory entries of 32 bytes, so 2,001 names need
        // 128,064 bytes, just within four clusters. In all that makes 2,005 clusters, or 62.66 MB.
        for (int n = 0; n < 2001; ++n)
            writeFile(source.filePath(QStringLiteral("note %1.txt").arg(n)), QByteArray(50, 'n'));
        PenCopier window(env.drives());
        auto *ui = window.form();
        window.sourceField()->setText(source.path());
        // Given 30 seconds, far more than the default wait, as a slow disk may need long to go
        // through 2,001 files.
        QTRY_VERIFY_WITH_TIMEOUT(ui->page1goTo2->isEnabled(), 30000);
        // 2,001 clusters of 32 KiB and four more for the folder's names.
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 62.66 MB"));
        QVERIFY2(ui->labelTotalSize->toolTip().startsWith(QStringLiteral("The files take 98 KB.")),
                 qPrintable(ui->labelTotalSize->toolTip()));
        // The Review page and the job still name the files' own size.
        window.showReview();
        QCOMPARE(ui->labelConfTotalSize->text(), QStringLiteral("Total size: 98 KB"));
        // The plain sum of the bytes, 2,001 times 50. Divided by 1,024 it is 97.7, which the page
        // rounds to 98 KB.
        QCOMPARE(window.jobParameters().sourceSize, quint64(100050));
    }

    void measuringTheSource()
    {
        QTemporaryDir source;
        // Three MiB fill exactly 96 clusters of 32 KiB. One more for the folder makes 97, or 3.03
        // MB, so the extra cluster shows in the second decimal.
        writeFile(source.filePath(QStringLiteral("data.bin")), QByteArray(3 * 1024 * 1024, 'x'));

        PenCopier window(env.drives());
        auto *ui = window.form();
        window.sourceField()->setText(source.path());
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        // The file and the root folder's entry for it, each in a cluster of
        // 32 KiB, the largest a FAT32 pen has.
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 3.03 MB"));
        QVERIFY2(ui->labelTotalSize->toolTip().startsWith(QStringLiteral("The files take 3.00 MB.")),
                 qPrintable(ui->labelTotalSize->toolTip()));
        // NTFS pens: the file in clusters of 4 KiB and records of 1 KiB.
        toggle(ui->groupBoxFormat);
        ui->radioButtonNtfs->click();
        // The new size is there at once, with no wait, as changing the file system needs no new
        // count of the source. The few KiB that NTFS adds vanish in the rounding, and turning the
        // format off brings back the FAT32 figure.
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 3.00 MB"));
        toggle(ui->groupBoxFormat);
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 3.03 MB"));

        window.sourceField()->setText(QString());
        // Checked without waiting: an emptied field takes effect immediately, so the button cannot
        // be used with the size of the folder before.
        QVERIFY(!ui->page1goTo2->isEnabled());
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 0 bytes"));

        window.sourceField()->setText(work.filePath(QStringLiteral("missing")));
        QTRY_COMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required on each USB pen: 0 bytes"));
        QVERIFY(!ui->page1goTo2->isEnabled());
    }
};

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
