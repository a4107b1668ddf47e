#pragma once

#include "copy/setdigests.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>

#include <functional>

// The MD5 digests of the source files as one set's read of the source saw
// them, kept for the integrity check of that set's pens. Shared by the
// digester that fills it and every pen's check; its own lock guards it.
class SourceDigests : public SetDigests
{
public:
    // Starts a set: forgets what an earlier set found.
    void beginSet() override;
    void add(const QByteArray &relative, const QByteArray &digest);
    // The source file could not be read whole in this set.
    void addFailure(const QByteArray &relative);
    // Every file of the set has passed.
    void finishSet();
    // Ends the set without its digests: it was aborted.
    void abandonSet() override;

    // Waits until the set finished; false when it was abandoned or the abort
    // check says stop (asked every tenth of a second).
    bool waitForSet(const std::function<bool()> &aborted) const;
    // Empty when the file was not read whole.
    QByteArray digest(const QByteArray &relative) const;

private:
    mutable QMutex m_lock;
    mutable QWaitCondition m_changed;
    QHash<QByteArray, QByteArray> m_digests;
    QSet<QByteArray> m_failed;
    enum State { Running, Finished, Abandoned } m_state = Abandoned;
};
