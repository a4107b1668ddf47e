#include "app/pencopier.h"

#include "app/languageaction.h"
#include "app/lineedit.h"
#include "copy/calcfilessizethread.h"
#include "copy/formatsize.h"
#include "feedback/pendelegate.h"
#include "feedback/penmodel.h"
#include "feedback/systemtray.h"
#include "job/monitor.h"
#include "job/processreport.h"
#include "job/traynotifier.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"
#include "storage/jobfile.h"
#include "storage/tavrosettings.h"
#include "ui_pencopier.h"

#include <QActionGroup>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcWindow, "vexo.window")

namespace {

const QString keyLanguage = QStringLiteral("LANGUAGE");
const QString keyShowFirstPage = QStringLiteral("actionShow_First_Page");
const QString keyEnablePorts = QStringLiteral("actionEnable_setting_USB_ports");
const QString keyFixedPorts = QStringLiteral("N_USB_PORTS");
const QString keyOpenDir = QStringLiteral("OPEN_DIR");
const QString keyJobFile = QStringLiteral("action_Open_Save");
const QString hms = QStringLiteral("hh:mm:ss");

// The short label after the product name on the start button: the version.
QString startLabel()
{
    return QStringLiteral(VEXO_VERSION);
}

bool flag(const QString &text)
{
    return text.toInt() != 0;
}

} // namespace

PenCopier::PenCopier(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::PenCopierClass>())
{
    ui->setupUi(this);
    connect(ui->action_Exit, &QAction::triggered, this, &QWidget::close);

    altPressed = false;
    SystemTray *tray = SystemTray::instance();
    tray->setContextMenu(ui->menuFile);
    tray->setVisible(true);

    buildLanguageMenu();

    settingsStore = new TavroSettings(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());
    fixedPorts = settings()->value(keyFixedPorts, QStringLiteral("0")).toInt();
    portsEditable = flag(settings()->value(keyEnablePorts, QStringLiteral("1")));

    setWindowIcon(QIcon(QStringLiteral(":/icon")));

    retranslateDynamicTexts(language);

    sourceEdit = new LineEdit(this);
    sourceEdit->setObjectName(QStringLiteral("sourceEdit"));
    ui->horizontalLayoutSource->insertWidget(0, sourceEdit);
    auto *completer = new QCompleter(this);
    auto *folders = new QFileSystemModel(completer);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders->setRootPath(QString());
    completer->setModel(folders);
    sourceEdit->setCompleter(completer);

    labelEdit = new LineEdit(this);
    labelEdit->setObjectName(QStringLiteral("labelEdit"));
    labelEdit->setMaxLength(32);
    labelEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\/:|<>\\\\*\"\\?]*")), this));
    ui->horizontalLayoutPenLabel->addWidget(labelEdit);

    applyFieldTexts();

    penModel = new PenModel(this);
    ui->listViewPens->setModel(penModel);
    penDelegate = new PenDelegate(penModel, this);
    ui->listViewPens->setItemDelegate(penDelegate);

    monitor = new Monitor(Platform::drives(), new ProcessReport(this), new TrayNotifier(tray, this), this);
    connect(monitor, &Monitor::penPlugIn, this, &PenCopier::updateTotalPens);
    connect(monitor, &Monitor::penPlugOut, this, &PenCopier::updateTotalPens);
    connect(monitor, &Monitor::updateLog, this, &PenCopier::updateLog);
    connect(monitor, &Monitor::jobFinished, this, &PenCopier::finished);
    connect(monitor, &Monitor::penPlugIn, this, &PenCopier::penPlugIn);
    connect(monitor, &Monitor::penPlugOut, this, &PenCopier::penPlugOut);
    connect(monitor, &Monitor::setPenOnCopy, this, &PenCopier::setPenOnCopy);
    connect(monitor, &Monitor::startCopyWith, this, &PenCopier::startCopyWith);
    connect(monitor, &Monitor::initProgressBars, this, &PenCopier::initProgressBars);
    connect(monitor, &Monitor::startProgressBars, this, &PenCopier::startProgressBars);
    connect(monitor, &Monitor::updateProgressBarsCurrentValue, this, &PenCopier::updateProgressBarsCurrentValue);
    connect(monitor, &Monitor::updateProgressLabel, this, &PenCopier::updateProgressLabel);
    connect(monitor, &Monitor::updateTime, this, &PenCopier::updateTime);
    connect(monitor, &Monitor::enableForce, ui->btForceCopy, &QWidget::setEnabled);

    ui->labelElapsedTime->setText(elapsedText(QStringLiteral("00:00:00")));

    sizeCalculator = new CalcFilesSizeThread(this);
    connect(sizeCalculator, &CalcFilesSizeThread::sizeResult, this, &PenCopier::updateSourceSize,
            Qt::QueuedConnection);
    connect(sizeCalculator, &CalcFilesSizeThread::calcSize, this, &PenCopier::updateSourceSizeCalc);
    connect(sourceEdit, &QLineEdit::textChanged, this, &PenCopier::sourcetextChanged);

    resetJob();
    applyAccessibleTexts();

    setMinimumSize(825, 470);
    setMaximumSize(825, 470);
    resize(825, 470);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }

    const bool welcome = flag(settings()->value(keyShowFirstPage, QStringLiteral("1")));
    ui->stackedWidget1->setCurrentIndex(welcome ? 0 : 1);

    languageChangePending = false;
    selectStartupLanguage(settings()->value(keyLanguage, QStringLiteral("en_GB")));

    show();
}

PenCopier::~PenCopier()
{
    if (monitor)
        monitor->waitForThreadsDone();
    delete settingsStore.data();
}

Monitor *PenCopier::controller() const
{
    return monitor;
}

TavroSettings *PenCopier::settings()
{
    if (!settingsStore)
        settingsStore = new TavroSettings(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());
    return settingsStore;
}

bool PenCopier::isMenuBarToggledOff() const
{
    return ui->menuBar->isHidden();
}

void PenCopier::buildLanguageMenu()
{
    auto *group = new QActionGroup(ui->menuLanguage);
    group->setExclusive(true);
    for (const QString &code : LanguageAction::availableLanguages()) {
        auto *action = new LanguageAction(code, this);
        action->setCheckable(true);
        action->setText(QLocale::languageToString(QLocale(code).language()));
        connect(action, &LanguageAction::changeLanguage, this, &PenCopier::changeLanguage);
        group->addAction(action);
        languageActions.insert(code, action);
    }
    ui->menuLanguage->addActions(group->actions());
}

void PenCopier::selectStartupLanguage(const QString &stored)
{
    QString chosen = stored;
    if (!languageActions.value(chosen)) {
        const QString system = QLocale::system().name();
        chosen = languageActions.value(system) ? system : QStringLiteral("en_GB");
    }
    language = chosen;
    if (LanguageAction *action = languageActions.value(chosen))
        action->doAction();
    settings()->setValue(keyLanguage, language);
}

void PenCopier::changeLanguage(QString shortName)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
    language = shortName;
    translator = new QTranslator(this);
    if (translator->load(QStringLiteral(":/vexo/languages/vexo_") + shortName)) {
        languageChangePending = true;
        settings()->setValue(keyLanguage, shortName);
        QCoreApplication::installTranslator(translator);
        // The application tells only windows that exist on screen; before the
        // window is first shown it would never hear of the new language.
        if (!windowHandle())
            QCoreApplication::postEvent(this, new QEvent(QEvent::LanguageChange));
    } else {
        qCDebug(lcWindow) << "cannot load the translation" << shortName;
    }
}

bool PenCopier::ntfsAvailable() const
{
    const Platform::DriveBackend *backend = Platform::drives();
    return backend && backend->canFormat(Platform::FileSystem::Ntfs);
}

QString PenCopier::ntfsText() const
{
    return ntfsAvailable() ? texts.ntfs : texts.ntfsUnavailable;
}

QString PenCopier::elapsedText(const QString &time) const
{
    return templates.elapsedTime.arg(time);
}

void PenCopier::captureTemplates()
{
    templates.totalSize = ui->labelTotalSize->text();
    templates.confSourceFolder = ui->labelConfSourceFolder->text();
    templates.confTotalSize = ui->labelConfTotalSize->text();
    templates.confPenLabel = ui->labelConfPenLabel->text();
    templates.confVerification = ui->labelConfVerification->text();
    templates.confFileSystem = ui->labelConfFileSystem->text();
    templates.confTotalPens = ui->labelConfTotalPens->text();
    templates.confPensTime = ui->labelConfPensTime->text();
    templates.steps = ui->labelSteps->text();
    templates.overall = ui->labelOverall->text();
    templates.elapsedTime = ui->labelElapsedTime->text();
    templates.doneCopied = ui->labelDoneCopied->text();
    templates.doneTotalFailPens = ui->labelDoneTotalFailPens->text();
    templates.doneTotalTime = ui->labelDoneTotalTime->text();
    templates.average = ui->labelAvarage->text();
    templates.startDescription = ui->startvexo->description();
    templates.startToolTip = ui->startvexo->toolTip();
}

void PenCopier::resetJob()
{
    ui->actionShow_First_Page->setChecked(flag(settings()->value(keyShowFirstPage, QStringLiteral("1"))));
    ui->actionEnable_setting_USB_ports->setChecked(flag(settings()->value(keyEnablePorts, QStringLiteral("1"))));

    aborted = false;
    sourceSize = 0;
    jobSize = 0;
    successfulPens = 0;
    failedPens = 0;

    for (QProgressBar *bar : {ui->progressBarPenPlug, ui->progressBarOverAll}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }

    applyNavigation(WindowRules::NavigationEvent::Reset);
    ui->groupBoxVirusProt->setEnabled(false);

    detailsHidden = true;

    ui->stackedWidget->setCurrentIndex(static_cast<int>(WindowRules::Page::Source));

    ui->spinBoxTotalCopies->setMinimum(1);
    ui->spinBoxThreadNum->setMinimum(1);
    ui->spinBoxTotalCopies->setValue(1);
    ui->spinBoxThreadNum->setValue(1);

    ui->radioButtonFat32->setChecked(true);
    ui->radioButtonCheckQuick->setChecked(true);
    ui->groupBoxFormat->setChecked(false);
    ui->groupBoxIntegrity->setChecked(false);
    applyFormatCoupling(false);

    ui->page1goTo2->setEnabled(false);
    ui->labelTotalSize->setText(templates.totalSize.arg(formatSize(0)));

    sourceEdit->clearText();
    labelEdit->clearText();

    applyWindowState();

    // What the Options menu shows is what the port box does.
    portsEditable = ui->actionEnable_setting_USB_ports->isChecked();
    ui->spinBoxThreadNum->setEnabled(portsEditable);
    if (!portsEditable)
        ui->spinBoxThreadNum->setValue(fixedPorts);
}

void PenCopier::applyWindowState()
{
    setWindowTitle(QStringLiteral("Vexo"));
    ui->groupBoxFormat->setEnabled(true);
    ui->radioButtonNtfs->setEnabled(false);
    ui->btMoreDetails->setVisible(true);
    // Also after a retranslation, which gives the button the form's tool tip.
    applyDetailsState();
    ui->startvexo->setDescription(templates.startDescription.arg(startLabel()));
    ui->startvexo->setToolTip(templates.startToolTip.arg(startLabel()));
    updateTotalPens(QChar(u' '));
    ui->radioButtonNtfs->setText(ntfsText());
    ui->radioButtonNtfs->setToolTip(QString());
}

void PenCopier::retranslateDynamicTexts(QString)
{
    texts.sourceHint = tr("[ Type the path to the source folder ]");
    texts.labelHint = tr("[ Type the pen label ]");
    texts.sourceToolTip = tr("Type the path to the source folder with the files to be copied to the USB pens.");
    texts.ntfs = tr("NTFS");
    texts.ntfsUnavailable = tr("NTFS ( Vista/7 required)");
    texts.showDetails = tr("Click to show the full Vexo copy process report.");
    texts.hideDetails = tr("Click to hide the full Vexo copy process report.");
    //: Wait message to calculate source size
    texts.calculating = tr("Calculating size... %1");
    texts.bytes = tr(" bytes");

    captureTemplates();

    // At construction the fields do not exist yet; they take the texts there.
    if (!sourceEdit || !labelEdit)
        return;

    applyFieldTexts();

    ui->labelTotalSize->setText(templates.totalSize.arg(formatSize(static_cast<qint64>(sourceSize))));
    ui->labelDoneCopied->setText(templates.doneCopied.arg(successfulPens).arg(ui->spinBoxTotalCopies->value()));
    ui->labelDoneTotalFailPens->setText(templates.doneTotalFailPens.arg(failedPens));
    ui->labelDoneTotalTime->setText(templates.doneTotalTime.arg(totalTime.toString(hms)));
    ui->labelAvarage->setText(templates.average.arg(averageTime.toString(hms)));
    ui->labelElapsedTime->setText(elapsedText(QStringLiteral("00:00:00")));

    applyWindowState();
    fillReview();
    applyAccessibleTexts();
}

void PenCopier::applyFieldTexts()
{
    sourceEdit->setHint(texts.sourceHint);
    labelEdit->setHint(texts.labelHint);
    sourceEdit->setToolTip(texts.sourceToolTip);
}

void PenCopier::applyNavigation(WindowRules::NavigationEvent event)
{
    navigation = WindowRules::navigate(navigation, event);
    ui->commandLinkButtonSource->setEnabled(navigation.settings);
    ui->commandLinkButtonConfig->setEnabled(navigation.review);
    ui->commandLinkButtonCopy->setEnabled(navigation.copy);
    ui->commandLinkButtonDone->setEnabled(navigation.report);
    showPage(navigation.page);
}

void PenCopier::showPage(WindowRules::Page page)
{
    navigation.page = page;
    ui->stackedWidget->setCurrentIndex(static_cast<int>(page));
}

void PenCopier::on_startvexo_clicked()
{
    ui->stackedWidget1->setCurrentIndex(1);
}

void PenCopier::on_commandLinkButtonSource_clicked()
{
    showPage(WindowRules::Page::Source);
}

void PenCopier::on_commandLinkButtonConfig_clicked()
{
    showReview();
}

void PenCopier::on_commandLinkButtonCopy_clicked()
{
    showPage(WindowRules::Page::Copy);
}

void PenCopier::on_commandLinkButtonDone_clicked()
{
    showPage(WindowRules::Page::Report);
}

void PenCopier::on_btNew_clicked()
{
    resetJob();
    ui->stackedWidget1->setCurrentIndex(1);
    applyNavigation(WindowRules::NavigationEvent::NewJob);
}

void PenCopier::on_action_New_triggered()
{
    on_btNew_clicked();
}

void PenCopier::on_btRestart_clicked()
{
    applyNavigation(WindowRules::NavigationEvent::Restart);
    aborted = false;
}

void PenCopier::on_btExit_clicked()
{
    QCoreApplication::quit();
}

void PenCopier::on_actionShow_First_Page_triggered(bool checked)
{
    settings()->setValue(keyShowFirstPage, checked ? 1 : 0);
}

void PenCopier::on_actionEnable_setting_USB_ports_triggered(bool checked)
{
    settings()->setValue(keyEnablePorts, checked ? 1 : 0);
    ui->spinBoxThreadNum->setEnabled(checked);
    portsEditable = checked;
    ui->spinBoxThreadNum->setValue(checked ? userPorts : fixedPorts);
}

void PenCopier::on_stackedWidget_currentChanged(int index)
{
    const bool enabled = WindowRules::newAndOpenEnabled(index);
    ui->action_New->setEnabled(enabled);
    ui->action_Open->setEnabled(enabled);
}

void PenCopier::applyFormatCoupling(bool checked)
{
    ui->radioButtonFat32->setEnabled(checked);
    ui->radioButtonNtfs->setEnabled(checked && ntfsAvailable());
    if (!checked || ui->radioButtonNtfs->isChecked()) {
        ui->groupBoxVirusProt->setEnabled(checked);
        ui->groupBoxVirusProt->setChecked(checked);
    }
}

void PenCopier::on_groupBoxFormat_clicked(bool checked)
{
    applyFormatCoupling(checked);
}

void PenCopier::on_radioButtonNtfs_toggled(bool checked)
{
    ui->groupBoxVirusProt->setEnabled(checked);
    ui->groupBoxVirusProt->setChecked(checked);
}

void PenCopier::on_spinBoxTotalCopies_valueChanged(int)
{
    updateTotalPens(QChar(u' '));
}

void PenCopier::on_spinBoxThreadNum_valueChanged(int i)
{
    if (i != fixedPorts)
        userPorts = i;
}

void PenCopier::updateTotalPens(QChar)
{
    ui->spinBoxThreadNum->setMaximum(qMax(1, ui->spinBoxTotalCopies->value()));
}

void PenCopier::on_page1goTo2_clicked()
{
    const QString path = QDir::toNativeSeparators(sourceEdit->enteredText() + QDir::separator()
                                                  + QStringLiteral("autorun.inf"));
    if (QFileInfo::exists(path)) {
        QSettings autorun(QFileInfo(path).absoluteFilePath(), QSettings::IniFormat);
        const QString found = autorun.value(QStringLiteral("AutoRun/label"), QString()).toString();
        if (!found.isEmpty() && !labelEdit->isTextEmpty()) {
            const QString question = tr("The source path selected already has a autorun.inf file that sets the "
                                        "USB pen label to:\n")
                                     + found + tr("\n\n Do you want to replace it by the label:\n")
                                     + labelEdit->enteredText();
            const auto answer = QMessageBox::question(this, tr("Change pen label"), question,
                                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                labelEdit->clearText();
        }
    }
    showReview();
}

void PenCopier::showReview()
{
    applyNavigation(WindowRules::NavigationEvent::ShowReview);
    fillReview();
}

void PenCopier::fillReview()
{
    jobSize = sourceSize;
    ui->labelConfSourceFolder->setText(
        templates.confSourceFolder.arg(QDir::toNativeSeparators(sourceEdit->enteredText())));
    ui->labelConfTotalSize->setText(templates.confTotalSize.arg(formatSize(static_cast<qint64>(jobSize))));
    ui->labelConfPenLabel->setText(
        templates.confPenLabel.arg(labelEdit->isTextEmpty() ? tr("Undefined") : labelEdit->enteredText()));

    QString check = tr("No");
    if (ui->groupBoxIntegrity->isChecked())
        check = ui->radioButtonCheckMd5->isChecked() ? QStringLiteral("MD5") : QStringLiteral("Quick");
    ui->labelConfVerification->setText(templates.confVerification.arg(check));

    QString fileSystem = tr("No");
    if (ui->groupBoxFormat->isChecked()) {
        fileSystem = ui->radioButtonNtfs->isChecked() ? QStringLiteral("NTFS") : QStringLiteral("FAT32");
        ui->labelConfFileSystem->setVisible(true);
    }
    ui->labelConfFileSystem->setText(templates.confFileSystem.arg(fileSystem));
    ui->labelConfTotalPens->setText(templates.confTotalPens.arg(ui->spinBoxTotalCopies->value()));
    // A job with nothing to copy would end with every pen reported good.
    ui->startCopy->setEnabled(jobSize != 0 && !sourceEdit->isTextEmpty());
    ui->labelConfPensTime->setText(templates.confPensTime.arg(ui->spinBoxThreadNum->value()));
}

void PenCopier::on_startCopy_clicked()
{
    startJob();
}

JobParameters PenCopier::jobParameters() const
{
    JobParameters parameters;
    parameters.virusProtection = ui->groupBoxVirusProt->isChecked();
    parameters.format = ui->groupBoxFormat->isChecked();
    parameters.integrity = ui->groupBoxIntegrity->isChecked();
    parameters.integrityMd5 = ui->radioButtonCheckMd5->isChecked() ? 1 : 0;
    parameters.fileSystem = ui->radioButtonNtfs->isChecked() && !ui->radioButtonFat32->isChecked() ? 1 : 0;
    parameters.label = labelEdit->enteredText();
    parameters.sourcePath = sourceEdit->enteredText();
    parameters.portsUsb = ui->spinBoxThreadNum->value();
    parameters.totalCopies = ui->spinBoxTotalCopies->value();
    parameters.sourceSize = jobSize;
    return parameters;
}

void PenCopier::startJob()
{
    lastSuccessful = 0;
    ui->textEditLog->clear();
    applyNavigation(WindowRules::NavigationEvent::StartJob);
    monitor->setParameters(jobParameters());
    monitor->start();
}

JobFile PenCopier::jobFileFromForm() const
{
    JobFile job;
    job.groupBoxIntegrity = ui->groupBoxIntegrity->isChecked();
    job.radioButtonCheckQuick = ui->radioButtonCheckQuick->isChecked();
    job.radioButtonCheckMd5 = ui->radioButtonCheckMd5->isChecked();
    job.groupBoxFormat = ui->groupBoxFormat->isChecked();
    job.radioButtonFat32 = ui->radioButtonFat32->isChecked();
    job.radioButtonNtfs = ui->radioButtonNtfs->isChecked();
    job.groupBoxVirusProt = ui->groupBoxVirusProt->isChecked();
    job.spinBoxTotalCopies = ui->spinBoxTotalCopies->value();
    job.spinBoxThreadNum = ui->spinBoxThreadNum->value();
    job.sourcePath = sourceEdit->enteredText();
    job.penLabel = labelEdit->enteredText();
    return job;
}

void PenCopier::loadConfigurations(QString filepath)
{
    const JobFile job = JobFile::load(filepath);
    ui->groupBoxIntegrity->setChecked(job.groupBoxIntegrity);
    ui->radioButtonCheckQuick->setChecked(job.radioButtonCheckQuick);
    ui->radioButtonCheckMd5->setChecked(job.radioButtonCheckMd5);
    ui->groupBoxVirusProt->setChecked(job.groupBoxVirusProt);
    ui->radioButtonFat32->setChecked(job.radioButtonFat32);
    ui->radioButtonNtfs->setChecked(job.radioButtonNtfs);
    ui->spinBoxTotalCopies->setValue(job.spinBoxTotalCopies);
    ui->spinBoxThreadNum->setValue(job.spinBoxThreadNum);
    sourceEdit->QLineEdit::setText(job.sourcePath);
    labelEdit->QLineEdit::setText(job.penLabel);

    ui->groupBoxFormat->setChecked(job.groupBoxFormat);
    on_groupBoxFormat_clicked(job.groupBoxFormat);
    // The same rule the command-line runner applies to a loaded job.
    ui->groupBoxVirusProt->setChecked(JobFile::virusProtectionAfterLoad(
        job.groupBoxFormat, ui->radioButtonNtfs->isChecked(), job.groupBoxVirusProt));

    ui->stackedWidget1->setCurrentIndex(1);
    showPage(WindowRules::Page::Source);
}

void PenCopier::saveConfigurations(QString filepath)
{
    if (!jobFileFromForm().save(filepath))
        qCDebug(lcWindow) << "the job file could not be written:" << filepath;
}

QString PenCopier::jobFileDialogStart()
{
    QString documents = TavroSettings::documentsFolder();
    documents.replace(u'\\', u'/');
    return settings()->value(keyJobFile, documents);
}

void PenCopier::on_action_Open_triggered()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Job"), jobFileDialogStart(),
                                                      tr("Vexo job (*.vexojob)"));
    if (path.isEmpty())
        return;
    settings()->setValue(keyJobFile, path);
    loadConfigurations(path);
}

void PenCopier::on_action_Save_triggered()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Job"), jobFileDialogStart(),
                                                      tr("Vexo job (*.vexojob)"));
    if (path.isEmpty())
        return;
    settings()->setValue(keyJobFile, path);
    saveConfigurations(path);
}

void PenCopier::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && languageChangePending) {
        ui->retranslateUi(this);
        retranslateDynamicTexts(language);
        languageChangePending = false;
    }
}

void PenCopier::keyPressEvent(QKeyEvent *event)
{
    altPressed = event->key() == Qt::Key_Alt;
    QMainWindow::keyPressEvent(event);
}

void PenCopier::keyReleaseEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::AltModifier;
    if (event->key() == Qt::Key_Alt && others == Qt::NoModifier && altPressed)
        ui->menuBar->setVisible(!ui->menuBar->isVisible());
    QMainWindow::keyReleaseEvent(event);
}

void PenCopier::sourcetextChanged(QString text)
{
    if (text.isEmpty() || text == sourceEdit->hintText()) {
        updateSourceSize(0);
        return;
    }
    ui->labelTotalSize->setText(texts.calculating.arg(0) + texts.bytes);
    sizeCalculator->setPath(text);
    ui->page1goTo2->setEnabled(false);
}

void PenCopier::updateSourceSizeCalc(quint64 size)
{
    ui->labelTotalSize->setText(texts.calculating.arg(size) + texts.bytes);
}

void PenCopier::updateSourceSize(quint64 size)
{
    sourceSize = size;
    ui->labelTotalSize->setText(templates.totalSize.arg(formatSize(static_cast<qint64>(size))));
    ui->page1goTo2->setEnabled(size != 0);
}

void PenCopier::on_addPath_clicked()
{
    const QString start = settings()->value(keyOpenDir, QDir::homePath());
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("open Directory"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    sourceEdit->setText(folder);
    settings()->setValue(keyOpenDir, folder);
}

void PenCopier::updateLog(QString log)
{
    QScrollBar *bar = ui->textEditLog->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    ui->textEditLog->append(log);
    if (atEnd)
        bar->setValue(bar->maximum());
}

void PenCopier::initProgressBars()
{
    ui->progressBarOverAll->setValue(ui->progressBarOverAll->minimum());
    ui->progressBarPenPlug->setValue(ui->progressBarPenPlug->minimum());
}

void PenCopier::startProgressBars(QPair<int, int> overall, QPair<int, int> perset)
{
    ui->progressBarOverAll->setRange(overall.first, overall.second);
    ui->progressBarPenPlug->setRange(perset.first, perset.second);
    initProgressBars();
}

void PenCopier::updateProgressBarsCurrentValue(int overall, int perset)
{
    // Counts can run past the planned total (a file that grew while being
    // copied), so a value above the maximum fills the bar instead of freezing it.
    for (auto [bar, value] : {std::pair{ui->progressBarOverAll, overall}, std::pair{ui->progressBarPenPlug, perset}})
        bar->setValue(qMin(value, bar->maximum()));
}

void PenCopier::updateProgressLabel(int currentSet, int nSuccessfulCopies, int totalCopies)
{
    lastSuccessful = nSuccessfulCopies;
    ui->labelOverall->setText(templates.overall.arg(nSuccessfulCopies).arg(totalCopies));
    ui->labelSteps->setText(
        templates.steps.arg(currentSet).arg(currentSet > 1 ? QStringLiteral("s") : QString()));
}

void PenCopier::updateTime(QString time)
{
    ui->labelElapsedTime->setText(elapsedText(time));
}

void PenCopier::setPenOnCopy(QChar letter)
{
    penModel->markOnCopy(letter);
}

void PenCopier::penPlugIn(QChar letter)
{
    penModel->addPen(letter);
}

void PenCopier::penPlugOut(QChar letter)
{
    penModel->removePen(letter);
}

void PenCopier::startCopyWith(int portsUsb, Tools::PenList pluggedPens)
{
    penModel->setTotalPens(portsUsb, pluggedPens);
}

void PenCopier::finished(int successful, int fail)
{
    successfulPens = successful;
    failedPens = fail;
    showReport();
}

void PenCopier::on_btMoreDetails_clicked()
{
    detailsHidden = !detailsHidden;
    ui->btMoreDetails->setVisible(true);
    applyDetailsState();
}

QString PenCopier::detailsButtonName() const
{
    return detailsHidden ? tr("Show the full report") : tr("Hide the full report");
}

void PenCopier::applyDetailsState()
{
    // The button offers the opposite of what the report shows now.
    ui->btMoreDetails->setToolTip(detailsHidden ? texts.showDetails : texts.hideDetails);
    ui->btMoreDetails->setIcon(QIcon(detailsHidden ? QStringLiteral(":/more") : QStringLiteral(":/less")));
    ui->btMoreDetails->setAccessibleName(detailsButtonName());
    ui->btMoreDetails->setAccessibleDescription(ui->btMoreDetails->toolTip());
    ui->textEditDoneLog->setVisible(!detailsHidden);
}

void PenCopier::applyAccessibleTexts()
{
    // Widgets that show no text of their own get a name a screen reader can say;
    // every control also describes itself with its tool tip.
    ui->btMoreDetails->setAccessibleName(detailsButtonName());
    sourceEdit->setAccessibleName(tr("Source folder"));
    labelEdit->setAccessibleName(tr("Pen label"));
    ui->spinBoxTotalCopies->setAccessibleName(ui->label_4->text());
    ui->spinBoxThreadNum->setAccessibleName(ui->label_5->text());
    ui->textEditLog->setAccessibleName(ui->groupBox_10->title());
    ui->textEditDoneLog->setAccessibleName(ui->groupBox_9->title());
    ui->listViewPens->setAccessibleName(ui->groupBox_11->title());
    ui->progressBarPenPlug->setAccessibleName(tr("Current pen step"));
    ui->progressBarOverAll->setAccessibleName(tr("Total progress of job"));
    ui->addPath->setAccessibleName(tr("Choose the source folder"));

    const QList<QWidget *> described = findChildren<QWidget *>();
    for (QWidget *widget : described) {
        if (!widget->toolTip().isEmpty())
            widget->setAccessibleDescription(widget->toolTip());
    }
    ui->label_4->setBuddy(ui->spinBoxTotalCopies);
    ui->label_5->setBuddy(ui->spinBoxThreadNum);
}

void PenCopier::on_btAbort_clicked()
{
    QMessageBox box(QMessageBox::Question, tr("Abort"), tr("Are you sure you want to abort the process?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setWindowIcon(QIcon(QStringLiteral(":/icon")));
    if (box.exec() != QMessageBox::Yes)
        return;
    aborted = true;
    monitor->abortProcess();
    applyNavigation(WindowRules::NavigationEvent::AbortConfirmed);
}

void PenCopier::on_btForceCopy_clicked()
{
    const int n = monitor->effectivePluginPens();
    QMessageBox box(QMessageBox::Question, tr("Force"),
                    tr("You have only %1 pen%2.\nAre you sure you want to force the process?")
                        .arg(n)
                        .arg(n > 1 ? QStringLiteral("s") : QString()),
                    QMessageBox::Yes | QMessageBox::No);
    box.setWindowIcon(QIcon(QStringLiteral(":/icon")));
    if (box.exec() == QMessageBox::Yes)
        monitor->forceContinue();
}

void PenCopier::showReport()
{
    applyNavigation(WindowRules::NavigationEvent::JobFinished);
    ui->textEditDoneLog->setHtml(ui->textEditLog->toHtml());

    const int copies = ui->spinBoxTotalCopies->value();
    const qint64 ms = monitor ? monitor->report()->elapsed() : 0;
    totalTime = QTime(0, 0).addMSecs(static_cast<int>(ms % (24 * 3600 * 1000)));
    averageTime = QTime(0, 0).addMSecs(static_cast<int>((ms / qMax(1, copies)) % (24 * 3600 * 1000)));

    ui->labelDoneCopied->setText(templates.doneCopied.arg(successfulPens).arg(copies));
    ui->labelDoneTotalFailPens->setText(templates.doneTotalFailPens.arg(failedPens));
    ui->labelDoneTotalTime->setText(templates.doneTotalTime.arg(totalTime.toString(hms)));
    ui->labelAvarage->setText(templates.average.arg(averageTime.toString(hms)));
    on_btMoreDetails_clicked();
}
