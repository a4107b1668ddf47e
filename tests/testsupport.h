#pragma once

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSignalSpy>
#include <QTest>

#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Small fixtures shared by the suites of every room.

// Writes a file, making its folders first; the test fails if any byte is lost.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "EFG" as the drive letters E, F, G.
inline QList<QChar> letters(const QString &text)
{
    return QList<QChar>(text.cbegin(), text.cend());
}

// The drive letters a spied signal carried as its first argument, in order.
inline QList<QChar> spied(const QSignalSpy &spy)
{
    QList<QChar> result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).value<QChar>());
    return result;
}

// A small file system of its own mounted at a folder (made when missing)
// while the object lives, standing for a pen that is a mount point. Only
// root can mount: isMounted() says whether it worked.
class ScratchMount
{
public:
    explicit ScratchMount(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = QDir().mkpath(folder)
                    && ::mount("vexo-scratch", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Removes a folder and everything below it by the bytes of the names, which
// QDir cannot do for names that are not valid UTF-8; links are not followed.
inline void removeTree(const QString &path)
{
    ::nftw(
        QFile::encodeName(path).constData(),
        [](const char *entry, const struct stat *, int type, FTW *) {
            return type == FTW_DP ? ::rmdir(entry) : ::unlink(entry);
        },
        16, FTW_DEPTH | FTW_PHYS);
}
