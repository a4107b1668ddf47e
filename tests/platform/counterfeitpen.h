#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

// A counterfeit pen for the tests of real pens: counterfeitfs (tests/tools)
// serves pen.img, which shows more bytes than it keeps, and a loop device
// with partition scanning stands on it. Everything it set up is taken down
// when it goes, whatever happened in between: the loop device, the mount,
// the file system's process.
class CounterfeitPen
{
public:
    CounterfeitPen() = default;
    CounterfeitPen(const CounterfeitPen &) = delete;
    CounterfeitPen &operator=(const CounterfeitPen &) = delete;

    ~CounterfeitPen()
    {
        if (!m_device.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
        if (m_process.state() != QProcess::NotRunning) {
            run(QStringLiteral("fusermount3"), {QStringLiteral("-u"), mountPoint()});
            if (!m_process.waitForFinished(5000)) {
                m_process.terminate();
                if (!m_process.waitForFinished(5000))
                    m_process.kill();
                m_process.waitForFinished(5000);
                // A process killed leaves its mount behind, lazily taken away.
                run(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), mountPoint()});
            }
        }
    }

    // Why no counterfeit pen can be made here, or empty.
    static QString missing()
    {
#ifndef COUNTERFEITFS
        return QStringLiteral("counterfeitfs was not built (libfuse3-dev missing; scripts/deps.sh installs it)");
#else
        if (::geteuid() != 0)
            return QStringLiteral("needs root: a loop device stands on the counterfeit file");
        struct stat status = {};
        if (::stat("/dev/fuse", &status) != 0 || !S_ISCHR(status.st_mode))
            return QStringLiteral("/dev/fuse does not exist: this machine runs no file system in user space");
        for (const char *tool : {"fusermount3", "losetup"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()
                && QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin"),
                                                                               QStringLiteral("/sbin")})
                       .isEmpty())
                return QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(QLatin1String(tool));
        }
        return {};
#endif
    }

    // Mounts the counterfeit file system and puts a loop device on its
    // file; the loop device's name, or empty with the reason in *error.
    QString plug(quint64 shown, quint64 kept, QString *error)
    {
#ifndef COUNTERFEITFS
        Q_UNUSED(shown);
        Q_UNUSED(kept);
        *error = missing();
        return {};
#else
        if (!m_dir.isValid() || !QDir().mkpath(mountPoint())) {
            *error = QStringLiteral("no folder to mount it in");
            return {};
        }
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(COUNTERFEITFS), {QStringLiteral("--shown"), QString::number(shown),
                                                        QStringLiteral("--kept"), QString::number(kept),
                                                        QStringLiteral("-f"), mountPoint()});
        if (!m_process.waitForStarted(5000)) {
            *error = QStringLiteral("counterfeitfs does not start: ") + m_process.errorString();
            return {};
        }
        const QString image = mountPoint() + QStringLiteral("/pen.img");
        const QDeadlineTimer deadline(10000);
        while (QFileInfo(image).size() != qint64(shown)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                *error = QStringLiteral("counterfeitfs did not show %1").arg(image);
                return {};
            }
            QThread::msleep(20);
        }
        QProcess losetup;
        losetup.start(QStringLiteral("losetup"),
                      {QStringLiteral("--find"), QStringLiteral("--show"), QStringLiteral("--partscan"), image});
        const bool attached = losetup.waitForFinished(30000) && losetup.exitCode() == 0;
        const QString device = QString::fromUtf8(losetup.readAllStandardOutput()).trimmed();
        if (!attached || !device.startsWith(QLatin1String("/dev/loop"))) {
            *error = QStringLiteral("losetup: ") + QString::fromUtf8(losetup.readAllStandardError());
            return {};
        }
        m_device = device;
        return m_device;
#endif
    }

    QString device() const { return m_device; }

private:
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("mnt")); }

    static void run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            process.kill();
        process.waitForFinished(5000);
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_device;
};
