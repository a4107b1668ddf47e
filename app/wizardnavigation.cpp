/*
 * Carries the state computed by WindowRules to the form's buttons and its two stacked widgets.
 * Events enter through apply(), which stores the new state, sets the four buttons and shows the
 * page; button clicks change the page without touching the button states. Changes of the stacks
 * come back as signals that set the focus and the menu actions.
 */
#include "app/wizardnavigation.h"

#include "ui_pencopier.h"

WizardNavigation::WizardNavigation(Ui::PenCopierClass *form, QWidget *sourceField, QObject *parent)
    : QObject(parent)
    , ui(form)
    , sourceField(sourceField)
{
    connect(ui->startvexo, &QAbstractButton::clicked, this, [this] { showWelcome(false); });
    connect(ui->commandLinkButtonSource, &QAbstractButton::clicked, this,
            [this] { showPage(WindowRules::Page::Source); });
    // Only asks for the page: whoever handles the signal fills it and then has it shown.
    connect(ui->commandLinkButtonConfig, &QAbstractButton::clicked, this, &WizardNavigation::reviewRequested);
    connect(ui->commandLinkButtonCopy, &QAbstractButton::clicked, this, [this] { showPage(WindowRules::Page::Copy); });
    connect(ui->commandLinkButtonDone, &QAbstractButton::clicked, this,
            [this] { showPage(WindowRules::Page::Report); });
    // Listening to the stack itself covers every way of changing page. The signal is not sent when
    // the index stays the same.
    connect(ui->stackedWidgetSteps, &QStackedWidget::currentChanged, this, &WizardNavigation::pageChanged);
    connect(ui->stackedWidgetWindow, &QStackedWidget::currentChanged, this, &WizardNavigation::focusFirstControl);
}

void WizardNavigation::apply(WindowRules::NavigationEvent event)
{
    navigation = WindowRules::navigate(navigation, event);
    ui->commandLinkButtonSource->setEnabled(navigation.settings);
    ui->commandLinkButtonConfig->setEnabled(navigation.review);
    ui->commandLinkButtonCopy->setEnabled(navigation.copy);
    ui->commandLinkButtonDone->setEnabled(navigation.report);
    showPage(navigation.page);
}

void WizardNavigation::showPage(WindowRules::Page page)
{
    navigation.page = page;
    ui->stackedWidgetSteps->setCurrentIndex(static_cast<int>(page));
}

void WizardNavigation::showWelcome(bool welcome)
{
    // In the outer stack, index 0 is the welcome page and 1 the wizard.
    ui->stackedWidgetWindow->setCurrentIndex(welcome ? 0 : 1);
}

// Runs when the outer stack changes. On a wizard page other than Source the focus is left where it
// is.
void WizardNavigation::focusFirstControl()
{
    // The keyboard starts where the operator starts: the start button, then
    // the source field.
    if (ui->stackedWidgetWindow->currentIndex() == 0)
        ui->startvexo->setFocus();
    else if (ui->stackedWidgetSteps->currentWidget() == ui->tabSource)
        sourceField->setFocus();
}

void WizardNavigation::pageChanged(int index)
{
    const bool enabled = WindowRules::newAndOpenEnabled(index);
    ui->action_New->setEnabled(enabled);
    ui->action_Open->setEnabled(enabled);
}
