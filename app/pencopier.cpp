/*
 * Runs the main window and joins the form pages, the navigation, the menus and the settings to the
 * monitor that does the copying. A job begins in startJob, which checks the review again, gathers
 * the form into JobParameters and hands them to the monitor; the monitor's signals come back to
 * slots here, which mostly pass them on to copyPages. Closing, Escape, learning ports and aborting
 * go by jobActive. finished, abortJob and jobRefused clear it, and the first two end in the same
 * report. A language switch sets languageChangePending, and changeEvent then redoes the texts
 * once.
 */
#include "app/pencopier.h"

#include "app/aboutbox.h"
#include "app/copypages.h"
#include "app/jobfiledialogs.h"
#include "app/joboptions.h"
#include "app/lamparea.h"
#include "app/languagemenu.h"
#include "app/learnportsdialog.h"
#include "app/lineedit.h"
#include "app/reviewpage.h"
#include "app/sourcepage.h"
#include "app/windowaccess.h"
#include "app/windowmessages.h"
#include "app/wizardnavigation.h"
#include "feedback/pendelegate.h"
#include "feedback/penmodel.h"
#include "feedback/systemtray.h"
#include "job/monitor.h"
#include "job/processreport.h"
#include "job/traynotifier.h"
#include "platform/drivebackend.h"
#include "storage/jobfile.h"
#include "storage/jobfileparameters.h"
#include "storage/tavrosettings.h"
#include "ui_pencopier.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>

Q_LOGGING_CATEGORY(lcWindow, "vexo.window")

namespace {

// Values are stored under these names; with one renamed, the window no longer finds what an
// operator has saved.
const QString keyLanguage = QStringLiteral("LANGUAGE");
const QString keyShowFirstPage = QStringLiteral("actionShow_First_Page");
const QString keyEnablePorts = QStringLiteral("actionEnable_setting_USB_ports");
const QString keyFixedPorts = QStringLiteral("N_USB_PORTS");
const QString keyPorts = QStringLiteral("USB_PORTS");
const QString keyPortNames = QStringLiteral("USB_PORT_NAMES");

// The short label after the product name on the start button: the version.
QString startLabel()
{
    return QStringLiteral(VEXO_VERSION);
}

// Settings are read as text here. Zero, an empty text and one that is not a number all count as
// off: "1" gives true, "no" gives false.
bool flag(const QString &text)
{
    return text.toInt() != 0;
}

} // namespace

// Builds the parts in the order they need each other: sourceField() works only once sourcePage
// exists, and resetJob runs after all the parts it resets have been made. The window does not own
// drives, which must outlive it.
PenCopier::PenCopier(Platform::DriveBackend *drives, QWidget *parent)
    : QMainWindow(parent)
    , drives(drives)
    , ui(std::make_unique<Ui::PenCopierClass>())
{
    ui->setupUi(this);
    connect(ui->action_Exit, &QAction::triggered, this, &QWidget::close);

    altPressed = false;
    auto *tray = new SystemTray(this);
    tray->setContextMenu(ui->menuFile);
    tray->setVisible(true);

    languages = new LanguageMenu(ui->menuLanguage, this);
    connect(languages, &LanguageMenu::languageLoaded, this, &PenCopier::languageLoaded);
    connect(languages, &LanguageMenu::languageInstalled, this, &PenCopier::languageInstalled);

    settingsStore = new TavroSettings(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());

    setWindowIcon(QIcon(QStringLiteral(":/icon")));

    captureTemplates();
    sourcePage = new SourcePage(ui.get(), this);
    reviewPage = new ReviewPage(ui.get(), drives, this);
    options = new JobOptions(ui.get(), drives, this);
    options->setPreset(settings()->value(keyFixedPorts, QStringLiteral("0")).toInt(),
                       flag(settings()->value(keyEnablePorts, QStringLiteral("1"))));
    navigation = new WizardNavigation(ui.get(), sourceField(), this);
    connect(navigation, &WizardNavigation::reviewRequested, this, &PenCopier::showReview);
    // Given a function rather than a pointer, because settings() makes the store anew if it has
    // gone.
    jobFiles = new JobFileDialogs(this, [this] { return settings(); });

    penModel = new PenModel(this);
    penModel->setPortLayout(PortLayout(settings()->values(keyPorts), settings()->values(keyPortNames)));
    connect(penModel, &PenModel::portsLearned, this, &PenCopier::savePorts);
    ui->listViewPens->setModel(penModel);
    penDelegate = new PenDelegate(penModel, this);
    ui->listViewPens->setItemDelegate(penDelegate);
    // The view owns this object as its parent. It is made after setModel because it connects to
    // the model the view has at that moment.
    new LampArea(ui->listViewPens);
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
    connect(monitor, &Monitor::penStateChanged, copyPages, &CopyPages::penStateChanged);
    connect(monitor, &Monitor::penProgress, copyPages, &CopyPages::penProgress);
    connect(monitor, &Monitor::startCopyWith, this, &PenCopier::startCopyWith);
    connect(monitor, &Monitor::initProgressBars, this, &PenCopier::initProgressBars);
    connect(monitor, &Monitor::startProgressBars, this, &PenCopier::startProgressBars);
    connect(monitor, &Monitor::updateProgressBarsCurrentValue, this, &PenCopier::updateProgressBarsCurrentValue);
    connect(monitor, &Monitor::updateProgressLabel, this, &PenCopier::updateProgressLabel);
    connect(monitor, &Monitor::updateTime, this, &PenCopier::updateTime);
    connect(monitor, &Monitor::enableForce, this, &PenCopier::enableForce);
    connect(monitor, &Monitor::penPlugIn, this, &PenCopier::updateForce);
    connect(monitor, &Monitor::penPlugOut, this, &PenCopier::updateForce);

    resetJob();
    WindowAccess::applyTexts(this, ui.get(), labelField());
    WindowAccess::setUpKeyboard(this, ui.get(), sourceField(), labelField());
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &PenCopier::escapePressed);

    // The window may take any size its pages fit in; the layouts keep
    // everything whole and give the room to the log and the lamps.
    resize(QSize(825, 470).expandedTo(minimumSizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }

    navigation->showWelcome(flag(settings()->value(keyShowFirstPage, QStringLiteral("1"))));
    navigation->focusFirstControl();

    // Starts clear. When the startup language loads, languageLoaded sets it and languageInstalled
    // uses it up at once, as the window is not on screen yet.
    languageChangePending = false;
    language = languages->selectStartup(settings()->value(keyLanguage, QStringLiteral("en_GB")));
    // Saves the code really chosen, which differs from the stored one when that language is not
    // built in.
    settings()->setValue(keyLanguage, language);

    show();
}

// Waits for the threads first, while the pages their signals reach and the drive backend still
// exist. The settings store is given no parent, so it is deleted by hand.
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

LineEdit *PenCopier::sourceField() const
{
    return sourcePage->sourceField();
}

LineEdit *PenCopier::labelField() const
{
    return sourcePage->labelField();
}

// Makes the store again if it has gone, so callers should ask here each time rather than keep the
// pointer.
TavroSettings *PenCopier::settings()
{
    if (!settingsStore)
        settingsStore = new TavroSettings(QString(), QStringLiteral("Norvane"), QSettings::UserScope, QString());
    return settingsStore;
}

// isHidden tells whether the bar itself was hidden; isVisible would also be false while the whole
// window is not shown.
bool PenCopier::isMenuBarToggledOff() const
{
    return ui->menuBar->isHidden();
}

void PenCopier::changeLanguage(QString shortName)
{
    languages->change(shortName);
}

// Comes before the translators are installed, so the flag is already set when the LanguageChange
// event they cause arrives.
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
        // changeEvent clears the flag, so a later event for the same switch does not redo the
        // texts.
        QEvent change(QEvent::LanguageChange);
        changeEvent(&change);
    }
}

// Keeps the start button's texts as the form gives them, with the markers that arg() fills. It
// must run before applyWindowState writes the filled texts to the button, at startup and after
// each retranslation; a text read later would have no marker left.
void PenCopier::captureTemplates()
{
    templates.startDescription = ui->startvexo->description();
    templates.startToolTip = ui->startvexo->toolTip();
}

// Puts the window back to its starting state, at startup and for a new job. The check marks are
// set from the settings first, since options->reset reads one of them. The window's texts and the
// label advice follow once the options and the source page have been reset.
void PenCopier::resetJob()
{
    ui->actionShow_First_Page->setChecked(flag(settings()->value(keyShowFirstPage, QStringLiteral("1"))));
    ui->actionEnable_setting_USB_ports->setChecked(flag(settings()->value(keyEnablePorts, QStringLiteral("1"))));

    aborted = false;
    jobSize = 0;
    copyPages->reset();

    navigation->apply(WindowRules::NavigationEvent::Reset);
    // What the Options menu shows is what the port box does.
    options->reset(ui->actionEnable_setting_USB_ports->isChecked());
    ui->page1goTo2->setEnabled(false);
    sourcePage->reset();

    applyWindowState();
    sourcePage->updateLabelAdvice();
}

// Writes the texts and states that depend on the form as well as on the language, so it runs after
// a reset and again after a language switch.
void PenCopier::applyWindowState()
{
    setWindowTitle(QStringLiteral("Vexo"));
    ui->groupBoxFormat->setEnabled(true);
    // A language switch keeps NTFS choosable while the pens are formatted.
    ui->radioButtonNtfs->setEnabled(ui->groupBoxFormat->isChecked() && options->ntfsAvailable());
    // The operator sees which pens a job would touch before starting one.
    // A long pens folder would run past the button's edge: its middle gives
    // way on the button, and the tool tip keeps the whole of it.
    const QFontMetrics metrics(ui->startvexo->font());
    const QString where = drives ? drives->description() : QString();
    const QString shortWhere = metrics.elidedText(where, Qt::ElideMiddle, metrics.averageCharWidth() * 44);
    // The button's minimum width follows from this line: 300 pixels of text ask for 372, and from
    // 488 on the limit of 560 holds.
    const QString pens = drives ? tr("Pens: %1").arg(shortWhere) : tr("No pens are available.");
    const QString allPens = drives ? tr("Pens: %1").arg(where) : pens;
    ui->startvexo->setDescription(templates.startDescription.arg(startLabel()) + u'\n' + pens);
    // The button wraps its description to its own width; room for the pens
    // line keeps it on one line (the icon and margins take about 60 pixels).
    ui->startvexo->setMinimumWidth(std::min(metrics.horizontalAdvance(pens) + 72, 560));
    ui->startvexo->setToolTip(templates.startToolTip.arg(startLabel()) + u'\n' + allPens);
    updateTotalPens(QChar(u' '));
    ui->radioButtonNtfs->setText(options->ntfsText());
    ui->radioButtonNtfs->setToolTip(QString());
}

// Runs after retranslateUi has put the form's plain texts back. The templates are read again
// first, then each page redoes the texts it computes, and only then are the button and the review
// filled.
void PenCopier::retranslateDynamicTexts(QString)
{
    captureTemplates();
    sourcePage->retranslate();
    options->retranslate();
    reviewPage->retranslate();
    copyPages->retranslate();

    applyWindowState();
    fillReview();
    WindowAccess::applyTexts(this, ui.get(), labelField());
}

// Starts over without asking; the New entry of the menu asks first and then comes here.
void PenCopier::on_btNew_clicked()
{
    resetJob();
    navigation->showWelcome(false);
    navigation->apply(WindowRules::NavigationEvent::NewJob);
    navigation->focusFirstControl();
}

void PenCopier::on_action_New_triggered()
{
    // A job being set up is not thrown away by a slip of the keyboard.
    if (isFormBeingFilled()
        && !WindowMessages::ask(this, tr("New job"), tr("Throw away the settings of this job and start a new one?")))
        return;
    on_btNew_clicked();
}

// Tells whether New would lose something: the source or review step is in front, and the form
// holds a path, an image, a label, a number of copies other than 1, or a ticked format or
// integrity box. One copy with none of the others gives false.
bool PenCopier::isFormBeingFilled() const
{
    const QWidget *page = ui->stackedWidgetSteps->currentWidget();
    if (ui->stackedWidgetWindow->currentIndex() != 1 || (page != ui->tabSource && page != ui->tabReview))
        return false;
    const JobFile job = jobFileFromForm();
    return !job.sourcePath.isEmpty() || !job.sourceImage.isEmpty() || !job.penLabel.isEmpty() || job.spinBoxTotalCopies != 1 || job.groupBoxFormat
           || job.groupBoxIntegrity;
}

void PenCopier::escapePressed()
{
    if (ui->stackedWidgetWindow->currentIndex() != 1)
        return;
    const QWidget *page = ui->stackedWidgetSteps->currentWidget();
    // Back a page from the review; a running job is aborted only when the
    // operator confirms it.
    if (page == ui->tabReview && ui->commandLinkButtonSource->isEnabled())
        ui->commandLinkButtonSource->click();
    else if (page == ui->tabCopy && jobActive)
        on_btAbort_clicked();
}

// Unlike New, this does not call resetJob, so the options and the source are not reset here before
// another run.
void PenCopier::on_btRestart_clicked()
{
    navigation->apply(WindowRules::NavigationEvent::Restart);
    aborted = false;
}

void PenCopier::on_btExit_clicked()
{
    // Through the window's close, so a running job is never left behind.
    close();
}

// Without a job the window closes at once. With one, a refusal ignores the event, which keeps the
// window open, and a yes aborts the job before the base class goes on with the close.
void PenCopier::closeEvent(QCloseEvent *event)
{
    if (!jobActive) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Taken before the abort, so that the question and the log name the same pens.
    const Tools::PenList incomplete = copyPages->setInWork();
    if (!WindowMessages::ask(this, tr("Quit"), tr("A job is running: abort it and quit?"),
                             incomplete.isEmpty() ? QString() : incompleteText(incomplete))) {
        event->ignore();
        return;
    }
    abortJob();
    if (!incomplete.isEmpty())
        qCWarning(lcWindow).noquote() << "job aborted at exit; pens left incomplete:"
                                      << CopyPages::lettersText(incomplete);
    QMainWindow::closeEvent(event);
}

// Qt sends triggered for the operator's click but not for setChecked, so resetJob can set the mark
// without writing the setting back.
void PenCopier::on_actionShow_First_Page_triggered(bool checked)
{
    settings()->setValue(keyShowFirstPage, checked ? 1 : 0);
}

void PenCopier::on_actionEnable_setting_USB_ports_triggered(bool checked)
{
    settings()->setValue(keyEnablePorts, checked ? 1 : 0);
    options->setPortsEditable(checked);
}

void PenCopier::on_spinBoxTotalCopies_valueChanged(int)
{
    updateTotalPens(QChar(u' '));
}

// The letter is not used. The parameter lets the monitor's plug-in and removal signals connect
// here; the calls within this class pass a space.
void PenCopier::updateTotalPens(QChar)
{
    options->updatePorts();
}

void PenCopier::on_page1goTo2_clicked()
{
    // The label is confirmed first, because showReview reads the form right after.
    sourcePage->confirmLabel();
    showReview();
}

void PenCopier::showReview()
{
    navigation->apply(WindowRules::NavigationEvent::ShowReview);
    fillReview();
}

// Measures the source again and shows the form as it is now. The size is kept for jobParameters,
// so a job needs this call before it starts.
void PenCopier::fillReview()
{
    jobSize = sourcePage->sourceSize();
    reviewPage->fill(jobFileFromForm(), jobSize);
}

void PenCopier::on_startCopy_clicked()
{
    startJob();
}

// The ports and their names come from the model behind the lamps, so the job works with the order
// the window shows.
JobParameters PenCopier::jobParameters() const
{
    JobParameters parameters = JobFileParameters::of(jobFileFromForm(), jobSize);
    parameters.ports = penModel->portLayout().ports();
    parameters.portNames = penModel->portLayout().names();
    return parameters;
}

void PenCopier::startJob()
{
    // Start is refused while the Review page names a problem; the keyboard
    // or a stale page must not get past that.
    fillReview();
    if (!ui->startCopy->isEnabled())
        return;
    // All of this is set before the monitor starts, since its signals may arrive from then on and
    // have to find cleared pages and jobActive set. If the monitor refuses the job, jobRefused
    // takes jobActive back.
    lastSuccessful = 0;
    copyPages->beginJob();
    jobActive = true;
    navigation->apply(WindowRules::NavigationEvent::StartJob);
    monitor->setParameters(jobParameters());
    monitor->start();
}

// Reads the controls afresh on each call. The review, saving, starting and the question before New
// all use it, so they work from the same settings.
JobFile PenCopier::jobFileFromForm() const
{
    JobFile job;
    options->fill(job);
    sourcePage->fill(job);
    return job;
}

void PenCopier::loadConfigurations(QString filepath)
{
    // A job that cannot load changes nothing: the form stays as it was.
    if (const std::optional<JobFile> job = jobFiles->load(filepath))
        applyJobFile(*job);
}

// Serves both the Open dialog and a file named on the command line. It ends on the source page;
// the review is filled when the operator moves on to it.
void PenCopier::applyJobFile(const JobFile &job)
{
    options->apply(job);
    sourcePage->apply(job);
    navigation->showWelcome(false);
    navigation->showPage(WindowRules::Page::Source);
}

void PenCopier::saveConfigurations(QString filepath)
{
    jobFiles->write(jobFileFromForm(), filepath);
}

void PenCopier::on_action_Open_triggered()
{
    if (const std::optional<JobFile> job = jobFiles->open())
        applyJobFile(*job);
}

void PenCopier::on_action_Save_triggered()
{
    jobFiles->save(jobFileFromForm());
}

// Redoes the texts only for a switch that languageLoaded has announced. Installing Qt's translator
// and the program's own can each cause an event; the first to arrive does the work and clears the
// flag.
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
    // Another key that reaches the window after Alt clears the flag, so letting go of Alt then
    // leaves the menu bar alone.
    altPressed = event->key() == Qt::Key_Alt;
    QMainWindow::keyPressEvent(event);
}

void PenCopier::keyReleaseEvent(QKeyEvent *event)
{
    // Alt is masked out because the event may still report it while it is being released. Ctrl or
    // Shift held at that moment prevents the toggle.
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::AltModifier;
    if (event->key() == Qt::Key_Alt && others == Qt::NoModifier && altPressed)
        ui->menuBar->setVisible(!ui->menuBar->isVisible());
    QMainWindow::keyReleaseEvent(event);
}

void PenCopier::on_addPath_clicked()
{
    sourcePage->chooseSource(settings());
}

void PenCopier::on_action_About_triggered()
{
    AboutBox::show(this);
}

void PenCopier::on_btAbort_clicked()
{
    const Tools::PenList inWork = copyPages->setInWork();
    if (!WindowMessages::ask(this, tr("Abort"), tr("Are you sure you want to abort the job?"),
                             inWork.isEmpty() ? QString() : incompleteText(inWork)))
        return;
    abortJob();
}

QString PenCopier::incompleteText(const Tools::PenList &pens) const
{
    // The number of pens picks the singular or plural wording in a translation; their letters fill
    // %1.
    return tr("The USB pen(s) %1 will be left incomplete.", nullptr, int(pens.size()))
        .arg(CopyPages::lettersText(pens));
}

void PenCopier::on_btForceCopy_clicked()
{
    // Counted at the click, since a pen may have been pulled out after the button was enabled.
    const int n = monitor->effectivePluginPens();
    // With no pen in, there is nothing to go on with.
    if (n == 0) {
        updateForce();
        return;
    }
    if (WindowMessages::ask(this, tr("Force"), tr("Only %Ln USB pen(s) plugged in.\nGo on with them?", nullptr, n)))
        monitor->forceContinue();
}

// Keeps the monitor's offer apart from the pen count, so updateForce can switch the button again
// as pens come and go.
void PenCopier::enableForce(bool enable)
{
    forceOffered = enable;
    updateForce();
}

void PenCopier::updateForce()
{
    // With each port on its own every pen starts by itself: nothing to force.
    ui->btForceCopy->setEnabled(forceOffered && monitor && !monitor->parameters().continuousPorts
                                && monitor->effectivePluginPens() > 0);
}

void PenCopier::updateLog(QString line, bool emphasised)
{
    copyPages->updateLog(line, emphasised);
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

// The model is given the pen's port first; copyPages, which works on the same model, hears of the
// pen after that.
void PenCopier::penPlugIn(QChar letter)
{
    notePort(letter);
    copyPages->penPlugIn(letter);
}

void PenCopier::penPlugOut(QChar letter)
{
    copyPages->penPlugOut(letter);
}

void PenCopier::startCopyWith(int portsUsb, Tools::PenList pluggedPens)
{
    // The pens of a starting set get their ports noted before the pages show them, as in
    // penPlugIn.
    for (QChar letter : std::as_const(pluggedPens))
        notePort(letter);
    copyPages->startCopyWith(portsUsb, pluggedPens);
}

// Without a backend the port is passed as an empty text.
void PenCopier::notePort(QChar letter)
{
    penModel->setPenPort(letter, drives ? drives->port(letter) : QString());
}

// Runs when the model reports ports learned and after the dialog is accepted. Both lists are
// written together, because the constructor reads them back as one layout.
void PenCopier::savePorts()
{
    settings()->setValues(keyPorts, penModel->portLayout().ports());
    settings()->setValues(keyPortNames, penModel->portLayout().names());
}

void PenCopier::on_actionLearn_ports_triggered()
{
    learnPorts();
}

void PenCopier::learnPorts()
{
    // The lamps of a running job stand for its ports; they change between jobs.
    if (jobActive) {
        statusBar()->showMessage(tr("The ports can be learned when no job is running."));
        return;
    }
    LearnPortsDialog dialog(drives, penModel->portLayout(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The model takes the layout only here, so until Done is pressed the lamps keep their old
    // order.
    penModel->setPortLayout(dialog.layout());
    savePorts();
}

void PenCopier::on_btMoreDetails_clicked()
{
    copyPages->toggleDetails();
}

// The end of a job that was not aborted from the window; abortJob calls showReport itself.
void PenCopier::finished(int successful, int fail)
{
    jobActive = false;
    showReport(successful, fail);
}

void PenCopier::abortJob()
{
    // A job may end while the question about aborting is still open; finished has then cleared
    // jobActive, and nothing is left to abort.
    if (!jobActive)
        return;
    aborted = true;
    // Cleared before the monitor is told, so whatever comes back while it stops already finds the
    // job over.
    jobActive = false;
    copyPages->abortSet();
    monitor->abortProcess();
    navigation->apply(WindowRules::NavigationEvent::AbortConfirmed);
    // This job's own numbers: the sets it finished, and the pens it left.
    const ProcessReport *report = monitor->report();
    showReport(int(report->successfulPens().size()), int(report->failedPens().size()));
}

void PenCopier::jobRefused(const QString &reason)
{
    // Nothing was touched: back to the settings, with the reason.
    jobActive = false;
    // The navigation leaves the copy step before the review is shown again. The reason goes on the
    // label after showReview, so that filling the page cannot overwrite it.
    navigation->apply(WindowRules::NavigationEvent::Restart);
    showReview();
    ui->labelConfProblem->setText(reason);
    WindowMessages::showProblem(this, tr("Start"), reason);
}

// Both a finished and an aborted job end here. The number of copies asked for is read from the
// form; without a monitor the report on the pens is left out and the time is 0.
void PenCopier::showReport(int successful, int failed)
{
    navigation->apply(WindowRules::NavigationEvent::JobFinished);
    if (monitor)
        copyPages->showPenReport(monitor->penReport());
    copyPages->showReport(successful, failed, ui->spinBoxTotalCopies->value(),
                          (monitor ? monitor->report()->elapsed() : 0));
}
