/*
 * Checks that the language of the window can be chosen, stored and switched while the program
 * runs, and that texts made outside the window follow it. The window tests build a PenCopier over
 * the drives of one shared environment, trigger language entries by their position in the menu and
 * compare widget texts with the expected words. A switch reaches the window through the event
 * loop, so the first text after it is waited for and the others are compared at once. Settings are
 * cleared before each test, while the application itself lives on, which is why several tests end
 * by going back to English.
 */
#include "app/languageaction.h"
#include "app/languagemenu.h"
#include "app/lineedit.h"
#include "app/pencopier.h"
#include "copy/targetwriter.h"
#include "platform/penpath.h"
#include "platform/virtual/virtualdrives.h"
#include "testsupport.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Produces a text the way the program does, so that a context the code asks
// for but the translation files do not hold shows up as English.
using TextSource = std::function<QString()>;
// Lets a test table carry the function itself, as addColumn and QFETCH store their values through
// the metatype system. The text is therefore made when the test calls the function, after a
// language switch, and not once when the row is built.
Q_DECLARE_METATYPE(TextSource)

class TestLanguages : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;

    QString settingsFile() const { return env.settingsFile(); }
    // Takes the bare key, while the tests that write the file themselves through QSettings spell
    // the setting with its group, Global/LANGUAGE.
    QString storedLanguage() const { return env.stored(QStringLiteral("LANGUAGE")); }
    // Returns a list so that a comparison with one name proves two things: that entry is checked
    // and no other one is. No checked entry gives an empty list.
    static QStringList checkedEntries(PenCopier &window)
    {
        QStringList texts;
        for (QAction *action : window.form()->menuLanguage->actions()) {
            if (action->isChecked())
                texts << action->text();
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { env.setUp(); }

    // QtTest calls this before each test and again before each row of a table. Without it a
    // language stored by one row would decide how the next window starts.
    void init() { env.forgetSettings(); }

    // The code is what follows the first underscore, and it holds an underscore itself:
    // "vexo_pt_PT" gives "pt_PT", not "PT". Names must come without their extension, so
    // "vexo_es_ES.qm" gives an empty code, as does a name with nothing to cut.
    void codeOfFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("portuguese") << QStringLiteral("vexo_pt_PT") << QStringLiteral("pt_PT");
        QTest::newRow("english") << QStringLiteral("vexo_en_GB") << QStringLiteral("en_GB");
        QTest::newRow("no underscore") << QStringLiteral("vexo") << QString();
        QTest::newRow("nothing after it") << QStringLiteral("vexo_") << QString();
        QTest::newRow("extension") << QStringLiteral("vexo_es_ES.qm") << QString();
    }

    void codeOfFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(LanguageAction::codeOfFileName(name), code);
    }

    // The order matters beyond this test: the others pick a language by position, 0 for English, 1
    // for Spanish and 2 for Portuguese, both in the menu and in availableLanguages(). A new
    // language that sorts between these shifts those numbers.
    void compiledLanguagesInFileOrder()
    {
        QCOMPARE(LanguageAction::availableLanguages(),
                 (QStringList{QStringLiteral("en_GB"), QStringLiteral("es_ES"), QStringLiteral("pt_PT")}));
        PenCopier window(env.drives());
        QStringList entries;
        for (QAction *action : window.form()->menuLanguage->actions())
            entries << action->text();
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("English"), QStringLiteral("Español"), QStringLiteral("Português")}));
    }

    void firstRunIsEnglishAndStored()
    {
        // Building the window is enough to choose and store a language: the setting is read back
        // below without any menu entry having been triggered.
        PenCopier window(env.drives());
        QCOMPARE(window.currentLanguage(), QStringLiteral("en_GB"));
        QCOMPARE(checkedEntries(window), QStringList{QStringLiteral("English")});
        QCOMPARE(storedLanguage(), QStringLiteral("en_GB"));
        QCOMPARE(window.form()->page1goTo2->text(), QStringLiteral("Next step"));
    }

    void storedLanguageAppliesAtStart()
    {
        // The temporary QSettings ends with this statement, so the value is in place before the
        // window is built and reads it.
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Global/LANGUAGE"), QStringLiteral("es_ES"));
        PenCopier window(env.drives());
        // The check mark is right as soon as the constructor returns, so it needs no waiting,
        // unlike the texts.
        QCOMPARE(checkedEntries(window), QStringList{QStringLiteral("Español")});
        // The translator's language-change event reaches the window through the event loop.
        QTRY_COMPARE(window.form()->page1goTo2->text(), QStringLiteral("Siguiente paso"));
        QCOMPARE(window.form()->labelTotalSize->text(),
                 QStringLiteral("Espacio necesario en cada pendrive USB: 0 bytes"));

        // Back to English so that later windows start from the source texts.
        window.form()->menuLanguage->actions().at(0)->trigger();
        QTRY_COMPARE(window.form()->page1goTo2->text(), QStringLiteral("Next step"));
    }

    // Every language names itself in the menu, whatever the window speaks;
    // the welcome page names the pens in the window's language, and every
    // menu of the bar has a key of its own.
    void wordsOfEachLanguage_data()
    {
        // The entry is an index into both the menu and availableLanguages(). The pens text is
        // looked for as a part of the button's text, since that goes on after it.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("pens");
        QTest::newRow("English") << 0 << QStringLiteral("Pens: virtual pens in ");
        QTest::newRow("Spanish") << 1 << QStringLiteral("Pendrives: pendrives virtuales en ");
        QTest::newRow("Portuguese") << 2 << QStringLiteral("Pens: pens virtuais em ");
    }

    void wordsOfEachLanguage()
    {
        QFETCH(int, entry);
        QFETCH(QString, pens);
        PenCopier window(env.drives());
        auto *ui = window.form();
        ui->menuLanguage->actions().at(entry)->trigger();
        QTRY_COMPARE(window.currentLanguage(), LanguageAction::availableLanguages().at(entry));
        // The button's line may be cut in its middle; its tool tip is whole.
        QTRY_VERIFY2(ui->startvexo->toolTip().contains(pens), qPrintable(ui->startvexo->toolTip()));
        // Only the first 20 characters are looked for, because the cut spares the start of the
        // line. For Spanish that is "Pendrives: pendrives".
        QVERIFY2(ui->startvexo->description().contains(pens.left(20)), qPrintable(ui->startvexo->description()));
        QStringList names;
        for (QAction *action : ui->menuLanguage->actions())
            names << action->text();
        QCOMPARE(names,
                 (QStringList{QStringLiteral("English"), QStringLiteral("Español"), QStringLiteral("Português")}));
        QSet<QChar> keys;
        for (QAction *menu : ui->menuBar->actions()) {
            const QString title = menu->text();
            const qsizetype mark = title.indexOf(u'&');
            // A title without a mark gives -1 and fails here, as does one that ends in its mark.
            // The macro leaves the test on failure, so the at(mark + 1) below stays within the
            // string.
            QVERIFY2(mark >= 0 && mark + 1 < title.size(), qPrintable(title));
            // The key is compared in lower case because Alt ignores case: "&Archivo" has its mark
            // at 0 and gives 'a', which would clash with any other menu marked on an A.
            const QChar key = title.at(mark + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(title));
            keys.insert(key);
        }
        ui->menuLanguage->actions().at(0)->trigger();
        QTRY_COMPARE(window.currentLanguage(), QStringLiteral("en_GB"));
    }

    void unknownStoredLanguageFallsBack()
    {
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Global/LANGUAGE"), QStringLiteral("fr_FR"));
        PenCopier window(env.drives());
        // The fallback prefers the language of the system and takes English only when that one is
        // not compiled in: a pt_PT system gives pt_PT, a de_DE system gives en_GB. The expected
        // value is worked out so that the test holds on either machine.
        const QString expected = LanguageAction::availableLanguages().contains(QLocale::system().name())
                                     ? QLocale::system().name()
                                     : QStringLiteral("en_GB");
        QCOMPARE(window.currentLanguage(), expected);
        // The unknown code must also be replaced in the settings, or the fallback would run again
        // at each start.
        QCOMPARE(storedLanguage(), expected);
    }

    void switchingRetranslatesEverythingAndBack()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        // These values must outlive the switches below: a retranslation that reset the form would
        // lose the path or the 3 copies.
        window.sourceField()->setText(QStringLiteral("/srv/source"));
        ui->spinBoxTotalCopies->setValue(3);
        window.showReview();

        // The report's log is shown when the language changes.
        window.finished(0, 0);
        QAction *spanish = ui->menuLanguage->actions().at(1);
        spanish->trigger();
        QCOMPARE(storedLanguage(), QStringLiteral("es_ES"));
        // Waiting for one text is enough, since a single language change event refills the window.
        // The lines after it compare at once.
        QTRY_COMPARE(ui->commandLinkButtonSource->text(), QStringLiteral("Configuración"));
        QCOMPARE(ui->btMoreDetails->toolTip(), QStringLiteral("Haga clic para ocultar el registro del trabajo."));
        QVERIFY(!ui->textEditDoneLog->isHidden());
        QCOMPARE(ui->labelConfTotalPens->text(), QStringLiteral("Copias: 3"));
        QCOMPARE(ui->labelConfPenLabel->text(), QStringLiteral("Etiqueta: Sin definir"));
        QCOMPARE(ui->labelElapsedTime->text(), QStringLiteral("Tiempo transcurrido: 00:00:00"));
        QCOMPARE(window.labelField()->placeholderText(), QStringLiteral("[ Etiqueta del pendrive ]"));
        // The hint changes its language but must not count as a typed label, so the field still
        // reports itself as empty.
        QVERIFY(window.labelField()->isTextEmpty());
        QCOMPARE(window.sourceField()->enteredText(), QStringLiteral("/srv/source"));
        QCOMPARE(ui->menuFile->title(), QStringLiteral("&Archivo"));
        // The shortcut must stay Ctrl+N in each language, although the menu title around it is
        // translated.
        QCOMPARE(ui->action_New->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

        ui->menuLanguage->actions().at(2)->trigger();
        QTRY_COMPARE(ui->commandLinkButtonSource->text(), QStringLiteral("Definições"));
        QCOMPARE(window.labelField()->placeholderText(), QStringLiteral("[ Nome da pen ]"));

        ui->menuLanguage->actions().at(0)->trigger();
        QTRY_COMPARE(ui->commandLinkButtonSource->text(), QStringLiteral("Settings"));
        QCOMPARE(ui->labelConfTotalPens->text(), QStringLiteral("Copies: 3"));
        QCOMPARE(window.labelField()->placeholderText(), QStringLiteral("[ Type the pen label ]"));
        QCOMPARE(storedLanguage(), QStringLiteral("en_GB"));
    }

    // Mid-job the Copy page's texts are refilled in the new language, with
    // its plural and its numbers; NTFS stays choosable; Qt's own buttons
    // speak the language too.
    void switchMidJobRefillsTheCopyPage()
    {
        QTemporaryDir source;
        // Exactly 3 MiB, so that the size shows the decimal comma of Spanish further down: "3,00
        // MB".
        writeFile(source.filePath(QStringLiteral("data.bin")), QByteArray(3 * 1024 * 1024, 'x'));

        PenCopier window(env.drives());
        auto *ui = window.form();
        // The space bar ticks the group box first, because a group box that is off disables its
        // children and click() does nothing on a disabled button.
        QTest::keyClick(ui->groupBoxFormat, Qt::Key_Space);
        ui->radioButtonNtfs->click();
        // The autorun lock that NTFS brings needs a label to write.
        window.labelField()->setText(QStringLiteral("EXPO"));
        window.sourceField()->setText(source.path());
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        ui->spinBoxTotalCopies->setValue(4);
        ui->spinBoxThreadNum->setValue(2);
        window.showReview();
        QTest::mouseClick(ui->startCopy, Qt::LeftButton);
        QCOMPARE(ui->stackedWidgetSteps->currentWidget(), ui->tabCopy);
        // With 4 copies on 2 ports the first set is 2 pens, and none of the 4 is done yet.
        QCOMPARE(ui->labelSteps->text(), QStringLiteral("2 pens"));
        QCOMPARE(ui->labelOverall->text(), QStringLiteral("Overall 0/4"));

        ui->menuLanguage->actions().at(1)->trigger();
        QTRY_COMPARE(ui->labelSteps->text(), QStringLiteral("2 pendrives"));
        QCOMPARE(ui->labelOverall->text(), QStringLiteral("Total 0/4"));
        // A set of 1 pen with 3 of 4 done asks for the singular form, which must come from the
        // Spanish plural rules.
        window.updateProgressLabel(1, 3, 4);
        QCOMPARE(ui->labelSteps->text(), QStringLiteral("1 pendrive"));
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Espacio necesario en cada pendrive USB: 3,00 MB"));
        QVERIFY(ui->radioButtonNtfs->isEnabled());
        QVERIFY(ui->radioButtonNtfs->isChecked());

        // Qt's own texts come from a separate file that may be absent. The skip stands here, after
        // the program's Spanish texts were checked, because those do not depend on it.
        if (!QFileInfo::exists(LanguageMenu::qtTranslationsPath() + QStringLiteral("/qtbase_es.qm")))
            QSKIP("Qt's Spanish texts are not installed (Debian package qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));

        ui->menuLanguage->actions().at(2)->trigger();
        // The 1 is still that of the updateProgressLabel() call above: the window keeps the
        // numbers and builds the text anew.
        QTRY_COMPARE(ui->labelSteps->text(), QStringLiteral("1 pen"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Não"));

        ui->menuLanguage->actions().at(0)->trigger();
        QTRY_COMPARE(ui->labelSteps->text(), QStringLiteral("1 pen"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(ui->btAbort, Qt::LeftButton);
    }

    void jobLogReasonsFollowTheLanguage_data()
    {
        QTest::addColumn<TextSource>("text");
        QTest::addColumn<QString>("english");
        QTest::newRow("writer") << TextSource([] { return TargetWriter::tr("the pen is full"); })
                                << QStringLiteral("the pen is full");
        QTest::newRow("integrity check") << TextSource([] {
            return QCoreApplication::translate("IntegrityCheck", "%1 differs from the source");
        }) << QStringLiteral("%1 differs from the source");
        // An empty root makes join() refuse, which is the quickest way to have it write its
        // reason.
        QTest::newRow("pen path") << TextSource([] {
            QString refusal;
            Platform::PenPath::join(QByteArray(), "a", &refusal);
            return refusal;
        }) << QStringLiteral("the pen is not present");
        QTest::newRow("virtual backend") << TextSource([] {
            QString error;
            Platform::VirtualDrives::open(QStringLiteral("/nonexistent/vexo-pens"), &error);
            return error;
        }) << QStringLiteral("virtual pens folder \"/nonexistent/vexo-pens\" does not exist");
        // An existing but empty folder opens well, so the reason comes from asking for pen E. It
        // reads like the one of the pen path, but is produced by another class and so needs its
        // own translation.
        QTest::newRow("backend without the pen") << TextSource([] {
            QTemporaryDir pens;
            QString reason;
            if (const auto drives = Platform::VirtualDrives::open(pens.path(), &reason))
                drives->reachRoot(QChar(u'E'), &reason);
            return reason;
        }) << QStringLiteral("the pen is not present");
        QTest::newRow("linux backend") << TextSource([] {
            return QCoreApplication::translate("Platform::LinuxDrives",
                                               "it has no file system that Linux can mount; format it first");
        }) << QStringLiteral("it has no file system that Linux can mount; format it first");
    }

    void jobLogReasonsFollowTheLanguage()
    {
        QFETCH(TextSource, text);
        QFETCH(QString, english);
        QCOMPARE(text(), english);
        QMenu menu;
        LanguageMenu languages(&menu, nullptr);
        for (const QString &code : {QStringLiteral("es_ES"), QStringLiteral("pt_PT")}) {
            // The translators are looked up at the moment a text is asked for, so no event loop
            // has to run between the change and the call.
            QVERIFY(languages.change(code));
            const QString translated = text();
            // A text without a translation comes back as its English source, so being different
            // from English is the proof that one was found.
            QVERIFY2(!translated.isEmpty() && translated != english, qPrintable(code + u' ' + translated));
        }
        QVERIFY(languages.change(QStringLiteral("en_GB")));
        QCOMPARE(text(), english);
    }

    void strayLanguageChangeIsIgnored()
    {
        PenCopier window(env.drives());
        auto *ui = window.form();
        // Delivers the events still pending from the construction; one of them could otherwise
        // overwrite the marker later.
        QCoreApplication::processEvents();
        ui->commandLinkButtonSource->setText(QStringLiteral("marker"));
        // Sent by hand with no change of language behind it. A retranslation would put the
        // button's real text back over the marker.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &change);
        QCOMPARE(ui->commandLinkButtonSource->text(), QStringLiteral("marker"));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
