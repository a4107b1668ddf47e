#pragma once

#include "copy/abstractthread.h"

#include <QChar>
#include <QMutex>
#include <QSet>
#include <QString>

class FifoDataBuffer;
struct DataBlock;

// Writes every block of a set to one pen and reports one result for it.
//
// Lock order: m_lock (the worker lock), then m_stateLock, then the queue's
// lock. The state lock guards m_sequence, m_letter, m_result and m_pen; the
// current file's members belong to the pool thread alone.
class TargetWriter : public AbstractThread
{
    Q_OBJECT

public:
    TargetWriter(FifoDataBuffer *queue, QObject *parent = nullptr);
    ~TargetWriter() override;

    // Gives the writer its pen for the coming set.
    void setLetter(QChar letter);
    QChar letter() const;

public Q_SLOTS:
    void abort();

Q_SIGNALS:
    void finishedCopyResult(QChar letter, bool result);
    void fileCopied(int sizepc);

protected:
    bool hasWork() override;
    void doWork() override;

private:
    void takePen(QChar letter);
    bool writeBlock(const DataBlock &block, QChar letter);
    bool makeDirectory(const QString &path);
    bool openFile();
    bool writeAll(const QByteArray &data);
    bool finishFile(quint32 attributes);
    void discardFile();

    FifoDataBuffer *m_queue;

    mutable QMutex m_stateLock;
    int m_sequence = 0;
    QChar m_letter;
    bool m_result = true;
    // Counts the pens handed over, so that work begun for an aborted set is
    // recognised and thrown away.
    quint64 m_pen = 0;

    // The pen's root, looked up once when the writer takes the pen: the pen
    // cannot come back while a set runs, and a pen gone since then fails at
    // the next open because nothing here creates the root.
    QString m_root;
    bool m_derivedAttributes = false;
    QString m_filePath;
    int m_fd = -1;
    bool m_inFile = false;
    bool m_fileFailed = false;
    quint64 m_filePen = 0;
    QSet<QString> m_madeDirectories;
};
