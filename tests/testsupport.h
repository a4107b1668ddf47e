#pragma once

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSignalSpy>
#include <QTest>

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
