#pragma once

#include "app/windowrules.h"

#include <QObject>

namespace Ui {
class PenCopierClass;
}

class QWidget;

// The way through the window: the welcome page, then the wizard's pages
// behind the four buttons on its left. Which buttons are open follows the
// job's events through WindowRules; the keyboard starts on each page where
// the operator starts.
class WizardNavigation : public QObject
{
    Q_OBJECT

public:
    // The source field takes the keyboard when the Source page is shown.
    WizardNavigation(Ui::PenCopierClass *form, QWidget *sourceField, QObject *parent);

    void apply(WindowRules::NavigationEvent event);
    void showPage(WindowRules::Page page);
    void showWelcome(bool welcome);
    void focusFirstControl();

Q_SIGNALS:
    // The Review page must be filled before it is shown; the window does that.
    void reviewRequested();

private:
    void pageChanged(int index);

    Ui::PenCopierClass *ui;
    QWidget *sourceField;
    WindowRules::Navigation navigation;
};
