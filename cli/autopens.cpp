#include "cli/autopens.h"

#include "job/monitor.h"
#include "platform/drivebackend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAutoPens, "vexo.cli.autopens", QtInfoMsg)

AutoPens::AutoPens(Monitor *monitor, Platform::DriveBackend *drives, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
    , m_drives(drives)
{
    // Queued, so that the controller has finished the handler that asked
    // before pens arrive in the middle of it.
    connect(monitor, &Monitor::enableForce, this, &AutoPens::plugWhatIsMissing, Qt::QueuedConnection);
}

void AutoPens::plugWhatIsMissing()
{
    if (!m_monitor || !m_drives)
        return;
    // Ejected pens must be seen leaving first, or the count would miss them.
    m_drives->refresh();
    int missing = m_monitor->missingPens();
    if (missing == 0)
        return;
    const QList<QChar> present = m_drives->presentPens();
    for (char16_t c = u'D'; c <= u'Z' && missing > 0; ++c) {
        const QChar letter(c);
        if (present.contains(letter) || m_monitor->isExcluded(letter))
            continue;
        QString error;
        if (!m_drives->plugPen(letter, &error)) {
            qCWarning(lcAutoPens).noquote() << error;
            continue;
        }
        qCDebug(lcAutoPens) << "plugged" << letter;
        m_plugged.append(letter);
        --missing;
    }
}
