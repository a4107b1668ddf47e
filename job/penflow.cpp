#include "job/penflow.h"

#include "drive/penoperation.h"
#include "job/operationtable.h"

namespace PenFlow {

namespace {

// Where a pen is, and what its lamp shows, while the operation runs on it.
struct During
{
    PenStage stage;
    PenState shown;
};

During during(PenOperation operation)
{
    switch (operation) {
    case PenOperation::Format:
        return {PenStage::Formatting, PenState::Formatting};
    case PenOperation::Label:
        return {PenStage::Labelling, PenState::Labelling};
    case PenOperation::Copy:
        return {PenStage::Copying, PenState::Copying};
    case PenOperation::VirusProtection:
        return {PenStage::Protecting, PenState::Protecting};
    case PenOperation::Integrity:
        return {PenStage::Checking, PenState::Checking};
    case PenOperation::Eject:
        break;
    }
    return {PenStage::Ejecting, PenState::Ejecting};
}

bool beforeCopy(PenStage stage)
{
    return stage == PenStage::Joined || stage == PenStage::Formatting || stage == PenStage::Labelling;
}

bool afterCopy(PenStage stage)
{
    return stage == PenStage::AfterCopy || stage == PenStage::Protecting || stage == PenStage::Checking
           || stage == PenStage::Ejecting;
}

// Whether the operation belongs to the steps the pen is in.
bool fits(PenStage stage, PenOperation operation)
{
    switch (operation) {
    case PenOperation::Format:
    case PenOperation::Label:
        return beforeCopy(stage);
    case PenOperation::Copy:
        return false;
    case PenOperation::VirusProtection:
    case PenOperation::Integrity:
    case PenOperation::Eject:
        break;
    }
    return afterCopy(stage);
}

// The pen fails for the first time.
void fail(Transition &t, const QString &failure)
{
    t.pen.failure = failure;
    t.reason = failure;
    t.actions |= Fail | SayFailed;
}

QString failureOf(PenOperation operation, const QString &reason)
{
    return reason.isEmpty() ? OperationTable::name(operation)
                            : OperationTable::name(operation) + QStringLiteral(": ") + reason;
}

} // namespace

Transition next(const PenRun &pen, const PenEvent &event)
{
    Transition t{pen, {}, PenState::InSet, QString()};
    // Nothing a pen did after it left counts, but the end of its copy: the
    // set's copy waits for every writer it started.
    if (pen.left && event.kind != PenEvent::CopyStarts && event.kind != PenEvent::CopyDone)
        return t;

    switch (event.kind) {
    case PenEvent::Started:
        if (!fits(pen.stage, event.operation))
            return t;
        t.pen.stage = during(event.operation).stage;
        t.pen.ejecting = pen.ejecting || event.operation == PenOperation::Eject;
        t.actions |= LogStarted;
        // A pen that failed shows its failure while it is ejected.
        if (!pen.failed()) {
            t.actions |= Show;
            t.shown = during(event.operation).shown;
            if (event.operation == PenOperation::Integrity)
                t.actions |= ResetProgress;
        }
        return t;

    case PenEvent::Finished:
        if (pen.stage != during(event.operation).stage || event.operation == PenOperation::Copy)
            return t;
        t.actions |= LogFinished;
        if (event.operation == PenOperation::Integrity)
            t.actions |= RecordCheck;
        if (!event.ok && event.operation != PenOperation::Eject && !pen.failed())
            fail(t, failureOf(event.operation, event.text));
        if (event.ok && (event.operation == PenOperation::Format || event.operation == PenOperation::Label))
            t.actions |= AddProgress;
        return t;

    case PenEvent::BeforeCopyDone:
        if (!beforeCopy(pen.stage))
            return t;
        t.pen.stage = PenStage::ReadyToCopy;
        if (!event.text.isEmpty())
            t.pen.identity = event.text;
        t.actions |= StepOver;
        return t;

    case PenEvent::CopyStarts:
        if (pen.left || pen.failed()) {
            // A pen that failed or left before the copy gets none.
            if (pen.stage == PenStage::ReadyToCopy || beforeCopy(pen.stage))
                t.pen.stage = PenStage::Copied;
            return t;
        }
        if (pen.stage != PenStage::ReadyToCopy)
            return t;
        t.pen.stage = PenStage::Copying;
        t.actions |= LogStarted | Show | ResetProgress;
        t.shown = PenState::Copying;
        return t;

    case PenEvent::FileFailed:
        if (pen.stage != PenStage::Copying)
            return t;
        t.pen.copyFailure = event.text;
        t.actions |= SayFileFailed;
        return t;

    case PenEvent::CopyDone:
        if (pen.stage != PenStage::Copying)
            return t;
        t.pen.stage = PenStage::Copied;
        t.actions |= StepOver;
        // A pen that left was said to have left; its writer's result adds nothing.
        if (pen.left)
            return t;
        t.actions |= LogFinished;
        if (!event.ok && !pen.failed())
            fail(t, failureOf(PenOperation::Copy, event.text));
        return t;

    case PenEvent::AfterCopyStarts:
        if (pen.stage != PenStage::Copied)
            return t;
        t.pen.stage = PenStage::AfterCopy;
        return t;

    case PenEvent::AfterCopyDone:
        if (!afterCopy(pen.stage))
            return t;
        t.pen.stage = PenStage::Ended;
        t.actions |= StepOver | Finish;
        if (!pen.failed()) {
            t.actions |= Show;
            t.shown = PenState::Done;
        }
        return t;

    case PenEvent::Left:
        // Once its eject began a pen may go: it leaves by its eject.
        if (pen.ejecting || pen.stage == PenStage::Ended)
            return t;
        t.pen.left = true;
        if (!pen.failed())
            t.pen.failure = event.text;
        t.reason = event.text;
        t.actions |= SayLeft | Fail;
        // Its operations stop, and the set goes on without it. A writer of
        // the copy still takes every block of the set, and reports.
        if (pen.stage != PenStage::Copying && owesStep(pen))
            t.actions |= StopOperations | StepOver;
        return t;

    case PenEvent::Aborted:
        if (!unfinished(pen))
            return t;
        t.pen.failure = event.text;
        t.reason = event.text;
        t.actions |= Abandon;
        return t;
    }
    return t;
}

bool owesStep(const PenRun &pen)
{
    if (pen.stage == PenStage::Copying)
        return true;
    return !pen.left && (beforeCopy(pen.stage) || afterCopy(pen.stage));
}

bool takesCopy(const PenRun &pen)
{
    return !pen.left && !pen.failed();
}

bool takesAfterCopy(const PenRun &pen)
{
    return !pen.left;
}

bool pastCopy(const PenRun &pen)
{
    return !pen.ejecting && (pen.stage == PenStage::Copied || afterCopy(pen.stage));
}

bool unfinished(const PenRun &pen)
{
    return !pen.left && !pen.failed() && pen.stage != PenStage::Ended;
}

bool good(const PenRun &pen)
{
    return pen.stage == PenStage::Ended && !pen.left && !pen.failed();
}

} // namespace PenFlow
