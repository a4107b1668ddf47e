#pragma once

#include <QString>

class QWidget;

// The window's message boxes, so that every question and problem looks and
// answers the same way.
namespace WindowMessages {

// A problem the operator must read, as plain text. Window-modal and not
// waited for, so that a job file named on the command line can say what is
// wrong before the event loop runs.
void showProblem(QWidget *window, const QString &title, const QString &text);

// A Yes/No question whose default is No, so that Enter never confirms by
// accident; true on Yes. The informative text, if any, goes below the
// question.
bool ask(QWidget *window, const QString &title, const QString &question, const QString &informative = {});

} // namespace WindowMessages
