#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP (a closed terminal) into a signal on the
// event loop's thread, where the job may be aborted safely. One instance per
// process.
class InterruptNotifier : public QObject
{
    Q_OBJECT

public:
    explicit InterruptNotifier(QObject *parent = nullptr);
    ~InterruptNotifier() override;

Q_SIGNALS:
    void interrupted();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
