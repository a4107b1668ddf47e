#include "job/jobworkers.h"

#include "copy/fifodatabuffer.h"
#include "copy/imagereader.h"
#include "copy/preprocessthread.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "drive/operationsthread.h"

#include <algorithm>

JobWorkers::JobWorkers(Platform::DriveBackend *drives, QObject *parent)
    : QObject(parent)
    , m_drives(drives)
{
    m_readerPool.setMaxThreadCount(0);
    // One thread beside the long-lived workers for the short tasks.
    m_pool.setMaxThreadCount(1);
}

JobWorkers::~JobWorkers()
{
    stop();
    // A reader's digester may still be taking the last blocks of a set whose
    // pens all went; the reader waits for it, and both must go before the
    // queue they read.
    for (Pipeline *pipeline : std::as_const(m_pipelines)) {
        delete pipeline->reader;
        delete pipeline->imageReader;
        delete pipeline;
    }
}

void JobWorkers::setMostPipelines(int pipelines)
{
    m_mostPipelines = std::max(1, pipelines);
}

JobWorkers::Pipeline *JobWorkers::make()
{
    auto *pipeline = new Pipeline;
    pipeline->queue = new FifoDataBuffer(0, this);
    pipeline->reader = new SourceReader(pipeline->queue);
    m_pipelines.append(pipeline);
    m_readerPool.setMaxThreadCount(m_readerPool.maxThreadCount() + 1);
    m_readerPool.start(pipeline->reader);
    Q_EMIT readerMade(pipeline);
    return pipeline;
}

void JobWorkers::grow(Pipeline *pipeline, int pens)
{
    const int more = pens - int(pipeline->writers.size());
    if (more <= 0)
        return;
    m_pool.setMaxThreadCount(m_pool.maxThreadCount() + 2 * more);
    for (int i = 0; i < more; ++i) {
        auto *writer = new TargetWriter(pipeline->queue, m_drives, this);
        auto *operations = new OperationsThread(m_drives, this);
        pipeline->writers.append(writer);
        pipeline->operations.append(operations);
        m_pool.start(writer);
        m_pool.start(operations);
        Q_EMIT workersMade(pipeline, writer, operations);
    }
    pipeline->queue->setConsumers(int(pipeline->writers.size()));
}

JobWorkers::Pipeline *JobWorkers::take(int pens, quint64 ticket, bool image)
{
    Pipeline *chosen = nullptr;
    // The free pipeline that needs the fewest new workers.
    for (Pipeline *pipeline : std::as_const(m_pipelines)) {
        if (pipeline->ticket != 0)
            continue;
        if (!chosen || (chosen->writers.size() < pens && pipeline->writers.size() > chosen->writers.size()))
            chosen = pipeline;
    }
    if (!chosen)
        chosen = make();
    grow(chosen, pens);
    if (image && !chosen->imageReader) {
        chosen->imageReader = new ImageReader(chosen->queue);
        m_readerPool.setMaxThreadCount(m_readerPool.maxThreadCount() + 1);
        m_readerPool.start(chosen->imageReader);
        Q_EMIT imageReaderMade(chosen);
    }
    // Queues that fill at once share the memory of one, by their pens: the
    // more pens read together, the further the fastest may run ahead of
    // the slowest before it waits.
    chosen->queue->setSlotCount(std::max(2, pens * FifoDataBuffer::SlotCount / m_mostPipelines));
    chosen->ticket = ticket;
    return chosen;
}

void JobWorkers::release(Pipeline *pipeline)
{
    if (pipeline)
        pipeline->ticket = 0;
}

void JobWorkers::run(std::function<void()> task)
{
    m_pool.start(std::move(task));
}

void JobWorkers::prepare(std::function<void()> work, std::function<void()> done)
{
    m_preparations.removeAll(nullptr);
    auto *thread = new PreProcessThread(std::move(work), this);
    m_preparations.append(thread);
    // The thread object goes when its thread has ended; nothing waits for it here.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, done = std::move(done)] {
        if (!m_stopped)
            done();
    });
    thread->start(QThread::InheritPriority);
}

bool JobWorkers::preparing() const
{
    for (const QPointer<PreProcessThread> &thread : m_preparations) {
        if (thread && !thread->isFinished())
            return true;
    }
    return false;
}

void JobWorkers::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    // The readers end first: they wake the writers straight from their
    // threads, and a writer that ended meanwhile would be woken after its
    // deletion.
    for (Pipeline *pipeline : std::as_const(m_pipelines)) {
        pipeline->reader->done();
        if (pipeline->imageReader)
            pipeline->imageReader->done();
    }
    m_readerPool.waitForDone();
    for (Pipeline *pipeline : std::as_const(m_pipelines)) {
        for (const QPointer<OperationsThread> &worker : std::as_const(pipeline->operations))
            if (worker)
                worker->done();
        for (const QPointer<TargetWriter> &writer : std::as_const(pipeline->writers))
            if (writer)
                writer->done();
    }
    m_pool.waitForDone();
    for (const QPointer<PreProcessThread> &thread : std::as_const(m_preparations))
        if (thread)
            thread->wait();
}
