#pragma once

#include <QChar>
#include <QList>
#include <QtGlobal>

// Which pens ready now should start when each port runs on its own, so that
// the job's last copy ends as early as it can. A copy goes where it ends
// first: to a pen ready now, or to a port that is busy now and will take
// another pen after the one it has. Near the end of a job a slow port's pen
// may wait so, where a faster port makes the copy sooner. Times are in
// milliseconds; a copy time of 0 is not known yet, and a pen whose port has
// none always starts.
namespace CopyPlan {

struct Ready
{
    QChar letter;
    qint64 copyTime = 0;
};

struct Busy
{
    qint64 freeAt = 0;
    qint64 copyTime = 0;
};

// The ready pens to start now, in their order, out of `copies` still to start.
QList<QChar> toStart(qint64 now, int copies, const QList<Ready> &ready, const QList<Busy> &busy);

} // namespace CopyPlan
