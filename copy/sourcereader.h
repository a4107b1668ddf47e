#pragma once

#include "copy/abstractthread.h"
#include "copy/fileentry.h"

#include <QList>

struct DataBlock;
class FifoDataBuffer;
class FileList;

// The single producer of the queue: reads every entry of a set's file list
// once, in order, as blocks of the queue's block size.
//
// Lock order: m_lock (the worker lock) guards m_entries, m_endPending and
// m_epoch; the queue's lock is only taken inside the queue, never under it.
class SourceReader : public AbstractThread
{
    Q_OBJECT

public:
    SourceReader(FifoDataBuffer *queue, QObject *parent = nullptr);

    // Starts a set: the reader reads a copy of the list's entries.
    void setFileList(const FileList &list);

public Q_SLOTS:
    void abortCopy();

Q_SIGNALS:
    // A source file could not be opened or failed while it was read; every
    // pen of the set fails.
    void sourceFileFailed(const QString &sourcePath, const QString &reason);
    // A link that leads nowhere: it holds no data and is left out.
    void brokenLinkSkipped(const QString &sourcePath);

protected:
    bool hasWork() override;
    void doWork() override;

private:
    struct Outcome;
    Outcome readEntry(const FileEntry &entry, bool final, quint64 epoch);
    Outcome readFile(DataBlock &block, int fd, qint64 size, const FileEntry &entry, bool final, quint64 epoch);
    Outcome failSource(DataBlock &block, const FileEntry &entry, const QString &failure, bool final, quint64 epoch);

    FifoDataBuffer *m_queue;
    QList<FileEntry> m_entries;
    // The set still owes its writers the end of the data.
    bool m_endPending = false;
    quint64 m_epoch = 0;
};
