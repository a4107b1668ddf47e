/*
 * Runs the work on one pen around its copy on a thread of its own: format and label before,
 * protection, check and eject after. A hand-over stores letter, settings, ticket and identity
 * under m_handOverLock and wakes the thread, which works on its own copy of them. Each hand-over
 * raises a generation number, by which a running step learns that it has been replaced or aborted.
 * Operations report through signals carrying the ticket, and a stopped step ends without its
 * closing signal. Before format, label, protection and eject the pen's identity is compared with
 * the recorded one.
 */
#include "drive/operationsthread.h"

#include "common/driveletter.h"
#include "drive/drivelog.h"
#include "drive/ejectdrive.h"
#include "drive/formatdrive.h"
#include "drive/imagecheck.h"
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
        // Compared without regard to case, as the file systems of a pen usually ignore it:
        // "AUTORUN.INF" in the source lands on the same file.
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

void OperationsThread::startBeforeCopy(QChar letter, const OperationSettings &settings, quint64 ticket,
                                       const QString &identity)
{
    handOver(letter, settings, BeforeCopy, ticket, identity);
}

void OperationsThread::startAfterCopy(QChar letter, const OperationSettings &settings, quint64 ticket,
                                      const QString &identity)
{
    handOver(letter, settings, AfterCopy, ticket, identity);
}

// Only raises the flag; the running operation ends when it next asks stopped() or when it returns.
// The next hand-over lowers the flag again.
void OperationsThread::abortOperations()
{
    m_abort = true;
}

void OperationsThread::handOver(QChar letter, const OperationSettings &settings, int step, quint64 ticket,
                                const QString &identity)
{
    {
        // The scope ends before wakeUp(), so that no lock taken there follows m_handOverLock,
        // which would turn the lock order round.
        QMutexLocker locker(&m_handOverLock);
        m_letter = letter;
        m_settings = settings;
        m_step = step;
        m_ticket = ticket;
        m_identity = identity;
        // Replaces whatever step is running: if that one carries generation 4, stopped(4) is true
        // once this becomes 5. Clearing m_abort below therefore does not revive an aborted step.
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
    // The letter doubles as the mark for pending work; doWork() resets it when a step is through.
    return m_letter != DriveLetter::None;
}

void OperationsThread::doWork()
{
    // The step runs on this copy without the lock, so a hand-over or a question to stopped() need
    // not wait for a long format.
    HandOver work;
    {
        QMutexLocker locker(&m_handOverLock);
        work.letter = m_letter;
        work.settings = m_settings;
        work.step = m_step;
        work.generation = m_generation;
        work.ticket = m_ticket;
        work.identity = m_identity;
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

// Wraps one operation in its start and finish signals and calls the body directly, so what the
// body captures by reference outlives it. A failure without a reason gets a general one. The stop
// is asked last and outranks the result: an operation that succeeded but was replaced meanwhile
// still yields Stopped, after its finish signal.
OperationsThread::Outcome OperationsThread::run(const HandOver &work, PenOperation operation,
                                                const std::function<bool(QString *)> &body)
{
    Q_EMIT operationStarted(work.letter, operation, work.ticket);
    QString reason;
    const bool ok = body(&reason);
    if (!ok && reason.isEmpty())
        reason = QCoreApplication::translate("Drive", "the operation failed");
    Q_EMIT operationFinished(work.letter, operation, ok, ok ? QString() : reason, work.ticket);
    if (stopped(work.generation))
        return Outcome::Stopped;
    return ok ? Outcome::Done : Outcome::Failed;
}

// Tells whether the letter still holds the volume recorded in work.identity, and emits penLost if
// not; callers then simply return. Without a backend nothing can be compared and the answer is
// yes.
bool OperationsThread::samePen(const HandOver &work)
{
    const QString change = m_backend ? m_backend->identityChange(work.letter, work.identity) : QString();
    if (change.isEmpty())
        return true;
    qCWarning(lcDrive).noquote() << "pen" << work.letter << "lost:" << change;
    Q_EMIT penLost(work.letter, change, work.ticket);
    return false;
}

// Formats, then labels, and passes on the identity the pen has at the end. A lost pen or a stop
// returns early without beforeCopyFinished.
void OperationsThread::runBeforeCopy(HandOver &work)
{
    if (stopped(work.generation))
        return;
    const QChar letter = work.letter;
    const OperationSettings &settings = work.settings;
    // A caller that gave no identity gets the volume present now as the one to hold on to for the
    // rest of the step.
    if (work.identity.isEmpty() && m_backend)
        work.identity = m_backend->volumeIdentity(letter);
    if (settings.formatEnabled) {
        if (!samePen(work))
            return;
        const Outcome formatted = run(work, PenOperation::Format, [&](QString *reason) {
            return formatDrive(letter, settings.fileSystem, m_backend, reason);
        });
        if (formatted == Outcome::Stopped)
            return;
        // A failed format skips the label but still closes the step, and its failure has already
        // gone out with operationFinished.
        if (formatted == Outcome::Failed) {
            Q_EMIT beforeCopyFinished(letter, work.identity, work.ticket);
            return;
        }
        // A format may give a volume a new identity; it is the pen's from now on.
        if (m_backend)
            work.identity = m_backend->volumeIdentity(letter);
        // No identity after a successful format is taken as the pen having gone; carrying on would
        // leave the label with no volume to be held to.
        if (work.identity.isEmpty()) {
            Q_EMIT penLost(letter, QCoreApplication::translate("Drive", "the pen was removed"), work.ticket);
            return;
        }
    }
    if (settings.labelEnabled) {
        if (!samePen(work))
            return;
        // Only a pen that this step made NTFS is known to take an NTFS-long label.
        const FileSystem fileSystem = settings.formatEnabled ? settings.fileSystem : FileSystem::Fat32;
        const AutorunFile autorun =
            sourceBringsAutorun(settings.files) ? AutorunFile::LeaveToSource : AutorunFile::Write;
        // A failed label does not hold up the step; only a stop does.
        if (run(work, PenOperation::Label,
                [&](QString *reason) {
                    return labelDrive(letter, settings.label, m_backend, fileSystem, autorun, work.identity, reason);
                })
            == Outcome::Stopped)
            return;
    }
    Q_EMIT beforeCopyFinished(letter, work.identity, work.ticket);
}

void OperationsThread::runAfterCopy(HandOver &work)
{
    if (stopped(work.generation))
        return;
    const QChar letter = work.letter;
    const OperationSettings &settings = work.settings;
    if (work.identity.isEmpty() && m_backend)
        work.identity = m_backend->volumeIdentity(letter);
    // Starts as Done so that the check also runs when the protection is switched off. A failed
    // protection skips the check, but not the eject further down.
    Outcome outcome = Outcome::Done;
    if (settings.virusProtectionEnabled) {
        if (!samePen(work))
            return;
        outcome = run(work, PenOperation::VirusProtection, [&](QString *reason) {
            return protectAgainstVirus(letter, settings.fileSystem, m_backend, work.identity, reason);
        });
    }
    if (settings.integrityEnabled && outcome == Outcome::Done) {
        outcome = run(work, PenOperation::Integrity, [&](QString *reason) {
            // The presence of image digests chooses the check: the whole medium against the image,
            // or else the file list against the mounted pen.
            if (settings.image) {
                ImageCheck check(m_backend);
                // Bound to this step's generation, so a newer hand-over ends a long check just as
                // an abort does.
                check.setAbortCheck([this, &work] { return stopped(work.generation); });
                check.setProgress([this, &work](int percent) {
                    Q_EMIT operationProgress(work.letter, PenOperation::Integrity, percent, work.ticket);
                });
                const bool ok = check.run(letter, settings.image, settings.imageSha256);
                if (!ok)
                    *reason = check.failure();
                return ok;
            }
            IntegrityCheck check(m_backend, settings.integrityMode);
            check.setAbortCheck([this, &work] { return stopped(work.generation); });
            check.setProgress([this, &work](int percent) {
                Q_EMIT operationProgress(work.letter, PenOperation::Integrity, percent, work.ticket);
            });
            const bool ok = check.run(letter, settings.files);
            if (!ok)
                *reason = check.failure();
            return ok;
        });
    }
    // Only a stop leaves here; after a failed protection or check the step still goes on to the
    // eject.
    if (outcome == Outcome::Stopped)
        return;
    // A pen that is not the set's any more is not ejected: it is another pen.
    if (settings.ejectEnabled) {
        if (!samePen(work))
            return;
        if (run(work, PenOperation::Eject, [&](QString *reason) { return ejectDrive(letter, m_backend, reason); })
            == Outcome::Stopped)
            return;
    }
    // Says only that the step is through, whether or not its operations succeeded; their results
    // went out one by one with operationFinished.
    Q_EMIT afterCopyFinished(letter, work.ticket);
}
