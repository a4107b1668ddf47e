#pragma once

#include "common/jobparameters.h"
#include "common/tools.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace Ui {
class PenCopierClass;
}

class CopyPages;
class JobFileDialogs;
class JobOptions;
class LanguageMenu;
class LineEdit;
class Monitor;
class PenDelegate;
class PenModel;
class ReviewPage;
class SourcePage;
class TavroSettings;
class WizardNavigation;
struct JobFile;

namespace Platform {
class DriveBackend;
}

// The wizard window: welcome page, then Source, Review, Copy and Report.
// The pages and the navigation have classes of their own; the window wires
// them to the job controller and decides when a job starts, ends or is
// aborted.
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
    LineEdit *sourceField() const;
    LineEdit *labelField() const;
    bool isMenuBarToggledOff() const;
    QString currentLanguage() const { return language; }

    // The settings object, made again with the same arguments should it be gone.
    TavroSettings *settings();

    PenModel *penList() const { return penModel; }
    Monitor *controller() const;

    // The job's settings as the Source page holds them now, with the ports
    // as the lamps know them.
    JobParameters jobParameters() const;

    // Options > Learn ports: teaches the order of the ports and their names
    // in a dialog; the lamps and the settings keep them when it is done.
    void learnPorts();

public Q_SLOTS:
    void loadConfigurations(QString filepath);
    virtual void on_page1goTo2_clicked();
    virtual void updateTotalPens(QChar letter);
    virtual void on_btRestart_clicked();

    // Driven by the job controller.
    void updateLog(QString line, bool emphasised);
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

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void saveConfigurations(QString filepath);
    void changeLanguage(QString shortName);
    void on_btNew_clicked();
    void on_action_New_triggered();
    void on_btExit_clicked();
    void on_actionShow_First_Page_triggered(bool checked);
    void on_actionEnable_setting_USB_ports_triggered(bool checked);
    void on_spinBoxTotalCopies_valueChanged(int i);
    void on_startCopy_clicked();
    void on_addPath_clicked();
    void on_btMoreDetails_clicked();
    void on_btAbort_clicked();
    void on_action_Open_triggered();
    void on_action_Save_triggered();
    void on_btForceCopy_clicked();
    void on_action_About_triggered();
    void on_actionLearn_ports_triggered();

private:
    JobFile jobFileFromForm() const;
    void applyJobFile(const JobFile &job);
    void showReport(int successful, int failed);
    void jobRefused(const QString &reason);
    void enableForce(bool enable);
    void updateForce();
    void abortJob();
    // The Source or Review page holds settings the operator has entered.
    bool isFormBeingFilled() const;
    void escapePressed();
    QString incompleteText(const Tools::PenList &pens) const;
    void languageLoaded(const QString &code);
    void languageInstalled();
    void fillReview();
    void captureTemplates();
    // Tells the lamps the port of a pen that arrived.
    void notePort(QChar letter);
    void savePorts();

    // The pens this window's jobs run on.
    Platform::DriveBackend *const drives;
    std::unique_ptr<Ui::PenCopierClass> ui;
    QPointer<TavroSettings> settingsStore;
    SourcePage *sourcePage = nullptr;
    ReviewPage *reviewPage = nullptr;
    JobOptions *options = nullptr;
    WizardNavigation *navigation = nullptr;
    JobFileDialogs *jobFiles = nullptr;
    PenModel *penModel = nullptr;
    CopyPages *copyPages = nullptr;
    PenDelegate *penDelegate = nullptr;
    QPointer<Monitor> monitor;

    quint64 jobSize = 0;
    bool aborted = false;
    // A job runs from its start until its end or its abort.
    bool jobActive = false;
    bool altPressed = false;
    // The controller offers forcing; the window offers it only with a pen in.
    bool forceOffered = false;
    int lastSuccessful = 0;
    QString language;
    bool languageChangePending = false;
    LanguageMenu *languages = nullptr;

    // The start button's texts as the translated form has them.
    struct Templates
    {
        QString startDescription;
        QString startToolTip;
    } templates;
};
