#include "drive/operationsthread.h"

#include "common/driveletter.h"
#include "drive/drivelog.h"
#include "drive/ejectdrive.h"
#include "drive/formatdrive.h"
#include "drive/integritycheck.h"
#include "drive/labeldrive.h"
#include "drive/virusprotection.h"
#include "platform/platform.h"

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

OperationsThread::OperationsThread(QObject *parent)
    : AbstractThread(parent)
{
}

void OperationsThread::startBeforeCopy(QChar letter, const OperationSettings &settings)
{
    handOver(letter, settings, BeforeCopy);
}

void OperationsThread::startAfterCopy(QChar letter, const OperationSettings &settings)
{
    handOver(letter, settings, AfterCopy);
}

void OperationsThread::abortOperations()
{
    m_abort = true;
}

void OperationsThread::handOver(QChar letter, const OperationSettings &settings, int step)
{
    {
        QMutexLocker locker(&m_handOverLock);
        m_letter = letter;
        m_settings = settings;
        m_step = step;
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
    QChar letter;
    OperationSettings settings;
    int step;
    quint64 generation;
    {
        QMutexLocker locker(&m_handOverLock);
        letter = m_letter;
        settings = m_settings;
        step = m_step;
        generation = m_generation;
    }
    qCDebug(lcDrive) << "OPERATIONS your letter:" << letter;

    if (step == BeforeCopy)
        runBeforeCopy(letter, settings, generation);
    else if (step == AfterCopy)
        runAfterCopy(letter, settings, generation);

    QMutexLocker locker(&m_handOverLock);
    // A hand-over that came while this step ran is kept for the next round.
    if (generation == m_generation)
        m_letter = DriveLetter::None;
}

void OperationsThread::runBeforeCopy(QChar letter, const OperationSettings &settings, quint64 generation)
{
    if (stopped(generation))
        return;
    if (settings.formatEnabled) {
        Q_EMIT startFormat(letter);
        Q_EMIT doFormatResult(letter, formatDrive(letter, settings.fileSystem));
        if (stopped(generation))
            return;
    }
    if (settings.labelEnabled) {
        // Only a pen that this step made NTFS is known to take an NTFS-long label.
        const Platform::FileSystem fileSystem = settings.formatEnabled && settings.fileSystem == 1
                                                    ? Platform::FileSystem::Ntfs
                                                    : Platform::FileSystem::Fat32;
        const AutorunFile autorun = sourceBringsAutorun(settings.files) ? AutorunFile::LeaveToSource
                                                                        : AutorunFile::Write;
        Q_EMIT startLabel(letter);
        Q_EMIT doLabelResult(letter, labelDrive(letter, settings.label, Platform::drives(), fileSystem, autorun));
        if (stopped(generation))
            return;
    }
    Q_EMIT finishedOperationsStep1();
}

void OperationsThread::runAfterCopy(QChar letter, const OperationSettings &settings, quint64 generation)
{
    if (stopped(generation))
        return;
    if (settings.virusProtectionEnabled) {
        Q_EMIT startVirusProtection(letter);
        Q_EMIT doVirusProtectionResult(letter, protectAgainstVirus(letter, settings.fileSystem));
        if (stopped(generation))
            return;
    }
    if (settings.integrityEnabled) {
        Q_EMIT startIntegrity(letter);
        IntegrityCheck check(Platform::drives(), settings.integrityMode);
        check.setAbortCheck([this, generation] { return stopped(generation); });
        const bool passed = check.run(letter, settings.files);
        if (!passed)
            Q_EMIT integrityFailed(letter, check.failure());
        Q_EMIT doIntegrityResult(letter, passed);
        if (stopped(generation))
            return;
    }
    if (settings.ejectEnabled) {
        Q_EMIT startEject(letter);
        Q_EMIT doEjectResult(letter, ejectDrive(letter));
        if (stopped(generation))
            return;
    }
    Q_EMIT finishedOperationsStep2();
}
