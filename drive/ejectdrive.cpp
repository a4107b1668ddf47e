#include "drive/ejectdrive.h"

#include "common/driveletter.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcEject, "vexo.drive.eject", QtInfoMsg)

bool ejectDrive(QChar letter)
{
    return ejectDrive(letter, Platform::drives(), [](std::chrono::milliseconds delay) { QThread::msleep(delay.count()); });
}

bool ejectDrive(QChar letter, Platform::DriveBackend *backend,
                const std::function<void(std::chrono::milliseconds)> &pause)
{
    const QChar drive = DriveLetter::normalized(letter);
    if (drive.isNull() || !backend)
        return false;
    if (backend->rootPath(drive).isEmpty()) {
        qCDebug(lcEject) << "drive" << drive << "has no volume";
        return false;
    }
    for (int attempt = 1; attempt <= EjectTries; ++attempt) {
        QString error;
        if (backend->eject(drive, &error))
            return true;
        qCDebug(lcEject).noquote() << "eject of" << drive << "try" << attempt << "refused:" << error;
        pause(EjectRetryDelay);
    }
    return false;
}
