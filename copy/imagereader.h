#pragma once

#include "copy/abstractthread.h"
#include "copy/fileentry.h"

#include <QThreadPool>

#include <memory>

struct DataBlock;
class FifoDataBuffer;
class FileList;
class ImageDigester;
class ImageDigests;
class ImageSource;

// The single producer of a set's queue for an image job, the sibling of
// SourceReader: it reads the list's one image entry once, unpacked, as blocks
// of the queue's block size, each with its place in the stream, for writers
// that write it to the whole medium of every pen. The image is written only
// as the set listed it: one that changed since, or while it was read, that
// turns out damaged or cut short, or whose stream is not the size the list
// says, fails the set instead of reaching the pens torn.
//
// Lock order: m_lock (the worker lock) guards m_entries, m_pending and m_epoch;
// the queue's lock is only taken inside the queue, never under it.
class ImageReader : public AbstractThread
{
    Q_OBJECT

public:
    ImageReader(FifoDataBuffer *queue, QObject *parent = nullptr);
    ~ImageReader() override;

    // Starts a set: the reader reads the list's one image entry (see
    // FileList::setImage()). With digests, a digester joins the queue's
    // consumers for the set (call this after setting the count of writers)
    // and fills them.
    void setImage(const FileList &list, std::shared_ptr<ImageDigests> digests);

public Q_SLOTS:
    void abortCopy();

Q_SIGNALS:
    // The image could not be read whole: it cannot be opened or read, it is
    // damaged or cut short, it changed after the set listed it or while it
    // was read, or its stream is not the size the list says. reason is a
    // sentence for the job log. The set's stream then ends with a failed
    // block, so every pen of the set fails. Emitted on the reader's pool
    // thread.
    void imageFailed(const QString &reason);

protected:
    bool hasWork() override;
    void doWork() override;

private:
    void readImage(const FileEntry &entry, quint64 epoch);
    bool readStream(DataBlock &block, ImageSource &source, const FileEntry &entry, quint64 epoch, QString *failure);
    void failImage(DataBlock &block, const QString &failure, quint64 epoch);
    void stopping() override;

    FifoDataBuffer *m_queue;
    // The digester has a thread of its own, so that hashing runs beside the
    // writers and never in the reader's loop.
    QThreadPool m_digestPool;
    ImageDigester *m_digester;
    QList<FileEntry> m_entries;
    // The set still owes its writers the end of the data.
    bool m_pending = false;
    quint64 m_epoch = 0;
};
