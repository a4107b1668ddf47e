#pragma once

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSignalSpy>
#include <QTest>

#include <ftw.h>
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

// True when both folders exist and lie on different file systems, so that
// one can stand for a pen with sizes of its own.
inline bool onDifferentFileSystems(const QString &first, const QString &second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
           && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev != b.st_dev;
}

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
