#include "drive/operationsthread.h"

OperationsThread::OperationsThread(QObject *parent)
    : AbstractThread(parent)
{
}

void OperationsThread::startBeforeCopy(QChar letter, const OperationSettings &settings)
{
    handOver(letter, settings, BeforeCopy);
}

void OperationsThread::startAfterCopy(QChar letter, const OperationSettings &settings)
{
    handOver(letter, settings, AfterCopy);
}

void OperationsThread::abortOperations()
{
    m_abort = true;
}

void OperationsThread::handOver(QChar letter, const OperationSettings &settings, int step)
{
    {
        QMutexLocker locker(&m_handOverLock);
        m_letter = letter;
        m_settings = settings;
        m_step = step;
        ++m_generation;
        m_abort = false;
    }
    wakeUp();
}

bool OperationsThread::stopped(quint64 generation)
{
    QMutexLocker locker(&m_handOverLock);
    return m_abort || generation != m_generation;
}

bool OperationsThread::hasWork()
{
    QMutexLocker locker(&m_handOverLock);
    return m_letter != QChar('0');
}

void OperationsThread::doWork()
{
    QMutexLocker locker(&m_handOverLock);
    m_letter = QChar('0');
}
