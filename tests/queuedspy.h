#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QVariant>

#include <type_traits>

// Records a signal that a worker thread emits, on the test's own thread.
// QSignalSpy appends on the emitting thread while the test reads it on its
// own, a data race; here each emission is queued to the test's thread, and
// every read first delivers what was already queued, so a read sees every
// emission that happened before it, in order.
class QueuedSpy : public QObject
{
public:
    template <typename Sender, typename Base, typename... Args>
    QueuedSpy(Sender *sender, void (Base::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](std::decay_t<Args>... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }

    qsizetype count() const { return calls().size(); }
    bool isEmpty() const { return calls().isEmpty(); }
    const QVariantList &at(qsizetype i) const { return calls().at(i); }
    const QVariantList &first() const { return calls().first(); }

    const QList<QVariantList> &calls() const
    {
        QCoreApplication::sendPostedEvents(const_cast<QueuedSpy *>(this), QEvent::MetaCall);
        return m_calls;
    }

private:
    QList<QVariantList> m_calls;
};
