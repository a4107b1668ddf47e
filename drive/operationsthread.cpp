#include "drive/operationsthread.h"

#include "common/driveletter.h"
#include "drive/drivelog.h"
#include "drive/ejectdrive.h"
#include "drive/formatdrive.h"
#include "drive/integritycheck.h"
#include "drive/labeldrive.h"
#include "drive/virusprotection.h"
#include "platform/drivebackend.h"

#include <QCoreApplication>

// Lock order: AbstractThread::m_lock, then m_handOverLock.

namespace {

// A source with its own "autorun.inf" at its root: the copy brings that file,
// and a label written into the pen's file beforehand would only be replaced.
bool sourceBringsAutorun(const FileList &files)
{
    for (const FileEntry &entry : files.entries()) {
        if (DriveLetter::relativePart(entry.targetPath).compare(QLatin1String("autorun.inf"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

OperationsThread::OperationsThread(Platform::DriveBackend *backend, QObject *parent)
    : AbstractThread(parent)
    , m_backend(backend)
{
}

void OperationsThread::startBeforeCopy(QChar letter, const OperationSettings &settings, quint64 ticket)
{
    handOver(letter, settings, BeforeCopy, ticket);
}

void OperationsThread::startAfterCopy(QChar letter, const OperationSettings &settings, quint64 ticket)
{
    handOver(letter, settings, AfterCopy, ticket);
}

void OperationsThread::abortOperations()
{
    m_abort = true;
}

void OperationsThread::handOver(QChar letter, const OperationSettings &settings, int step, quint64 ticket)
{
    {
        QMutexLocker locker(&m_handOverLock);
        m_letter = letter;
        m_settings = settings;
        m_step = step;
        m_ticket = ticket;
        ++m_generation;
        m_abort = false;
        qCDebug(lcDrive).noquote() << "OPERATIONS letter:" << QStringLiteral("'%1'").arg(letter);
    }
    wakeUp();
}

bool OperationsThread::stopped(quint64 generation)
{
    QMutexLocker locker(&m_handOverLock);
    return m_abort || generation != m_generation;
}

bool OperationsThread::hasWork()
{
    QMutexLocker locker(&m_handOverLock);
    return m_letter != DriveLetter::None;
}

void OperationsThread::doWork()
{
    HandOver work;
    {
        QMutexLocker locker(&m_handOverLock);
        work.letter = m_letter;
        work.settings = m_settings;
        work.step = m_step;
        work.generation = m_generation;
        work.ticket = m_ticket;
    }
    qCDebug(lcDrive) << "OPERATIONS your letter:" << work.letter;

    if (work.step == BeforeCopy)
        runBeforeCopy(work);
    else if (work.step == AfterCopy)
        runAfterCopy(work);

    QMutexLocker locker(&m_handOverLock);
    // A hand-over that came while this step ran is kept for the next round.
    if (work.generation == m_generation)
        m_letter = DriveLetter::None;
}

bool OperationsThread::run(const HandOver &work, PenOperation operation, const std::function<bool(QString *)> &body)
{
    Q_EMIT operationStarted(work.letter, operation, work.ticket);
    QString reason;
    const bool ok = body(&reason);
    if (!ok && reason.isEmpty())
        reason = QCoreApplication::translate("Drive", "the operation failed");
    Q_EMIT operationFinished(work.letter, operation, ok, ok ? QString() : reason, work.ticket);
    return !stopped(work.generation);
}

void OperationsThread::runBeforeCopy(const HandOver &work)
{
    if (stopped(work.generation))
        return;
    const QChar letter = work.letter;
    const OperationSettings &settings = work.settings;
    if (settings.formatEnabled && !run(work, PenOperation::Format, [&](QString *reason) {
            return formatDrive(letter, settings.fileSystem, m_backend, reason);
        }))
        return;
    if (settings.labelEnabled) {
        // Only a pen that this step made NTFS is known to take an NTFS-long label.
        const FileSystem fileSystem = settings.formatEnabled ? settings.fileSystem : FileSystem::Fat32;
        const AutorunFile autorun =
            sourceBringsAutorun(settings.files) ? AutorunFile::LeaveToSource : AutorunFile::Write;
        if (!run(work, PenOperation::Label, [&](QString *reason) {
                return labelDrive(letter, settings.label, m_backend, fileSystem, autorun, reason);
            }))
            return;
    }
    // Taken after the format, which may give a volume a new identity.
    m_preparedLetter = letter;
    m_preparedVolume = m_backend ? m_backend->volumeIdentity(letter) : QString();
    Q_EMIT beforeCopyFinished(letter, work.ticket);
}

void OperationsThread::runAfterCopy(const HandOver &work)
{
    if (stopped(work.generation))
        return;
    const QChar letter = work.letter;
    const OperationSettings &settings = work.settings;
    if (settings.virusProtectionEnabled && !run(work, PenOperation::VirusProtection, [&](QString *reason) {
            return protectAgainstVirus(letter, settings.fileSystem, m_backend, reason);
        }))
        return;
    if (settings.integrityEnabled && !run(work, PenOperation::Integrity, [&](QString *reason) {
            IntegrityCheck check(m_backend, settings.integrityMode);
            check.setAbortCheck([this, &work] { return stopped(work.generation); });
            const bool ok = check.run(letter, settings.files);
            if (!ok)
                *reason = check.failure();
            return ok;
        }))
        return;
    // A pen that left since its step before the copy is not ejected: a pen
    // in its place is another pen.
    const QString volume = m_backend ? m_backend->volumeIdentity(letter) : QString();
    if (m_preparedLetter == letter && !m_preparedVolume.isEmpty() && volume != m_preparedVolume) {
        const QString reason =
            volume.isEmpty() ? QCoreApplication::translate("Drive", "the pen was removed before its eject")
                             : QCoreApplication::translate("Drive", "another pen took its place before its eject");
        qCWarning(lcDrive).noquote() << "pen" << letter << "lost:" << reason;
        Q_EMIT penLost(letter, reason, work.ticket);
        if (settings.ejectEnabled) {
            Q_EMIT operationStarted(letter, PenOperation::Eject, work.ticket);
            Q_EMIT operationFinished(letter, PenOperation::Eject, false, reason, work.ticket);
        }
    } else if (settings.ejectEnabled && !run(work, PenOperation::Eject, [&](QString *reason) {
                   return ejectDrive(letter, m_backend, reason);
               })) {
        return;
    }
    Q_EMIT afterCopyFinished(letter, work.ticket);
}
