/*
 * Passes calls for the operator on to a tray it does not own, doing nothing once that tray is
 * gone.
 */
#include "job/traynotifier.h"

#include "feedback/systemtray.h"

TrayNotifier::TrayNotifier(SystemTray *tray, QObject *parent)
    : QObject(parent)
    , m_tray(tray)
{
}

void TrayNotifier::callOperator(const QString &title, const QString &text, VexoMessageType type)
{
    if (m_tray)
        m_tray->showMessage(title, text, type);
}

void TrayNotifier::withdraw()
{
    if (m_tray)
        m_tray->hideMessage();
}
