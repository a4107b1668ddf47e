#pragma once

#include "app/portlearning.h"

#include <QDialog>
#include <QList>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace Platform {
class DriveBackend;
}

// Options > Learn ports: asks for a pen in each port from left to right,
// shows what it learned, and lets the operator name each port. Done keeps
// the order and the names (layout()), Cancel changes nothing.
class LearnPortsDialog : public QDialog
{
    Q_OBJECT

public:
    // The backend must outlive the dialog; before is the layout in use.
    LearnPortsDialog(Platform::DriveBackend *drives, const PortLayout &before, QWidget *parent = nullptr);

    // The ports taught, in order, with the names typed for them.
    PortLayout layout() const;
    // What the dialog says now, for the operator and for tests.
    QString prompt() const;
    QString lastMessage() const;
    QLineEdit *nameField(int place) const { return m_names.value(place); }

private:
    void penArrived(QChar letter);
    void addRow(const QString &port);
    void showPrompt();

    Platform::DriveBackend *m_drives;
    PortLearning m_learning;
    QLabel *m_prompt = nullptr;
    QLabel *m_message = nullptr;
    QGridLayout *m_rows = nullptr;
    QList<QLineEdit *> m_names;
    QDialogButtonBox *m_buttons = nullptr;
};
