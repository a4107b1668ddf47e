/*
 * Calls the operator with a sound and a message that comes back on a timer. The channel is fixed
 * at construction and decides whether showAgain raises a balloon or a desktop notification.
 * showMessage stores the text, icon and timeout in the object, and each timer event shows that
 * stored state again. A click, an answered notification or hideMessage ends in stopRepeating,
 * which clears the timer. The sounds are prepared once, before the first message can ask for one.
 */
#include "feedback/systemtray.h"

#include "feedback/desktopnotifications.h"
#include "feedback/feedbacklog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimerEvent>
#include <QUrl>

#include <atomic>

namespace {

// In milliseconds; it serves both as the pause between repeats and as the time each showing asks
// to stay up.
constexpr int RepeatInterval = 5000;
constexpr int WithdrawTimeout = 100;

} // namespace

SystemTray::SystemTray(QObject *parent)
    : SystemTray(desktopChannel(), parent)
{
}

SystemTray::SystemTray(Channel channel, QObject *parent)
    : QSystemTrayIcon(QIcon(QStringLiteral(":/icon")), parent)
    , _channel(channel)
{
    qCDebug(lcFeedback) << "operator called through" << _channel;
    if (_channel == Channel::Balloon)
        connect(this, &QSystemTrayIcon::messageClicked, this, &SystemTray::messageClicked);
    if (_channel == Channel::DesktopService) {
        _notifications = new DesktopNotifications(QDBusConnection::sessionBus(), this);
        connect(_notifications, &DesktopNotifications::answered, this, &SystemTray::messageClicked);
    }
    // The sound calls the operator even where no message can be shown.
    prepareSounds();
}

SystemTray::Channel SystemTray::desktopChannel()
{
    if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages())
        return Channel::Balloon;
    if (DesktopNotifications::isServiceAvailable())
        return Channel::DesktopService;
    // exchange returns the old value, so only the first caller logs the warning, even if two
    // threads ask together.
    static std::atomic_bool warned = false;
    if (!warned.exchange(true))
        qCWarning(lcFeedback) << "no tray and no notification service on this desktop: the operator is called by "
                                 "sound only";
    return Channel::None;
}

SystemTray::~SystemTray() = default;

void SystemTray::prepareSounds()
{
    // The sound player wants a file of its own, so each chime gets a copy for
    // the tray's life. The copies go to the user's runtime folder (the cache
    // folder outside a login session) and are removed with the tray, or when
    // the program quits should the tray outlive the event loop.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // The cache folder may not exist yet, and a temporary file cannot be created in a missing
        // folder.
        QDir().mkpath(folder);
    }
    // showMessage picks a sound by the number of its message type, so the order of this list must
    // match those numbers.
    for (const char *name : {":/sons/endJob", ":/sons/removePens", ":/sons/errorMessage"}) {
        QFile resource(QString::fromLatin1(name));
        auto *file = new QTemporaryFile(
            folder + QStringLiteral("/vexo-%1-XXXXXX.wav").arg(QFileInfo(resource.fileName()).fileName()), this);
        // The steps run left to right and stop at the first failure; a short write counts as one,
        // so no truncated sound is played.
        if (!resource.open(QIODevice::ReadOnly) || !file->open() || file->write(resource.readAll()) != resource.size()
            || !file->flush()) {
            qCWarning(lcFeedback) << "Error on SystemTray: Create Temporary File for sound." << name << "in" << folder;
            delete file;
            // The null entries hold this sound's place; without them the later sounds would move
            // to the wrong message type.
            _soundFiles.append(nullptr);
            _sounds.append(nullptr);
            continue;
        }
        // Closing keeps the file on disk under its name, for the player to open; it is removed
        // when the object is deleted.
        file->close();
        // With the file as context object the connection goes when the tray deletes it first, so
        // it is not deleted twice.
        connect(qApp, &QCoreApplication::aboutToQuit, file, [file] { delete file; });
        auto *sound = new QSoundEffect(this);
        sound->setSource(QUrl::fromLocalFile(file->fileName()));
        _soundFiles.append(file);
        _sounds.append(sound);
    }
}

void SystemTray::showMessage(const QString &title, const QString &msg, VexoMessageType type)
{
    _title = title;
    _message = msg + tr("\n\nClick on the message to stop appearing.");
    _type = type;
    _timeout = RepeatInterval;
    _icon = type == ErrorMessage ? Critical : Information;
    qCDebug(lcFeedback) << "message" << type << title;

    const int index = int(type);
    if (index >= 0 && index < _sounds.size() && _sounds.at(index))
        playSound(_sounds.at(index));
    // Without a channel no timer is started and the message does not count as repeating.
    if (_channel == Channel::None)
        return;
    showAgain();

    // Only the newest message is repeated, so the timer of an earlier one goes.
    if (_repeatTimer != -1)
        killTimer(_repeatTimer);
    _repeatTimer = startTimer(RepeatInterval);
    _repeating = true;
}

void SystemTray::hideMessage()
{
    // After a click there is nothing left to withdraw, so a late call does not bring the balloon
    // back.
    if (!_repeating)
        return;
    // The timer goes first, or it could show the message again after it was withdrawn.
    stopRepeating();
    _timeout = WithdrawTimeout;
    // A balloon that vanishes at once replaces the one on screen.
    if (_channel == Channel::Balloon)
        showBalloon(_title, _message, _icon, _timeout);
    if (_notifications)
        _notifications->close();
}

void SystemTray::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != _repeatTimer) {
        QSystemTrayIcon::timerEvent(event);
        return;
    }
    showAgain();
}

void SystemTray::showAgain()
{
    if (_channel == Channel::Balloon)
        showBalloon(_title, _message, _icon, _timeout);
    if (_notifications)
        _notifications->show(_title, _message, _icon == Critical, _timeout);
}

void SystemTray::showBalloon(const QString &title, const QString &message, MessageIcon icon, int msecs)
{
    QSystemTrayIcon::showMessage(title, message, icon, msecs);
}

void SystemTray::playSound(QSoundEffect *sound)
{
    sound->play();
}

void SystemTray::showMsg()
{
    showAgain();
}

void SystemTray::messageClicked()
{
    stopRepeating();
}

void SystemTray::stopRepeating()
{
    _repeating = false;
    // -1 stands for no timer, so a second stop does no harm.
    if (_repeatTimer != -1) {
        killTimer(_repeatTimer);
        _repeatTimer = -1;
    }
}
