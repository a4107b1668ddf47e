/*
 * Tests the rules behind the form by calling them with plain values and comparing what they
 * return, so no widget is ever built. Most tests come in pairs: a method ending in _data fills a
 * table, and Qt Test runs the method of the same name once for each row, where QFETCH picks up the
 * columns by name. The expected texts are British English, so they rest on the locale and the
 * translation that are set before the first test.
 */
#include "app/aboutbox.h"
#include "app/formrules.h"
#include "app/jobfiledialogs.h"
#include "app/reviewtexts.h"
#include "app/sizetext.h"
#include "app/sourcerules.h"
#include "app/windowaccess.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"

#include "testsupport.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// The rules that tie the window's widgets together, without a window.
class TestFormRules : public QObject
{
    Q_OBJECT

    QTranslator english;

private Q_SLOTS:
    // Qt Test calls this once, ahead of the tests, and runs none of them if it fails, so a
    // translation that does not load stops the run here.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        // English plurals come from the English translation, as in the window.
        QVERIFY(english.load(QStringLiteral(":/vexo/languages/vexo_en_GB")));
        // Installing does not hand over ownership: the translator is a member so that it outlives
        // this method.
        QCoreApplication::installTranslator(&english);
    }

    // Section and key are expected to match in any case, with spaces around the value and quotes
    // dropped. An empty result means that the text gives no label.
    void autorunLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("usual spelling") << "[autorun]\r\nopen=setup.exe\r\nlabel=EXPO\r\n"
                                        << "EXPO";
        QTest::newRow("mixed case") << "[AutoRun]\nLabel = EXPO 2026\n"
                                    << "EXPO 2026";
        QTest::newRow("quoted") << "[AUTORUN]\nLABEL=\"EXPO\"\n"
                                << "EXPO";
        // The label stands under [Content] and [autorun] holds only an icon, so a search that
        // ignored sections would wrongly return NOT.
        QTest::newRow("other section") << "[Content]\nlabel=NOT\n[autorun]\nicon=a.ico\n"
                                       << "";
        QTest::newRow("comment") << "[autorun]\n;label=NOT\n"
                                 << "";
        QTest::newRow("none") << ""
                              << "";
    }

    void autorunLabel()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QCOMPARE(SourceRules::autorunLabelOfText(text), label);
    }

    // Goes through a real file, where the table above passes text directly: the name is in
    // capitals and the content is UTF-16.
    void autorunFileInAnyCaseAndUtf16()
    {
        QTemporaryDir folder;
        // These two bytes are the byte order mark of little-endian UTF-16.
        QByteArray utf16("\xff\xfe");
        const QString text = QStringLiteral("[AutoRun]\r\nlabel=FÊTE\r\n");
        // size() counts 16-bit units, not bytes: the 23 units of this text make 46 bytes after the
        // mark.
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        writeFile(folder.filePath(QStringLiteral("AUTORUN.INF")), utf16);
        QCOMPARE(SourceRules::autorunLabel(folder.path()), QStringLiteral("FÊTE"));
    }

    // The number shown is the operator's when the field is editable and the preset otherwise, then
    // cut to the copies and to the drive letters.
    void portsShown_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("shown");
        QTest::newRow("operator's choice") << true << 3 << 4 << 10 << 3;
        QTest::newRow("preset when off") << false << 3 << 4 << 10 << 4;
        QTest::newRow("preset bound by copies") << false << 3 << 4 << 2 << 2;
        // A preset of 0 stands for none and gives 1, not the operator's 3.
        QTest::newRow("no preset") << false << 3 << 0 << 10 << 1;
        QTest::newRow("choice bound by copies") << true << 5 << 0 << 3 << 3;
        // Both 30 ports and 40 copies are above 23, so only the limit of letters can give this
        // result.
        QTest::newRow("preset bound by letters") << false << 3 << 30 << 40 << 23;
    }

    void portsShown()
    {
        QFETCH(bool, editable);
        QFETCH(int, user);
        QFETCH(int, preset);
        QFETCH(int, copies);
        QFETCH(int, shown);
        QCOMPARE(FormRules::portsShown(editable, user, preset, copies), shown);
    }

    // Here format says whether the pens are formatted, and ntfs which file system is chosen.
    void labelRules_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("format");
        QTest::addColumn<bool>("ntfs");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain on FAT32") << "EXPO" << true << false << false;
        QTest::newRow("dot on FAT32") << "EXPO.26" << true << false << true;
        QTest::newRow("dot on NTFS") << "EXPO.26" << true << true << false;
        // With formatting off the NTFS choice does not count: the label has to pass the stricter
        // rule, as on FAT32.
        QTest::newRow("dot unformatted") << "EXPO.26" << false << true << true;
        QTest::newRow("caret everywhere") << "A^B" << true << true << true;
        QTest::newRow("empty") << "" << true << false << false;
        // Twelve characters, one more than a FAT32 label holds.
        QTest::newRow("12 on FAT32") << "HOLIDAY 2010" << true << false << true;
        QTest::newRow("12 on NTFS") << "HOLIDAY 2010" << true << true << false;
        QTest::newRow("12 unformatted") << "HOLIDAY 2010" << false << true << true;
    }

    void labelRules()
    {
        QFETCH(QString, label);
        QFETCH(bool, format);
        QFETCH(bool, ntfs);
        QFETCH(bool, refused);
        // Only the presence of a refusal is compared; reviewTexts() checks the wording of one.
        QCOMPARE(!FormRules::labelRefusal(label, format, ntfs).isEmpty(), refused);
    }

    // The separators follow the language: the same 3 MB reads 3.00 in English and 3,00 in Spanish.
    void sizes_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("one byte") << quint64(1) << "en_GB"
                                  << "1 byte";
        QTest::newRow("bytes") << quint64(1022) << "en_GB"
                               << "1,022 bytes";
        // The change of unit comes one byte before 1024: 1022 is still written in bytes, 1023
        // already as 1 KB.
        QTest::newRow("KB") << quint64(1023) << "en_GB"
                            << "1 KB";
        QTest::newRow("MB") << quint64(3 * 1024 * 1024) << "en_GB"
                            << "3.00 MB";
        QTest::newRow("MB in Spanish") << quint64(3 * 1024 * 1024) << "es_ES"
                                       << "3,00 MB";
        // 5 GB does not fit in 32 bits, so the shift needs the 64-bit literal.
        QTest::newRow("GB in Portuguese") << quint64(5ULL << 30) << "pt_PT"
                                          << "5,00 GB";
    }

    void sizes()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // SizeText::of() is given no locale, so the language can reach it only through the default
        // one.
        QLocale::setDefault(QLocale(language));
        QCOMPARE(SizeText::of(bytes), text);
        // reviewTexts() passes QLocale(), which is the default locale, so British English has to
        // be back before it runs.
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    }

    // Each field set here gets a value other than its default, so one that the mapping forgot
    // would show up.
    void jobFileBecomesParameters()
    {
        JobFile job;
        job.groupBoxFormat = true;
        // Ticking NTFS alone would not do: ntfs() stays false while FAT32 is ticked.
        job.radioButtonFat32 = false;
        job.radioButtonNtfs = true;
        job.groupBoxVirusProt = true;
        job.groupBoxIntegrity = true;
        // The quick check stays ticked by default beside this one; md5() looks at the MD5 choice
        // alone.
        job.radioButtonCheckMd5 = true;
        job.penLabel = QStringLiteral("EXPO");
        job.sourcePath = QStringLiteral("/srv/expo");
        job.spinBoxTotalCopies = 9;
        job.spinBoxThreadNum = 3;
        const JobParameters parameters = JobFileParameters::of(job, 1234);
        QVERIFY(parameters.format && parameters.virusProtection && parameters.integrity);
        QCOMPARE(parameters.integrityMode, IntegrityMode::Md5);
        QCOMPARE(parameters.fileSystem, FileSystem::Ntfs);
        QCOMPARE(parameters.label, QStringLiteral("EXPO"));
        QCOMPARE(parameters.sourcePath, QStringLiteral("/srv/expo"));
        QCOMPARE(parameters.totalCopies, 9);
        QCOMPARE(parameters.portsUsb, 3);
        QCOMPARE(parameters.sourceSize, quint64(1234));
        // Both file systems ticked in a hand-made file: FAT32, as the form shows.
        job.radioButtonFat32 = true;
        QCOMPARE(JobFileParameters::of(job, 0).fileSystem, FileSystem::Fat32);
    }

    void jobFileDialogsStart_data()
    {
        QTest::addColumn<QString>("lastJobFile");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("start");
        QTest::newRow("last job file wins") << "/srv/jobs/expo.vexojob"
                                            << "/home/op/Documents"
                                            << "/srv/jobs/expo.vexojob";
        QTest::newRow("first time: documents") << ""
                                               << "/home/op/Documents"
                                               << "/home/op/Documents";
        // The home folder arrives as the documents argument, which is what
        // TavroSettings::documentsFolder() returns when there is no such folder.
        QTest::newRow("no documents: home") << ""
                                            << "/home/op"
                                            << "/home/op";
        // Expected on every platform, while QDir::fromNativeSeparators() converts backslashes on
        // Windows only.
        QTest::newRow("backslashes become slashes") << ""
                                                    << "C:\\Users\\op\\Documents"
                                                    << "C:/Users/op/Documents";
    }

    void jobFileDialogsStart()
    {
        QFETCH(QString, lastJobFile);
        QFETCH(QString, documents);
        QFETCH(QString, start);
        QCOMPARE(JobFileDialogs::startFolder(lastJobFile, documents), start);
    }

    void aboutBoxNamesBothVersions()
    {
        // The Qt version is an argument, so the text has to show the one it is given, not that of
        // the Qt running the test.
        const QString text = AboutBox::text(QStringLiteral("9.8.7"), QStringLiteral("6.4.2"));
        QVERIFY2(text.contains(QStringLiteral("Vexo 9.8.7")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Qt 6.4.2")), qPrintable(text));
    }

    void plainTextForScreenReaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("mnemonic") << "Number of &copies"
                                  << "Number of copies";
        // A doubled ampersand stands for a real one and a single one marks the shortcut letter:
        // "&&" becomes "&" and "&quit" becomes "quit". Dropping them all would lose the word
        // between Save and quit.
        QTest::newRow("literal ampersand") << "Save && &quit"
                                           << "Save & quit";
        QTest::newRow("plain") << "USB ports"
                               << "USB ports";
    }

    void plainTextForScreenReaders()
    {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(WindowAccess::plainText(text), spoken);
    }

    // One job is changed step by step, so each check depends on the state the steps before it
    // left; moving one changes what the later ones test.
    void reviewTexts()
    {
        QTemporaryDir source;
        writeFile(source.filePath(QStringLiteral("a.txt")), "text");
        JobFile job;
        job.sourcePath = source.path();
        job.groupBoxFormat = true;
        job.radioButtonFat32 = true;
        job.penLabel = QStringLiteral("EXPO 2026");
        job.groupBoxIntegrity = true;
        job.spinBoxTotalCopies = 12;
        // The 4 matches the four bytes written to a.txt; further down, a 0 in its place brings up
        // the problem of an empty source.
        ReviewTexts texts = ReviewTexts::of(job, 4, QLocale());
        QCOMPARE(texts.penLabel, QStringLiteral("EXPO 2026"));
        QCOMPARE(texts.fileSystem, QStringLiteral("FAT32"));
        QCOMPARE(texts.verification, QStringLiteral("Quick"));
        QCOMPARE(texts.virusProtection, QStringLiteral("No"));
        QCOMPARE(texts.copies, QStringLiteral("12"));
        QVERIFY(texts.problem.isEmpty());

        // The pens are still FAT32, and the lock needs NTFS.
        job.groupBoxVirusProt = true;
        QVERIFY(ReviewTexts::of(job, 4, QLocale()).problem.contains(QStringLiteral("NTFS")));
        // Off again, so that the label is the only thing wrong in the next step.
        job.groupBoxVirusProt = false;
        // A label is shown whole, and refused where the pens cannot take it.
        job.penLabel = QStringLiteral("EXPO 2026 MADRID");
        texts = ReviewTexts::of(job, 4, QLocale());
        QCOMPARE(texts.penLabel, job.penLabel);
        // "EXPO 2026 MADRID" has 4 + 1 + 4 + 1 + 6 = 16 characters, spaces included.
        QCOMPARE(texts.problem, QStringLiteral("A FAT32 label holds at most 11 characters; this one has 16."));
        // On NTFS the same 16 characters are accepted, so the problem goes away with no change to
        // the label.
        job.radioButtonFat32 = false;
        job.radioButtonNtfs = true;
        QVERIFY(ReviewTexts::of(job, 4, QLocale()).problem.isEmpty());
        QCOMPARE(ReviewTexts::of(job, 0, QLocale()).problem, SourceRules::emptyProblem());
        job.sourcePath = QStringLiteral("relative/path");
        // The size is 4 again, so the problem comes from the path and not from an empty source.
        QCOMPARE(ReviewTexts::of(job, 4, QLocale()).problem, SourceRules::problem(job.sourcePath));
    }
};

// Starts a QCoreApplication without a GUI, so nothing called from these tests may create a widget.
QTEST_GUILESS_MAIN(TestFormRules)
#include "tst_formrules.moc"
