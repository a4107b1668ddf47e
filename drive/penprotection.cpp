#include "drive/penprotection.h"

#include "platform/drivebackend.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPenProtection, "vexo.drive.watcher", QtInfoMsg)

PenProtection::PenProtection(Platform::DriveBackend *backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
    if (!m_backend) {
        qCWarning(lcPenProtection) << "no drive backend installed: no pens will be seen";
        return;
    }
    connect(m_backend, &Platform::DriveBackend::volumeArrived, this, &PenProtection::volumeArrived);
    connect(m_backend, &Platform::DriveBackend::volumeRemoved, this, &PenProtection::volumeRemoved);
    connect(m_backend, &Platform::DriveBackend::volumeRefused, this, &PenProtection::penRefused);
    for (QChar letter : m_backend->presentPens())
        readVolume(letter);
    qCDebug(lcPenProtection) << "pens at start:" << drives();
}

PenProtection::~PenProtection() = default;

QList<QChar> PenProtection::drives() const
{
    QList<QChar> letters = m_volumes.keys();
    std::sort(letters.begin(), letters.end());
    return letters;
}

quint64 PenProtection::totalBytes(QChar letter, bool refresh)
{
    if (!m_volumes.contains(letter))
        return 0;
    if (refresh)
        readVolume(letter);
    return m_volumes.value(letter).totalBytes;
}

quint64 PenProtection::freeBytes(QChar letter, bool refresh)
{
    if (!m_volumes.contains(letter))
        return 0;
    if (refresh)
        readVolume(letter);
    return m_volumes.value(letter).freeBytes;
}

void PenProtection::readVolume(QChar letter)
{
    VolumeInfo info{letter};
    if (m_backend && !m_backend->volumeSizes(letter, &info.totalBytes, &info.freeBytes)) {
        info.totalBytes = 0;
        info.freeBytes = 0;
    }
    m_volumes.insert(letter, info);
    qCDebug(lcPenProtection) << "volume" << letter << "total" << info.totalBytes << "free" << info.freeBytes;
}

void PenProtection::volumeArrived(QChar letter)
{
    // Only a hot-pluggable disk is a pen: a disc or an internal disk that
    // appears must never reach a set, where it could be formatted.
    if (!m_backend || !m_backend->isHotPluggable(letter)) {
        qCDebug(lcPenProtection) << "volume" << letter << "arrived but is not a hot-pluggable disk; ignored";
        return;
    }
    readVolume(letter);
    Q_EMIT penPlug(letter);
}

void PenProtection::volumeRemoved(QChar letter)
{
    if (!m_volumes.remove(letter)) {
        qCDebug(lcPenProtection) << "volume" << letter << "removed but was not registered";
        return;
    }
    Q_EMIT penUnplug(letter);
}
