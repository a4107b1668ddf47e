#include "app/pencopier.h"

#include "app/copypages.h"
#include "app/formrules.h"
#include "app/languagemenu.h"
#include "app/lineedit.h"
#include "app/reviewtexts.h"
#include "app/sizetext.h"
#include "app/sourcerules.h"
#include "cli/jobfileparameters.h"
#include "copy/calcfilessizethread.h"
#include "feedback/pendelegate.h"
#include "feedback/penmodel.h"
#include "feedback/systemtray.h"
#include "job/jobvalidator.h"
#include "job/monitor.h"
#include "job/processreport.h"
#include "job/traynotifier.h"
#include "platform/drivebackend.h"
#include "platform/volumelabel.h"
#include "storage/jobfile.h"
#include "storage/tavrosettings.h"
#include "ui_pencopier.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>

Q_LOGGING_CATEGORY(lcWindow, "vexo.window")

namespace {

const QString keyLanguage = QStringLiteral("LANGUAGE");
const QString keyShowFirstPage = QStringLiteral("actionShow_First_Page");
const QString keyEnablePorts = QStringLiteral("actionEnable_setting_USB_ports");
const QString keyFixedPorts = QStringLiteral("N_USB_PORTS");
const QString keyOpenDir = QStringLiteral("OPEN_DIR");
const QString keyJobFile = QStringLiteral("action_Open_Save");

// The short label after the product name on the start button: the version.
QString startLabel()
{
    return QStringLiteral(VEXO_VERSION);
}

bool flag(const QString &text)
{
    return text.toInt() != 0;
}

// A text with its mnemonic marks taken out, as a screen reader should say it.
QString plainText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

} // namespace

PenCopier::PenCopier(Platform::DriveBackend *drives, QWidget *parent)
    : QMainWindow(parent)
    , drives(drives)
    , ui(std::make_unique<Ui::PenCopierClass>())
{
    ui->setupUi(this);
    connect(ui->action_Exit, &QAction::triggered, this, &QWidget::close);

    altPressed = false;
    SystemTray *tray = SystemTray::instance();
    tray->setContextMenu(ui->menuFile);
    tray->setVisible(true);

    languages = new LanguageMenu(ui->menuLanguage, this);
    connect(languages, &LanguageMenu::languageLoaded, this, &PenCopier::languageLoaded);
    connect(languages, &LanguageMenu::languageInstalled, this, &PenCopier::languageInstalled);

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
    // The longest label any file system keeps; what the chosen one keeps is
    // said next to the field as the operator types.
    labelEdit->setMaxLength(VolumeLabel::NtfsLength);
    ui->horizontalLayoutPenLabel->insertWidget(0, labelEdit);
    connect(labelEdit, &QLineEdit::textChanged, this, &PenCopier::updateLabelAdvice);
    connect(ui->radioButtonNtfs, &QAbstractButton::toggled, this, &PenCopier::updateLabelAdvice);
    connect(ui->groupBoxFormat, &QGroupBox::toggled, this, &PenCopier::updateLabelAdvice);

    applyFieldTexts();

    penModel = new PenModel(this);
    ui->listViewPens->setModel(penModel);
    penDelegate = new PenDelegate(penModel, this);
    ui->listViewPens->setItemDelegate(penDelegate);
    copyPages = new CopyPages(ui.get(), penModel, statusBar(), this);

    monitor = new Monitor(drives, new ProcessReport(this), new TrayNotifier(tray, this), this);
    connect(monitor, &Monitor::penPlugIn, this, &PenCopier::updateTotalPens);
    connect(monitor, &Monitor::penPlugOut, this, &PenCopier::updateTotalPens);
    connect(monitor, &Monitor::updateLog, this, &PenCopier::updateLog);
    connect(monitor, &Monitor::jobFinished, this, &PenCopier::finished);
    connect(monitor, &Monitor::jobStopped, copyPages, &CopyPages::setStopReason);
    connect(monitor, &Monitor::jobRefused, this, &PenCopier::jobRefused);
    connect(monitor, &Monitor::penPlugIn, this, &PenCopier::penPlugIn);
    connect(monitor, &Monitor::penPlugOut, this, &PenCopier::penPlugOut);
    connect(monitor, &Monitor::setPenOnCopy, this, &PenCopier::setPenOnCopy);
    connect(monitor, &Monitor::startCopyWith, this, &PenCopier::startCopyWith);
    connect(monitor, &Monitor::initProgressBars, this, &PenCopier::initProgressBars);
    connect(monitor, &Monitor::startProgressBars, this, &PenCopier::startProgressBars);
    connect(monitor, &Monitor::updateProgressBarsCurrentValue, this, &PenCopier::updateProgressBarsCurrentValue);
    connect(monitor, &Monitor::updateProgressLabel, this, &PenCopier::updateProgressLabel);
    connect(monitor, &Monitor::updateTime, this, &PenCopier::updateTime);
    connect(monitor, &Monitor::enableForce, this, &PenCopier::enableForce);
    connect(monitor, &Monitor::penPlugIn, this, &PenCopier::updateForce);
    connect(monitor, &Monitor::penPlugOut, this, &PenCopier::updateForce);

    sizeCalculator = new CalcFilesSizeThread(this);
    connect(sizeCalculator, &CalcFilesSizeThread::sizeResult, this, &PenCopier::updateSourceSize,
            Qt::QueuedConnection);
    connect(sizeCalculator, &CalcFilesSizeThread::calcSize, this, &PenCopier::updateSourceSizeCalc);
    connect(sourceEdit, &QLineEdit::textChanged, this, &PenCopier::sourcetextChanged);

    resetJob();
    applyAccessibleTexts();
    setUpKeyboard();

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
    connect(ui->stackedWidget1, &QStackedWidget::currentChanged, this, &PenCopier::focusFirstControl);
    focusFirstControl();

    languageChangePending = false;
    language = languages->selectStartup(settings()->value(keyLanguage, QStringLiteral("en_GB")));
    settings()->setValue(keyLanguage, language);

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

void PenCopier::changeLanguage(QString shortName)
{
    languages->change(shortName);
}

void PenCopier::languageLoaded(const QString &code)
{
    language = code;
    languageChangePending = true;
    settings()->setValue(keyLanguage, code);
}

void PenCopier::languageInstalled()
{
    // The application tells only windows that exist on screen; before the
    // window is first shown it would never hear of the new language, so it
    // takes it at once.
    if (!windowHandle() && languageChangePending) {
        QEvent change(QEvent::LanguageChange);
        changeEvent(&change);
    }
}

bool PenCopier::ntfsAvailable() const
{
    return drives && drives->canFormat(Platform::FileSystem::Ntfs);
}

QString PenCopier::ntfsText() const
{
    return ntfsAvailable() ? texts.ntfs : texts.ntfsUnavailable;
}

void PenCopier::captureTemplates()
{
    templates.totalSize = ui->labelTotalSize->text();
    templates.confSourceFolder = ui->labelConfSourceFolder->text();
    templates.confTotalSize = ui->labelConfTotalSize->text();
    templates.confPenLabel = ui->labelConfPenLabel->text();
    templates.confVerification = ui->labelConfVerification->text();
    templates.confFileSystem = ui->labelConfFileSystem->text();
    templates.confVirusProt = ui->labelConfVirusProt->text();
    templates.confTotalPens = ui->labelConfTotalPens->text();
    templates.confPensTime = ui->labelConfPensTime->text();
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
    copyPages->reset();

    applyNavigation(WindowRules::NavigationEvent::Reset);
    ui->groupBoxVirusProt->setEnabled(false);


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
    ui->labelTotalSize->setText(templates.totalSize.arg(SizeText::of(0)));
    ui->labelSourceProblem->clear();

    sourceEdit->clearText();
    labelEdit->clearText();

    // What the Options menu shows is what the port box does.
    portsEditable = ui->actionEnable_setting_USB_ports->isChecked();
    ui->spinBoxThreadNum->setEnabled(portsEditable);

    applyWindowState();
    updateLabelAdvice();
}

void PenCopier::applyWindowState()
{
    setWindowTitle(QStringLiteral("Vexo"));
    ui->groupBoxFormat->setEnabled(true);
    // A language switch keeps NTFS choosable while the pens are formatted.
    ui->radioButtonNtfs->setEnabled(ui->groupBoxFormat->isChecked() && ntfsAvailable());
    // The operator sees which pens a job would touch before starting one.
    const QString pens = drives ? tr("Pens: %1").arg(drives->description()) : tr("No pens are available.");
    ui->startvexo->setDescription(templates.startDescription.arg(startLabel()) + u'\n' + pens);
    ui->startvexo->setToolTip(templates.startToolTip.arg(startLabel()));
    updateTotalPens(QChar(u' '));
    ui->radioButtonNtfs->setText(ntfsText());
    ui->radioButtonNtfs->setToolTip(QString());
}

void PenCopier::retranslateDynamicTexts(QString)
{
    texts.sourceHint = tr("[ Type the path to the source folder ]");
    texts.labelHint = tr("[ Type the pen label ]");
    texts.sourceToolTip = tr("Type the path to the source folder with the files to copy to the USB pens.");
    texts.ntfs = tr("NTFS");
    texts.ntfsUnavailable = tr("NTFS (not available here)");
    //: Wait message to calculate source size
    texts.calculating = tr("Calculating size… %1");

    captureTemplates();

    // At construction the fields do not exist yet; they take the texts there.
    if (!sourceEdit || !labelEdit)
        return;

    applyFieldTexts();

    ui->labelTotalSize->setText(measuring ? texts.calculating.arg(SizeText::of(lastCount))
                                          : templates.totalSize.arg(SizeText::of(sourceSize)));
    refreshSourceProblem();
    updateLabelAdvice();
    copyPages->retranslate();

    applyWindowState();
    fillReview();
    applyAccessibleTexts();
}

void PenCopier::refreshSourceProblem()
{
    QString problem = SourceRules::problem(sourceEdit->text());
    if (problem.isEmpty() && !measuring && sourceSize == 0)
        problem = SourceRules::emptyProblem();
    ui->labelSourceProblem->setText(problem);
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
    focusFirstControl();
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
    // Through the window's close, so a running job is never left behind.
    close();
}

void PenCopier::closeEvent(QCloseEvent *event)
{
    if (!jobActive) {
        QMainWindow::closeEvent(event);
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Quit"), tr("A job is running: abort it and quit?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setWindowIcon(QIcon(QStringLiteral(":/icon")));
    const Tools::PenList incomplete = copyPages->setInWork();
    if (!incomplete.isEmpty())
        box.setInformativeText(incompleteText(incomplete));
    if (box.exec() != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    abortJob();
    if (!incomplete.isEmpty())
        qCWarning(lcWindow).noquote() << "job aborted at exit; pens left incomplete:"
                                      << CopyPages::lettersText(incomplete);
    QMainWindow::closeEvent(event);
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
    const QScopedValueRollback<bool> guard(settingPorts, true);
    ui->spinBoxThreadNum->setValue(
        FormRules::portsShown(portsEditable, userPorts, fixedPorts, ui->spinBoxTotalCopies->value()));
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
    // Only the operator's own choices count, never the preset the box shows
    // while the option is off.
    if (portsEditable && !settingPorts)
        userPorts = i;
}

void PenCopier::updateTotalPens(QChar)
{
    const int copies = ui->spinBoxTotalCopies->value();
    // While the option is on, the box's own clamp is the operator's choice.
    ui->spinBoxThreadNum->setMaximum(qMax(1, copies));
    if (!portsEditable) {
        const QScopedValueRollback<bool> guard(settingPorts, true);
        ui->spinBoxThreadNum->setValue(FormRules::portsShown(false, userPorts, fixedPorts, copies));
    }
}

void PenCopier::on_page1goTo2_clicked()
{
    {
        const QString found = SourceRules::autorunLabel(sourceEdit->enteredText());
        if (!found.isEmpty() && !labelEdit->isTextEmpty()) {
            const QString question = tr("The source folder has an autorun.inf file that sets the USB pen label "
                                        "to:\n%1\n\nDo you want to replace it with the label:\n%2")
                                         .arg(found, labelEdit->enteredText());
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
    const ReviewTexts review = ReviewTexts::of(jobFileFromForm(), jobSize, QLocale());
    ui->labelConfSourceFolder->setText(templates.confSourceFolder.arg(review.sourceFolder));
    ui->labelConfTotalSize->setText(templates.confTotalSize.arg(review.totalSize));
    ui->labelConfPenLabel->setText(templates.confPenLabel.arg(review.penLabel));
    ui->labelConfVerification->setText(templates.confVerification.arg(review.verification));
    ui->labelConfFileSystem->setText(templates.confFileSystem.arg(review.fileSystem));
    ui->labelConfVirusProt->setText(templates.confVirusProt.arg(review.virusProtection));
    ui->labelConfTotalPens->setText(templates.confTotalPens.arg(review.copies));
    ui->labelConfPensTime->setText(templates.confPensTime.arg(review.ports));
    // The form's own rules first, then everything the controller would
    // refuse, so that no pen is ever touched by a job that cannot run.
    QString problem = review.problem;
    if (problem.isEmpty())
        problem = JobValidator::reasons(jobParameters(), drives).join(u'\n');
    ui->labelConfProblem->setText(problem);
    ui->startCopy->setEnabled(problem.isEmpty());
}

void PenCopier::on_startCopy_clicked()
{
    startJob();
}

JobParameters PenCopier::jobParameters() const
{
    return JobFileParameters::of(jobFileFromForm(), jobSize);
}

void PenCopier::startJob()
{
    // Start is refused while the Review page names a problem; the keyboard
    // or a stale page must not get past that.
    fillReview();
    if (!ui->startCopy->isEnabled())
        return;
    lastSuccessful = 0;
    copyPages->beginJob();
    jobActive = true;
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
    QString error;
    const std::optional<JobFile> job = JobFile::read(filepath, &error);
    if (!job) {
        // The form stays as it was: a job that cannot load changes nothing.
        showProblem(tr("Open Job"), error);
        return;
    }
    applyJobFile(*job);
}

void PenCopier::applyJobFile(const JobFile &job)
{
    ui->groupBoxIntegrity->setChecked(job.groupBoxIntegrity);
    ui->radioButtonCheckQuick->setChecked(job.radioButtonCheckQuick);
    ui->radioButtonCheckMd5->setChecked(job.radioButtonCheckMd5);
    ui->radioButtonFat32->setChecked(!job.ntfs());
    ui->radioButtonNtfs->setChecked(job.ntfs());
    ui->spinBoxTotalCopies->setValue(job.spinBoxTotalCopies);
    if (portsEditable) {
        ui->spinBoxThreadNum->setValue(job.spinBoxThreadNum);
    } else {
        userPorts = qMax(1, job.spinBoxThreadNum);
    }
    sourceEdit->setText(job.sourcePath);
    labelEdit->setText(job.penLabel);

    ui->groupBoxFormat->setChecked(job.groupBoxFormat);
    applyFormatCoupling(job.groupBoxFormat);
    // The lock is what was saved; the coupling above only decides whether
    // the box can be changed.
    ui->groupBoxVirusProt->setChecked(
        JobFile::virusProtectionAfterLoad(job.groupBoxFormat, job.ntfs(), job.groupBoxVirusProt));

    ui->stackedWidget1->setCurrentIndex(1);
    showPage(WindowRules::Page::Source);
}

void PenCopier::saveConfigurations(QString filepath)
{
    QString error;
    if (!jobFileFromForm().save(filepath, &error)) {
        qCWarning(lcWindow) << "the job file could not be written:" << filepath << error;
        showProblem(tr("Save Job"), error);
    }
}

void PenCopier::showProblem(const QString &title, const QString &text)
{
    // Window-modal and not waited for, so that a job file named on the
    // command line can say what is wrong before the event loop runs.
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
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
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Save Job"), jobFileDialogStart(),
                                                        tr("Vexo job (*.vexojob)"));
    if (chosen.isEmpty())
        return;
    const QString path = JobFile::withExtension(chosen);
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
    const QString problem = SourceRules::problem(text);
    measuredPath = problem.isEmpty() ? text : QString();
    measuring = !measuredPath.isEmpty();
    lastCount = 0;
    // An empty path stops a count still running for the text before.
    sizeCalculator->setPath(measuredPath);
    ui->page1goTo2->setEnabled(false);
    if (!problem.isEmpty()) {
        showSourceSize(0);
        ui->labelSourceProblem->setText(problem);
        return;
    }
    ui->labelSourceProblem->clear();
    ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(0)));
}

void PenCopier::updateSourceSizeCalc(quint64 size)
{
    // Counts of a text since changed may still be on their way.
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    lastCount = size;
    ui->labelTotalSize->setText(texts.calculating.arg(SizeText::of(size)));
}

void PenCopier::updateSourceSize(quint64 size)
{
    if (measuredPath.isEmpty() || measuredPath != sourceEdit->text())
        return;
    measuring = false;
    showSourceSize(size);
    ui->labelSourceProblem->setText(size == 0 ? SourceRules::emptyProblem() : QString());
}

void PenCopier::showSourceSize(quint64 size)
{
    sourceSize = size;
    ui->labelTotalSize->setText(templates.totalSize.arg(SizeText::of(size)));
    ui->page1goTo2->setEnabled(size != 0);
}

void PenCopier::updateLabelAdvice()
{
    const QString label = labelEdit->enteredText();
    const bool format = ui->groupBoxFormat->isChecked();
    const bool ntfs = ui->radioButtonNtfs->isChecked();
    ui->labelPenLabelAdvice->setText(FormRules::labelAdvice(label, format, ntfs));
    // A label that cannot be written reads as a problem, the rest as a note.
    ui->labelPenLabelAdvice->setStyleSheet(FormRules::labelRefusal(label, format, ntfs).isEmpty()
                                               ? QString()
                                               : QStringLiteral("color: #a40000;"));
}

void PenCopier::on_addPath_clicked()
{
    const QString start = settings()->value(keyOpenDir, QDir::homePath());
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose the source folder"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    sourceEdit->setText(folder);
    settings()->setValue(keyOpenDir, folder);
}

void PenCopier::setUpKeyboard()
{
    // The menu actions live on the window as well, so their shortcuts work
    // while Alt has hidden the menu bar.
    addActions({ui->action_New, ui->action_Open, ui->action_Save, ui->action_Exit, ui->actionShow_First_Page,
                ui->actionEnable_setting_USB_ports, ui->action_About});
    // Enter presses the command button that has the focus, as in a dialog.
    const QList<QCommandLinkButton *> buttons = findChildren<QCommandLinkButton *>();
    for (QCommandLinkButton *button : buttons) {
        button->setAutoDefault(true);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    setTabOrder(sourceEdit, ui->addPath);
    setTabOrder(ui->addPath, labelEdit);
}

void PenCopier::focusFirstControl()
{
    // The keyboard starts where the operator starts: the start button, then
    // the source field.
    if (ui->stackedWidget1->currentIndex() == 0)
        ui->startvexo->setFocus();
    else if (ui->stackedWidget->currentWidget() == ui->tabSource)
        sourceEdit->setFocus();
}

void PenCopier::on_action_About_triggered()
{
    QMessageBox::about(this, tr("About Vexo"),
                       tr("<h3>Vexo %1</h3><p>Duplicates one folder onto many USB pens at once.</p>"
                          "<p>Copyright © 2026 Norvane. All rights reserved.</p>"
                          "<p>Built with Qt %2, used under the GNU Lesser General Public License, version 3.</p>")
                           .arg(startLabel(), QString::fromLatin1(qVersion())));
}

void PenCopier::applyAccessibleTexts()
{
    // Widgets that show no text of their own get a name a screen reader can say;
    // every control also describes itself with its tool tip.
    sourceEdit->setAccessibleName(tr("Source folder"));
    labelEdit->setAccessibleName(tr("Pen label"));
    ui->spinBoxTotalCopies->setAccessibleName(plainText(ui->labelCopies->text()));
    ui->spinBoxThreadNum->setAccessibleName(plainText(ui->labelPorts->text()));
    ui->spinBoxTotalCopies->setAccessibleDescription(ui->labelCopies->toolTip());
    ui->spinBoxThreadNum->setAccessibleDescription(ui->labelPorts->toolTip());
    ui->spinBoxTotalCopies->setToolTip(ui->labelCopies->toolTip());
    ui->spinBoxThreadNum->setToolTip(ui->labelPorts->toolTip());
    // Checkable group boxes would otherwise be read by the box around them.
    for (QGroupBox *box : {ui->groupBoxIntegrity, ui->groupBoxFormat, ui->groupBoxVirusProt})
        box->setAccessibleName(plainText(box->title()));
    ui->textEditLog->setAccessibleName(ui->groupBoxLog->title());
    ui->textEditDoneLog->setAccessibleName(ui->groupBoxReport->title());
    ui->listViewPens->setAccessibleName(ui->groupBoxPens->title());
    ui->progressBarPenPlug->setAccessibleName(tr("Progress of the current set"));
    ui->progressBarOverAll->setAccessibleName(tr("Progress of the whole job"));
    ui->addPath->setAccessibleName(tr("Choose the source folder"));

    const QList<QWidget *> described = findChildren<QWidget *>();
    for (QWidget *widget : described) {
        if (!widget->toolTip().isEmpty())
            widget->setAccessibleDescription(widget->toolTip());
    }
    ui->labelCopies->setBuddy(ui->spinBoxTotalCopies);
    ui->labelPorts->setBuddy(ui->spinBoxThreadNum);
}

void PenCopier::on_btAbort_clicked()
{
    QMessageBox box(QMessageBox::Question, tr("Abort"), tr("Are you sure you want to abort the job?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setWindowIcon(QIcon(QStringLiteral(":/icon")));
    if (!copyPages->setInWork().isEmpty())
        box.setInformativeText(incompleteText(copyPages->setInWork()));
    if (box.exec() != QMessageBox::Yes)
        return;
    abortJob();
}

QString PenCopier::incompleteText(const Tools::PenList &pens) const
{
    return tr("The USB pen(s) %1 will be left incomplete.", nullptr, int(pens.size()))
        .arg(CopyPages::lettersText(pens));
}

void PenCopier::on_btForceCopy_clicked()
{
    const int n = monitor->effectivePluginPens();
    // With no pen in, there is nothing to go on with.
    if (n == 0) {
        updateForce();
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Force"),
                    tr("Only %Ln USB pen(s) plugged in.\nGo on with them?", nullptr, n),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setWindowIcon(QIcon(QStringLiteral(":/icon")));
    if (box.exec() == QMessageBox::Yes)
        monitor->forceContinue();
}

void PenCopier::enableForce(bool enable)
{
    forceOffered = enable;
    updateForce();
}

void PenCopier::updateForce()
{
    ui->btForceCopy->setEnabled(forceOffered && monitor && monitor->effectivePluginPens() > 0);
}


void PenCopier::updateLog(QString log)
{
    copyPages->updateLog(log);
}

void PenCopier::initProgressBars()
{
    copyPages->initProgressBars();
}

void PenCopier::startProgressBars(QPair<int, int> overall, QPair<int, int> perset)
{
    copyPages->startProgressBars(overall, perset);
}

void PenCopier::updateProgressBarsCurrentValue(int overall, int perset)
{
    copyPages->updateProgressBarsCurrentValue(overall, perset);
}

void PenCopier::updateProgressLabel(int currentSet, int nSuccessfulCopies, int totalCopies)
{
    lastSuccessful = nSuccessfulCopies;
    copyPages->updateProgressLabel(currentSet, nSuccessfulCopies, totalCopies);
}

void PenCopier::updateTime(QString time)
{
    copyPages->updateTime(time);
}

void PenCopier::setPenOnCopy(QChar letter)
{
    copyPages->setPenOnCopy(letter);
}

void PenCopier::penPlugIn(QChar letter)
{
    copyPages->penPlugIn(letter);
}

void PenCopier::penPlugOut(QChar letter)
{
    copyPages->penPlugOut(letter);
}

void PenCopier::startCopyWith(int portsUsb, Tools::PenList pluggedPens)
{
    copyPages->startCopyWith(portsUsb, pluggedPens);
}

void PenCopier::on_btMoreDetails_clicked()
{
    copyPages->toggleDetails();
}

void PenCopier::finished(int successful, int fail)
{
    jobActive = false;
    showReport(successful, fail);
}

void PenCopier::abortJob()
{
    if (!jobActive)
        return;
    aborted = true;
    jobActive = false;
    copyPages->abortSet();
    monitor->abortProcess();
    applyNavigation(WindowRules::NavigationEvent::AbortConfirmed);
    // This job's own numbers: the sets it finished, and the pens it left.
    const ProcessReport *report = monitor->report();
    showReport(int(report->successfulPens().size()), int(report->failedPens().size()));
}

void PenCopier::jobRefused(const QString &reason)
{
    // Nothing was touched: back to the settings, with the reason.
    jobActive = false;
    applyNavigation(WindowRules::NavigationEvent::Restart);
    showReview();
    ui->labelConfProblem->setText(reason);
    showProblem(tr("Start"), reason);
}

void PenCopier::showReport(int successful, int failed)
{
    applyNavigation(WindowRules::NavigationEvent::JobFinished);
    copyPages->showReport(successful, failed, ui->spinBoxTotalCopies->value(), (monitor ? monitor->report()->elapsed() : 0));
}
