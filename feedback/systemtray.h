#pragma once

#include "feedback/vexomessagetype.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

class QSoundEffect;
class QTemporaryFile;

// The program's tray icon. It calls the operator back with a balloon and a
// sound, and shows the balloon again every five seconds until it is clicked or
// withdrawn. Where the desktop has no tray with balloons every call is a no-op.
class SystemTray : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit SystemTray(QObject *parent = nullptr);
    ~SystemTray() override;

    bool isAvailable() const { return _available; }
    bool isRepeating() const { return _repeating; }

public slots:
    void showMessage(const QString &title, const QString &msg, VexoMessageType type);
    void hideMessage();

protected:
    // Lets a caller decide whether a tray with balloons is there, instead of asking the desktop.
    SystemTray(bool available, QObject *parent);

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

    QString _title;
    QString _message;
    MessageIcon _icon = NoIcon;
    VexoMessageType _type = EndJob;
    int _timeout = 5000;
    int _repeatTimer = -1;
    bool _available = false;
    bool _repeating = false;
    // Indexed by message type; an entry is null when its sound could not be prepared.
    QList<QPointer<QSoundEffect>> _sounds;
    QList<QPointer<QTemporaryFile>> _soundFiles;
};
