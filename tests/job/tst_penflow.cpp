/*
 * Checks the rule that takes a pen and one event and returns the changed pen with the actions the
 * controller is to carry out. A row writes the pen as a stage and a few letters; penOf builds it,
 * next is called once, and flagsOf turns the result back into letters to compare. The rows first
 * follow a good pen from Joined to Ended, then go through failures, departures, late reports and
 * aborts. The other tests cover the recorded volume and the questions a set asks of a pen. No
 * drive or controller takes part, and each row stands on its own.
 */
#include "drive/penoperation.h"
#include "job/penflow.h"

#include <QTest>

using namespace PenFlow;

// A pen as a row writes it: its stage, and `L` when it left, `F` when it
// failed, `J` when its eject began.
static PenRun penOf(PenStage stage, const QString &flags)
{
    PenRun pen;
    pen.stage = stage;
    pen.left = flags.contains(u'L');
    pen.ejecting = flags.contains(u'J');
    // Setting the text is enough to make the pen count as failed. Its fixed wording lets the test
    // see whether a later failure has replaced it.
    if (flags.contains(u'F'))
        pen.failure = QStringLiteral("earlier failure");
    // A known volume to start from, so that a test can tell a kept identity from a replaced one.
    pen.identity = QStringLiteral("volume-1");
    return pen;
}

// The letters come out in the fixed order L, F, J, so the expected flags must be written that way:
// "FJ" can match, "JF" can't. penOf accepts them in any order.
static QString flagsOf(const PenRun &pen)
{
    QString flags;
    if (pen.left)
        flags += u'L';
    if (pen.failed())
        flags += u'F';
    if (pen.ejecting)
        flags += u'J';
    return flags;
}

// The data columns hold values of these types in a QVariant, and the declarations make them known
// to it.
Q_DECLARE_METATYPE(PenStage)
Q_DECLARE_METATYPE(PenEvent::Kind)
Q_DECLARE_METATYPE(PenFlow::Actions)

// The rule of one pen's way through its set, as a table: a pen and an event
// in, the pen and the controller's actions out.
class TestPenFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void next_data()
    {
        QTest::addColumn<PenStage>("stage");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<PenEvent::Kind>("kind");
        QTest::addColumn<PenOperation>("operation");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<PenStage>("nextStage");
        QTest::addColumn<QString>("nextFlags");
        QTest::addColumn<PenFlow::Actions>("actions");
        QTest::addColumn<PenState>("shown");

        using S = PenStage;
        using E = PenEvent;
        using O = PenOperation;
        // Fills the last column of the rows whose actions lack Show. The test doesn't compare it
        // there, so the value says nothing about such a pen.
        const PenState none = PenState::InSet;
        const Actions nothing;

        // The way of a good pen.
        QTest::newRow("format starts") << S::Joined << "" << E::Started << O::Format << true << S::Formatting << ""
                                       << Actions(LogStarted | Show) << PenState::Formatting;
        // The end of an operation leaves the stage alone. The pen stays in Formatting until the
        // label starts or the steps before the copy are reported done.
        QTest::newRow("format ends") << S::Formatting << "" << E::Finished << O::Format << true << S::Formatting << ""
                                     << Actions(LogFinished | AddProgress) << none;
        QTest::newRow("label starts") << S::Formatting << "" << E::Started << O::Label << true << S::Labelling << ""
                                      << Actions(LogStarted | Show) << PenState::Labelling;
        // A single operation's end doesn't close the step. This event does, and StepOver goes out
        // with it.
        QTest::newRow("steps before the copy end") << S::Labelling << "" << E::BeforeCopyDone << O::Format << true
                                                   << S::ReadyToCopy << "" << Actions(StepOver) << none;
        // ResetProgress comes with the start of the copy and of the check; format, label and eject
        // start without it.
        QTest::newRow("copy starts") << S::ReadyToCopy << "" << E::CopyStarts << O::Copy << true << S::Copying << ""
                                     << Actions(LogStarted | Show | ResetProgress) << PenState::Copying;
        QTest::newRow("copy ends") << S::Copying << "" << E::CopyDone << O::Copy << true << S::Copied << ""
                                   << Actions(LogFinished | StepOver) << none;
        // Only the stage moves here. The log line and the new lamp wait until the first operation
        // after the copy starts.
        QTest::newRow("steps after the copy handed over")
            << S::Copied << "" << E::AfterCopyStarts << O::Copy << true << S::AfterCopy << "" << nothing << none;
        QTest::newRow("check starts") << S::AfterCopy << "" << E::Started << O::Integrity << true << S::Checking << ""
                                      << Actions(LogStarted | Show | ResetProgress) << PenState::Checking;
        // The outcome of a check is recorded whether it passes or fails; the failing row further
        // down has RecordCheck as well.
        QTest::newRow("check passes") << S::Checking << "" << E::Finished << O::Integrity << true << S::Checking << ""
                                      << Actions(LogFinished | RecordCheck) << none;
        // J is set here and kept to the end. Once the eject has begun, a pen that goes is expected
        // to go.
        QTest::newRow("eject starts") << S::Checking << "" << E::Started << O::Eject << true << S::Ejecting << "J"
                                      << Actions(LogStarted | Show) << PenState::Ejecting;
        QTest::newRow("done") << S::Ejecting << "J" << E::AfterCopyDone << O::Eject << true << S::Ended << "J"
                              << Actions(StepOver | Finish | Show) << PenState::Done;

        // Failures: the first one fails the pen, which goes on to its eject
        // only, showing its failure.
        QTest::newRow("format fails") << S::Formatting << "" << E::Finished << O::Format << false << S::Formatting
                                      << "F" << Actions(LogFinished | Fail | SayFailed) << none;
        // The pen has failed already, so Fail and SayFailed are left out and only the log line
        // remains. The first failure stays the recorded one.
        QTest::newRow("a second failure says nothing new") << S::Labelling << "F" << E::Finished << O::Label << false
                                                           << S::Labelling << "F" << Actions(LogFinished) << none;
        // The pen moves past the copy without a Copying stage, a log line or a lamp. In Copied it
        // owes the step nothing, so the set isn't held up by it.
        QTest::newRow("a failed pen gets no copy")
            << S::ReadyToCopy << "F" << E::CopyStarts << O::Copy << true << S::Copied << "F" << nothing << none;
        // StepOver goes out for a failed copy just as for a good one, because the pen is through
        // with the step either way.
        QTest::newRow("copy fails") << S::Copying << "" << E::CopyDone << O::Copy << false << S::Copied << "F"
                                    << Actions(LogFinished | Fail | SayFailed | StepOver) << none;
        QTest::newRow("check fails") << S::Checking << "" << E::Finished << O::Integrity << false << S::Checking << "F"
                                     << Actions(LogFinished | RecordCheck | Fail | SayFailed) << none;
        // Show is missing, so the lamp isn't told to change to Ejecting and the failure stays
        // visible while the pen is let go.
        QTest::newRow("a failed pen's eject keeps its lamp") << S::AfterCopy << "F" << E::Started << O::Eject << true
                                                             << S::Ejecting << "FJ" << Actions(LogStarted) << none;
        // The copy was complete before the eject began, so the failure is logged but sets no F.
        QTest::newRow("a failed eject fails no copy") << S::Ejecting << "J" << E::Finished << O::Eject << false
                                                      << S::Ejecting << "J" << Actions(LogFinished) << none;
        // Compared with the good pen's end, Show is left out: the pen is finished, but Done must
        // not cover its failure.
        QTest::newRow("a failed pen ends without done") << S::Ejecting << "FJ" << E::AfterCopyDone << O::Eject << true
                                                        << S::Ended << "FJ" << Actions(StepOver | Finish) << none;
        // A single file is reported without touching stage or flags. Whether the pen fails is
        // settled by the result that comes with CopyDone.
        QTest::newRow("a file fails during the copy") << S::Copying << "" << E::FileFailed << O::Copy << false
                                                      << S::Copying << "" << Actions(SayFileFailed) << none;

        // Leaving: before its eject a pen that goes fails; its operations
        // stop and it owes its step nothing, but for the end of its copy.
        QTest::newRow("leaves while formatted") << S::Formatting << "" << E::Left << O::Format << false << S::Formatting
                                                << "LF" << Actions(SayLeft | Fail | StopOperations | StepOver) << none;
        // In ReadyToCopy nothing is running and no step is owed, so StopOperations and StepOver
        // are both left out.
        QTest::newRow("leaves while it waits for the copy")
            << S::ReadyToCopy << "" << E::Left << O::Format << false << S::ReadyToCopy << "LF"
            << Actions(SayLeft | Fail) << none;
        // There is no StepOver yet, because the end of the copy is still to be reported for this
        // pen. The next row sends it then; sending it here too would close the same step twice.
        QTest::newRow("leaves during the copy")
            << S::Copying << "" << E::Left << O::Copy << false << S::Copying << "LF" << Actions(SayLeft | Fail) << none;
        // The result is neither logged nor announced as a failure, since the departure has already
        // been reported.
        QTest::newRow("the copy of a pen that left ends")
            << S::Copying << "LF" << E::CopyDone << O::Copy << false << S::Copied << "LF" << Actions(StepOver) << none;
        QTest::newRow("leaves during its check") << S::Checking << "" << E::Left << O::Integrity << false << S::Checking
                                                 << "LF" << Actions(SayLeft | Fail | StopOperations | StepOver) << none;
        // No F is set and nothing is said: a pen on its way out by eject has done what was asked
        // of it.
        QTest::newRow("leaves by its eject")
            << S::Ejecting << "J" << E::Left << O::Eject << false << S::Ejecting << "J" << nothing << none;
        QTest::newRow("leaves after its steps")
            << S::Ended << "" << E::Left << O::Eject << false << S::Ended << "" << nothing << none;
        // The L flag makes a repeated departure do nothing, so the pen isn't reported or failed a
        // second time.
        QTest::newRow("leaves twice") << S::Labelling << "LF" << E::Left << O::Label << false << S::Labelling << "LF"
                                      << nothing << none;
        // The pen left while it was being formatted and never reached ReadyToCopy, yet CopyStarts
        // still moves it on to Copied, out of the way of the copy.
        QTest::newRow("a pen that left gets no copy")
            << S::Formatting << "LF" << E::CopyStarts << O::Copy << true << S::Copied << "LF" << nothing << none;
        QTest::newRow("nothing a pen that left did counts")
            << S::Labelling << "LF" << E::Finished << O::Label << false << S::Labelling << "LF" << nothing << none;
        QTest::newRow("a pen that left has no steps after the copy")
            << S::Copied << "LF" << E::AfterCopyStarts << O::Copy << true << S::Copied << "LF" << nothing << none;

        // Late reports of steps the pen is through with change nothing.
        QTest::newRow("a late end of the steps before the copy")
            << S::Copying << "" << E::BeforeCopyDone << O::Format << true << S::Copying << "" << nothing << none;
        // The result says failed, but the pen has moved on from Copying, so it gets no F.
        QTest::newRow("a late copy result")
            << S::AfterCopy << "" << E::CopyDone << O::Copy << false << S::AfterCopy << "" << nothing << none;
        QTest::newRow("a late file failure")
            << S::Checking << "" << E::FileFailed << O::Copy << false << S::Checking << "" << nothing << none;
        // The check belongs after the copy, so its start must not carry a pen that has just joined
        // over to Checking.
        QTest::newRow("an operation of another step")
            << S::Joined << "" << E::Started << O::Integrity << true << S::Joined << "" << nothing << none;
        // A Finished event counts only in the stage of its own operation: the end of a format
        // means nothing once the pen is in Labelling.
        QTest::newRow("an end without its start")
            << S::Labelling << "" << E::Finished << O::Format << true << S::Labelling << "" << nothing << none;
        QTest::newRow("a late end of the steps after the copy")
            << S::Ended << "" << E::AfterCopyDone << O::Eject << true << S::Ended << "" << nothing << none;

        // An abort leaves unfinished only the pens still on their way.
        QTest::newRow("abort during the copy")
            << S::Copying << "" << E::Aborted << O::Copy << false << S::Copying << "F" << Actions(Abandon) << none;
        // The pen keeps its earlier failure and isn't abandoned on top of it.
        QTest::newRow("abort after a failure")
            << S::Ejecting << "FJ" << E::Aborted << O::Eject << false << S::Ejecting << "FJ" << nothing << none;
        QTest::newRow("abort after the steps")
            << S::Ended << "J" << E::Aborted << O::Eject << false << S::Ended << "J" << nothing << none;
    }

    void next()
    {
        QFETCH(PenStage, stage);
        QFETCH(QString, flags);
        QFETCH(PenEvent::Kind, kind);
        QFETCH(PenOperation, operation);
        QFETCH(bool, ok);
        QFETCH(PenStage, nextStage);
        QFETCH(QString, nextFlags);
        QFETCH(PenFlow::Actions, actions);
        QFETCH(PenState, shown);

        const PenRun before = penOf(stage, flags);
        // The last field is the event's text. In these rows it serves as the reason of a failure,
        // which is why the checks below look for "why".
        const Transition t = PenFlow::next(before, {kind, operation, ok, QStringLiteral("why")});
        QCOMPARE(int(t.pen.stage), int(nextStage));
        QCOMPARE(flagsOf(t.pen), nextFlags);
        QCOMPARE(int(t.actions), int(actions));
        if (t.actions & Show)
            QCOMPARE(int(t.shown), int(shown));
        // The first failure is the one kept, and the one shown.
        if (before.failed())
            QCOMPARE(t.pen.failure, before.failure);
        else if (t.actions & Fail)
            QVERIFY2(t.pen.failure.contains(QStringLiteral("why")), qPrintable(t.pen.failure));
        // The transition carries a reason of its own besides the text stored on the pen. Both must
        // contain the event's text, with other words allowed around it.
        if (t.actions & Fail)
            QVERIFY(t.reason.contains(QStringLiteral("why")));
    }

    // For BeforeCopyDone the event's text names the volume instead of a reason. Formatting gives a
    // pen a new volume, so a name that comes with the event replaces the recorded one.
    void aFormatGivesThePenItsNewVolume()
    {
        PenRun pen = penOf(PenStage::Labelling, QString());
        pen = PenFlow::next(pen, {PenEvent::BeforeCopyDone, {}, true, QStringLiteral("volume-2")}).pen;
        QCOMPARE(pen.identity, QStringLiteral("volume-2"));
        // A step that names no volume keeps the one recorded.
        PenRun other = penOf(PenStage::Joined, QString());
        // The event is taken from Joined as well, so a pen whose steps changed no volume keeps
        // "volume-1" on its way to the copy.
        other = PenFlow::next(other, {PenEvent::BeforeCopyDone, {}, true, QString()}).pen;
        QCOMPARE(other.identity, QStringLiteral("volume-1"));
    }

    // Five questions are asked of the same pen, so a row shows where they part. copies is true in
    // the rows with neither L nor F, even when the copy is already made, while good waits for the
    // end of the whole way.
    void whatASetAsksOfAPen_data()
    {
        QTest::addColumn<PenStage>("stage");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("owes");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<bool>("good");
        QTest::addColumn<bool>("pastCopy");
        using S = PenStage;
        QTest::newRow("joined") << S::Joined << "" << true << true << true << false << false;
        // ReadyToCopy is a resting place between two steps, as Copied is: the pen owes nothing at
        // the moment but is still unfinished.
        QTest::newRow("ready to copy") << S::ReadyToCopy << "" << false << true << true << false << false;
        QTest::newRow("copying") << S::Copying << "" << true << true << true << false << false;
        // A pen that left still owes the end of its copy, which matches the missing StepOver when
        // it leaves during the copy. The pen that left while checked, below, owes nothing.
        QTest::newRow("copying after it left") << S::Copying << "LF" << true << false << false << false << false;
        QTest::newRow("copied") << S::Copied << "" << false << true << true << false << true;
        QTest::newRow("steps after the copy") << S::AfterCopy << "" << true << true << true << false << true;
        // The departure doesn't undo the copy: pastCopy stays true although the pen has failed and
        // takes no further part.
        QTest::newRow("left while checked") << S::Checking << "LF" << false << false << false << false << true;
        // A failed pen still owes its step while it is being ejected, yet it no longer counts as
        // unfinished, so an abort has nothing to abandon.
        QTest::newRow("failed, being ejected") << S::Ejecting << "FJ" << true << false << false << false << false;
        // With the way completed, pastCopy is false again; a finished pen is found through good
        // instead.
        QTest::newRow("done") << S::Ended << "J" << false << true << false << true << false;
        QTest::newRow("ended failed") << S::Ended << "FJ" << false << false << false << false << false;
    }

    void whatASetAsksOfAPen()
    {
        QFETCH(PenStage, stage);
        QFETCH(QString, flags);
        QFETCH(bool, owes);
        QFETCH(bool, copies);
        QFETCH(bool, unfinished);
        QFETCH(bool, good);
        QFETCH(bool, pastCopy);
        const PenRun pen = penOf(stage, flags);
        QCOMPARE(PenFlow::owesStep(pen), owes);
        QCOMPARE(PenFlow::takesCopy(pen), copies);
        QCOMPARE(PenFlow::unfinished(pen), unfinished);
        QCOMPARE(PenFlow::good(pen), good);
        QCOMPARE(PenFlow::pastCopy(pen), pastCopy);
    }
};

QTEST_GUILESS_MAIN(TestPenFlow)
#include "tst_penflow.moc"
