#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A small NTFS volume in an image file, mounted by ntfs-3g with permissions
// enforced, in a folder that any user may enter; unmounted when destroyed.
class NtfsImage
{
public:
    ~NtfsImage() { unmount(); }

    // Why a real mount cannot be made here; empty when it can.
    static QString unavailable()
    {
        if (::geteuid() != 0)
            return QStringLiteral("mounting an NTFS image needs root");
        for (const char *name : {"mkntfs", "ntfs-3g"}) {
            if (tool(QLatin1String(name)).isEmpty())
                return QStringLiteral("%1 is missing (Debian package ntfs-3g)").arg(QLatin1String(name));
        }
        if (!QFile::exists(QStringLiteral("/dev/fuse")))
            return QStringLiteral("/dev/fuse is missing, so ntfs-3g cannot mount");
        return QString();
    }

    // Full path of a program, also where root's tools live when PATH lacks
    // them; empty when it is not installed.
    static QString tool(const QString &name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty()
                   ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                   : found;
    }

    // Makes the volume on first use and mounts it with ntfs-3g options (by
    // default with permissions enforced); the reason when it fails.
    QString mount(const QStringList &options = {QStringLiteral("permissions")})
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString image = m_dir.filePath(QStringLiteral("pen.img"));
        if (!QFile::exists(image)) {
            QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                    | QFile::ExeOther);
            QFile file(image);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024))
                return QStringLiteral("cannot make %1").arg(image);
            file.close();
            const QString failure =
                run(tool(QStringLiteral("mkntfs")), {QStringLiteral("-F"), QStringLiteral("-Q"), QStringLiteral("-q"),
                                                     QStringLiteral("-L"), QStringLiteral("PEN"), image});
            if (!failure.isEmpty())
                return failure;
            if (!QDir().mkpath(root()))
                return QStringLiteral("cannot make %1").arg(root());
        }
        const QString failure =
            run(tool(QStringLiteral("ntfs-3g")), {QStringLiteral("-o"), options.join(u','), image, root()});
        if (!failure.isEmpty())
            return failure;
        m_mounted = true;
        return QString();
    }

    // Mounts the volume afresh, so what is read comes from the volume.
    QString remount(const QStringList &options = {QStringLiteral("permissions")})
    {
        unmount();
        if (m_mounted)
            return QStringLiteral("cannot unmount %1").arg(root());
        return mount(options);
    }

    void unmount()
    {
        if (m_mounted && run(tool(QStringLiteral("umount")), {root()}).isEmpty())
            m_mounted = false;
    }

    QString root() const { return m_dir.filePath(QStringLiteral("mnt")); }
    QString path(const QString &name) const { return root() + u'/' + name; }

    // Runs a program without a shell; empty when it exits with 0, else its
    // command line and error output.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return QString();
        return QStringLiteral("%1 %2 failed: %3 %4")
            .arg(program, arguments.join(u' '), process.errorString(),
                 QString::fromLocal8Bit(process.readAllStandardError()));
    }

    // What a program writes to both its outputs, and its exit code (-1 when
    // it did not end by itself).
    static QString output(const QString &program, const QStringList &arguments, int *exitCode)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
        *exitCode = finished ? process.exitCode() : -1;
        return QString::fromLocal8Bit(process.readAll());
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Runs an operation as the unprivileged user nobody in a child process and
// gives back the errno it ended with, 0 when it succeeded.
inline int asNobody(const std::function<int()> &operation)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(255);
        ::_exit(operation());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
