#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace Platform {
class DriveBackend;
}

// The whole medium of one pen, written block after block at the places an
// image's stream gives them. Direct I/O where the medium takes it, so that
// nothing waits unwritten in memory; otherwise write-back is started behind
// every block and waited for one block later, as for files. Nothing counts
// as written before finish() has flushed the medium.
class DeviceTarget
{
public:
    DeviceTarget() = default;
    ~DeviceTarget();
    DeviceTarget(const DeviceTarget &) = delete;
    DeviceTarget &operator=(const DeviceTarget &) = delete;

    // Opens the pen's medium for writing; false with the reason.
    bool open(Platform::DriveBackend *backend, QChar letter, QString *reason);
    bool isOpen() const { return m_fd >= 0; }
    // Writes data at offset; false with the reason (the medium ended, an
    // I/O error, the pen left).
    bool write(qint64 offset, const QByteArray &data, QString *reason);
    // Flushes the medium, closes it and has the system read its partition
    // table anew; false with the reason when any byte did not reach it.
    bool finish(QString *reason);
    // Lets go of the medium without flushing: the copy failed anyway.
    void close();

private:
    bool writeAt(const char *data, qint64 size, qint64 offset, QString *reason);
    // Leaves direct I/O for a tail the medium's sectors do not divide.
    bool leaveDirect(QString *reason);

    Platform::DriveBackend *m_backend = nullptr;
    QChar m_letter;
    int m_fd = -1;
    bool m_direct = false;
    // Direct I/O needs a buffer aligned to the medium's pages, which the
    // queue's shared blocks are not.
    char *m_aligned = nullptr;
    // The range whose write-back was started and not yet waited for.
    qint64 m_pendingStart = 0;
    qint64 m_pendingEnd = 0;
};
