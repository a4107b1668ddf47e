#pragma once

#include "job/notifier.h"

#include <QObject>
#include <QPointer>

class SystemTray;

// Calls the operator back through the window's tray: a sound, and a balloon or
// a desktop notification.
class TrayNotifier : public QObject, public Notifier
{
    Q_OBJECT

public:
    explicit TrayNotifier(SystemTray *tray, QObject *parent = nullptr);

    void callOperator(const QString &title, const QString &text, VexoMessageType type) override;
    void withdraw() override;

private:
    QPointer<SystemTray> m_tray;
};
