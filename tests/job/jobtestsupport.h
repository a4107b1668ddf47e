#pragma once

#include "copy/targetwriter.h"
#include "drive/operationsthread.h"
#include "job/monitor.h"
#include "job/processreport.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The report a probe's controller keeps; a base of its own so that it is
// made before the controller and goes after it.
struct ReportHolder
{
    ProcessReport ownReport;
};

// A controller on a backend, with its job state, which the window never
// sees, opened to the tests.
class MonitorProbe : private ReportHolder, public Monitor
{
public:
    explicit MonitorProbe(Platform::DriveBackend *drives)
        : Monitor(drives, &ownReport)
    {
    }

    using Monitor::m_copiesDone;
    using Monitor::m_fileList;
    using Monitor::m_jobRunning;
    using Monitor::m_pens;
    using Monitor::m_workers;
    using Monitor::preparing;
    using Monitor::step;

    // The workers of the first pipeline, the one a set takes first.
    TargetWriter *writer(int i) const { return m_workers->pipelines().constFirst()->writers.at(i); }
    OperationsThread *operations(int i) const { return m_workers->pipelines().constFirst()->operations.at(i); }
    QList<OperationsThread *> allOperations() const
    {
        QList<OperationsThread *> workers;
        for (const JobWorkers::Pipeline *pipeline : m_workers->pipelines())
            for (const QPointer<OperationsThread> &worker : pipeline->operations)
                workers.append(worker);
        return workers;
    }
};

namespace JobTest {

// The pens of every set that starts, in order.
class SetRecorder : public QObject
{
public:
    explicit SetRecorder(MonitorProbe *monitor)
    {
        connect(monitor, &Monitor::startProgressBars, this, [this, monitor] { sets.append(monitor->m_pens.onWork); });
    }
    QList<Tools::PenList> sets;
};

inline QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// A small source of a few files and folders; its size in bytes.
inline quint64 makeSource(const QString &folder)
{
    writeFile(folder + "/a.txt", "first file\n");
    writeFile(folder + "/docs/b.bin", pattern(70000, 'b'));
    writeFile(folder + "/docs/deeper/c.txt", pattern(3000, 'c'));
    writeFile(folder + "/empty.dat", QByteArray());
    QDir().mkpath(folder + "/nothing-inside");
    return 11 + 70000 + 3000;
}

// Relative paths of every file and folder under a folder, with their bytes.
inline QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            result.insert(relative + u'/', QByteArray());
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                result.insert(relative, file.readAll());
        }
    }
    return result;
}

// Parts of a job log line after its time stamp; a line that stands out
// reads **like this**.
inline QStringList texts(const QSignalSpy &logSpy)
{
    QStringList result;
    for (const QList<QVariant> &arguments : logSpy) {
        const QString text = arguments.at(0).toString().mid(11);
        result.append(arguments.at(1).toBool() ? QStringLiteral("**") + text + QStringLiteral("**") : text);
    }
    return result;
}

// A job's folders for a suite of controller tests: virtual pens in a folder
// of their own, beside a small source. Call setUpFolders() from init() and
// tearDownFolders() from cleanup().
class JobFolders
{
protected:
    std::unique_ptr<QTemporaryDir> m_pens;
    std::unique_ptr<QTemporaryDir> m_source;
    std::unique_ptr<Platform::VirtualDrives> m_drives;
    quint64 m_sourceSize = 0;

    void setUpFolders()
    {
        m_pens = std::make_unique<QTemporaryDir>();
        m_source = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pens->isValid() && m_source->isValid());
        m_sourceSize = makeSource(m_source->path());
    }

    void tearDownFolders()
    {
        m_drives.reset();
        m_pens.reset();
        m_source.reset();
    }

    QString pen(QChar letter) const { return m_pens->path() + u'/' + letter; }

    // Where the n-th pen ejected at the letter landed.
    QString ejected(QChar letter, int n = 1) const
    {
        return m_pens->path() + QStringLiteral("/ejected/%1-%2").arg(letter).arg(n);
    }

    // Pens plugged while the backend runs.
    void plug(const QString &letters)
    {
        for (QChar letter : letters)
            QVERIFY(QDir().mkpath(pen(letter)));
        m_drives->rescan();
    }

    void verifyCopy(const QString &folder) { QCOMPARE(tree(folder), tree(m_source->path())); }

    // The pens plugged before the backend opens.
    void openPens(const QString &letters)
    {
        for (QChar letter : letters)
            QVERIFY(QDir().mkpath(pen(letter)));
        m_drives = Platform::VirtualDrives::open(m_pens->path(), nullptr);
        QVERIFY(m_drives);
    }

    // A job of the source, without format.
    JobParameters job(int copies, int ports) const
    {
        JobParameters p;
        p.format = false;
        p.sourcePath = m_source->path();
        p.sourceSize = m_sourceSize;
        p.totalCopies = copies;
        p.portsUsb = ports;
        return p;
    }
};

} // namespace JobTest
