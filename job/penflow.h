#pragma once

#include "common/penstate.h"

#include <QFlags>
#include <QString>
#include <QtGlobal>

enum class PenOperation;

// Where a pen of a set is on its way through the set's steps.
enum class PenStage {
    // Taken into the set; its steps before the copy are handed over.
    Joined,
    Formatting,
    Labelling,
    // Its steps before the copy are over; it waits for the set's copy.
    ReadyToCopy,
    Copying,
    // Its copy's result is in; it waits for the steps after the copy.
    Copied,
    // Its steps after the copy are handed over.
    AfterCopy,
    Protecting,
    Checking,
    Ejecting,
    // Its steps are over: done with a good copy when it carries no failure.
    Ended
};

// One pen of a set: where it is, and what is known of it.
struct PenRun
{
    PenStage stage = PenStage::Joined;
    // It left (or was replaced) before its eject: nothing more is done to it,
    // and nothing it did counts.
    bool left = false;
    // Its eject began: from then on it may leave.
    bool ejecting = false;
    // The first failure of the pen; it fails when there is one.
    QString failure;
    // The last file its writer could not write, with why.
    QString copyFailure;
    // The volume the pen is (taken again after its format), its device and size.
    QString identity;
    QString device;
    quint64 size = 0;
    // The port it is in (its letter where the port is not known), by which
    // each port's pace is learned.
    QString port;

    bool failed() const { return !failure.isEmpty(); }
};

// What happens to a pen of a set.
struct PenEvent
{
    enum Kind {
        // An operation of its steps began or ended (operation, ok, text as why it failed).
        Started,
        Finished,
        // Its steps before the copy ended; text is the volume it is now.
        BeforeCopyDone,
        // The set's copy begins.
        CopyStarts,
        // Its writer could not write a file (text says which and why).
        FileFailed,
        // Its writer's result (ok; text says why it failed).
        CopyDone,
        // The set's steps after the copy begin.
        AfterCopyStarts,
        // Its steps after the copy ended.
        AfterCopyDone,
        // It left before its eject (text says how).
        Left,
        // The job was aborted (text says so).
        Aborted
    };

    Kind kind;
    PenOperation operation{};
    bool ok = true;
    QString text;
};

// The rule of a pen's way through its set: one pure function from a pen and
// an event to the pen after it and what the controller must do about it.
// An event that does not fit where the pen is (a late report of a step it
// left, anything after it left) changes nothing and asks for nothing.
namespace PenFlow {

enum Action {
    // Log the start, or the end, of the event's operation.
    LogStarted = 0x1,
    LogFinished = 0x2,
    // Show `shown` on the pen's lamp.
    Show = 0x4,
    // The pen failed for good: its lamp, the report and the progress show
    // `reason`.
    Fail = 0x8,
    // Say in the log that it failed and goes no further than its eject.
    SayFailed = 0x2000,
    // The pen left: say so and mark its copy failed.
    SayLeft = 0x10,
    // A file of its copy failed: say so; its copy is no work left.
    SayFileFailed = 0x20,
    // Its check's result goes to its report.
    RecordCheck = 0x40,
    // A step before the copy is done, for the progress.
    AddProgress = 0x80,
    // Its copy or check starts from nothing in the progress.
    ResetProgress = 0x100,
    // It owes nothing more of the set's current step.
    StepOver = 0x200,
    // Its operations in hand must stop.
    StopOperations = 0x400,
    // Its steps are over: the progress and its report take its outcome.
    Finish = 0x800,
    // It was left unfinished by an abort.
    Abandon = 0x1000
};
Q_DECLARE_FLAGS(Actions, Action)

struct Transition
{
    PenRun pen;
    Actions actions;
    // What its lamp shows when the actions hold Show.
    PenState shown = PenState::InSet;
    // Why it failed, when the actions hold Fail.
    QString reason;
};

Transition next(const PenRun &pen, const PenEvent &event);

// Whether the pen still owes the end of a step that it is in.
bool owesStep(const PenRun &pen);
// Whether the set's copy writes to it.
bool takesCopy(const PenRun &pen);
// Whether its steps after the copy run (only its eject when it failed).
bool takesAfterCopy(const PenRun &pen);
// Whether its copy is over and its eject not begun yet: a pen seen arriving
// again now was pulled in between.
bool pastCopy(const PenRun &pen);
// Whether an abort leaves it unfinished.
bool unfinished(const PenRun &pen);
// Whether it holds a good copy, all its steps being over.
bool good(const PenRun &pen);

} // namespace PenFlow

Q_DECLARE_OPERATORS_FOR_FLAGS(PenFlow::Actions)
