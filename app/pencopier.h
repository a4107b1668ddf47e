#pragma once

#include "app/windowrules.h"
#include "common/tools.h"
#include "job/jobparameters.h"

#include <QMainWindow>
#include <QPointer>
#include <QTime>

#include <memory>

namespace Ui {
class PenCopierClass;
}

class CalcFilesSizeThread;
class CopyPages;
class LanguageMenu;
class LineEdit;
class Monitor;
class PenDelegate;
class PenModel;
class TavroSettings;
struct JobFile;

namespace Platform {
class DriveBackend;
}

// The wizard window: welcome page, then Source, Review, Copy and Report.
class PenCopier : public QMainWindow
{
    Q_OBJECT

public:
    // The window uses the pens of "drives", which must outlive it.
    explicit PenCopier(Platform::DriveBackend *drives, QWidget *parent = nullptr);
    bool isJobRunning() const { return jobActive; }
    ~PenCopier() override;

    virtual void resetJob();
    virtual void applyWindowState();
    virtual void retranslateDynamicTexts(QString language);
    virtual void startJob();
    virtual void showReview();

    // Read-only views for callers that need the window's state.
    Ui::PenCopierClass *form() const { return ui.get(); }
    LineEdit *sourceField() const { return sourceEdit; }
    LineEdit *labelField() const { return labelEdit; }
    bool isMenuBarToggledOff() const;
    QString currentLanguage() const { return language; }

    // The settings object, made again with the same arguments should it be gone.
    TavroSettings *settings();

    PenModel *penList() const { return penModel; }
    Monitor *controller() const;

    // The job's settings as the Source page holds them now.
    JobParameters jobParameters() const;

public Q_SLOTS:
    void loadConfigurations(QString filepath);
    virtual void on_page1goTo2_clicked();
    virtual void updateTotalPens(QChar letter);
    virtual void on_btRestart_clicked();

    // Driven by the job controller.
    void updateLog(QString log);
    void initProgressBars();
    void startProgressBars(QPair<int, int> overall, QPair<int, int> perset);
    void updateProgressBarsCurrentValue(int overall, int perset);
    void updateProgressLabel(int currentSet, int nSuccessfulCopies, int totalCopies);
    void updateTime(QString time);
    void setPenOnCopy(QChar letter);
    void penPlugIn(QChar letter);
    void penPlugOut(QChar letter);
    void startCopyWith(int portsUsb, Tools::PenList pluggedPens);
    void finished(int successful, int fail);

    // Driven by the size calculator and the source field.
    void sourcetextChanged(QString text);
    void updateSourceSizeCalc(quint64 size);
    void updateSourceSize(quint64 size);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void saveConfigurations(QString filepath);
    void changeLanguage(QString shortName);
    void on_startvexo_clicked();
    void on_commandLinkButtonSource_clicked();
    void on_commandLinkButtonConfig_clicked();
    void on_commandLinkButtonCopy_clicked();
    void on_commandLinkButtonDone_clicked();
    void on_btNew_clicked();
    void on_action_New_triggered();
    void on_btExit_clicked();
    void on_actionShow_First_Page_triggered(bool checked);
    void on_actionEnable_setting_USB_ports_triggered(bool checked);
    void on_stackedWidget_currentChanged(int index);
    void on_groupBoxFormat_clicked(bool checked);
    void on_radioButtonNtfs_toggled(bool checked);
    void on_spinBoxTotalCopies_valueChanged(int i);
    void on_spinBoxThreadNum_valueChanged(int i);
    void on_startCopy_clicked();
    void on_addPath_clicked();
    void on_btMoreDetails_clicked();
    void on_btAbort_clicked();
    void on_action_Open_triggered();
    void on_action_Save_triggered();
    void on_btForceCopy_clicked();
    void on_action_About_triggered();

private:
    JobFile jobFileFromForm() const;
    void applyJobFile(const JobFile &job);
    void showProblem(const QString &title, const QString &text);
    QString jobFileDialogStart();
    void showReport(int successful, int failed);
    void jobRefused(const QString &reason);
    void refreshSourceProblem();
    void enableForce(bool enable);
    void updateForce();
    void abortJob();
    QString incompleteText(const Tools::PenList &pens) const;
    void applyAccessibleTexts();
    void setUpKeyboard();
    void focusFirstControl();
    void applyFieldTexts();
    void languageLoaded(const QString &code);
    void languageInstalled();
    void fillReview();
    void captureTemplates();
    void applyNavigation(WindowRules::NavigationEvent event);
    void showPage(WindowRules::Page page);
    void applyFormatCoupling(bool checked);
    bool ntfsAvailable() const;
    QString ntfsText() const;
    void showSourceSize(quint64 size);
    void updateLabelAdvice();

    Platform::DriveBackend *const drives;
    std::unique_ptr<Ui::PenCopierClass> ui;
    QPointer<TavroSettings> settingsStore;
    LineEdit *sourceEdit = nullptr;
    LineEdit *labelEdit = nullptr;
    PenModel *penModel = nullptr;
    CopyPages *copyPages = nullptr;
    PenDelegate *penDelegate = nullptr;
    CalcFilesSizeThread *sizeCalculator = nullptr;
    QPointer<Monitor> monitor;

    quint64 sourceSize = 0;
    quint64 jobSize = 0;
    bool portsEditable = true;
    int fixedPorts = 0;
    int userPorts = 1;
    bool aborted = false;
    // A job runs from its start until its end or its abort.
    bool jobActive = false;
    bool altPressed = false;
    // The source text the size calculator counts now; empty while none.
    QString measuredPath;
    bool measuring = false;
    quint64 lastCount = 0;
    // The controller offers forcing; the window offers it only with a pen in.
    bool forceOffered = false;
    // The window itself sets the port box, so the value is no operator's choice.
    bool settingPorts = false;
    int lastSuccessful = 0;
    QString language;
    bool languageChangePending = false;
    LanguageMenu *languages = nullptr;

    // Texts the window builds itself, kept translated for the current language.
    struct DynamicTexts
    {
        QString sourceHint;
        QString labelHint;
        QString sourceToolTip;
        QString ntfs;
        QString ntfsUnavailable;
        QString calculating;
    } texts;

    // Templates of the labels that show values, read from the translated form.
    struct Templates
    {
        QString totalSize;
        QString confSourceFolder;
        QString confTotalSize;
        QString confPenLabel;
        QString confVerification;
        QString confFileSystem;
        QString confVirusProt;
        QString confTotalPens;
        QString confPensTime;
        QString startDescription;
        QString startToolTip;
    } templates;

    WindowRules::Navigation navigation;
};
