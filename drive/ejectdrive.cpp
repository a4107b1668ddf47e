/*
 * Asks a backend to eject a pen and repeats a refused request after a pause. The shorter overload
 * only supplies a sleeping pause; the other does the work, so a caller can wait in its own way. A
 * missing drive or backend fails at once, without a try.
 */
#include "drive/ejectdrive.h"

#include "common/driveletter.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcEject, "vexo.drive.eject", QtInfoMsg)

bool ejectDrive(QChar letter, Platform::DriveBackend *backend, QString *reason)
{
    return ejectDrive(
        letter, backend, [](std::chrono::milliseconds delay) { QThread::msleep(delay.count()); }, reason);
}

bool ejectDrive(QChar letter, Platform::DriveBackend *backend,
                const std::function<void(std::chrono::milliseconds)> &pause, QString *reason)
{
    QString why;
    const QChar drive = DriveLetter::normalized(letter);
    if (drive.isNull() || !backend) {
        why = QCoreApplication::translate("Drive", "no such drive");
    } else if (!backend->isHotPluggable(drive)) {
        // A pen whose file system cannot be mounted has no root folder, but
        // it is there and can be ejected.
        qCWarning(lcEject) << "drive" << drive << "holds no pen";
        why = QCoreApplication::translate("Drive", "the pen is gone");
    } else {
        // The pause follows the last refusal too, so three refusals cost 1500 ms at the default
        // delay before false is returned.
        for (int attempt = 1; attempt <= EjectTries; ++attempt) {
            QString error;
            if (backend->eject(drive, &error))
                return true;
            qCWarning(lcEject).noquote() << "eject of" << drive << "try" << attempt << "refused:" << error;
            // Each refusal replaces the one before, so the caller gets the last one.
            why = error;
            pause(EjectRetryDelay);
        }
    }
    if (reason)
        *reason = why;
    return false;
}
