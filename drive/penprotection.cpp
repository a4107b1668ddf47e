/*
 * Filters the backend's volume signals into the set of pens. An arrival must pass the
 * hot-pluggable test before it is inserted and announced, a removal is announced only if its
 * letter was in the set, and a refusal is passed straight on. The constructor connects the signals
 * and then fills the set from the pens already present.
 */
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
        m_pens.insert(letter);
    qCDebug(lcPenProtection) << "pens at start:" << drives();
}

PenProtection::~PenProtection() = default;

QList<QChar> PenProtection::drives() const
{
    // A QSet has no order of its own, so the letters are sorted here.
    QList<QChar> letters = m_pens.values();
    std::sort(letters.begin(), letters.end());
    return letters;
}

void PenProtection::volumeArrived(QChar letter)
{
    // Only a hot-pluggable disk is a pen: a disc or an internal disk that
    // appears must never reach a set, where it could be formatted.
    if (!m_backend || !m_backend->isHotPluggable(letter)) {
        qCDebug(lcPenProtection) << "volume" << letter << "arrived but is not a hot-pluggable disk; ignored";
        return;
    }
    // A letter that arrives twice stays one entry, but penPlug is sent both times.
    m_pens.insert(letter);
    Q_EMIT penPlug(letter);
}

void PenProtection::volumeRemoved(QChar letter)
{
    if (!m_pens.remove(letter)) {
        qCDebug(lcPenProtection) << "volume" << letter << "removed but was not registered";
        return;
    }
    Q_EMIT penUnplug(letter);
}
