#pragma once

#include <QThread>

#include <functional>

// Runs the job's preparation (scanning and sizing the source) off the GUI
// thread. The controller hands in its own preparation step, so that this
// room does not depend on the controller's.
class PreProcessThread : public QThread
{
    Q_OBJECT

public:
    PreProcessThread(std::function<void()> work, QObject *parent = nullptr);

Q_SIGNALS:
    void preprocessFinished();

protected:
    void run() override;

private:
    std::function<void()> m_work;
};
