#include "job/copyplan.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace CopyPlan {

QList<QChar> toStart(qint64 now, int copies, const QList<Ready> &ready, const QList<Busy> &busy)
{
    if (copies <= 0)
        return {};
    // Every way to make one more copy, by when it would end: a ready pen's
    // first copy (which is its only chance now), then what its port and the
    // busy ports could make after.
    struct Option
    {
        qint64 end;
        int later; // 0 for a copy that starts now
        int pen;   // the ready pen, or -1
    };
    std::vector<Option> options;
    for (int i = 0; i < ready.size(); ++i) {
        const qint64 time = ready.at(i).copyTime;
        options.push_back({now + time, 0, i});
        for (int k = 2; time > 0 && k <= copies; ++k)
            options.push_back({now + k * time, 1, -1});
    }
    for (const Busy &port : busy) {
        if (port.copyTime <= 0)
            continue;
        const qint64 free = std::max(now, port.freeAt);
        for (int k = 1; k <= copies; ++k)
            options.push_back({free + k * port.copyTime, 1, -1});
    }
    // At the same end a port that has proved itself goes first: a pen
    // started now pays its own preparation on top.
    std::stable_sort(options.begin(), options.end(), [](const Option &a, const Option &b) {
        return std::tie(a.end, b.later) < std::tie(b.end, a.later);
    });
    std::vector<bool> chosen(size_t(ready.size()), false);
    for (int i = 0; i < copies && i < int(options.size()); ++i) {
        if (options[size_t(i)].pen >= 0)
            chosen[size_t(options[size_t(i)].pen)] = true;
    }
    QList<QChar> start;
    for (int i = 0; i < ready.size(); ++i) {
        if (chosen[size_t(i)])
            start.append(ready.at(i).letter);
    }
    return start;
}

} // namespace CopyPlan
