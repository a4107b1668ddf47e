/*
 * Shows two kinds of box: a problem box that returns to the caller at once, and a question that
 * blocks until it is answered.
 */
#include "app/windowmessages.h"

#include <QIcon>
#include <QMessageBox>

namespace WindowMessages {

void showProblem(QWidget *window, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, window);
    // The text may carry what a file holds, which must never be read as markup.
    box->setTextFormat(Qt::PlainText);
    // Nobody keeps the pointer after open() returns, so the box must delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

bool ask(QWidget *window, const QString &title, const QString &question, const QString &informative)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, window);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(QIcon(QStringLiteral(":/icon")));
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    // Closing the box or pressing Escape counts as No.
    return box.exec() == QMessageBox::Yes;
}

} // namespace WindowMessages
