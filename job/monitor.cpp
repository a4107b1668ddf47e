#include "job/monitor.h"

#include "drive/penprotection.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QDir>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMonitor, "vexo.job.monitor", QtInfoMsg)

namespace {

QString lettersText(const Tools::PenList &letters)
{
    return QString(letters.constData(), letters.size());
}

} // namespace

Monitor::Monitor(QObject *parent)
    : QObject(parent)
{
    excludedLetters.append(driveOfPath(QDir::currentPath()));

    penProtection = new PenProtection(Platform::drives(), this);
    connect(penProtection, &PenProtection::penPlug, this, &Monitor::setPenPlugIn);
    connect(penProtection, &PenProtection::penUnplug, this, &Monitor::setPenPlugOut);

    pluggedPens = penProtection->drives();
    for (QChar letter : std::as_const(excludedLetters))
        pluggedPens.removeAll(letter);
}

Monitor::~Monitor() = default;

QChar Monitor::driveOfPath(const QString &path)
{
    const Platform::DriveBackend *backend = Platform::drives();
    return backend ? backend->letterOfPath(path) : QChar();
}

void Monitor::setParameters(const JobParameters &parameters)
{
    this->parameters = parameters;

    // Three slots: the start-up drive, the first job's source drive and the
    // latest job's. A source on no pen takes its slot as QChar(), which
    // matches no pen, so that the slots keep their meaning.
    if (excludedLetters.size() == 3)
        excludedLetters.removeLast();
    if (!parameters.sourcePath.isEmpty())
        excludedLetters.append(driveOfPath(parameters.sourcePath));

    // A pen that was plugged before it became the source must leave the pens
    // in hand, or a set could format it and destroy the source.
    for (QChar letter : std::as_const(excludedLetters)) {
        onWorkPens.removeAll(letter);
        manualRemovePens.removeAll(letter);
        if (pluggedPens.removeAll(letter) > 0) {
            tracePenTable("== Pen excluded ==", letter, "==================");
            Q_EMIT penPlugOut(letter);
        }
    }
}

Tools::PenList Monitor::effectivePens() const
{
    Tools::PenList pens = pluggedPens;
    for (QChar letter : manualRemovePens)
        pens.removeAll(letter);
    return pens;
}

int Monitor::effectivePluginPens() const
{
    return int(effectivePens().size());
}

int Monitor::step() const
{
    return std::min(parameters.portsUsb, std::max(0, parameters.totalCopies - copiesDone));
}

void Monitor::setPenPlugIn(QChar letter)
{
    if (excludedLetters.contains(letter))
        return;
    // The watcher reports a pen again without a removal (after it was
    // reformatted, say): it leaves the table until it arrives once more.
    if (pluggedPens.contains(letter)) {
        pluggedPens.removeAll(letter);
        manualRemovePens.removeAll(letter);
        Q_EMIT penPlugOut(letter);
    } else {
        pluggedPens.append(letter);
    }
    tracePenTable("== Pen plug ==", letter, "==============");
    Q_EMIT penPlugIn(letter);
}

void Monitor::setPenPlugOut(QChar letter)
{
    if (excludedLetters.contains(letter))
        return;
    pluggedPens.removeAll(letter);
    manualRemovePens.removeAll(letter);
    tracePenTable("== Pen unplug ==", letter, "================");
    Q_EMIT penPlugOut(letter);
}

void Monitor::tracePenTable(const char *title, QChar letter, const char *closing) const
{
    qCDebug(lcMonitor).noquote() << "";
    qCDebug(lcMonitor).noquote() << title;
    qCDebug(lcMonitor).noquote() << "Letter             :" << letter;
    qCDebug(lcMonitor).noquote() << "On work            :" << lettersText(onWorkPens);
    qCDebug(lcMonitor).noquote() << "Need manual remove :" << lettersText(manualRemovePens);
    qCDebug(lcMonitor).noquote() << "Plugged            :" << lettersText(pluggedPens);
    qCDebug(lcMonitor).noquote() << closing;
}
