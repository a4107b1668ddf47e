#include "job/monitor.h"

#include "copy/abstractthread.h"
#include "copy/allocationestimate.h"
#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/formatsize.h"
#include "copy/imagechecksum.h"
#include "copy/imagedigests.h"
#include "copy/imagereader.h"
#include "copy/imagesource.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "drive/ejectdrive.h"
#include "drive/operationsettings.h"
#include "drive/operationsthread.h"
#include "drive/penoperation.h"
#include "drive/penprotection.h"
#include "job/copyplan.h"
#include "job/notifier.h"
#include "job/penrelease.h"
#include "job/penspace.h"
#include "job/processreport.h"
#include "platform/drivebackend.h"
#include "platform/memoryinfo.h"
#include "platform/penlock.h"
#include "platform/volumeentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QTime>

#include <algorithm>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcMonitor, "vexo.job.monitor", QtInfoMsg)

struct Monitor::Preparation
{
    bool sourceFound = false;
    FileList files;
    // Why a disk image gives no stream, for the job's stop.
    QString imageRefusal;
    // The image as it was measured, so that later sets need not measure it
    // again while it stays the same file.
    FileStamp imageStamp;
    qint64 imageSize = -1;
};

namespace {

// What it takes, at the least, before a port whose pen has gone starts the
// next one: the operator plugs it, and its set forms.
constexpr qint64 NextPenDelayMs = 500;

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

    m_workers = new JobWorkers(m_drives, this);
    connect(m_workers, &JobWorkers::readerMade, this, &Monitor::connectReader);
    connect(m_workers, &JobWorkers::imageReaderMade, this, &Monitor::connectImageReader);
    connect(m_workers, &JobWorkers::workersMade, this, &Monitor::connectWorkers);
    // The first set's workers are ready before the first job.
    m_workers->release(m_workers->take(2, ~quint64(0)));

    m_release = new PenRelease(m_drives, m_workers->pool(), this);
    connect(m_release, &PenRelease::released, this, [this](const PenRelease::Outcome &outcome) {
        logUnmounted(outcome);
        Q_EMIT abortFinished(int(m_report->successfulPens().size()), int(m_report->failedPens().size()), m_incomplete);
    });
}

Monitor::~Monitor()
{
    waitForThreadsDone();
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
    if (!m_parameters.continuousPorts)
        return PenTable::step(m_parameters.portsUsb, m_parameters.totalCopies, m_copiesDone);
    // Every pen in flight holds a port and may give a copy.
    const int inFlight = pensInFlight();
    return std::max(0, std::min(m_parameters.portsUsb - inFlight, m_parameters.totalCopies - m_copiesDone - inFlight));
}

int Monitor::missingPens() const
{
    if (m_parameters.continuousPorts) {
        if (!m_jobRunning || m_forming)
            return 0;
        return portsToFill();
    }
    const JobState state = jobState();
    if (state != WaitingForPens && state != SetFinished)
        return 0;
    return m_pens.missing(step());
}

void Monitor::start()
{
    if (m_jobRunning)
        return;
    qCDebug(lcMonitor) << "start of a job:" << m_parameters.totalCopies << "copies on" << m_parameters.portsUsb
                       << "ports" << (m_parameters.continuousPorts ? "each on its own" : "in sets");

    // The image's checksum is known before anything is held for the job.
    m_expectedSha256.clear();
    if (m_parameters.imageJob()) {
        QString unusable;
        m_expectedSha256 = m_parameters.imageSha256.isEmpty()
                               ? ImageChecksum::besideImage(m_parameters.sourceImage, &unusable)
                               : ImageChecksum::normalized(m_parameters.imageSha256);
        if (!unusable.isEmpty()) {
            messageLog(bold(tr("The job cannot start: %1.").arg(unusable)));
            Q_EMIT jobRefused(unusable);
            return;
        }
        messageLog(tr("The disk image %1 is written over each whole pen and read back from it.")
                       .arg(QDir::toNativeSeparators(m_parameters.sourceImage)));
        if (!m_expectedSha256.isEmpty())
            messageLog(tr("The image must have the SHA-256 %1.").arg(m_expectedSha256));
    }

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

    // The backend refuses the volume holding the source, wherever it is
    // plugged; an image's pens are whole drives.
    if (m_drives) {
        m_drives->setWholePens(m_parameters.imageJob());
        m_drives->setSourceFolder(m_parameters.imageJob() ? QFileInfo(m_parameters.sourceImage).absolutePath()
                                                           : m_parameters.sourcePath);
    }
    QString sleepError;
    if (!m_sleep.acquire(tr("Vexo is copying onto USB pens"), &sleepError))
        qCWarning(lcMonitor).noquote() << "the machine may sleep during the job:" << sleepError;

    ++m_job;
    m_jobRunning = true;
    m_aborted = false;
    m_forced = false;
    m_jobPrepared = false;
    forgetSets();
    m_forming = false;
    m_copiesDone = 0;
    m_lastSetFailure.clear();
    m_jobPens.clear();
    m_release->cancel();
    m_turnedAwayCause.clear();
    m_turnedAwayInARow = 0;
    m_asked = -1;
    m_jobClock.start();
    m_copyTimes.clear();
    m_waiting.clear();
    m_chosen.clear();
    m_measuredImage.reset();
    m_fileList->clear();
    m_report->clearLists();
    m_report->clearHistory();
    m_penReport.clear();
    // With each port on its own, as many sets may read the source at once
    // as there are ports.
    m_workers->setMostPipelines(m_parameters.continuousPorts ? m_parameters.portsUsb : 1);

    Q_EMIT enableForce(true);
    Q_EMIT startCopyWith(m_parameters.portsUsb, m_pens.plugged);
    Q_EMIT initProgressBars();
    Q_EMIT updateProgressLabel(m_parameters.portsUsb, 0, m_parameters.totalCopies);
    Q_EMIT updateTime(QStringLiteral("00:00:00"));

    if (m_parameters.continuousPorts) {
        messageLog(tr("Each port runs on its own: a pen starts as soon as it is plugged into a free port."));
        // Pens that start apart read the source apart: from the page cache
        // only while the source fits in it.
        const quint64 memory = Platform::memoryForCache();
        if (memory > 0 && m_parameters.sourceSize > memory && !m_parameters.imageJob())
            messageLog(tr("The source (%1) is larger than the memory free for the file cache (%2): a pen that "
                          "starts on its own reads the source from its disk again.")
                           .arg(formatSize(qint64(m_parameters.sourceSize)), formatSize(qint64(memory))));
        fillPorts();
        return;
    }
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
    if (!m_parameters.continuousPorts)
        forgetSets();
    m_forming = true;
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
    if (m_parameters.imageJob()) {
        prepareImage(result, aborted);
        return;
    }
    m_workers->prepare(
        [result, aborted, source, drives, digests] {
            const FileList::AbortCheck check = [aborted] { return aborted->load(); };
            result->sourceFound = QFileInfo(source).isDir();
            if (result->sourceFound) {
                result->files.build(source, drives, check);
                result->files.keepDigests(digests);
                result->files.computeUnits(check);
            }
        },
        [this, job, result] { preparationDone(job, result); });
}

void Monitor::prepareImage(const std::shared_ptr<Preparation> &result,
                           const std::shared_ptr<std::atomic<bool>> &aborted)
{
    const QString path = m_parameters.sourceImage;
    const quint64 job = m_job;
    const std::shared_ptr<const Preparation> measured = m_measuredImage;
    // The measuring pass tells how far it is, a line each tenth.
    const auto told = [this, job](int percent) {
        QMetaObject::invokeMethod(
            this,
            [this, job, percent] {
                if (job == m_job && m_jobRunning)
                    messageLog(tr("Measuring the image: %1 %").arg(percent));
            },
            Qt::QueuedConnection);
    };
    m_workers->prepare(
        [result, aborted, path, measured, told] {
            struct stat st
            {
            };
            ImageSource source(path);
            result->sourceFound = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
                                  && source.open(&result->imageRefusal);
            if (!result->sourceFound)
                return;
            result->imageStamp = FileStamp::of(st);
            qint64 size = source.knownSize();
            if (size < 0 && measured && result->imageStamp == measured->imageStamp)
                size = measured->imageSize;
            if (size < 0) {
                int shown = 0;
                size = ImageSource::measure(
                    path,
                    [&](qint64 done, qint64 total) {
                        const int percent = total > 0 ? int(done * 100 / total) : 0;
                        if (percent / 10 > shown / 10)
                            told(shown = percent / 10 * 10);
                        return !aborted->load();
                    },
                    &result->imageRefusal);
            }
            if (size <= 0) {
                result->sourceFound = false;
                if (size == 0)
                    result->imageRefusal = tr("it holds no data");
                return;
            }
            result->imageSize = size;
            result->files.setImage(path, size, result->imageStamp);
        },
        [this, job, result] { preparationDone(job, result); });
}

void Monitor::preparationDone(quint64 job, const std::shared_ptr<Preparation> &result)
{
    if (job != m_job || m_aborted || !m_jobRunning)
        return;
    m_preparing = false;
    if (m_parameters.imageJob()) {
        if (!result->sourceFound) {
            stopJob(tr("the disk image %1 cannot be used: %2; no pen was touched")
                        .arg(QDir::toNativeSeparators(m_parameters.sourceImage),
                             result->imageRefusal.isEmpty() ? tr("it is gone or cannot be read")
                                                            : result->imageRefusal));
            return;
        }
        m_measuredImage = result;
    }
    else if (!result->sourceFound || filesIn(result->files) == 0) {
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
    if (!m_forming)
        return;
    if (m_checkingSpace)
        return;
    Q_EMIT enableForce(false);
    if (m_notifier)
        m_notifier->withdraw();

    int wanted = step();
    if (m_forced || m_parameters.continuousPorts)
        wanted = std::min(wanted, effectivePluginPens());
    Tools::PenList ready = m_pens.effective();
    for (QChar letter : std::as_const(m_waiting))
        ready.removeAll(letter);
    // With each port on its own a set takes the pens the plan chose; one
    // that arrived since waits for the plan's next word.
    if (m_parameters.continuousPorts) {
        ready.erase(std::remove_if(ready.begin(), ready.end(),
                                   [this](QChar letter) { return !m_chosen.contains(letter); }),
                    ready.end());
    }
    const Tools::PenList candidates = ready.mid(0, wanted);
    if (candidates.isEmpty() && m_parameters.continuousPorts) {
        // The pens chosen went meanwhile: the plan looks again at those here.
        m_forming = false;
        fillPorts();
        return;
    }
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
    // An image takes the whole medium, whatever file system the pen holds.
    const quint64 imageSize =
        m_parameters.imageJob() && m_measuredImage ? quint64(qMax<qint64>(0, m_measuredImage->imageSize)) : 0;
    m_workers->run([this, candidates, estimate, format, fileSystem, job, drives, imageSize] {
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
            if (imageSize > 0) {
                const quint64 medium = drives ? drives->deviceSize(letter) : 0;
                if (medium < imageSize) {
                    const QString sizeText = formatSize(qint64(imageSize), 4, 0);
                    verdict.cause = tr("not enough disk space: a pen needs at least %1").arg(sizeText);
                    verdict.refusal.text =
                        tr("The USB pen %1 is smaller than the image. It should have at least %2.").arg(letter).arg(sizeText);
                    verdict.ejected = turnAway(letter, &verdict.ejectFailure);
                }
                verdicts.append(verdict);
                continue;
            }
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
    if (m_aborted || !m_jobRunning || !m_forming)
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
    const bool formed =
        m_forced || m_parameters.continuousPorts ? !kept.isEmpty() && wanted > 0 : kept.size() >= wanted && wanted > 0;
    if (!formed) {
        m_forming = false;
        if (m_parameters.continuousPorts)
            fillPorts();
        else
            needMorePens();
        return;
    }
    kept = kept.mid(0, wanted);
    m_forming = false;

    auto set = std::make_unique<Set>();
    set->ticket = ++m_set;
    set->pens = kept;
    set->files = std::make_shared<const FileList>(*m_fileList);
    for (const SpaceVerdict &verdict : verdicts) {
        if (kept.contains(verdict.letter)) {
            PenRun &pen = set->run[verdict.letter];
            pen.identity = verdict.identity;
            pen.device = verdict.device;
            pen.size = verdict.size;
            pen.port = portKey(verdict.letter);
        }
    }
    if (m_parameters.imageJob())
        set->image = std::make_shared<ImageDigests>();
    set->pipeline = m_workers->take(int(kept.size()), set->ticket, m_parameters.imageJob());
    m_pens.manualRemove.append(kept);
    m_pens.onWork.append(kept);
    Set &started = *set;
    m_sets.push_back(std::move(set));
    // With each port on its own the lamps keep the job's layout: other sets
    // still run in it.
    if (!m_parameters.continuousPorts)
        Q_EMIT startCopyWith(int(kept.size()), kept);
    beforeCopy(started);
    // Pens that arrived while this set was formed take the ports left.
    if (m_parameters.continuousPorts && m_jobRunning)
        fillPorts();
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
    // With each port on its own, a pen starts without waiting for others.
    if (m_parameters.continuousPorts)
        return;
    const JobState state = jobState();
    if (state != WaitingForPens && state != SetFinished)
        return;
    forgetSets();
    m_forming = true;
    m_forced = true;
    if (m_pens.plugged.isEmpty()) {
        m_forming = false;
        needMorePens();
        return;
    }
    startPreparation();
}

int Monitor::needMorePens()
{
    Q_EMIT enableForce(true);
    if (!m_parameters.continuousPorts)
        forgetSets();
    m_forming = false;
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
    const JobState state = jobState();
    if (state != WaitingForPens && state != SetFinished)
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

    // A pen of a set that arrives after its copy and before its eject was
    // pulled in between: its volume may be the same, but what the check read
    // or the eject flushes is no longer known to be on it.
    if (Set *set = setHolding(letter); set && PenFlow::pastCopy(set->run.value(letter))) {
        penLost(*set, letter, tr("the pen was removed"));
        return;
    }

    if (m_parameters.continuousPorts) {
        fillPorts();
        return;
    }
    if (waitsForPens() && needMorePens() == 0)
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
    if (Set *set = setHolding(letter, true); set && !set->run.value(letter).ejecting) {
        // What stands at the letter now (another pen, a link) says it best.
        const QString change = m_drives ? m_drives->identityChange(letter, set->run.value(letter).identity) : QString();
        penLeft(letter, change.isEmpty() ? tr("the pen was removed") : change);
        return;
    }

    if (m_parameters.continuousPorts) {
        fillPorts();
        return;
    }
    if (m_pens.manualRemove.isEmpty() && waitsForPens() && needMorePens() == 0)
        launchSet();
}

OperationSettings Monitor::operationSettings(const Set &set) const
{
    OperationSettings settings;
    settings.formatEnabled = m_parameters.format;
    settings.labelEnabled = !m_parameters.label.isEmpty();
    settings.integrityEnabled = m_parameters.integrity;
    settings.virusProtectionEnabled = m_parameters.virusProtection;
    settings.ejectEnabled = true;
    settings.fileSystem = m_parameters.fileSystem;
    settings.files = *set.files;
    settings.integrityMode = m_parameters.integrityMode;
    settings.label = m_parameters.label;
    settings.sourcePath = m_parameters.sourcePath;
    settings.image = set.image;
    settings.imageSha256 = m_expectedSha256;
    if (set.image) {
        // An image brings its own file systems and labels; its pens are
        // always read back.
        settings.formatEnabled = false;
        settings.labelEnabled = false;
        settings.virusProtectionEnabled = false;
        settings.integrityEnabled = true;
    }
    return settings;
}

void Monitor::beforeCopy(Set &set)
{
    m_progress.startClock();

    Q_EMIT updateProgressLabel(int(set.pens.size()), int(m_report->successfulPens().size()), m_parameters.totalCopies);
    JobProgress::Weights weights;
    const bool image = m_parameters.imageJob();
    if (m_parameters.format && !image)
        weights.beforeCopy += OperationTable::weight(PenOperation::Format);
    if (!m_parameters.label.isEmpty() && !image)
        weights.beforeCopy += OperationTable::weight(PenOperation::Label);
    if (m_parameters.integrity || image)
        weights.check = m_parameters.integrityMode == IntegrityMode::Md5 || image
                            ? OperationTable::weight(PenOperation::Integrity)
                            : QuickCheckWeight;
    weights.afterCopy = OperationTable::weight(PenOperation::Eject)
                        + (m_parameters.virusProtection && !image ? OperationTable::weight(PenOperation::VirusProtection) : 0.0);
    if (m_parameters.continuousPorts) {
        m_progress.addPens(set.pens, weights);
        m_report->addPens(set.pens);
    } else {
        m_progress.startSet(set.pens, weights);
        m_report->beginSet(set.pens);
    }
    Q_EMIT startProgressBars(m_progress.overallRange(), m_progress.setRange());
    m_progress.emitValues();

    m_forced = false;
    set.step = SetStep::BeforeCopy;
    set.started = m_jobClock.elapsed();
    for (QChar letter : std::as_const(set.pens)) {
        const PenRun &pen = set.run[letter];
        Q_EMIT setPenOnCopy(letter);
        Q_EMIT penStateChanged(letter, PenState::InSet, QString());
        m_penReport.begin(letter, pen.device, pen.size, portName(letter));
    }

    const OperationSettings settings = operationSettings(set);
    const QList<QPointer<OperationsThread>> &workers = set.pipeline->operations;
    for (int i = 0; i < workers.size() && i < set.pens.size(); ++i)
        workers.at(i)->startBeforeCopy(set.pens.at(i), settings, set.ticket, set.run.value(set.pens.at(i)).identity);
}

bool Monitor::setRunning(const Set &set)
{
    // A pen that left is through with the set, but for the end of its copy,
    // which the set waits for.
    for (const PenRun &pen : set.run) {
        if (pen.stage != PenStage::Ended && (!pen.left || pen.stage == PenStage::Copying))
            return true;
    }
    return false;
}

Monitor::JobState Monitor::jobState() const
{
    if (!m_jobRunning)
        return m_ended;
    if (anySetRunning())
        return Running;
    if (m_forming)
        return m_forced ? Forced : Starting;
    return m_sets.empty() ? WaitingForPens : SetFinished;
}

void Monitor::apply(Set &set, QChar letter, const PenEvent &event)
{
    const auto it = set.run.constFind(letter);
    if (it == set.run.constEnd() || !setRunning(set))
        return;
    const PenFlow::Transition t = PenFlow::next(*it, event);
    set.run[letter] = t.pen;
    const PenFlow::Actions actions = t.actions;

    if (actions & PenFlow::LogStarted) {
        const PenOperation operation = event.kind == PenEvent::CopyStarts ? PenOperation::Copy : event.operation;
        messageLog(m_table.started(letter, operation, m_parameters.label));
    }
    if (actions & PenFlow::LogFinished) {
        const PenOperation operation = event.kind == PenEvent::CopyDone ? PenOperation::Copy : event.operation;
        messageLog(m_table.finished(letter, operation, event.ok, event.text));
    }
    if (actions & PenFlow::SayLeft) {
        m_report->setCopyStatus(letter, Failed);
        messageLog(bold(tr("The USB pen %1 left while its set was processed (%2); it counts as failed.")
                            .arg(letter)
                            .arg(t.reason)));
    }
    if (actions & PenFlow::SayFileFailed) {
        messageLog(bold(tr("Drive %1: %2").arg(letter).arg(event.text)));
        // Its copy cannot be good any more: it is no work left, and no copy.
        m_progress.penFailed(letter);
    }
    if (actions & PenFlow::RecordCheck)
        m_penReport.checked(letter, event.ok);
    if (actions & PenFlow::SayFailed)
        messageLog(tr("Pen %1 failed (%2); it goes no further and is ejected.").arg(letter).arg(t.reason));
    if (actions & PenFlow::Fail)
        showFailed(letter, t.reason);
    if (actions & PenFlow::Show)
        Q_EMIT penStateChanged(letter, t.shown, QString());
    if (actions & PenFlow::ResetProgress)
        Q_EMIT penProgress(letter, 0);
    if (actions & PenFlow::AddProgress)
        m_progress.addBeforeCopy(letter, OperationTable::weight(event.operation));
    if (actions & PenFlow::Finish) {
        if (PenFlow::good(t.pen))
            m_progress.penDone(letter);
        m_penReport.finish(letter, copyCounts(letter));
    }
    if (actions & PenFlow::StopOperations) {
        const qsizetype worker = set.pens.indexOf(letter);
        if (worker < set.pipeline->operations.size() && set.pipeline->operations.at(worker))
            set.pipeline->operations.at(worker)->abortOperations();
    }
    // With each port on its own, a pen through with its set gives its port
    // and its place in the counts back at once: its letter may come back
    // as another pen while the set still runs.
    if (m_parameters.continuousPorts && (actions & (PenFlow::Finish | PenFlow::SayLeft))) {
        if (PenFlow::good(t.pen))
            m_copyTimes.insert(t.pen.port, m_jobClock.elapsed() - set.started);
        // A pen that ended had its row closed above; one that left has it
        // closed now, before its letter can name another pen.
        if (actions & PenFlow::SayLeft)
            m_penReport.finish(letter, copyCounts(letter));
        m_report->commitPen(letter);
        m_copiesDone = int(m_report->successfulPens().size());
        m_pens.onWork.removeAll(letter);
        m_progress.dropPen(letter, m_copiesDone);
        Q_EMIT startProgressBars(m_progress.overallRange(), m_progress.setRange());
        Q_EMIT updateProgressLabel(pensInFlight(), m_copiesDone, m_parameters.totalCopies);
    }
    // With each port on its own the port just freed takes its next pen at
    // once, though the rest of its set still runs.
    const bool portFreed = m_parameters.continuousPorts && (actions & (PenFlow::Finish | PenFlow::SayLeft));
    if (actions & PenFlow::StepOver)
        stepOver(set);
    if (portFreed && m_jobRunning)
        fillPorts();
}

void Monitor::stepOver(Set &set)
{
    // With each port on its own the pens of a set start their copy
    // together, from one read, and nothing more: each goes on from its copy
    // as soon as it has it.
    if (m_parameters.continuousPorts && set.step == SetStep::Copy) {
        for (int i = 0; i < set.pens.size(); ++i) {
            if (set.run.value(set.pens.at(i)).stage == PenStage::Copied)
                handOverAfterCopy(set, i);
        }
    }
    for (const PenRun &pen : std::as_const(set.run)) {
        if (PenFlow::owesStep(pen))
            return;
    }
    switch (set.step) {
    case SetStep::BeforeCopy:
        copy(set);
        break;
    case SetStep::Copy:
        afterCopy(set);
        break;
    case SetStep::AfterCopy:
        setDone(set);
        break;
    }
}

void Monitor::copy(Set &set)
{
    set.step = SetStep::Copy;
    const QList<QPointer<TargetWriter>> &writers = set.pipeline->writers;
    int n = 0;
    for (int i = 0; i < set.pens.size(); ++i) {
        const QChar letter = set.pens.at(i);
        // A pen that failed or left before the copy gets none.
        const bool takes = i < writers.size() && PenFlow::takesCopy(set.run.value(letter));
        apply(set, letter, {PenEvent::CopyStarts, {}, true, QString()});
        if (!takes)
            continue;
        writers.at(i)->setLetter(letter, set.run.value(letter).identity, bool(set.image));
        ++n;
    }
    if (n == 0) {
        afterCopy(set);
        return;
    }
    set.pipeline->queue->setConsumers(n);
    if (set.image)
        set.pipeline->imageReader->setImage(*set.files, set.image);
    else
        set.pipeline->reader->setFileList(*set.files);
    // Pens that get no copy need not wait for the others'.
    if (m_parameters.continuousPorts)
        stepOver(set);
}

void Monitor::sourceFileFailed(Set &set, const QString &sourcePath, const QString &reason)
{
    const QString file = QDir::toNativeSeparators(sourcePath);
    set.sourceFailures.append(tr("%1 (%2)").arg(file, reason));
    messageLog(bold(tr("The source file %1 cannot be copied: %2.").arg(file, reason)));
}

void Monitor::penLost(Set &set, QChar letter, const QString &reason)
{
    apply(set, letter, {PenEvent::Left, {}, false, reason});
}

void Monitor::penLeft(QChar letter, const QString &reason)
{
    // The start of the pen's eject may still be on its way from its worker,
    // sent before what was seen here: the pen is judged after it.
    Set *set = setHolding(letter, true);
    if (!set)
        return;
    const quint64 ticket = set->ticket;
    QMetaObject::invokeMethod(
        this,
        [this, letter, reason, ticket] {
            if (Set *set = setOf(ticket))
                penLost(*set, letter, reason);
        },
        Qt::QueuedConnection);
}

void Monitor::penRefused(QChar letter, const QString &reason)
{
    if (m_pens.isExcluded(letter))
        return;
    if (Set *set = setHolding(letter, true); set && !set->run.value(letter).ejecting) {
        penLeft(letter, reason);
        return;
    }
    messageLog(bold(tr("The USB pen %1 cannot be used: %2.").arg(letter).arg(reason)));
}

void Monitor::fileFailed(Set &set, QChar letter, const QString &relativePath, const QString &reason)
{
    if (set.run.value(letter).left)
        return;
    // A pen pulled out fails its writes: that it left is all there is to say.
    if (const QString change = penChange(set, letter); !change.isEmpty()) {
        penLost(set, letter, change);
        return;
    }
    const QString failure = relativePath.isEmpty() ? reason : tr("%1: %2").arg(relativePath, reason);
    apply(set, letter, {PenEvent::FileFailed, PenOperation::Copy, false, failure});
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

QString Monitor::penChange(const Set &set, QChar letter) const
{
    const auto it = set.run.constFind(letter);
    if (!m_drives || it == set.run.constEnd() || it->ejecting)
        return {};
    return m_drives->identityChange(letter, it->identity);
}

void Monitor::copyResult(Set &set, QChar letter, bool result)
{
    // A pen pulled out fails its copy: that it left is all there is to say.
    if (!result && !set.run.value(letter).left) {
        if (const QString change = penChange(set, letter); !change.isEmpty())
            penLost(set, letter, change);
    }
    QString reason;
    if (!result && !set.sourceFailures.isEmpty())
        reason = tr("the source file %1 could not be copied").arg(set.sourceFailures.constFirst());
    else if (!result)
        reason = set.run.value(letter).copyFailure;
    apply(set, letter, {PenEvent::CopyDone, PenOperation::Copy, result, reason});
}

void Monitor::afterCopy(Set &set)
{
    set.step = SetStep::AfterCopy;
    int handedOver = 0;
    for (int i = 0; i < set.pens.size(); ++i) {
        if (handOverAfterCopy(set, i))
            ++handedOver;
    }
    // Pens handed over one by one owe the end of their steps all the same.
    const bool owed =
        std::any_of(set.run.cbegin(), set.run.cend(), [](const PenRun &pen) { return PenFlow::owesStep(pen); });
    if (handedOver == 0 && !owed)
        setDone(set);
}

bool Monitor::handOverAfterCopy(Set &set, int i)
{
    const QList<QPointer<OperationsThread>> &workers = set.pipeline->operations;
    const QChar letter = set.pens.value(i);
    const PenRun pen = set.run.value(letter);
    if (i >= workers.size() || pen.stage != PenStage::Copied || !PenFlow::takesAfterCopy(pen))
        return false;
    // A pen that failed goes no further than its eject.
    OperationSettings ejectOnly;
    ejectOnly.ejectEnabled = true;
    set.run[letter] = PenFlow::next(pen, {PenEvent::AfterCopyStarts, {}, true, QString()}).pen;
    workers.at(i)->startAfterCopy(letter, pen.failed() ? ejectOnly : operationSettings(set), set.ticket, pen.identity);
    return true;
}

void Monitor::operationStarted(QChar letter, PenOperation operation, quint64 ticket)
{
    if (Set *set = setOf(ticket))
        apply(*set, letter, {PenEvent::Started, operation, true, QString()});
}

void Monitor::operationFinished(QChar letter, PenOperation operation, bool ok, const QString &reason, quint64 ticket)
{
    Set *set = setOf(ticket);
    if (!set || !set->run.contains(letter)) {
        qCDebug(lcMonitor) << "late result of" << letter << "dropped";
        return;
    }
    // A pen pulled out fails what was done to it: that it left is all there
    // is to say. Only before the copy: after it, the pen's own eject may have
    // taken it away already, its start still on its way; and a format may
    // give the volume a new identity and then fail.
    if (!ok && !set->run.value(letter).left && set->step == SetStep::BeforeCopy && operation == PenOperation::Label) {
        if (const QString change = penChange(*set, letter); !change.isEmpty())
            penLost(*set, letter, change);
    }
    apply(*set, letter, {PenEvent::Finished, operation, ok, reason});
}

void Monitor::setDone(Set &set)
{
    m_workers->release(set.pipeline);
    // A pen counts once all its operations are in, and only if none failed:
    // a copy that fails its check afterwards is no copy. With each port on
    // its own, pens of other sets are still on their way.
    m_copiesDone = m_parameters.continuousPorts ? int(m_report->successfulPens().size()) : m_report->successfulCount();
    // With each port on its own every pen was told as it went through, and
    // its letter may already be another pen's.
    if (!m_parameters.continuousPorts) {
        for (QChar letter : std::as_const(set.pens))
            m_penReport.finish(letter, copyCounts(letter));
    }

    // A failure that does not depend on the pen would fail every pen of
    // every set, and a source that changes under the copy gives pens that
    // match no state of it: the job stops with its cause instead.
    if (set.image && !m_expectedSha256.isEmpty() && set.image->complete()
        && set.image->sha256Hex().compare(m_expectedSha256, Qt::CaseInsensitive) != 0) {
        stopJob(tr("the disk image %1 has the SHA-256 %2, not the expected %3; no pen of it counts")
                    .arg(QDir::toNativeSeparators(m_parameters.sourceImage), set.image->sha256Hex(),
                         m_expectedSha256));
        return;
    }
    if (!set.sourceFailures.isEmpty()) {
        stopJob(tr("the source file %1 could not be copied; the source must stay readable and unchanged while "
                   "the job runs")
                    .arg(set.sourceFailures.constFirst()));
        return;
    }
    QString common;
    const bool anyLeft = std::any_of(set.run.cbegin(), set.run.cend(), [](const PenRun &pen) { return pen.left; });
    if (!anyLeft && !set.pens.isEmpty()) {
        common = set.run.value(set.pens.constFirst()).failure;
        for (QChar letter : std::as_const(set.pens)) {
            if (set.run.value(letter).failure != common)
                common.clear();
        }
    }
    if (!common.isEmpty() && (set.pens.size() > 1 || common == m_lastSetFailure)) {
        stopJob(tr("every pen of the set failed the same way (%1), so the cause is not the pens").arg(common));
        return;
    }
    m_lastSetFailure = common;

    if (m_parameters.continuousPorts) {
        continuousSetDone(set);
        return;
    }

    if (m_copiesDone >= m_parameters.totalCopies) {
        finishJob();
        return;
    }

    Q_EMIT enableForce(true);
    m_report->commitSet();
    Q_EMIT updateProgressLabel(0, int(m_report->successfulPens().size()), m_parameters.totalCopies);
    m_progress.endSet(int(m_report->successfulPens().size()));
    m_pens.onWork.clear();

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

bool Monitor::waitsForPens() const
{
    const JobState state = jobState();
    return state == WaitingForPens || state == SetFinished;
}

void Monitor::connectReader(JobWorkers::Pipeline *pipeline)
{
    SourceReader *reader = pipeline->reader;
    connect(this, &Monitor::emitabortProcess, reader, &SourceReader::abortCopy);
    connect(
        reader, &SourceReader::sourceFileFailed, this,
        [this, pipeline](const QString &path, const QString &reason) {
            if (Set *set = setOf(pipeline->ticket))
                sourceFileFailed(*set, path, reason);
        },
        Qt::QueuedConnection);
    connect(
        reader, &SourceReader::linkSkipped, this,
        [this, pipeline](const QString &path, const QString &reason) {
            if (setOf(pipeline->ticket))
                messageLog(tr("The link %1 is left out: %2").arg(path, reason));
        },
        Qt::QueuedConnection);
}

void Monitor::connectImageReader(JobWorkers::Pipeline *pipeline)
{
    ImageReader *reader = pipeline->imageReader;
    connect(this, &Monitor::emitabortProcess, reader, &ImageReader::abortCopy);
    connect(
        reader, &ImageReader::imageFailed, this,
        [this, pipeline](const QString &reason) {
            if (Set *set = setOf(pipeline->ticket))
                sourceFileFailed(*set, m_parameters.sourceImage, reason);
        },
        Qt::QueuedConnection);
}

void Monitor::connectWorkers(JobWorkers::Pipeline *pipeline, TargetWriter *writer, OperationsThread *worker)
{
    const auto queued = Qt::QueuedConnection;
    // A writer's reports belong to the set its pipeline serves; an
    // operations worker's carry their set's ticket.
    const auto copying = [this, pipeline](QChar letter) -> Set * {
        Set *set = setOf(pipeline->ticket);
        if (!set || !set->run.contains(letter) || set->run.value(letter).stage != PenStage::Copying)
            return nullptr;
        return set;
    };
    connect(
        writer, &TargetWriter::finishedCopyResult, this,
        [this, copying](QChar letter, bool result) {
            if (Set *set = copying(letter))
                copyResult(*set, letter, result);
            else
                qCDebug(lcMonitor) << "late copy result of" << letter << "dropped";
        },
        queued);
    connect(
        writer, &TargetWriter::fileFailed, this,
        [this, copying](QChar letter, const QString &path, const QString &reason) {
            if (Set *set = copying(letter))
                fileFailed(*set, letter, path, reason);
        },
        queued);
    connect(
        writer, &TargetWriter::progressed, this,
        [this, copying](QChar letter, int units) {
            Set *set = copying(letter);
            if (set && !set->run.value(letter).left)
                m_progress.addCopied(letter, units);
        },
        queued);
    connect(
        writer, &TargetWriter::penLost, this,
        [this, copying](QChar letter, const QString &reason) {
            if (Set *set = copying(letter))
                penLost(*set, letter, reason);
        },
        queued);
    connect(this, &Monitor::emitabortProcess, writer, &TargetWriter::abort);

    connect(worker, &OperationsThread::operationStarted, this, &Monitor::operationStarted, queued);
    connect(worker, &OperationsThread::operationFinished, this, &Monitor::operationFinished, queued);
    connect(
        worker, &OperationsThread::operationProgress, this,
        [this](QChar letter, PenOperation operation, int percent, quint64 ticket) {
            Set *set = setOf(ticket);
            if (!set || !set->run.contains(letter) || set->run.value(letter).left
                || operation != PenOperation::Integrity)
                return;
            m_progress.setChecked(letter, percent);
            Q_EMIT penProgress(letter, percent);
        },
        queued);
    connect(
        worker, &OperationsThread::beforeCopyFinished, this,
        [this](QChar letter, const QString &identity, quint64 ticket) {
            if (Set *set = setOf(ticket))
                apply(*set, letter, {PenEvent::BeforeCopyDone, {}, true, identity});
        },
        queued);
    connect(
        worker, &OperationsThread::afterCopyFinished, this,
        [this](QChar letter, quint64 ticket) {
            if (Set *set = setOf(ticket))
                apply(*set, letter, {PenEvent::AfterCopyDone, {}, true, QString()});
        },
        queued);
    connect(
        worker, &OperationsThread::penLost, this,
        [this](QChar letter, const QString &reason, quint64 ticket) {
            if (Set *set = setOf(ticket))
                penLost(*set, letter, reason);
        },
        queued);
    connect(this, &Monitor::emitabortProcess, worker, &OperationsThread::abortOperations);
}

void Monitor::fillPorts()
{
    if (!m_jobRunning || m_forming)
        return;
    const int wanted = step();
    if (wanted == 0)
        return;
    const Tools::PenList ready = m_pens.effective();
    Tools::PenList start;
    Tools::PenList waiting;
    if (!ready.isEmpty()) {
        // Pens beyond the free ports wait for a port anyway.
        const Tools::PenList offered = ready.mid(0, std::max(0, m_parameters.portsUsb - pensInFlight()));
        start = pensToStart(offered);
        for (QChar letter : offered) {
            if (start.contains(letter))
                continue;
            waiting.append(letter);
            if (!m_waiting.contains(letter))
                messageLog(tr("The USB pen %1 waits: faster ports make the last copies sooner.").arg(letter));
        }
    }
    m_waiting = waiting;
    m_chosen = start;
    // The operator hears again only when more ports wait for pens than the
    // last prompt said: a pen plugged answers a prompt, a port freed asks.
    const int need = portsToFill();
    const int asked = m_asked;
    m_asked = need;
    if (!start.isEmpty()) {
        launchSet();
        return;
    }
    Q_EMIT enableForce(true);
    if (need > asked)
        messageLog(bold(tr("Please insert %n more USB pen(s).", nullptr, need)));
}

int Monitor::portsToFill() const
{
    // A pen that waits for faster ports gives none of the copies asked for,
    // but holds its port all the same.
    const int ready = m_pens.effectiveCount();
    const int wanted = step() - (ready - int(m_waiting.size()));
    const int free = m_parameters.portsUsb - pensInFlight() - ready;
    return std::max(0, std::min(wanted, free));
}

QString Monitor::portKey(QChar letter) const
{
    const QString port = m_drives ? m_drives->port(letter) : QString();
    return port.isEmpty() ? QString(letter) : port;
}

Tools::PenList Monitor::pensToStart(const Tools::PenList &ready) const
{
    const int inFlight = pensInFlight();
    const int copies = m_parameters.totalCopies - m_copiesDone - inFlight;
    const qint64 now = m_jobClock.elapsed();
    QSet<QString> taken;
    QList<CopyPlan::Ready> pens;
    for (QChar letter : ready) {
        const QString port = portKey(letter);
        taken.insert(port);
        pens.append({letter, m_copyTimes.value(port)});
    }
    QList<CopyPlan::Busy> busy;
    for (const auto &set : m_sets) {
        for (const PenRun &pen : set->run) {
            const qint64 time = m_copyTimes.value(pen.port);
            if (pen.stage != PenStage::Ended && !pen.left) {
                taken.insert(pen.port);
                busy.append({set->started + time, time});
            }
        }
    }
    // A port whose pen has just gone takes the next one once the operator
    // plugs it (the job asks for it): its pace counts, after that moment,
    // as long as the job has room for it.
    int room = m_parameters.portsUsb - inFlight - int(ready.size());
    for (auto it = m_copyTimes.cbegin(); it != m_copyTimes.cend() && room > 0; ++it) {
        if (taken.contains(it.key()))
            continue;
        busy.append({now + NextPenDelayMs, it.value()});
        --room;
    }
    return CopyPlan::toStart(now, copies, pens, busy);
}

int Monitor::pensInFlight() const
{
    int pens = 0;
    for (const auto &set : m_sets) {
        for (const PenRun &pen : set->run) {
            if (pen.stage != PenStage::Ended && !pen.left)
                ++pens;
        }
    }
    return pens;
}

Monitor::Set *Monitor::setOf(quint64 ticket) const
{
    if (!m_jobRunning || ticket == 0)
        return nullptr;
    for (const auto &set : m_sets) {
        if (set->ticket == ticket && setRunning(*set))
            return set.get();
    }
    return nullptr;
}

Monitor::Set *Monitor::setHolding(QChar letter, bool evenLeft) const
{
    if (!m_jobRunning)
        return nullptr;
    for (const auto &set : m_sets) {
        const auto it = set->run.constFind(letter);
        if (it != set->run.constEnd() && it->stage != PenStage::Ended && (evenLeft || !it->left) && setRunning(*set))
            return set.get();
    }
    return nullptr;
}

bool Monitor::anySetRunning() const
{
    if (!m_jobRunning)
        return false;
    return std::any_of(m_sets.begin(), m_sets.end(), [](const auto &set) { return setRunning(*set); });
}

void Monitor::continuousSetDone(Set &set)
{
    dropSet(set);
    if (m_copiesDone >= m_parameters.totalCopies) {
        // Pens still running finish; the job ends with the last of them.
        if (!anySetRunning())
            finishJob();
        return;
    }
    if (!anySetRunning())
        m_progress.stopClock();
    fillPorts();
}

void Monitor::forgetSets()
{
    for (const auto &set : m_sets)
        m_workers->release(set->pipeline);
    m_sets.clear();
}

void Monitor::dropSet(const Set &set)
{
    m_workers->release(set.pipeline);
    m_sets.erase(std::remove_if(m_sets.begin(), m_sets.end(), [&set](const auto &s) { return s.get() == &set; }),
                 m_sets.end());
}

void Monitor::endJob()
{
    m_progress.stopClock();
    m_report->setElapsed(m_progress.elapsedMs());
    m_report->finishJob();
    m_ended = Finished;
    m_jobRunning = false;
    m_forming = false;
    m_pens.onWork.clear();
    forgetSets();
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
    // Pens of the sets whose last step had not ended are left unfinished;
    // one that failed or left was said to already.
    const QString aborted = tr("the job was aborted");
    Tools::PenList unfinished;
    Tools::PenList setPens;
    QList<AbstractThread *> workers;
    for (const auto &set : m_sets) {
        if (!m_jobRunning || !setRunning(*set))
            continue;
        for (int i = 0; i < set->pens.size(); ++i) {
            const QChar letter = set->pens.at(i);
            const PenRun &pen = set->run[letter];
            // With each port on its own a pen through with its set was told
            // as it went, and its letter may already be another pen's.
            if (m_parameters.continuousPorts && (pen.stage == PenStage::Ended || pen.left))
                continue;
            setPens.append(letter);
            const PenFlow::Transition t =
                PenFlow::next(set->run.value(letter), {PenEvent::Aborted, {}, false, aborted});
            if (t.actions & PenFlow::Abandon)
                unfinished.append(letter);
            workers << set->pipeline->writers.value(i) << set->pipeline->operations.value(i);
        }
    }
    m_ended = Aborted;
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
    m_forming = false;
    m_pens.onWork.clear();
    forgetSets();
    messageLog(bold(tr("Process is aborted.")));
    for (QChar letter : std::as_const(unfinished)) {
        messageLog(m_table.finished(letter, operationInHand(letter), false, aborted));
        Q_EMIT penStateChanged(letter, PenState::Failed, aborted);
        m_penReport.abandon(letter, aborted);
    }
    for (QChar letter : std::as_const(setPens))
        m_penReport.finish(letter, copyCounts(letter));
    // The readers drop their files and empty their queues, so the next set
    // starts from a free queue and an idle reader.
    Q_EMIT emitabortProcess();
    m_progress.stopClock();
    m_report->setElapsed(m_progress.elapsedMs());
    releasePens();
    m_incomplete = unfinished;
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
    m_workers->stop();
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
