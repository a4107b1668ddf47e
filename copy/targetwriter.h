#pragma once

#include "copy/abstractthread.h"
#include "copy/devicetarget.h"
#include "copy/writethrottle.h"

#include <QByteArray>
#include <QChar>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>

class FifoDataBuffer;
struct DataBlock;

namespace Platform {
class DriveBackend;
}

// Writes every block of a set to one pen and reports one result for it:
// files and folders below the pen's root, or a disk image over the pen's
// whole medium.
//
// Every path is made below a descriptor of the pen's root, one component at
// a time and never through a link, so nothing can land outside the root
// whatever the names hold.
//
// A pen's copy is finished only when it is on the medium: write-back starts
// behind every block, so that little unwritten data waits per pen, and the
// file system is flushed before the result is reported; a write-back error
// fails the pen.
//
// Lock order: m_lock (the worker lock), then m_stateLock, then the queue's
// lock. The state lock guards m_sequence, m_letter, m_identity, m_result and
// m_pen; the current file's members belong to the pool thread alone.
class TargetWriter : public AbstractThread
{
    Q_OBJECT

public:
    TargetWriter(FifoDataBuffer *queue, Platform::DriveBackend *backend, QObject *parent = nullptr);
    ~TargetWriter() override;

    // Gives the writer its pen for the coming set: the volume its set
    // recorded as identity (none when empty), whose root (or, for an image,
    // whose whole medium) is opened and checked before the first write.
    void setLetter(QChar letter, const QString &identity = QString(), bool wholeMedium = false);
    QChar letter() const;

public Q_SLOTS:
    void abort();

Q_SIGNALS:
    // Once per set, after the block that ends the data; result is false when
    // anything of the set did not reach the pen.
    void finishedCopyResult(QChar letter, bool result);
    // Once per folder made and per file completed, with its progress units.
    void fileCopied(int sizepc);
    // The units written to the pen at letter since the last report, as the
    // bytes go: after each chunk of a big file, else at most every
    // ProgressInterval ms, and with the set's last block.
    void progressed(QChar letter, int units);
    // A file or folder could not be written to the pen at letter. relativePath
    // is its path below the pen's root as text (bytes that are no UTF-8 shown
    // as \xNN), empty when the pen as a whole failed; reason is a sentence for
    // the job log: the pen is full, read-only or gone, its file system cannot
    // hold the name, the name was refused, and so on. Emitted on the writer's
    // pool thread, at most once per file.
    void fileFailed(QChar letter, const QString &relativePath, const QString &reason);
    // The letter no longer names the pen's volume (it left, another took its
    // place, its folder is now a link): nothing is written, and the set's
    // result for it follows as a failure.
    void penLost(QChar letter, const QString &reason);

protected:
    bool hasWork() override;
    void doWork() override;

private:
    void takePen(QChar letter, const QString &identity, bool wholeMedium);
    bool writeImageBlock(const DataBlock &block, QChar letter);
    void releasePen();
    bool writeBlock(const DataBlock &block, QChar letter);
    bool writeFolder(const DataBlock &block, QChar letter);
    bool openFile(const DataBlock &block, QChar letter);
    int folderBelowRoot(const QList<QByteArray> &components, qsizetype count, int *error);
    bool writeAll(const QByteArray &data);
    bool finishFile(quint32 attributes, QChar letter);
    void startWriteBack(qint64 length);
    bool flushPen(QChar letter);
    void discardFile();
    // Pauses as long as the pen's write rate asks after a block of so many
    // bytes; an abort (a new pen count) ends the pause at once.
    void pace(quint64 bytes, quint64 pen);
    void fail(QChar letter, const QByteArray &relative, const QString &reason, int error);

    static constexpr int ProgressInterval = 100;

    FifoDataBuffer *m_queue;
    Platform::DriveBackend *m_backend;

    mutable QMutex m_stateLock;
    int m_sequence = 0;
    QChar m_letter;
    QString m_identity;
    bool m_wholeMedium = false;
    bool m_result = true;
    // Counts the pens handed over, so that work begun for an aborted set is
    // recognised and thrown away.
    quint64 m_pen = 0;

    // The pen's root, opened once when the writer takes the pen; a pen gone
    // by then fails every write, because nothing here creates the root.
    // m_root names the opened folder itself, never the pen's letter again.
    QString m_root;
    // Why the pen's root could not be reached, from the backend.
    QString m_rootFailure;
    int m_rootFd = -1;
    // The pen's whole medium, open while an image is written to it.
    DeviceTarget m_device;
    bool m_derivedAttributes = false;
    // The pen's write rate, from the backend when the writer takes the pen.
    WriteThrottle m_throttle;
    // Once the pen as a whole failed (full, read-only, gone), the rest of the
    // set is consumed without trying.
    bool m_penFailed = false;
    // The folder of the latest file, kept open: files come in folder order.
    QByteArray m_folder;
    int m_folderFd = -1;

    QByteArray m_fileRelative;
    QByteArray m_fileName;
    int m_fileFolderFd = -1;
    int m_fd = -1;
    bool m_inFile = false;
    bool m_fileFailed = false;
    // The part of the current file whose write-back has been started but not
    // yet waited for.
    qint64 m_fileWritten = 0;
    qint64 m_pendingStart = 0;
    quint64 m_filePen = 0;
    // Units written and not yet reported, and since when.
    int m_unitsPending = 0;
    QElapsedTimer m_sinceReport;
};
