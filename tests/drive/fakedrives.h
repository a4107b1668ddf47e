#pragma once

#include "common/driveletter.h"
#include "platform/drivebackend.h"
#include "platform/fileattributes.h"
#include "platform/penlock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <atomic>

// Pens as folders DIR/E, with outcomes a test chooses: a backend that fails,
// times out or succeeds, and that records what it was asked to do. Attribute
// words are kept in memory, so hidden and system show as a real pen keeps
// them. Called from pool threads, hence the lock.
class FakeDrives : public Platform::DriveBackend
{
public:
    enum class Outcome { Succeed, Fail, TimeOut };

    explicit FakeDrives(const QString &directory)
        : m_directory(directory)
    {
    }

    Outcome formatOutcome = Outcome::Succeed;
    // Letters whose format times out, whatever formatOutcome says.
    QString formatFailsOn;
    Outcome labelOutcome = Outcome::Succeed;
    Outcome lockOutcome = Outcome::Succeed;
    bool formattable = true;
    bool refuseAttributes = false;
    // When set, format() releases `formatEntered` and waits for `formatRelease`.
    bool holdFormat = false;
    QSemaphore formatEntered;
    QSemaphore formatRelease;
    // How often a volume's sizes were read, which on a real pen may mean a
    // mount.
    mutable std::atomic<int> sizeReads = 0;

    QStringList calls() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }

    void setWord(const QString &path, quint32 word)
    {
        QMutexLocker locker(&m_mutex);
        m_words.insert(key(path), word);
    }

    QString description() const override { return QStringLiteral("fake pens"); }

    QList<QChar> presentPens() const override
    {
        QList<QChar> pens;
        for (const QString &name : QDir(m_directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            pens.append(name.at(0));
        return pens;
    }

    bool isHotPluggable(QChar letter) const override { return !rootPath(letter).isEmpty(); }

    bool volumeSizes(QChar, quint64 *totalBytes, quint64 *freeBytes) const override
    {
        ++sizeReads;
        *totalBytes = 1 << 30;
        *freeBytes = 1 << 30;
        return true;
    }

    QString rootPath(QChar letter) const override
    {
        const QChar upper = DriveLetter::normalized(letter);
        const QString root = m_directory + u'/' + upper;
        return !upper.isNull() && QFileInfo(root).isDir() ? root : QString();
    }

    QChar letterOfPath(const QString &) const override { return {}; }

    bool canFormat(Platform::FileSystem) const override { return formattable; }

    bool format(QChar letter, Platform::FileSystem fileSystem, const QString &label, QString *error) override
    {
        record(QStringLiteral("format %1 %2 %3")
                   .arg(letter)
                   .arg(fileSystem == Platform::FileSystem::Ntfs ? "NTFS" : "FAT32", label));
        if (holdFormat) {
            formatEntered.release();
            formatRelease.acquire();
        }
        const Outcome result = formatFailsOn.contains(letter) ? Outcome::TimeOut : formatOutcome;
        // A new file system is a new volume, as on a real pen.
        if (result == Outcome::Succeed)
            swapPen(letter);
        return outcome(result, error);
    }

    // Another medium takes the letter's place.
    void swapPen(QChar letter)
    {
        QMutexLocker locker(&m_mutex);
        ++m_generation[DriveLetter::normalized(letter)];
    }

    QString volumeIdentity(QChar letter) const override
    {
        const QChar upper = DriveLetter::normalized(letter);
        if (rootPath(upper).isEmpty())
            return {};
        QMutexLocker locker(&m_mutex);
        return QStringLiteral("%1 %2").arg(upper).arg(m_generation.value(upper));
    }

    bool setLabel(QChar letter, const QString &label, QString *error) override
    {
        record(QStringLiteral("label %1 %2").arg(letter).arg(label));
        return outcome(labelOutcome, error);
    }

    bool eject(QChar letter, QString *) override
    {
        record(QStringLiteral("eject %1").arg(letter));
        return true;
    }

    quint32 attributes(const QString &path) const override
    {
        QMutexLocker locker(&m_mutex);
        return m_words.value(key(path), Platform::FileAttributes::derived(path));
    }

    bool setAttributes(const QString &path, quint32 word) override
    {
        record(QStringLiteral("attributes %1 0x%2").arg(QFileInfo(path).fileName()).arg(word, 0, 16));
        if (refuseAttributes)
            return false;
        setWord(path, word);
        return true;
    }

    bool lockFile(QChar letter, const QString &path, QString *error) override
    {
        record(QStringLiteral("lock %1 %2").arg(letter).arg(QFileInfo(path).fileName()));
        return outcome(lockOutcome, error);
    }

    // A lock of its own, so that suites running at once do not meet.
    std::unique_ptr<Platform::PenLock> lockPens(QString *error) override
    {
        return Platform::PenLock::acquire(m_directory + QStringLiteral("/.fake-pens.lock"), error);
    }

private:
    // A file reached below an opened root and by its pen's path is one file.
    static QString key(const QString &path)
    {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.isEmpty() ? path : canonical;
    }

    void record(const QString &call)
    {
        QMutexLocker locker(&m_mutex);
        m_calls.append(call);
    }

    static bool outcome(Outcome outcome, QString *error)
    {
        if (outcome == Outcome::Succeed)
            return true;
        if (error)
            *error = outcome == Outcome::TimeOut ? QStringLiteral("timed out") : QStringLiteral("exit status 1");
        return false;
    }

    const QString m_directory;
    mutable QMutex m_mutex;
    QStringList m_calls;
    QHash<QString, quint32> m_words;
    QHash<QChar, int> m_generation;
};
