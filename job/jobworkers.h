#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

class FifoDataBuffer;
class ImageReader;
class OperationsThread;
class PreProcessThread;
class SourceReader;
class TargetWriter;

namespace Platform {
class DriveBackend;
}

// Owns every worker thread of the controller and the order they end in.
//
// A pipeline is one read of the source fanned out to the pens of a set: its
// queue, the reader that fills it, and per pen a writer and an operations
// worker. A set takes a free pipeline with workers enough for its pens and
// gives it back when it ends; sets that run at once have pipelines of their
// own, so that each reads the source at its own pace. The queues share the
// engine's memory bound by their pens: a set holds its share for each of
// its pens of the most that can run at once.
//
// The workers are long-lived runnables on the pools held here; short tasks
// (a space check, an unmount) and the source's preparations run here too,
// so that stop() can wait for everything. GUI thread.
class JobWorkers : public QObject
{
    Q_OBJECT

public:
    struct Pipeline
    {
        FifoDataBuffer *queue = nullptr;
        SourceReader *reader = nullptr;
        // The reader of a disk image, made for the first image job.
        ImageReader *imageReader = nullptr;
        QList<QPointer<TargetWriter>> writers;
        QList<QPointer<OperationsThread>> operations;
        // The set the pipeline serves, 0 while it is free.
        quint64 ticket = 0;
    };

    // The backend must outlive the workers.
    explicit JobWorkers(Platform::DriveBackend *drives, QObject *parent = nullptr);
    ~JobWorkers() override;

    // How many pens may run at once; their queues share the memory bound
    // between them. Takes effect for sets that take a pipeline after it.
    void setMostPipelines(int pipelines);
    // A free pipeline with at least `pens` writers and operations workers
    // (and a reader of images when image is set), made or grown as needed,
    // now serving the set `ticket`.
    Pipeline *take(int pens, quint64 ticket, bool image = false);
    // The pipeline serves no set any more.
    void release(Pipeline *pipeline);
    const QList<Pipeline *> &pipelines() const { return m_pipelines; }

    // Runs a short task on the pool.
    void run(std::function<void()> task);
    QThreadPool *pool() { return &m_pool; }
    // Runs a preparation on a thread of its own; `done` follows on this
    // thread once it ended, unless the workers were stopped.
    void prepare(std::function<void()> work, std::function<void()> done);
    // Whether a preparation's thread still runs.
    bool preparing() const;

    // Ends every worker and waits for them all. Idempotent.
    void stop();

Q_SIGNALS:
    // A pipeline was made, or got one more pen's workers: the controller
    // connects to them.
    void readerMade(JobWorkers::Pipeline *pipeline);
    void imageReaderMade(JobWorkers::Pipeline *pipeline);
    void workersMade(JobWorkers::Pipeline *pipeline, TargetWriter *writer, OperationsThread *operations);

private:
    Pipeline *make();
    void grow(Pipeline *pipeline, int pens);

    Platform::DriveBackend *const m_drives;
    QList<Pipeline *> m_pipelines;
    QList<QPointer<PreProcessThread>> m_preparations;
    int m_mostPipelines = 1;
    // Readers have a pool of their own, so that they can be seen to end
    // before the writers they wake straight from their threads are let go.
    QThreadPool m_readerPool;
    QThreadPool m_pool;
    bool m_stopped = false;
};
