#include "app/learnportsdialog.h"

#include "platform/drivebackend.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

LearnPortsDialog::LearnPortsDialog(Platform::DriveBackend *drives, const PortLayout &before, QWidget *parent)
    : QDialog(parent)
    , m_drives(drives)
    , m_learning(before)
{
    setWindowTitle(tr("Learn the USB ports"));
    auto *layout = new QVBoxLayout(this);
    // The dialog grows with the ports learned, and gives its wrapped texts
    // room to be read whole.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    auto *intro = new QLabel(tr("Plug a USB pen into each port of the station in turn, from left to right. "
                                "Each lamp of the window will then stand for one port, in this order."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_prompt = new QLabel(this);
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    layout->addWidget(m_prompt);
    m_rows = new QGridLayout;
    layout->addLayout(m_rows);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    layout->addWidget(m_message);
    layout->addStretch();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    //: The button that keeps the ports learned so far.
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    if (m_drives)
        connect(m_drives, &Platform::DriveBackend::volumeArrived, this, &LearnPortsDialog::penArrived);
    showPrompt();
}

PortLayout LearnPortsDialog::layout() const
{
    PortLearning named = m_learning;
    for (int place = 0; place < m_names.size(); ++place)
        named.setName(place, m_names.at(place)->text());
    return named.layout();
}

QString LearnPortsDialog::prompt() const
{
    return m_prompt->text();
}

QString LearnPortsDialog::lastMessage() const
{
    return m_message->text();
}

void LearnPortsDialog::penArrived(QChar letter)
{
    if (!m_drives || !m_drives->isHotPluggable(letter))
        return;
    const QString port = m_drives->port(letter);
    switch (m_learning.offer(port)) {
    case PortLearning::Offer::NoPort:
        //: %1 is a drive letter.
        m_message->setText(
            tr("The USB pen %1 does not tell its port (a virtual pen, or not on USB); it is ignored.").arg(letter));
        break;
    case PortLearning::Offer::Known:
        //: %1 is a drive letter, %2 the number of a port already learned.
        m_message->setText(tr("The USB pen %1 is in port %2, learned already.")
                               .arg(letter)
                               .arg(QLocale().toString(m_learning.numberOf(port))));
        break;
    case PortLearning::Offer::Learned:
        //: %1 is the number of the port, %2 a drive letter.
        m_message->setText(
            tr("Port %1 learned with the USB pen %2.").arg(QLocale().toString(m_learning.numberOf(port))).arg(letter));
        addRow(port);
        break;
    }
    showPrompt();
}

void LearnPortsDialog::addRow(const QString &port)
{
    const int place = int(m_names.size());
    //: Before the path of a learned port; %1 is its number from the left.
    auto *number = new QLabel(tr("Port %1:").arg(QLocale().toString(place + 1)), this);
    auto *path = new QLabel(port, this);
    path->setTextFormat(Qt::PlainText);
    auto *name = new QLineEdit(m_learning.layout().name(port), this);
    name->setMaxLength(PortLayout::MaxNameLength);
    //: Shown in an empty name field of a port.
    name->setPlaceholderText(tr("name (optional)"));
    name->setAccessibleName(tr("Name of port %1").arg(QLocale().toString(place + 1)));
    number->setBuddy(name);
    m_rows->addWidget(number, place, 0);
    m_rows->addWidget(path, place, 1);
    m_rows->addWidget(name, place, 2);
    m_names.append(name);
    name->setFocus();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
}

void LearnPortsDialog::showPrompt()
{
    //: %1 is the number of the port, counting from the left.
    m_prompt->setText(tr("Plug a USB pen into port %1.").arg(QLocale().toString(m_learning.waitingFor())));
    // A window is not sized by the height its wrapped texts need at its
    // width: ask again once they changed.
    QMetaObject::invokeMethod(
        this, [this] { adjustSize(); }, Qt::QueuedConnection);
}
