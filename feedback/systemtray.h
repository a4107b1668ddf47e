#pragma once

#include "common/vexomessagetype.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

class DesktopNotifications;
class QSoundEffect;
class QTemporaryFile;

// The program's tray icon. It calls the operator back with a sound and a
// message, and shows the message again every five seconds until it is clicked
// or withdrawn. The message is a balloon at the icon; where the desktop has no
// tray with balloons it is a notification of the desktop's notification
// service, and where there is neither only the sound calls.
class SystemTray : public QSystemTrayIcon
{
    Q_OBJECT

public:
    enum class Channel { Balloon, DesktopService, None };
    Q_ENUM(Channel)

    explicit SystemTray(QObject *parent = nullptr);
    ~SystemTray() override;

    // Where this desktop can show a message: the tray first, then the
    // notification service. Says once per process when it has neither.
    static Channel desktopChannel();

    Channel channel() const { return _channel; }
    bool isAvailable() const { return _channel != Channel::None; }
    bool isRepeating() const { return _repeating; }

public slots:
    void showMessage(const QString &title, const QString &msg, VexoMessageType type);
    void hideMessage();

protected:
    // Lets a caller choose the channel instead of asking the desktop.
    SystemTray(Channel channel, QObject *parent);

    void timerEvent(QTimerEvent *event) override;

    // The two places where the tray reaches the desktop.
    virtual void showBalloon(const QString &title, const QString &message, MessageIcon icon, int msecs);
    virtual void playSound(QSoundEffect *sound);

private slots:
    void showMsg();
    void messageClicked();

private:
    void prepareSounds();
    void stopRepeating();
    void showAgain();

    QString _title;
    QString _message;
    MessageIcon _icon = NoIcon;
    VexoMessageType _type = EndJob;
    int _timeout = 5000;
    int _repeatTimer = -1;
    Channel _channel = Channel::None;
    DesktopNotifications *_notifications = nullptr;
    bool _repeating = false;
    // Indexed by message type; an entry is null when its sound could not be prepared.
    QList<QPointer<QSoundEffect>> _sounds;
    QList<QPointer<QTemporaryFile>> _soundFiles;
};
