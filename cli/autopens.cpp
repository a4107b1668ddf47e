#include "cli/autopens.h"

#include "job/monitor.h"
#include "platform/virtual/virtualdrives.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAutoPens, "vexo.cli.autopens", QtInfoMsg)

AutoPens::AutoPens(Monitor *monitor, Platform::VirtualDrives *drives, QObject *parent)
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
    // Ejected pens must be seen leaving first, or a letter plugged again at
    // once would look as if it had never left.
    m_drives->rescan();
    int missing = m_monitor->missingPens();
    if (missing == 0)
        return;
    const QDir folder(m_drives->directory());
    for (char16_t c = u'D'; c <= u'Z' && missing > 0; ++c) {
        const QChar letter(c);
        if (folder.exists(QString(letter)) || m_monitor->isExcluded(letter))
            continue;
        if (!folder.mkdir(QString(letter))) {
            qCWarning(lcAutoPens) << "cannot plug pen" << letter << "in" << folder.path();
            continue;
        }
        qCDebug(lcAutoPens) << "plugged" << letter;
        m_plugged.append(letter);
        --missing;
    }
    m_drives->rescan();
}
