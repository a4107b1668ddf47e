#include "app/windowaccess.h"

#include "ui_pencopier.h"

#include <QCommandLinkButton>

void WindowAccess::setUpKeyboard(QMainWindow *window, Ui::PenCopierClass *ui, QWidget *sourceField, QWidget *labelField)
{
    // The menu actions live on the window as well, so their shortcuts work
    // while Alt has hidden the menu bar.
    window->addActions({ui->action_New, ui->action_Open, ui->action_Save, ui->action_Exit, ui->actionShow_First_Page,
                        ui->actionEnable_setting_USB_ports, ui->action_About});
    // Enter presses the command button that has the focus, as in a dialog.
    const QList<QCommandLinkButton *> buttons = window->findChildren<QCommandLinkButton *>();
    for (QCommandLinkButton *button : buttons) {
        button->setAutoDefault(true);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    QWidget::setTabOrder(sourceField, ui->addPath);
    QWidget::setTabOrder(ui->addPath, labelField);
}

void WindowAccess::applyTexts(QMainWindow *window, Ui::PenCopierClass *ui, QWidget *labelField)
{
    // Widgets that show no text of their own get a name a screen reader can say;
    // every control also describes itself with its tool tip.
    // The source field and its button are named by the Source page, as a
    // folder or a disk image.
    labelField->setAccessibleName(tr("Pen label"));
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

    const QList<QWidget *> described = window->findChildren<QWidget *>();
    for (QWidget *widget : described) {
        if (!widget->toolTip().isEmpty())
            widget->setAccessibleDescription(widget->toolTip());
    }
    ui->labelCopies->setBuddy(ui->spinBoxTotalCopies);
    ui->labelPorts->setBuddy(ui->spinBoxThreadNum);
}

QString WindowAccess::plainText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}
