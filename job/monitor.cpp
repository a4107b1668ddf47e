#include "job/monitor.h"

#include "copy/fifodatabuffer.h"
#include "copy/formatsize.h"
#include "copy/preprocessthread.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "drive/ejectdrive.h"
#include "drive/operationsettings.h"
#include "drive/operationsthread.h"
#include "drive/penprotection.h"
#include "feedback/systemtray.h"
#include "job/processreport.h"
#include "platform/drivebackend.h"
#include "platform/platform.h"

#include <QDir>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTime>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMonitor, "vexo.job.monitor", QtInfoMsg)

namespace {

QString lettersText(const Tools::PenList &letters)
{
    return QString(letters.constData(), letters.size());
}

QString bold(const QString &text)
{
    return QStringLiteral("<b>") + text + QStringLiteral("</b>");
}

void raisePoolLimit(int threads)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() + threads);
}

} // namespace

Monitor::Monitor(QObject *parent)
    : QObject(parent)
    , tray(SystemTray::instance())
    , report(ProcessReport::instance())
{
    excludedLetters.append(driveOfPath(QDir::currentPath()));

    penProtection = new PenProtection(Platform::drives(), this);
    connect(penProtection, &PenProtection::penPlug, this, &Monitor::setPenPlugIn);
    connect(penProtection, &PenProtection::penUnplug, this, &Monitor::setPenPlugOut);

    pluggedPens = penProtection->drives();
    for (QChar letter : std::as_const(excludedLetters))
        pluggedPens.removeAll(letter);

    preProcess = new PreProcessThread([this] { doStart(); }, this);
    connect(preProcess, &PreProcessThread::preprocessFinished, this, &Monitor::doStartFinished,
            Qt::QueuedConnection);

    fifo = new FifoDataBuffer(2, this);
    reader = new SourceReader(fifo, this);
    connect(this, &Monitor::emitabortProcess, reader, &SourceReader::abortCopy);
    raisePoolLimit(1);
    QThreadPool::globalInstance()->start(reader);

    clock.setInterval(1000);
    connect(&clock, &QTimer::timeout, this, &Monitor::processTimer);

    createWorkers(2);
}

Monitor::~Monitor()
{
    // Workers still running on the pool would outlive the objects they use.
    waitForThredsDone();
    if (preProcess)
        preProcess->wait();
}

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

int Monitor::missingPens() const
{
    if (!jobRunning || (state != WaitingForPens && state != SetFinished))
        return 0;
    return std::max(0, step() - effectivePluginPens());
}

int Monitor::step() const
{
    return std::min(parameters.portsUsb, std::max(0, parameters.totalCopies - copiesDone));
}

void Monitor::createWorkers(int n)
{
    raisePoolLimit(2 * n);
    QThreadPool *pool = QThreadPool::globalInstance();
    for (int i = 0; i < n; ++i) {
        auto *writer = new TargetWriter(fifo, Platform::drives(), this);
        pool->start(writer);
        writers.append(writer);
        connect(fifo, &FifoDataBuffer::newBlock, writer, &TargetWriter::wakeUp);
        connect(writer, &TargetWriter::finishedCopyResult, this, &Monitor::copyResult, Qt::QueuedConnection);
        connect(writer, &TargetWriter::fileCopied, this, &Monitor::incProgressBar, Qt::QueuedConnection);
        connect(this, &Monitor::emitabortProcess, writer, &TargetWriter::abort);

        auto *worker = new OperationsThread(this);
        pool->start(worker);
        operations.append(worker);
        const auto queued = Qt::QueuedConnection;
        connect(worker, &OperationsThread::startFormat, this, &Monitor::startFormat, queued);
        connect(worker, &OperationsThread::startLabel, this, &Monitor::startLabel, queued);
        connect(worker, &OperationsThread::startVirusProtection, this, &Monitor::startVirusProtection, queued);
        connect(worker, &OperationsThread::startIntegrity, this, &Monitor::startIntegrity, queued);
        connect(worker, &OperationsThread::startEject, this, &Monitor::startEject, queued);
        connect(worker, &OperationsThread::doFormatResult, this, &Monitor::formatResult, queued);
        connect(worker, &OperationsThread::doLabelResult, this, &Monitor::labelResult, queued);
        connect(worker, &OperationsThread::doVirusProtectionResult, this, &Monitor::virusProtectionResult, queued);
        connect(worker, &OperationsThread::doIntegrityResult, this, &Monitor::integrityResult, queued);
        connect(worker, &OperationsThread::doEjectResult, this, &Monitor::ejectResult, queued);
        connect(worker, &OperationsThread::finishedOperationsStep1, this, &Monitor::operationsFinishedBeforeCopy,
                queued);
        connect(worker, &OperationsThread::finishedOperationsStep2, this, &Monitor::operationsFinishedAfterCopy,
                queued);
        connect(this, &Monitor::emitabortProcess, worker, &OperationsThread::abortOperations);
    }
    fifo->setConsumers(int(writers.size()));
}

void Monitor::start()
{
    qCDebug(lcMonitor).noquote() << "";
    qCDebug(lcMonitor).noquote() << "============";
    qCDebug(lcMonitor).noquote() << " START COPY ";
    qCDebug(lcMonitor).noquote() << "============";

    // An aborted preparation may still be winding down; it stops at its next
    // entry, and must be gone before this job's preparation can start.
    if (preProcess)
        preProcess->wait();

    {
        QMutexLocker locker(&lock);
        jobRunning = true;
        aborted = false;
        forced = false;
        timerStarted = false;
        state = Idle;
        copiesDone = 0;
    }
    if (!fileList.isEmpty())
        fileList.clear();
    report->clearLists();

    Q_EMIT enableForce(true);
    Q_EMIT startCopyWith(parameters.portsUsb, pluggedPens);
    Q_EMIT initProgressBars();
    Q_EMIT updateProgressLabel(parameters.portsUsb, 0, parameters.totalCopies);
    Q_EMIT updateTime(QStringLiteral("00:00:00"));

    if (pluggedPens.size() < parameters.portsUsb) {
        tray->showMessage(tr("Vexo need more USB pens.", "Title for System tray message"),
                          tr("Please insert more USB pens."), RemovePens);
        processNeedMorePens();
        return;
    }
    startPreparation();
}

void Monitor::startPreparation()
{
    // Forcing while the list is built would form a second set when the
    // preparation ends, so the force button waits for it.
    Q_EMIT enableForce(false);
    preProcess->start(QThread::InheritPriority);
}

bool Monitor::preparing() const
{
    return preProcess && preProcess->isRunning();
}

bool Monitor::isAborted()
{
    QMutexLocker locker(&lock);
    return aborted;
}

void Monitor::doStart()
{
    finishedCount = 0;
    report->clearHistory();
    messageLog(tr("Preparing vexo job..."));
    const FileList::AbortCheck abortCheck = [this] { return isAborted(); };
    fileList.clear();
    fileList.build(parameters.sourcePath, Platform::drives(), abortCheck);
    fileList.keepDigests(parameters.integrity && parameters.integrityMd5 == 1);
    fileList.computeUnits(abortCheck);
    initProgress();
}

void Monitor::initProgress()
{
    overallValue = 1;
    perSetValue = 1;
    overallMin = 1;
    overallMax = fileList.totalUnits() * parameters.totalCopies;
}

void Monitor::launchSet()
{
    state = Starting;
    if (!fileList.isEmpty())
        doStartFinished();
    else
        startPreparation();
}

void Monitor::autoContinue()
{
    launchSet();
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

    if (jobRunning && (state == WaitingForPens || state == SetFinished) && processNeedMorePens() == 0)
        launchSet();
}

void Monitor::setPenPlugOut(QChar letter)
{
    if (excludedLetters.contains(letter))
        return;
    pluggedPens.removeAll(letter);
    manualRemovePens.removeAll(letter);
    tracePenTable("== Pen unplug ==", letter, "================");
    Q_EMIT penPlugOut(letter);

    if (manualRemovePens.isEmpty() && jobRunning && (state == WaitingForPens || state == SetFinished)
        && processNeedMorePens() == 0)
        launchSet();
}

int Monitor::processNeedMorePens()
{
    Q_EMIT enableForce(true);
    state = WaitingForPens;
    const int effective = effectivePluginPens();
    const int wanted = step();
    // More pens than a set takes leave nothing to ask for: the set takes the
    // first ones and the rest wait for later sets.
    const int need = std::max(0, wanted - effective);
    if (need > 0)
        messageLog(bold(tr("Please insert %1 USB pen drive%2.")
                            .arg(need)
                            .arg(need > 1 ? QStringLiteral("s") : QString())));

    qCDebug(lcMonitor).noquote() << "";
    qCDebug(lcMonitor).noquote() << "== Need more pens ==";
    qCDebug(lcMonitor).noquote() << "plugIn              :" << lettersText(pluggedPens);
    qCDebug(lcMonitor).noquote() << "manualRemove        :" << lettersText(manualRemovePens);
    qCDebug(lcMonitor).noquote() << "onWork              :" << lettersText(onWorkPens);
    qCDebug(lcMonitor).noquote() << "effectivePluginPens :" << effective;
    qCDebug(lcMonitor).noquote() << "step                :" << wanted;
    qCDebug(lcMonitor).noquote() << "need                :" << need;
    return need;
}

void Monitor::doStartFinished()
{
    if (aborted)
        return;
    // The preparation's end is its thread's last act, so the list is whole
    // once the thread is gone; a preparation left over from an aborted job
    // may end here too, after the next job has formed its set.
    if (preProcess)
        preProcess->wait();
    if (state != Idle && state != Starting && state != Forced)
        return;

    Q_EMIT enableForce(false);
    tray->hideMessage();
    if (writers.size() < parameters.portsUsb)
        createWorkers(parameters.portsUsb - int(writers.size()));

    int wanted = step();
    if (forced)
        wanted = std::min(wanted, effectivePluginPens());
    onWorkPens = effectivePens().mid(0, wanted);

    const int kept = verifyFreeSpace();
    manualRemovePens.append(onWorkPens);
    Q_EMIT startCopyWith(int(onWorkPens.size()), onWorkPens);

    if (kept >= wanted && kept > 0)
        beforeCopyProcess();
    else
        processNeedMorePens();
}

int Monitor::verifyFreeSpace()
{
    const QString sizeText = formatSize(qint64(parameters.sourceSize), 4, 0);
    const Tools::PenList pens = onWorkPens;
    for (QChar letter : pens) {
        const quint64 total = penProtection ? penProtection->totalBytes(letter, true) : 0;
        const quint64 free = penProtection ? penProtection->freeBytes(letter, false) : 0;
        const quint64 available = parameters.format ? total : free;
        if (available >= parameters.sourceSize)
            continue;
        onWorkPens.removeAll(letter);
        if (parameters.sourceSize > total)
            messageLog(tr("The USB pen <%1> does not have enough disk space. It should have at least %2.")
                           .arg(letter)
                           .arg(sizeText));
        else
            messageLog(tr("The USB pen <%1> does not have enough free space. It should have at least %2 "
                          "available.")
                           .arg(letter)
                           .arg(sizeText));
        if (ejectDrive(letter)) {
            messageLog(bold(tr("Drive %1 is ejected.").arg(letter)));
        } else {
            manualRemovePens.append(letter);
            messageLog(tr("Drive %1 isn't ejected. <b>Remove manually.</b>").arg(letter));
        }
    }
    return int(onWorkPens.size());
}

void Monitor::forceContinue()
{
    // The preparation forms its own set when it ends.
    if (preparing()) {
        qCDebug(lcMonitor) << "force ignored while the job is prepared";
        return;
    }
    state = Forced;
    forced = true;
    if (pluggedPens.isEmpty()) {
        processNeedMorePens();
        return;
    }
    if (!fileList.isEmpty())
        doStartFinished();
    else
        startPreparation();
}

void Monitor::nextSet()
{
    if (!jobRunning)
        return;
    if (state != WaitingForPens && state != SetFinished)
        return;
    if (processNeedMorePens() != 0)
        return;
    launchSet();
}

OperationSettings Monitor::operationSettings() const
{
    OperationSettings settings;
    settings.formatEnabled = parameters.format;
    settings.labelEnabled = !parameters.label.isEmpty();
    settings.integrityEnabled = parameters.integrity;
    settings.virusProtectionEnabled = parameters.virusProtection;
    settings.ejectEnabled = true;
    settings.fileSystem = parameters.fileSystem;
    settings.files = fileList;
    settings.integrityMode = parameters.integrityMd5;
    settings.label = parameters.label;
    settings.sourcePath = parameters.sourcePath;
    return settings;
}

void Monitor::beforeCopyProcess()
{
    startTimer();

    const int pens = int(onWorkPens.size());
    perSetMin = 1;
    perSetMax = pens * fileList.totalUnits();
    Q_EMIT updateProgressLabel(pens, int(report->sucessfullPens().size()), parameters.totalCopies);
    Q_EMIT startProgressBars(qMakePair(overallMin, overallMax), qMakePair(perSetMin, perSetMax));
    emitProgressValues();

    forced = false;
    state = Running;
    finishedCount = 0;
    report->beginSet(onWorkPens);
    // The pen lamps turn yellow for the pens of the set being processed.
    for (QChar letter : std::as_const(onWorkPens))
        Q_EMIT setPenOnCopy(letter);

    const OperationSettings settings = operationSettings();
    for (int i = 0; i < operations.size() && i < onWorkPens.size(); ++i)
        operations.at(i)->startBeforeCopy(onWorkPens.at(i), settings);
}

void Monitor::operationsFinishedBeforeCopy()
{
    ++finishedCount;
    qCDebug(lcMonitor).noquote() << "STEP [2/3] finished :" << QStringLiteral("%1/%2").arg(finishedCount).arg(onWorkPens.size());
    if (finishedCount != onWorkPens.size())
        return;
    finishedCount = 0;
    copyProcess();
}

void Monitor::copyProcess()
{
    int n = 0;
    for (int i = 0; i < writers.size() && i < onWorkPens.size(); ++i) {
        const QChar letter = onWorkPens.at(i);
        report->setCopyStatus(letter, Processing);
        writers.at(i)->setLetter(letter);
        startCopy(letter);
        ++n;
    }
    finishedCount = 0;
    fifo->setConsumers(n);
    reader->setFileList(fileList);
}

void Monitor::copyResult(QChar letter, bool result)
{
    if (result && !aborted) {
        report->setCopyStatus(letter, Sucessfull);
        messageLog(tr("Copy process finished sucessefully for drive %1.").arg(letter));
    } else {
        report->setCopyStatus(letter, Failed);
        messageLog(bold(tr("Copy process failed for drive %1.").arg(letter)));
    }
    ++finishedCount;
    qCDebug(lcMonitor).noquote() << "STEP [1/3] copy finished:"
                                 << QStringLiteral("%1/%2").arg(finishedCount).arg(onWorkPens.size());
    if (finishedCount != onWorkPens.size())
        return;
    finishedCount = 0;
    afterCopyProcess();
}

void Monitor::afterCopyProcess()
{
    const OperationSettings settings = operationSettings();
    for (int i = 0; i < operations.size() && i < onWorkPens.size(); ++i)
        operations.at(i)->startAfterCopy(onWorkPens.at(i), settings);
}

void Monitor::operationsFinishedCopy()
{
    afterCopyProcess();
}

void Monitor::operationsFinishedAfterCopy()
{
    ++finishedCount;
    qCDebug(lcMonitor).noquote() << "STEP [3/3] finished :" << QStringLiteral("%1/%2").arg(finishedCount).arg(onWorkPens.size());
    if (finishedCount != onWorkPens.size())
        return;
    finishedCount = 0;

    // A pen counts once all its operations are in, and only if none failed:
    // a copy that fails its check afterwards is no copy.
    copiesDone = report->sucessfullCount();

    if (copiesDone < parameters.totalCopies) {
        Q_EMIT enableForce(true);
        report->commitSet();
        Q_EMIT updateProgressLabel(0, int(report->sucessfullPens().size()), parameters.totalCopies);
        perSetValue = perSetMin;
        emitProgressValues();
        state = SetFinished;
        onWorkPens.clear();

        if (pluggedPens.size() - manualRemovePens.size() >= step()) {
            nextSet();
            return;
        }
        stopTimer();
        Q_EMIT startCopyWith(step(), pluggedPens);
        const QString text = tr("Please remove USB pens from all drives and insert more %1 pen%2.",
                                "%1 - pen number; %2 - pen(s)")
                                 .arg(step())
                                 .arg(step() > 1 ? QStringLiteral("s") : QString());
        tray->showMessage(tr("Remove pens.", "Title for System tray message"), text, RemovePens);
        messageLog(bold(text));
        return;
    }

    qCDebug(lcMonitor).noquote() << "";
    qCDebug(lcMonitor).noquote() << "============";
    qCDebug(lcMonitor).noquote() << "  END COPY  ";
    qCDebug(lcMonitor).noquote() << "============";
    stopTimer();
    report->finishJob();
    overallValue = overallMax;
    perSetValue = perSetMax;
    emitProgressValues();
    state = Finished;
    jobRunning = false;
    fileList.clear();
    tray->showMessage(tr("Vexo job finished.", "Title for System tray message"), tr("Vexo job finished."), EndJob);

    const int sucessfull = int(report->sucessfullPens().size());
    const int fail = int(report->failedPens().size());
    qCDebug(lcMonitor).noquote() << "REPORT sucessfull:" << sucessfull << "fail:" << fail;
    qCDebug(lcMonitor).noquote() << "";
    Q_EMIT jobFinished(sucessfull, fail);
    report->clearLists();
    messageLog(bold(tr("Vexo job finished.")));
}

void Monitor::abortProcess()
{
    {
        QMutexLocker locker(&lock);
        state = Aborted;
        aborted = true;
        onWorkPens.clear();
    }
    messageLog(bold(tr("Process is aborted.")));
    // The reader drops its files and empties the queue, so the next set
    // starts from a free queue and an idle reader.
    Q_EMIT emitabortProcess();
    stopTimer();
}

void Monitor::waitForThredsDone()
{
    if (workersStopped)
        return;
    workersStopped = true;
    for (const QPointer<OperationsThread> &worker : std::as_const(operations))
        if (worker)
            worker->done();
    for (const QPointer<TargetWriter> &writer : std::as_const(writers))
        if (writer)
            writer->done();
    if (reader)
        reader->done();
    QThreadPool::globalInstance()->waitForDone();
}

void Monitor::startFormat(QChar letter)
{
    report->setFormatStatus(letter, Processing);
    messageLog(tr("Starting formating process for drive %1.").arg(letter));
}

void Monitor::startLabel(QChar letter)
{
    report->setLabelStatus(letter, Processing);
    messageLog(tr("Set label ( %1 ) for USB pen drive %2.").arg(parameters.label).arg(letter));
}

void Monitor::startCopy(QChar letter)
{
    report->setCopyStatus(letter, Processing);
    messageLog(tr("Starting copying process for drive %1.").arg(letter));
}

void Monitor::startVirusProtection(QChar letter)
{
    report->setVirusProtectionStatus(letter, Processing);
    messageLog(tr("Starting virus protection process for drive %1.").arg(letter));
}

void Monitor::startIntegrity(QChar letter)
{
    report->setIntegrityStatus(letter, Processing);
    messageLog(tr("Starting check integrity process for drive %1.").arg(letter));
}

void Monitor::startEject(QChar letter)
{
    report->setEjectStatus(letter, Processing);
    messageLog(tr("Starting eject process for drive %1.").arg(letter));
}

void Monitor::formatResult(QChar letter, bool result)
{
    const bool ok = result && !aborted;
    report->setFormatStatus(letter, ok ? Sucessfull : Failed);
    messageLog(ok ? tr("Formating process finished successfully for drive %1.").arg(letter)
                  : bold(tr("Formating process failed for drive %1.").arg(letter)));
    addOperationWeight(0.1);
}

void Monitor::labelResult(QChar letter, bool result)
{
    const bool ok = result && !aborted;
    report->setLabelStatus(letter, ok ? Sucessfull : Failed);
    messageLog(ok ? tr("Labeling process finished sucessefully for drive %1.").arg(letter)
                  : bold(tr("Labeling process failed for drive %1.").arg(letter)));
    addOperationWeight(0.05);
}

void Monitor::virusProtectionResult(QChar letter, bool result)
{
    const bool ok = result && !aborted;
    report->setVirusProtectionStatus(letter, ok ? Sucessfull : Failed);
    messageLog(ok ? tr("Virus protection process finished sucessefully for drive %1.").arg(letter)
                  : bold(tr("Virus protection process failed for drive %1.").arg(letter)));
}

void Monitor::integrityResult(QChar letter, bool result)
{
    const bool ok = result && !aborted;
    report->setIntegrityStatus(letter, ok ? Sucessfull : Failed);
    messageLog(ok ? tr("Check integrity process finished sucessefully for drive %1.").arg(letter)
                  : bold(tr("Check integrity process failed for drive %1.").arg(letter)));
}

void Monitor::ejectResult(QChar letter, bool result)
{
    const bool ok = result && !aborted;
    report->setEjectStatus(letter, ok ? Sucessfull : Failed);
    messageLog(ok ? tr("Drive %1 is ejected.").arg(letter) : bold(tr("Drive %1 isn't ejected.").arg(letter)));
}

void Monitor::addOperationWeight(double weight)
{
    const int units = qRound(fileList.totalUnits() * weight);
    overallValue += units;
    perSetValue += units;
    emitProgressValues();
}

void Monitor::emitProgressValues()
{
    Q_EMIT updateProgressBarsCurrentValue(overallValue, perSetValue);
}

void Monitor::incProgressBar(int sizePc)
{
    overallValue += sizePc;
    perSetValue += sizePc;
    emitProgressValues();
}

void Monitor::messageLog(QString str)
{
    if (str.isEmpty())
        return;
    QMutexLocker locker(&lock);
    Q_EMIT updateLog(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" : ") + str);
}

void Monitor::startTimer()
{
    if (!timerStarted) {
        elapsedMs = 0;
        timerStarted = true;
    }
    if (timerRunning)
        return;
    timerRunning = true;
    processTimer();
    clock.start();
}

void Monitor::stopTimer()
{
    timerRunning = false;
    clock.stop();
    report->setElapsed(elapsedMs);
}

void Monitor::processTimer()
{
    elapsedMs += 1000;
    Q_EMIT updateTime(QTime(0, 0).addMSecs(elapsedMs).toString(QStringLiteral("hh:mm:ss")));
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
