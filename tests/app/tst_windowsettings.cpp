#include "app/lineedit.h"
#include "app/pencopier.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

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
    QTemporaryDir work;

    // Toggles a checkable group box as the keyboard does, so its clicked() runs.
    static void toggle(QGroupBox *box) { QTest::keyClick(box, Qt::Key_Space); }

    static void save(PenCopier &window, const QString &path)
    {
        QVERIFY(QMetaObject::invokeMethod(&window, "saveConfigurations", Q_ARG(QString, path)));
    }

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
        return {ui->groupBoxIntegrity->isChecked(), ui->radioButtonCheckQuick->isChecked(),
                ui->radioButtonCheckMd5->isChecked(), ui->groupBoxFormat->isChecked(),
                ui->radioButtonFat32->isChecked(), ui->radioButtonNtfs->isChecked(),
                ui->groupBoxVirusProt->isChecked(), ui->groupBoxVirusProt->isEnabled(),
                ui->spinBoxTotalCopies->value(), ui->spinBoxThreadNum->value(),
                window.sourceField()->enteredText(), window.labelField()->enteredText()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        env.setUp();
    }


    void roundTripKeepsEveryChoice()
    {
        const QString path = work.filePath(QStringLiteral("round.vexojob"));
        Form saved;
        {
            PenCopier window;
            auto *ui = window.form();
            ui->groupBoxIntegrity->setChecked(true);
            ui->radioButtonCheckMd5->setChecked(true);
            toggle(ui->groupBoxFormat);
            ui->radioButtonNtfs->click();
            ui->groupBoxVirusProt->setChecked(false);
            ui->spinBoxTotalCopies->setValue(12);
            ui->spinBoxThreadNum->setValue(4);
            window.sourceField()->setText(QStringLiteral("/srv/a;b=c, \"quoted\" ünïcode"));
            window.labelField()->setText(QStringLiteral("EXPO 2026"));
            saved = read(window);
            save(window, path);
        }
        PenCopier window;
        window.loadConfigurations(path);
        Form loaded = read(window);
        // Formatting as NTFS brings the virus protection back on when loaded.
        QVERIFY(!saved.virus);
        saved.virus = true;
        saved.virusEnabled = true;
        QCOMPARE(loaded, saved);
        QCOMPARE(window.form()->stackedWidget1->currentIndex(), 1);
        QCOMPARE(window.form()->stackedWidget->currentWidget(), window.form()->tabSource);
    }

    void loadRules_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("format");
        QTest::addColumn<bool>("ntfs");
        QTest::addColumn<bool>("virus");
        QTest::addColumn<bool>("virusEnabled");
        QTest::addColumn<int>("copies");

        QTest::newRow("only copies") << QStringLiteral("[General]\nspinBoxTotalCopies=7\n") << false << false << false
                                     << false << 7;
        QTest::newRow("format off drops protection")
            << QStringLiteral("[General]\ngroupBoxFormat=false\ngroupBoxVirusProt=true\nradioButtonNtfs=true\n")
            << false << true << false << false << 1;
        QTest::newRow("ntfs turns protection on")
            << QStringLiteral("[General]\ngroupBoxFormat=true\nradioButtonFat32=false\nradioButtonNtfs=true\n"
                              "groupBoxVirusProt=false\n")
            << true << true << true << true << 1;
        QTest::newRow("fat32 keeps what was saved")
            << QStringLiteral("[General]\ngroupBoxFormat=true\ngroupBoxVirusProt=true\n") << true << false << true
            << false << 1;
        QTest::newRow("not a job file") << QStringLiteral("\x01\x02 garbage") << false << false << false << false << 1;
        QTest::newRow("text for a number") << QStringLiteral("[General]\nspinBoxTotalCopies=many\n") << false << false
                                           << false << false << 1;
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
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        file.close();

        PenCopier window;
        window.loadConfigurations(path);
        const Form form = read(window);
        QCOMPARE(form.format, format);
        QCOMPARE(form.ntfs, ntfs);
        QCOMPARE(form.virus, virus);
        QCOMPARE(form.virusEnabled, virusEnabled);
        QCOMPARE(form.copies, copies);
        QVERIFY(form.source.isEmpty());
        QVERIFY(form.label.isEmpty());
        QCOMPARE(window.form()->radioButtonFat32->isEnabled(), format);
    }

    void aHintIsNeverSaved()
    {
        const QString path = work.filePath(QStringLiteral("hint.vexojob"));
        PenCopier window;
        save(window, path);
        QSettings job(path, QSettings::IniFormat);
        QCOMPARE(job.value(QStringLiteral("_sourcePath")).toString(), QString());
        QCOMPARE(job.value(QStringLiteral("_penLabel")).toString(), QString());
        QCOMPARE(job.allKeys().size(), 11);
    }

    void formatCoupling_data()
    {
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
        PenCopier window;
        auto *ui = window.form();
        if (ntfsFirst) {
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
        QCOMPARE(ui->labelConfFileSystem->text(),
                 formatOn ? QStringLiteral("Format: %1").arg(ntfsFirst ? QStringLiteral("NTFS") : QStringLiteral("FAT32"))
                          : QStringLiteral("Format: No"));
    }

    void copiesBoundThePorts()
    {
        PenCopier window;
        auto *ui = window.form();
        ui->spinBoxTotalCopies->setValue(6);
        ui->spinBoxThreadNum->setValue(5);
        ui->spinBoxTotalCopies->setValue(3);
        QCOMPARE(ui->spinBoxThreadNum->value(), 3);
        ui->spinBoxTotalCopies->setValue(9);
        QCOMPARE(ui->spinBoxThreadNum->value(), 3);
        QCOMPARE(ui->spinBoxThreadNum->maximum(), 9);
    }

    void labelFieldRefusesWhatALabelCannotHold()
    {
        PenCopier window;
        LineEdit *label = window.labelField();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::keyClicks(label, QStringLiteral("AB:C/D*E?F\"G<H>I|J\\K"));
        QCOMPARE(label->enteredText(), QStringLiteral("ABCDEFGHIJK"));
        label->clear();
        QTest::keyClicks(label, QString(40, u'x'));
        QCOMPARE(label->enteredText().size(), 32);
    }

    void measuringTheSource()
    {
        QTemporaryDir source;
        QFile file(source.filePath(QStringLiteral("data.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3 * 1024 * 1024, 'x'));
        file.close();

        PenCopier window;
        auto *ui = window.form();
        window.sourceField()->setText(source.path());
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required in each USB pen : 3.00 MB"));

        window.sourceField()->setText(QString());
        QVERIFY(!ui->page1goTo2->isEnabled());
        QCOMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required in each USB pen : 0 bytes"));

        window.sourceField()->setText(work.filePath(QStringLiteral("missing")));
        QTRY_COMPARE(ui->labelTotalSize->text(), QStringLiteral("Space required in each USB pen : 0 bytes"));
        QVERIFY(!ui->page1goTo2->isEnabled());
    }
};

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
