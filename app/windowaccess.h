#pragma once

#include <QCoreApplication>
#include <QString>

namespace Ui {
class PenCopierClass;
}

class QMainWindow;
class QWidget;

// What the window does for the keyboard and for screen readers: names for
// widgets that show no text of their own, descriptions from tool tips,
// buddies, the Tab order, Enter on the focused command button, and menu
// shortcuts that keep working while the menu bar is hidden.
class WindowAccess
{
    Q_DECLARE_TR_FUNCTIONS(WindowAccess)

public:
    static void setUpKeyboard(QMainWindow *window, Ui::PenCopierClass *ui, QWidget *sourceField, QWidget *labelField);
    // Sets the names and descriptions again, in the current language.
    static void applyTexts(QMainWindow *window, Ui::PenCopierClass *ui, QWidget *labelField);

    // A text with its mnemonic marks taken out, as a screen reader should say it.
    static QString plainText(QString text);
};
