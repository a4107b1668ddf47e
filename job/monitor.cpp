#include "job/monitor.h"

#include "copy/abstractthread.h"
#include "copy/allocationestimate.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/formatsize.h"
#include "copy/preprocessthread.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "drive/ejectdrive.h"
#include "drive/operationsettings.h"
#include "drive/operationsthread.h"
#include "drive/penoperation.h"
#include "drive/penprotection.h"
#include "job/notifier.h"
#include "job/penrelease.h"
#include "job/penspace.h"
#include "job/processreport.h"
#include "platform/drivebackend.h"
#include "platform/penlock.h"
#include "platform/volumeentry.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTime>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMonitor, "vexo.job.monitor", QtInfoMsg)

struct Monitor::Preparation
{
    bool sourceFound = false;
    FileList files;
};

namespace {

// Pens offered one after another and turned away for one cause, after which
// every pen is taken to be turned away the same way.
constexpr int TurnedAwayInARow = 3;

// A quick check only compares sizes: a small share of a pen's work, where
// one by MD5 reads every copy back.
constexpr double QuickCheckWeight = 0.05;

// A line that stands out: a failure or a prompt.
LogText bold(const QString &text)
{
    return {text, true};
}

// What a pen is doing while the operation runs on it.
PenState stateDuring(PenOperation operation)
{
    switch (operation) {
    case PenOperation::Format:
        return PenState::Formatting;
    case PenOperation::Label:
        return PenState::Labelling;
    case PenOperation::Copy:
        return PenState::Copying;
    case PenOperation::VirusProtection:
        return PenState::Protecting;
    case PenOperation::Integrity:
        return PenState::Checking;
    case PenOperation::Eject:
        break;
    }
    return PenState::Ejecting;
}

int filesIn(const FileList &files)
{
    int count = 0;
    for (const FileEntry &entry : files.entries()) {
        if (entry.kind == FileEntry::File)
            ++count;
    }
    return count;
}

} // namespace

Monitor::Monitor(Platform::DriveBackend *drives, ProcessReport *report, Notifier *notifier, QObject *parent)
    : QObject(parent)
    , m_fileList(std::make_unique<FileList>())
    , m_drives(drives)
    , m_report(report)
    , m_notifier(notifier)
    , m_table(report)
{
    m_startFolder = QDir::currentPath();
    m_pens.excluded.append(m_drives ? m_drives->letterOfPath(m_startFolder) : QChar());
    m_protectedVolumes = {QString(), QString()};
    protectVolumeOf(m_startFolder);
    m_protectedVolumes.swapItemsAt(0, 1);

    m_penProtection = new PenProtection(m_drives, this);
    connect(m_penProtection, &PenProtection::penPlug, this, &Monitor::setPenPlugIn);
    connect(m_penProtection, &PenProtection::penUnplug, this, &Monitor::setPenPlugOut);
    connect(m_penProtection, &PenProtection::penRefused, this, &Monitor::penRefused);
    m_pens.plugged = m_penProtection->drives();
    for (QChar letter : std::as_const(m_pens.excluded))
        m_pens.plugged.removeAll(letter);

    connect(&m_progress, &JobProgress::valuesChanged, this, &Monitor::updateProgressBarsCurrentValue);
    connect(&m_progress, &JobProgress::timeChanged, this, &Monitor::updateTime);
    connect(&m_progress, &JobProgress::copyPercentChanged, this, &Monitor::penProgress);

    // One thread for the space checks; the workers add theirs.
    m_readerPool.setMaxThreadCount(1);
    m_pool.setMaxThreadCount(1);
    m_fifo = new FifoDataBuffer(2, this);
    m_reader = new SourceReader(m_fifo, this);
    connect(this, &Monitor::emitabortProcess, m_reader, &SourceReader::abortCopy);
    connect(m_reader, &SourceReader::sourceFileFailed, this, &Monitor::sourceFileFailed, Qt::QueuedConnection);
    connect(
        m_reader, &SourceReader::linkSkipped, this,
        [this](const QString &path, const QString &reason) {
            if (m_state == Running)
                messageLog(tr("The link %1 is left out: %2").arg(path, reason));
        },
        Qt::QueuedConnection);
    m_readerPool.start(m_reader);

    createWorkers(2);

    m_release = new PenRelease(m_drives, &m_pool, this);
    connect(m_release, &PenRelease::released, this, [this](const PenRelease::Outcome &outcome) {
        logUnmounted(outcome);
        Q_EMIT abortFinished(int(m_report->successfulPens().size()), int(m_report->failedPens().size()), m_incomplete);
    });
}

Monitor::~Monitor()
{
    waitForThreadsDone();
    // The reader's digester may still be taking the last blocks of a set
    // whose pens all went; the reader waits for it, and both must go before
    // the queue they read, which the controller's children would free first.
    delete m_reader;
}

void Monitor::protectVolumeOf(const QString &path)
{
    const QChar letter = m_drives ? m_drives->letterOfPath(path) : QChar();
    m_protectedVolumes[1] = letter.isNull() ? QString() : m_drives->volumeIdentity(letter);
}

bool Monitor::holdsProtectedFolder(QChar letter) const
{
    if (!m_drives)
        return false;
    const QString identity = m_drives->volumeIdentity(letter);
    if (!identity.isEmpty() && m_protectedVolumes.contains(identity))
        return true;
    if (!m_parameters.sourcePath.isEmpty() && m_drives->letterOfPath(m_parameters.sourcePath) == letter)
        return true;
    return m_drives->letterOfPath(m_startFolder) == letter;
}

void Monitor::setParameters(const JobParameters &parameters)
{
    m_parameters = parameters;
    const bool hasSource = !parameters.sourcePath.isEmpty();
    const QChar sourceLetter = hasSource && m_drives ? m_drives->letterOfPath(parameters.sourcePath) : QChar();
    if (hasSource)
        protectVolumeOf(parameters.sourcePath);

    // A pen that was plugged before it became the source must leave the pens
    // in hand, or a set could format it and destroy the source.
    const Tools::PenList gone = m_pens.excludeSource(hasSource, sourceLetter);
    for (QChar letter : gone) {
        qCDebug(lcMonitor).noquote() << "pen excluded:" << letter << m_pens.trace();
        Q_EMIT penPlugOut(letter);
    }

    m_jobPorts = JobPorts(parameters.ports, parameters.portNames, parameters.portsUsb);
    QSet<QChar> held;
    held.swap(m_portHeld);
    for (QChar letter : std::as_const(held)) {
        if (m_drives && m_drives->isHotPluggable(letter) && !holdsProtectedFolder(letter)
            && m_pens.arrive(letter) == PenTable::Arrival::Added)
            Q_EMIT penPlugIn(letter);
    }
    for (QChar letter : Tools::PenList(m_pens.plugged)) {
        if (heldByPort(letter)) {
            m_pens.leave(letter);
            Q_EMIT penPlugOut(letter);
        }
    }
}

int Monitor::step() const
{
    return PenTable::step(m_parameters.portsUsb, m_parameters.totalCopies, m_copiesDone);
}

int Monitor::missingPens() const
{
    if (!m_jobRunning || (m_state != WaitingForPens && m_state != SetFinished))
        return 0;
    return m_pens.missing(step());
}

void Monitor::createWorkers(int n)
{
    m_pool.setMaxThreadCount(m_pool.maxThreadCount() + 2 * n);
    const auto queued = Qt::QueuedConnection;
    for (int i = 0; i < n; ++i) {
        auto *writer = new TargetWriter(m_fifo, m_drives, this);
        m_writers.append(writer);
        connect(writer, &TargetWriter::finishedCopyResult, this, &Monitor::copyResult, queued);
        connect(writer, &TargetWriter::fileFailed, this, &Monitor::fileFailed, queued);
        connect(
            writer, &TargetWriter::progressed, this,
            [this](QChar letter, int units) {
                if (m_state == Running && m_step == SetStep::Copy && m_pending.contains(letter)
                    && !m_lostPens.contains(letter))
                    m_progress.addCopied(letter, units);
            },
            queued);
        connect(
            writer, &TargetWriter::penLost, this,
            [this](QChar letter, const QString &reason) {
                if (m_state == Running && m_step == SetStep::Copy && m_pending.contains(letter))
                    penLost(letter, reason);
            },
            queued);
        connect(this, &Monitor::emitabortProcess, writer, &TargetWriter::abort);
        m_pool.start(writer);

        auto *worker = new OperationsThread(m_drives, this);
        m_operations.append(worker);
        connect(worker, &OperationsThread::operationStarted, this, &Monitor::operationStarted, queued);
        connect(worker, &OperationsThread::operationFinished, this, &Monitor::operationFinished, queued);
        connect(
            worker, &OperationsThread::operationProgress, this,
            [this](QChar letter, PenOperation operation, int percent, quint64 ticket) {
                if (ticket != m_set || m_state != Running || m_lostPens.contains(letter)
                    || operation != PenOperation::Integrity)
                    return;
                m_progress.setChecked(letter, percent);
                Q_EMIT penProgress(letter, percent);
            },
            queued);
        connect(
            worker, &OperationsThread::beforeCopyFinished, this,
            [this](QChar letter, const QString &identity, quint64 ticket) {
                stepFinished(letter, ticket, SetStep::BeforeCopy, identity);
            },
            queued);
        connect(
            worker, &OperationsThread::afterCopyFinished, this,
            [this](QChar letter, quint64 ticket) { stepFinished(letter, ticket, SetStep::AfterCopy); }, queued);
        connect(
            worker, &OperationsThread::penLost, this,
            [this](QChar letter, const QString &reason, quint64 ticket) {
                if (ticket == m_set && m_state == Running)
                    penLost(letter, reason);
            },
            queued);
        connect(this, &Monitor::emitabortProcess, worker, &OperationsThread::abortOperations);
        m_pool.start(worker);
    }
    m_fifo->setConsumers(int(m_writers.size()));
}

void Monitor::start()
{
    if (m_jobRunning)
        return;
    qCDebug(lcMonitor) << "start of a job:" << m_parameters.totalCopies << "copies on" << m_parameters.portsUsb
                       << "ports";

    if (!m_penLock) {
        QString error;
        if (m_drives)
            m_penLock = m_drives->lockPens(&error);
        else
            error = tr("no pens are available");
        if (!m_penLock) {
            messageLog(bold(tr("The job cannot start: %1.").arg(error)));
            Q_EMIT jobRefused(error);
            return;
        }
    }

    // The backend refuses the volume holding the source, wherever it is plugged.
    if (m_drives)
        m_drives->setSourceFolder(m_parameters.sourcePath);
    QString sleepError;
    if (!m_sleep.acquire(tr("Vexo is copying onto USB pens"), &sleepError))
        qCWarning(lcMonitor).noquote() << "the machine may sleep during the job:" << sleepError;

    ++m_job;
    m_jobRunning = true;
    m_aborted = false;
    m_forced = false;
    m_jobPrepared = false;
    m_state = Idle;
    m_copiesDone = 0;
    m_lastSetFailure.clear();
    m_jobPens.clear();
    m_release->cancel();
    m_turnedAwayCause.clear();
    m_turnedAwayInARow = 0;
    m_fileList->clear();
    m_report->clearLists();
    m_report->clearHistory();
    m_penReport.clear();

    Q_EMIT enableForce(true);
    Q_EMIT startCopyWith(m_parameters.portsUsb, m_pens.plugged);
    Q_EMIT initProgressBars();
    Q_EMIT updateProgressLabel(m_parameters.portsUsb, 0, m_parameters.totalCopies);
    Q_EMIT updateTime(QStringLiteral("00:00:00"));

    if (m_pens.plugged.size() < m_parameters.portsUsb) {
        if (m_notifier)
            m_notifier->callOperator(tr("Vexo needs more USB pens.", "Title for System tray message"),
                                     tr("Please insert more USB pens."), RemovePens);
        needMorePens();
        return;
    }
    launchSet();
}

void Monitor::launchSet()
{
    m_state = Starting;
    startPreparation();
}

void Monitor::startPreparation()
{
    // Forcing while the list is built would form a second set when the
    // preparation ends, so the force button waits for it.
    Q_EMIT enableForce(false);
    if (m_preparing)
        return;
    m_preparing = true;
    if (!m_jobPrepared)
        messageLog(tr("Preparing the Vexo job..."));

    // Every set scans the source again: a source moved or emptied while the
    // job waited for pens must stop the job, not give blank copies.
    auto result = std::make_shared<Preparation>();
    auto aborted = std::make_shared<std::atomic<bool>>(false);
    m_preparationAborted = aborted;
    const QString source = m_parameters.sourcePath;
    const quint64 job = m_job;
    Platform::DriveBackend *drives = m_drives;
    const bool digests = m_parameters.integrity && m_parameters.integrityMode == IntegrityMode::Md5;
    auto *thread = new PreProcessThread(
        [result, aborted, source, drives, digests] {
            const FileList::AbortCheck check = [aborted] { return aborted->load(); };
            result->sourceFound = QFileInfo(source).isDir();
            if (result->sourceFound) {
                result->files.build(source, drives, check);
                result->files.keepDigests(digests);
                result->files.computeUnits(check);
            }
        },
        this);
    m_preparations.append(thread);
    // The thread object goes when its thread has ended; nothing waits for it here.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, job, result] { preparationDone(job, result); });
    thread->start(QThread::InheritPriority);
}

void Monitor::preparationDone(quint64 job, const std::shared_ptr<Preparation> &result)
{
    m_preparations.removeAll(nullptr);
    if (job != m_job || m_aborted || !m_jobRunning)
        return;
    m_preparing = false;
    if (!result->sourceFound || filesIn(result->files) == 0) {
        stopJob(tr("the source folder %1 is gone or holds no file any more; no pen was touched")
                    .arg(QDir::toNativeSeparators(m_parameters.sourcePath)));
        return;
    }
    *m_fileList = result->files;
    if (!m_jobPrepared) {
        m_jobPrepared = true;
        m_progress.startJob(m_parameters.totalCopies, m_fileList->totalUnits());
    } else {
        m_progress.resizeJob(m_fileList->totalUnits());
    }
    formSet();
}

void Monitor::formSet()
{
    if (m_state != Starting && m_state != Forced)
        return;
    if (m_checkingSpace)
        return;
    Q_EMIT enableForce(false);
    if (m_notifier)
        m_notifier->withdraw();
    if (m_writers.size() < m_parameters.portsUsb)
        createWorkers(m_parameters.portsUsb - int(m_writers.size()));

    int wanted = step();
    if (m_forced)
        wanted = std::min(wanted, effectivePluginPens());
    const Tools::PenList candidates = m_pens.effective().mid(0, wanted);
    if (candidates.isEmpty()) {
        needMorePens();
        return;
    }

    for (QChar letter : candidates) {
        if (!m_jobPens.contains(letter))
            m_jobPens.append(letter);
    }
    // Reading sizes may walk a pen's tree and an eject may retry for a
    // while: both run on the pool, never on this thread.
    m_checkingSpace = true;
    const AllocationEstimate estimate = AllocationEstimate::of(*m_fileList);
    const bool format = m_parameters.format;
    const FileSystem fileSystem = m_parameters.fileSystem;
    const quint64 job = m_job;
    Platform::DriveBackend *drives = m_drives;
    m_pool.start([this, candidates, estimate, format, fileSystem, job, drives] {
        const QList<Platform::VolumeEntry> volumes = drives ? drives->volumes() : QList<Platform::VolumeEntry>();
        // A pen turned away is ejected from here; its lamp hears of the eject
        // before the pen's volume goes, so that it stays to say why.
        const auto turnAway = [this, job, drives](QChar letter, QString *ejectFailure) {
            QMetaObject::invokeMethod(
                this,
                [this, job, letter] {
                    if (job == m_job)
                        Q_EMIT penStateChanged(letter, PenState::Ejecting, QString());
                },
                Qt::QueuedConnection);
            return ejectDrive(letter, drives, ejectFailure);
        };
        QList<SpaceVerdict> verdicts;
        for (QChar letter : candidates) {
            SpaceVerdict verdict;
            verdict.letter = letter;
            for (const Platform::VolumeEntry &volume : volumes) {
                if (volume.letter == letter) {
                    verdict.device = volume.device;
                    verdict.size = volume.size;
                }
            }
            // The volume that joins the set is the one measured here.
            verdict.identity = drives ? drives->volumeIdentity(letter) : QString();
            // Without a format, a pen whose files cannot be reached (a file
            // system that cannot be mounted, or none) can take no copy.
            QString unreachable;
            if (drives && !format && drives->reachRoot(letter, &unreachable).isEmpty()) {
                verdict.refusal = bold(tr("The USB pen %1 cannot be used: %2.").arg(letter).arg(unreachable));
                verdict.cause = unreachable;
                verdict.ejected = turnAway(letter, &verdict.ejectFailure);
                verdicts.append(verdict);
                continue;
            }
            quint64 total = 0;
            quint64 free = 0;
            if (drives)
                drives->volumeSizes(letter, &total, &free);
            // Each file takes whole clusters of the file system the copy meets.
            const quint64 needed = PenSpace::on(estimate, format, fileSystem, drives, letter, total).needed;
            const QString sizeText = formatSize(qint64(needed), 4, 0);
            const quint64 available = format ? total : free;
            if (available < needed) {
                verdict.cause = needed > total
                                    ? tr("not enough disk space: a pen needs at least %1").arg(sizeText)
                                    : tr("not enough free space: a pen needs at least %1 available").arg(sizeText);
                verdict.refusal.text =
                    needed > total ? tr("The USB pen %1 does not have enough disk space. It should have at least %2.")
                                         .arg(letter)
                                         .arg(sizeText)
                                   : tr("The USB pen %1 does not have enough free space. It should have at least %2 "
                                        "available.")
                                         .arg(letter)
                                         .arg(sizeText);
                verdict.ejected = turnAway(letter, &verdict.ejectFailure);
            }
            verdicts.append(verdict);
        }
        QMetaObject::invokeMethod(
            this, [this, job, verdicts] { spaceChecked(job, verdicts); }, Qt::QueuedConnection);
    });
}

void Monitor::spaceChecked(quint64 job, const QList<SpaceVerdict> &verdicts)
{
    if (job != m_job)
        return;
    m_checkingSpace = false;
    if (m_aborted || !m_jobRunning || (m_state != Starting && m_state != Forced))
        return;

    Tools::PenList kept;
    for (const SpaceVerdict &verdict : verdicts) {
        const QChar letter = verdict.letter;
        // A pen that left while it was measured is no candidate any more.
        const bool present = m_pens.plugged.contains(letter) && !m_pens.manualRemove.contains(letter);
        if (verdict.refusal.text.isEmpty()) {
            if (present)
                kept.append(letter);
            m_turnedAwayInARow = 0;
            continue;
        }
        messageLog(verdict.refusal);
        Q_EMIT penStateChanged(letter, PenState::Failed, verdict.cause);
        m_penReport.turnedAway(letter, verdict.device, verdict.size, verdict.cause, portName(letter));
        // Kept out of the sets until it is unplugged, whether or not the
        // eject took it away already.
        if (present)
            m_pens.manualRemove.append(letter);
        if (verdict.ejected)
            messageLog(bold(tr("Drive %1 is ejected.").arg(letter)));
        else
            messageLog(
                bold(tr("Drive %1 isn't ejected: %2. Remove it manually.").arg(letter).arg(verdict.ejectFailure)));
        if (turnedAway(verdict.cause))
            return;
    }

    // Pens that passed stay usable when the set cannot be formed: they are
    // not parked, and the prompt counts them.
    const int wanted = step();
    const bool formed = m_forced ? !kept.isEmpty() : kept.size() >= wanted && wanted > 0;
    if (!formed) {
        needMorePens();
        return;
    }
    kept = kept.mid(0, wanted);
    m_pens.onWork = kept;
    m_setPens = kept;
    m_identities.clear();
    m_volumes.clear();
    for (const SpaceVerdict &verdict : verdicts) {
        if (kept.contains(verdict.letter)) {
            m_identities.insert(verdict.letter, verdict.identity);
            m_volumes.insert(verdict.letter, {verdict.device, verdict.size});
        }
    }
    m_pens.manualRemove.append(kept);
    Q_EMIT startCopyWith(int(kept.size()), kept);
    beforeCopy();
}

bool Monitor::turnedAway(const QString &cause)
{
    if (cause != m_turnedAwayCause) {
        m_turnedAwayCause = cause;
        m_turnedAwayInARow = 0;
    }
    if (++m_turnedAwayInARow < TurnedAwayInARow)
        return false;
    // Asking for pen after pen that meets the same end would never end.
    stopJob(tr("%1 pens in a row were turned away the same way (%2)").arg(m_turnedAwayInARow).arg(cause));
    return true;
}

void Monitor::forceContinue()
{
    // The preparation forms its own set when it ends.
    if (m_preparing || m_checkingSpace) {
        qCDebug(lcMonitor) << "force ignored while the set is prepared";
        return;
    }
    if (!m_jobRunning || (m_state != WaitingForPens && m_state != SetFinished && m_state != Idle))
        return;
    m_state = Forced;
    m_forced = true;
    if (m_pens.plugged.isEmpty()) {
        needMorePens();
        return;
    }
    startPreparation();
}

int Monitor::needMorePens()
{
    Q_EMIT enableForce(true);
    m_state = WaitingForPens;
    // More pens than a set takes leave nothing to ask for: the set takes the
    // first ones and the rest wait for later sets.
    const int need = m_pens.missing(step());
    if (need > 0)
        messageLog(bold(tr("Please insert %n more USB pen(s).", nullptr, need)));
    qCDebug(lcMonitor).noquote() << "need" << need << "more pens;" << m_pens.trace();
    return need;
}

void Monitor::nextSet()
{
    if (!m_jobRunning)
        return;
    if (m_state != WaitingForPens && m_state != SetFinished)
        return;
    if (needMorePens() != 0)
        return;
    launchSet();
}

void Monitor::setPenPlugIn(QChar letter)
{
    if (m_pens.isExcluded(letter))
        return;
    if (!m_pens.plugged.contains(letter) && holdsProtectedFolder(letter)) {
        messageLog(
            bold(tr("The USB pen %1 holds the source folder or the program; it is not used as a pen.").arg(letter)));
        return;
    }
    if (m_jobRunning && !m_pens.plugged.contains(letter) && heldByPort(letter))
        return;
    if (m_pens.arrive(letter) == PenTable::Arrival::ReportedAgain)
        Q_EMIT penPlugOut(letter);
    qCDebug(lcMonitor).noquote() << "pen plugged:" << letter << m_pens.trace();
    Q_EMIT penPlugIn(letter);

    // A pen of the set that arrives after its copy and before its eject was
    // pulled in between: its volume may be the same, but what the check read
    // or the eject flushes is no longer known to be on it.
    if (m_state == Running && m_step == SetStep::AfterCopy && m_setPens.contains(letter)
        && !m_ejecting.contains(letter)) {
        penLost(letter, tr("the pen was removed"));
        return;
    }

    if (m_jobRunning && (m_state == WaitingForPens || m_state == SetFinished) && needMorePens() == 0)
        launchSet();
}

void Monitor::setPenPlugOut(QChar letter)
{
    m_portHeld.remove(letter);
    if (m_pens.isExcluded(letter))
        return;
    m_pens.leave(letter);
    qCDebug(lcMonitor).noquote() << "pen unplugged:" << letter << m_pens.trace();
    Q_EMIT penPlugOut(letter);

    // A pen that leaves before its eject holds no good copy, whatever its
    // workers report later, and nothing more is done to it; a pen plugged
    // in its place is another pen. One that leaves by its eject is done.
    if (m_state == Running && m_setPens.contains(letter) && !m_ejecting.contains(letter)) {
        // What stands at the letter now (another pen, a link) says it best.
        const QString change = m_drives ? m_drives->identityChange(letter, m_identities.value(letter)) : QString();
        penLeft(letter, change.isEmpty() ? tr("the pen was removed") : change);
        return;
    }

    if (m_pens.manualRemove.isEmpty() && m_jobRunning && (m_state == WaitingForPens || m_state == SetFinished)
        && needMorePens() == 0)
        launchSet();
}

OperationSettings Monitor::operationSettings() const
{
    OperationSettings settings;
    settings.formatEnabled = m_parameters.format;
    settings.labelEnabled = !m_parameters.label.isEmpty();
    settings.integrityEnabled = m_parameters.integrity;
    settings.virusProtectionEnabled = m_parameters.virusProtection;
    settings.ejectEnabled = true;
    settings.fileSystem = m_parameters.fileSystem;
    settings.files = *m_fileList;
    settings.integrityMode = m_parameters.integrityMode;
    settings.label = m_parameters.label;
    settings.sourcePath = m_parameters.sourcePath;
    return settings;
}

void Monitor::beforeCopy()
{
    m_progress.startClock();

    const int pens = int(m_setPens.size());
    Q_EMIT updateProgressLabel(pens, int(m_report->successfulPens().size()), m_parameters.totalCopies);
    JobProgress::Weights weights;
    if (m_parameters.format)
        weights.beforeCopy += OperationTable::weight(PenOperation::Format);
    if (!m_parameters.label.isEmpty())
        weights.beforeCopy += OperationTable::weight(PenOperation::Label);
    if (m_parameters.integrity)
        weights.check = m_parameters.integrityMode == IntegrityMode::Md5
                            ? OperationTable::weight(PenOperation::Integrity)
                            : QuickCheckWeight;
    weights.afterCopy = OperationTable::weight(PenOperation::Eject)
                        + (m_parameters.virusProtection ? OperationTable::weight(PenOperation::VirusProtection) : 0.0);
    m_progress.startSet(m_setPens, weights);
    Q_EMIT startProgressBars(m_progress.overallRange(), m_progress.setRange());
    m_progress.emitValues();

    m_forced = false;
    m_state = Running;
    ++m_set;
    m_step = SetStep::BeforeCopy;
    m_lostPens.clear();
    m_copyFailures.clear();
    m_ejecting.clear();
    m_failures.clear();
    m_sourceFailures.clear();
    m_pending = QSet<QChar>(m_setPens.begin(), m_setPens.end());
    m_report->beginSet(m_setPens);
    for (QChar letter : std::as_const(m_setPens)) {
        Q_EMIT setPenOnCopy(letter);
        Q_EMIT penStateChanged(letter, PenState::InSet, QString());
        m_penReport.begin(letter, m_volumes.value(letter).first, m_volumes.value(letter).second, portName(letter));
    }

    const OperationSettings settings = operationSettings();
    for (int i = 0; i < m_operations.size() && i < m_setPens.size(); ++i)
        m_operations.at(i)->startBeforeCopy(m_setPens.at(i), settings, m_set, m_identities.value(m_setPens.at(i)));
}

void Monitor::stepFinished(QChar letter, quint64 ticket, SetStep step, const QString &identity)
{
    if (ticket != m_set || m_state != Running || step != m_step || !m_pending.contains(letter))
        return;
    if (step == SetStep::BeforeCopy && !identity.isEmpty())
        m_identities.insert(letter, identity);
    if (step == SetStep::AfterCopy && !m_failures.contains(letter) && !m_lostPens.contains(letter)) {
        m_progress.penDone(letter);
        Q_EMIT penStateChanged(letter, PenState::Done, QString());
    }
    if (step == SetStep::AfterCopy)
        m_penReport.finish(letter, copyCounts(letter));
    penDone(letter);
}

void Monitor::penDone(QChar letter)
{
    if (!m_pending.remove(letter) || !m_pending.isEmpty())
        return;
    switch (m_step) {
    case SetStep::BeforeCopy:
        copy();
        break;
    case SetStep::Copy:
        afterCopy();
        break;
    case SetStep::AfterCopy:
        setDone();
        break;
    }
}

void Monitor::copy()
{
    m_step = SetStep::Copy;
    m_pending.clear();
    int n = 0;
    for (int i = 0; i < m_writers.size() && i < m_setPens.size(); ++i) {
        const QChar letter = m_setPens.at(i);
        // A pen that failed or left before the copy gets none.
        if (m_lostPens.contains(letter) || m_failures.contains(letter))
            continue;
        messageLog(m_table.started(letter, PenOperation::Copy, m_parameters.label));
        Q_EMIT penStateChanged(letter, PenState::Copying, QString());
        Q_EMIT penProgress(letter, 0);
        m_pending.insert(letter);
        m_writers.at(i)->setLetter(letter, m_identities.value(letter));
        ++n;
    }
    if (n == 0) {
        afterCopy();
        return;
    }
    m_fifo->setConsumers(n);
    m_reader->setFileList(*m_fileList);
}

void Monitor::sourceFileFailed(const QString &sourcePath, const QString &reason)
{
    if (m_state != Running)
        return;
    const QString file = QDir::toNativeSeparators(sourcePath);
    m_sourceFailures.append(tr("%1 (%2)").arg(file, reason));
    messageLog(bold(tr("The source file %1 cannot be copied: %2.").arg(file, reason)));
}

void Monitor::penLost(QChar letter, const QString &reason)
{
    if (m_lostPens.contains(letter) || !m_setPens.contains(letter))
        return;
    m_lostPens.insert(letter);
    m_report->setCopyStatus(letter, Failed);
    recordFailure(letter, reason);
    messageLog(
        bold(tr("The USB pen %1 left while its set was processed (%2); it counts as failed.").arg(letter).arg(reason)));
    showFailed(letter, reason);
    // Its operations stop, and the set goes on without it. A writer of the
    // copy still takes every block of the set, and reports.
    if (m_step != SetStep::Copy && m_pending.contains(letter)) {
        const qsizetype worker = m_setPens.indexOf(letter);
        if (worker < m_operations.size() && m_operations.at(worker))
            m_operations.at(worker)->abortOperations();
        penDone(letter);
    }
}

void Monitor::penLeft(QChar letter, const QString &reason)
{
    // The start of the pen's eject may still be on its way from its worker,
    // sent before what was seen here: the pen is judged after it.
    const quint64 set = m_set;
    QMetaObject::invokeMethod(
        this,
        [this, letter, reason, set] {
            if (set == m_set && m_state == Running && !m_ejecting.contains(letter))
                penLost(letter, reason);
        },
        Qt::QueuedConnection);
}

void Monitor::penRefused(QChar letter, const QString &reason)
{
    if (m_pens.isExcluded(letter))
        return;
    if (m_state == Running && m_setPens.contains(letter) && !m_ejecting.contains(letter)) {
        penLeft(letter, reason);
        return;
    }
    messageLog(bold(tr("The USB pen %1 cannot be used: %2.").arg(letter).arg(reason)));
}

void Monitor::fileFailed(QChar letter, const QString &relativePath, const QString &reason)
{
    if (m_state != Running || !m_pending.contains(letter) || m_lostPens.contains(letter))
        return;
    // A pen pulled out fails its writes: that it left is all there is to say.
    if (const QString change = penChange(letter); !change.isEmpty()) {
        penLost(letter, change);
        return;
    }
    const QString failure = relativePath.isEmpty() ? reason : tr("%1: %2").arg(relativePath, reason);
    m_copyFailures.insert(letter, failure);
    messageLog(bold(tr("Drive %1: %2").arg(letter).arg(failure)));
    // Its copy cannot be good any more: it is no work left, and no copy.
    m_progress.penFailed(letter);
}

void Monitor::recordFailure(QChar letter, const QString &failure)
{
    if (!m_failures.contains(letter))
        m_failures.insert(letter, failure);
}

void Monitor::penFailed(QChar letter, PenOperation operation, const QString &reason)
{
    if (m_failures.contains(letter))
        return;
    const QString failure = reason.isEmpty() ? OperationTable::name(operation)
                                             : OperationTable::name(operation) + QStringLiteral(": ") + reason;
    recordFailure(letter, failure);
    messageLog(tr("Pen %1 failed (%2); it goes no further and is ejected.").arg(letter).arg(failure));
    showFailed(letter, failure);
}

bool Monitor::copyCounts(QChar letter) const
{
    return m_report->setSuccessfulPens().contains(letter) && !m_report->setFailedPens().contains(letter);
}

void Monitor::showFailed(QChar letter, const QString &reason)
{
    m_penReport.failed(letter, reason);
    m_progress.penFailed(letter);
    Q_EMIT penStateChanged(letter, PenState::Failed, reason);
}

QString Monitor::penChange(QChar letter) const
{
    if (!m_drives || m_ejecting.contains(letter))
        return {};
    return m_drives->identityChange(letter, m_identities.value(letter));
}

void Monitor::copyResult(QChar letter, bool result)
{
    // A result of an aborted set, or of a pen this set does not wait for.
    if (m_state != Running || m_step != SetStep::Copy || !m_pending.contains(letter)) {
        qCDebug(lcMonitor) << "late copy result of" << letter << "dropped";
        return;
    }
    // A pen pulled out fails its copy: that it left is all there is to say.
    if (!result && !m_lostPens.contains(letter)) {
        if (const QString change = penChange(letter); !change.isEmpty())
            penLost(letter, change);
    }
    // A pen that left was said to have left; its writer's result adds nothing.
    if (!m_lostPens.contains(letter)) {
        QString reason;
        if (!result && !m_sourceFailures.isEmpty())
            reason = tr("the source file %1 could not be copied").arg(m_sourceFailures.constFirst());
        else if (!result)
            reason = m_copyFailures.value(letter);
        messageLog(m_table.finished(letter, PenOperation::Copy, result, reason));
        if (!result)
            penFailed(letter, PenOperation::Copy, reason);
    }
    penDone(letter);
}

void Monitor::afterCopy()
{
    m_step = SetStep::AfterCopy;
    m_pending.clear();
    const OperationSettings settings = operationSettings();
    // A pen that failed goes no further than its eject.
    OperationSettings ejectOnly;
    ejectOnly.ejectEnabled = true;
    for (int i = 0; i < m_operations.size() && i < m_setPens.size(); ++i) {
        const QChar letter = m_setPens.at(i);
        if (m_lostPens.contains(letter))
            continue;
        m_pending.insert(letter);
        m_operations.at(i)->startAfterCopy(letter, m_failures.contains(letter) ? ejectOnly : settings, m_set,
                                           m_identities.value(letter));
    }
    if (m_pending.isEmpty())
        setDone();
}

void Monitor::operationStarted(QChar letter, PenOperation operation, quint64 ticket)
{
    if (ticket != m_set || m_state != Running || m_lostPens.contains(letter))
        return;
    if (operation == PenOperation::Eject)
        m_ejecting.insert(letter);
    messageLog(m_table.started(letter, operation, m_parameters.label));
    // A pen that failed shows its failure while it is ejected.
    if (m_failures.contains(letter))
        return;
    Q_EMIT penStateChanged(letter, stateDuring(operation), QString());
    if (operation == PenOperation::Integrity)
        Q_EMIT penProgress(letter, 0);
}

void Monitor::operationFinished(QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket)
{
    if (ticket != m_set || m_state != Running) {
        qCDebug(lcMonitor) << "late result of" << letter << "dropped";
        return;
    }
    // A pen pulled out fails what was done to it: that it left is all there
    // is to say. Only before the copy: after it, the pen's own eject may have
    // taken it away already, its start still on its way; and a format may
    // give the volume a new identity and then fail.
    if (!ok && !m_lostPens.contains(letter) && m_step == SetStep::BeforeCopy && operation == PenOperation::Label) {
        if (const QString change = penChange(letter); !change.isEmpty())
            penLost(letter, change);
    }
    // A pen that left was said to have left; nothing it did since counts.
    if (m_lostPens.contains(letter))
        return;
    messageLog(m_table.finished(letter, operation, ok, reason));
    if (operation == PenOperation::Integrity)
        m_penReport.checked(letter, ok);
    if (!ok && operation != PenOperation::Eject)
        penFailed(letter, operation, reason);
    if (ok && (operation == PenOperation::Format || operation == PenOperation::Label))
        m_progress.addBeforeCopy(letter, OperationTable::weight(operation));
}

void Monitor::setDone()
{
    // A pen counts once all its operations are in, and only if none failed:
    // a copy that fails its check afterwards is no copy.
    m_copiesDone = m_report->successfulCount();
    for (QChar letter : std::as_const(m_setPens))
        m_penReport.finish(letter, copyCounts(letter));

    // A failure that does not depend on the pen would fail every pen of
    // every set, and a source that changes under the copy gives pens that
    // match no state of it: the job stops with its cause instead.
    if (!m_sourceFailures.isEmpty()) {
        stopJob(tr("the source file %1 could not be copied; the source must stay readable and unchanged while "
                   "the job runs")
                    .arg(m_sourceFailures.constFirst()));
        return;
    }
    QString common;
    if (m_lostPens.isEmpty() && m_failures.size() == m_setPens.size() && !m_setPens.isEmpty()) {
        common = m_failures.value(m_setPens.constFirst());
        for (QChar letter : std::as_const(m_setPens)) {
            if (m_failures.value(letter) != common)
                common.clear();
        }
    }
    if (!common.isEmpty() && (m_setPens.size() > 1 || common == m_lastSetFailure)) {
        stopJob(tr("every pen of the set failed the same way (%1), so the cause is not the pens").arg(common));
        return;
    }
    m_lastSetFailure = common;

    if (m_copiesDone >= m_parameters.totalCopies) {
        finishJob();
        return;
    }

    Q_EMIT enableForce(true);
    m_report->commitSet();
    Q_EMIT updateProgressLabel(0, int(m_report->successfulPens().size()), m_parameters.totalCopies);
    m_progress.endSet(int(m_report->successfulPens().size()));
    m_state = SetFinished;
    m_pens.onWork.clear();
    m_setPens.clear();

    if (m_pens.effectiveCount() >= step()) {
        nextSet();
        return;
    }
    m_progress.stopClock();
    m_report->setElapsed(m_progress.elapsedMs());
    Q_EMIT startCopyWith(step(), m_pens.plugged);
    const QString text = tr("Please remove the USB pens from all drives and insert %n more pen(s).", nullptr, step());
    if (m_notifier)
        m_notifier->callOperator(tr("Remove pens.", "Title for System tray message"), text, RemovePens);
    messageLog(bold(text));
}

void Monitor::endJob()
{
    m_progress.stopClock();
    m_report->setElapsed(m_progress.elapsedMs());
    m_report->finishJob();
    m_state = Finished;
    m_jobRunning = false;
    m_pens.onWork.clear();
    m_setPens.clear();
    m_pending.clear();
    m_fileList->clear();
    releasePens();
}

void Monitor::finishJob()
{
    endJob();
    m_progress.finish();
    if (m_notifier)
        m_notifier->callOperator(tr("Vexo job finished.", "Title for System tray message"), tr("Vexo job finished."),
                                 EndJob);
    const int successful = int(m_report->successfulPens().size());
    const int fail = int(m_report->failedPens().size());
    qCDebug(lcMonitor) << "job finished; copies:" << successful << "failed:" << fail;
    Q_EMIT jobFinished(successful, fail);
    m_report->clearLists();
    messageLog(bold(tr("Vexo job finished.")));
}

void Monitor::stopJob(const QString &reason)
{
    endJob();
    messageLog(bold(tr("The job stops: %1.").arg(reason)));
    if (m_notifier)
        m_notifier->callOperator(tr("Vexo job stopped.", "Title for System tray message"), reason, ErrorMessage);
    const int successful = int(m_report->successfulPens().size());
    const int fail = int(m_report->failedPens().size());
    qCWarning(lcMonitor).noquote() << "job stopped:" << reason;
    Q_EMIT jobStopped(reason);
    Q_EMIT jobFinished(successful, fail);
    m_report->clearLists();
}

void Monitor::releasePens()
{
    m_penLock.reset();
    m_sleep.release();
}

PenOperation Monitor::operationInHand(QChar letter) const
{
    const PenRecord record = m_report->currentTable().value(letter);
    const std::pair<PenStatus, PenOperation> operations[] = {
        {record.format, PenOperation::Format},       {record.label, PenOperation::Label},
        {record.copy, PenOperation::Copy},           {record.virusProtection, PenOperation::VirusProtection},
        {record.integrity, PenOperation::Integrity}, {record.eject, PenOperation::Eject}};
    for (const auto &[status, operation] : operations) {
        if (status == Processing)
            return operation;
    }
    return record.copy == Successful || record.copy == Failed ? PenOperation::Eject : PenOperation::Copy;
}

void Monitor::abortProcess()
{
    // Pens of the set whose last step had not ended are left unfinished;
    // one that failed or left was said to already.
    Tools::PenList unfinished;
    if (m_state == Running) {
        for (QChar letter : std::as_const(m_setPens)) {
            const bool ended = m_step == SetStep::AfterCopy && !m_pending.contains(letter);
            if (!ended && !m_lostPens.contains(letter) && !m_failures.contains(letter))
                unfinished.append(letter);
        }
    }
    const int setSize = m_state == Running ? int(m_setPens.size()) : 0;
    const Tools::PenList setPens = m_state == Running ? m_setPens : Tools::PenList();
    m_state = Aborted;
    m_aborted = true;
    m_jobRunning = false;
    // The late ends of this job's preparation, space check and steps are
    // recognised by these counters and dropped.
    ++m_job;
    ++m_set;
    if (m_preparationAborted)
        *m_preparationAborted = true;
    m_preparing = false;
    m_checkingSpace = false;
    m_pens.onWork.clear();
    m_setPens.clear();
    m_pending.clear();
    messageLog(bold(tr("Process is aborted.")));
    for (QChar letter : std::as_const(unfinished)) {
        messageLog(m_table.finished(letter, operationInHand(letter), false, tr("the job was aborted")));
        Q_EMIT penStateChanged(letter, PenState::Failed, tr("the job was aborted"));
        m_penReport.abandon(letter, tr("the job was aborted"));
    }
    for (QChar letter : std::as_const(setPens))
        m_penReport.finish(letter, copyCounts(letter));
    // The reader drops its files and empties the queue, so the next set
    // starts from a free queue and an idle reader.
    Q_EMIT emitabortProcess();
    m_progress.stopClock();
    m_report->setElapsed(m_progress.elapsedMs());
    releasePens();
    m_incomplete = unfinished;
    QList<AbstractThread *> workers;
    for (int i = 0; i < setSize; ++i)
        workers << m_writers.value(i) << m_operations.value(i);
    m_release->start(workers, m_jobPens);
}

void Monitor::logUnmounted(const PenRelease::Outcome &outcome)
{
    for (const auto &[letter, failure] : outcome) {
        if (failure.isEmpty())
            messageLog(tr("Drive %1 is unmounted; it can be taken out.").arg(letter));
        else
            messageLog(bold(tr("Drive %1 stays mounted: %2.").arg(letter).arg(failure)));
    }
}

void Monitor::waitForThreadsDone()
{
    if (m_workersStopped)
        return;
    m_workersStopped = true;
    // A job still running is aborted first, so that no worker stays blocked
    // in the queue or in an operation while it is asked to end.
    if (m_jobRunning)
        abortProcess();
    else
        Q_EMIT emitabortProcess();
    if (m_preparationAborted)
        *m_preparationAborted = true;
    // The reader ends first: it wakes the writers straight from its thread,
    // and a writer that ended meanwhile would be woken after its deletion.
    if (m_reader)
        m_reader->done();
    m_readerPool.waitForDone();
    for (const QPointer<OperationsThread> &worker : std::as_const(m_operations))
        if (worker)
            worker->done();
    for (const QPointer<TargetWriter> &writer : std::as_const(m_writers))
        if (writer)
            writer->done();
    m_pool.waitForDone();
    for (const QPointer<PreProcessThread> &thread : std::as_const(m_preparations))
        if (thread)
            thread->wait();
    // An abort that had not let go of its pens yet does it now, its workers
    // being gone.
    logUnmounted(m_release->finishNow());
}

void Monitor::messageLog(const QString &str)
{
    messageLog(LogText{str});
}

void Monitor::messageLog(const LogText &line)
{
    if (line.text.isEmpty())
        return;
    Q_EMIT updateLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" : ") + line.text,
                     line.emphasised);
}

bool Monitor::heldByPort(QChar letter)
{
    const QString port = m_drives ? m_drives->port(letter) : QString();
    if (m_jobPorts.takes(port))
        return false;
    m_portHeld.insert(letter);
    qCDebug(lcMonitor).noquote() << "pen" << letter << "held: port" << port << "is not one of" << m_jobPorts.ports();
    //: %1 is the pen's drive letter, %2 the name the operator gave the USB port (or its path).
    messageLog(tr("The USB pen %1 is in port %2, which is not one of the job's ports; it waits.")
                   .arg(letter)
                   .arg(m_jobPorts.nameOf(port)));
    return true;
}

QString Monitor::portName(QChar letter) const
{
    return m_jobPorts.nameOf(m_drives ? m_drives->port(letter) : QString());
}
