#pragma once

#include "copy/abstractthread.h"
#include "copy/fileentry.h"

#include <QList>
#include <QThreadPool>

struct DataBlock;
struct FileStamp;
class FifoDataBuffer;
class FileList;
class SourceDigester;

// The single producer of the queue: reads every entry of a set's file list
// once, in order, as blocks of the queue's block size. Each file is opened
// without blocking and read only when it still is a regular file, so that a
// FIFO put in its place after the scan cannot hang the copy. A file is copied
// only in the state the set listed: one that changed since, or while it was
// read, fails the set instead of reaching the pens and the digests torn.
//
// Lock order: m_lock (the worker lock) guards m_entries, m_endPending and
// m_epoch; the queue's lock is only taken inside the queue, never under it.
class SourceReader : public AbstractThread
{
    Q_OBJECT

public:
    SourceReader(FifoDataBuffer *queue, QObject *parent = nullptr);
    ~SourceReader() override;

    // Starts a set: the reader reads a copy of the list's entries. When the
    // list keeps digests, a digester joins the queue's consumers for the set
    // (call this after setting the count of writers) and fills them.
    void setFileList(const FileList &list);

public Q_SLOTS:
    void abortCopy();

Q_SIGNALS:
    // A source entry could not be copied: it cannot be opened or read, it
    // changed after the set listed it or while it was read, or it is no file
    // (a FIFO, a socket). Every pen of the set fails. relativePath is the
    // entry's path below the source folder as text (bytes that are no UTF-8
    // shown as \xNN); reason is a sentence for the job log. Emitted on the
    // reader's pool thread.
    void sourceFileFailed(const QString &relativePath, const QString &reason);
    // A link that leads nowhere or round in a loop holds no data: it is left
    // out on purpose and the integrity check does not look for it. Same
    // arguments as above.
    void linkSkipped(const QString &relativePath, const QString &reason);

protected:
    bool hasWork() override;
    void doWork() override;

private:
    struct Outcome;
    Outcome readEntry(const FileEntry &entry, bool final, quint64 epoch);
    Outcome readFile(DataBlock &block, int fd, const FileStamp &opened, const FileEntry &entry, bool final,
                     quint64 epoch);
    Outcome failSource(DataBlock &block, const FileEntry &entry, const QString &failure, bool final, quint64 epoch);
    void stopping() override;

    FifoDataBuffer *m_queue;
    // The digester has a thread of its own, so that hashing runs beside the
    // writers and never in the reader's loop.
    QThreadPool m_digestPool;
    SourceDigester *m_digester;
    QList<FileEntry> m_entries;
    // The set still owes its writers the end of the data.
    bool m_endPending = false;
    quint64 m_epoch = 0;
};
