/*
 * Runs whole copy jobs through a Monitor on pens that are plain folders, and checks what an
 * operator would notice: which pens form a set, the log, the progress, the counts and the ejected
 * copies. A test prepares the source and the pens, attaches its spies, sets the parameters, starts
 * the job and then waits in the event loop, where the workers' results arrive. Mishaps such as a
 * pulled pen or a changed source are staged from slots on the log and set signals, so that they
 * fall at a known step of the set.
 */
#include "cli/autopens.h"
#include "copy/targetwriter.h"
#include "drive/fakedrives.h"
#include "drive/operationsthread.h"
#include "job/processreport.h"
#include "jobtestsupport.h"

#include <QRegularExpression>

using namespace JobTest;

using Range = QPair<int, int>;

// The m_ members used below come from the private base JobFolders. QObject has to stay the first
// base, because moc requires it.
class TestSetPipeline : public QObject, private JobFolders
{
    Q_OBJECT

private:
    // The set has ended, and the job waits for pens or has ended too.
    static bool setEnded(const MonitorProbe &monitor)
    {
        // A job that still lacks pens for its first set is in WaitingForPens as well. A caller
        // must therefore plug enough pens before the start, or first wait for something that
        // happens inside the set.
        return monitor.jobState() == Monitor::SetFinished || monitor.jobState() == Monitor::WaitingForPens
               || !monitor.m_jobRunning;
    }

    // The job log's lines about one pen, from the first that contains `from` on.
    static QStringList linesAbout(QChar letter, const QStringList &lines, const QString &from = QString())
    {
        // The letter must be followed by a space or punctuation, so "drive E:" and "pen E left"
        // match while a word that merely begins with E does not. The optional angle brackets also
        // admit a letter written as <E>.
        const QRegularExpression about(QStringLiteral("([Dd]rive|[Pp]en) <?%1>?[ .:;,)]").arg(letter));
        QStringList result;
        bool on = from.isEmpty();
        for (const QString &line : lines) {
            // Once the start text was seen, the flag stays on for the rest of the log. The line
            // that holds the text is itself part of the result if it is about the pen, which the
            // callers count on.
            on = on || line.contains(from);
            if (on && line.contains(about))
                result.append(line);
        }
        return result;
    }

private Q_SLOTS:
    // Both run around each test function and each data row, so no row finds the pens or the source
    // files that another one left.
    void init() { setUpFolders(); }
    void cleanup() { tearDownFolders(); }

    void promptsForMissingPens_data()
    {
        QTest::addColumn<QString>("pens");
        QTest::addColumn<QString>("prompt");
        // The job below wants ten copies, three at a time. The prompt asks for what one set lacks
        // and not for all ten: 3 - 0 = 3 pens here, and 3 - 2 = 1 in the next row.
        QTest::newRow("no pen") << ""
                                << "**Please insert 3 more USB pen(s).**";
        QTest::newRow("two pens") << "EF"
                                  << "**Please insert 1 more USB pen(s).**";
        QTest::newRow("three pens") << "EFG"
                                    << "";
    }

    void promptsForMissingPens()
    {
        QFETCH(QString, pens);
        QFETCH(QString, prompt);
        openPens(pens);
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        SetRecorder recorder(&monitor);
        monitor.setParameters(job(10, 3));
        monitor.start();

        // With enough pens the job first has to be prepared, so the set appears some time later
        // and is waited for.
        if (prompt.isEmpty()) {
            QTRY_COMPARE(recorder.sets.size(), 1);
            QCOMPARE(recorder.sets.at(0), Tools::PenList({'E', 'F', 'G'}));
            QVERIFY(!texts(log).join('\n').contains("Please insert"));
        } else {
            // A job short of pens starts to wait inside start itself, so the state can be read at
            // once. The log must hold the prompt and nothing else.
            QCOMPARE(monitor.jobState(), Monitor::WaitingForPens);
            QCOMPARE(texts(log), QStringList{prompt});
        }
        // Ten copies are far from done here, so the job is ended before the monitor and the
        // folders go away.
        monitor.abortProcess();
    }

    void morePensThanStepStartsWithTheFirst()
    {
        openPens("EFG");
        MonitorProbe monitor(m_drives.get());
        SetRecorder recorder(&monitor);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(2, 2));
        monitor.start();
        QVERIFY(finished.wait(30000));
        // Two copies at two pens a time are complete after one set, so exactly one set may be
        // recorded, made of the first two letters.
        QCOMPARE(recorder.sets, QList<Tools::PenList>({{'E', 'F'}}));
        // The third pen stays plugged for a later job.
        QCOMPARE(monitor.m_pens.effective(), Tools::PenList({'G'}));
    }

    void penInAPortTheJobDoesNotUseWaits()
    {
        openPens("");
        // Writes a letter's port into its settings file. It is called before the letter is
        // plugged, so the port is known when the pen appears.
        const auto inPort = [this](QChar letter, const char *port) {
            writeFile(m_drives->settingsFile(letter), QByteArray("port=") + port + '\n');
        };
        inPort('E', "usb-1");
        inPort('F', "usb-3");
        inPort('G', "usb-2");
        inPort('H', "usb-9");
        MonitorProbe monitor(m_drives.get());
        SetRecorder recorder(&monitor);
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        // F is plugged before the job starts, the others while it waits.
        plug("F");
        JobParameters parameters = job(2, 2);
        // Three ports are listed, but a job of two pens at a time uses the first two. That is why
        // F in usb-3 has to wait in this job and is welcome in the next one.
        parameters.ports = QStringList{"usb-1", "usb-2", "usb-3"};
        // Names belong to the ports by index. The empty second name makes the report fall back to
        // usb-2, and usb-3 is called Right in the log line about F.
        parameters.portNames = QStringList{"Left", "", "Right"};
        monitor.setParameters(parameters);
        monitor.start();
        plug("EH");
        // E is in a port of the job and H is not, so the set has one of its two pens and the job
        // must go on waiting until G comes.
        QCOMPARE(monitor.jobState(), Monitor::WaitingForPens);
        plug("G");
        QVERIFY(finished.wait(30000));
        QCOMPARE(recorder.sets, QList<Tools::PenList>({{'E', 'G'}}));
        const QStringList lines = texts(log);
        QCOMPARE(lines.filter(QStringLiteral("it waits")),
                 QStringList({"The USB pen F is in port Right, which is not one of the job's ports; it waits.",
                              "The USB pen H is in port usb-9, which is not one of the job's ports; it waits."}));
        // Waiting means that the pen is left alone. It is not ejected, unlike a pen that is turned
        // away for its size.
        QVERIFY(!QFileInfo::exists(ejected('F')));
        QVERIFY(!QFileInfo::exists(ejected('H')));
        // The report names each pen's port as the operator named it.
        const QList<PenReport::Row> rows = monitor.penReport().rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).port, QStringLiteral("Left"));
        QCOMPARE(rows.at(1).port, QStringLiteral("usb-2"));

        // The next job, on three ports, takes the pen that waited in the
        // third; the pen in a port never learned waits again.
        log.clear();
        // The spy is emptied because the wait further down must see the end of the second job, not
        // the one already recorded.
        finished.clear();
        parameters = job(3, 3);
        parameters.ports = QStringList{"usb-1", "usb-2", "usb-3"};
        monitor.setParameters(parameters);
        monitor.start();
        QCOMPARE(texts(log).filter(QStringLiteral("it waits")),
                 QStringList({"The USB pen H is in port usb-9, which is not one of the job's ports; it waits."}));
        QVERIFY(monitor.m_pens.plugged.contains(u'F'));
        // The first job ejected E and G, so they are plugged again as fresh pens and fill the two
        // places beside F.
        plug("EG");
        QVERIFY(finished.wait(30000));
        QCOMPARE(recorder.sets.size(), 2);
        // The order within this set is left open: the size, F inside and H outside are what
        // matters.
        QCOMPARE(Tools::PenList(recorder.sets.at(1)).size(), 3);
        QVERIFY(recorder.sets.at(1).contains(u'F'));
        QVERIFY(!recorder.sets.at(1).contains(u'H'));
    }

    void fiveCopiesOnTwoPorts()
    {
        openPens("");
        MonitorProbe monitor(m_drives.get());
        // AutoPens plays the operator and plugs pens while the job runs, so the test itself plugs
        // none.
        AutoPens operatorHands(&monitor, m_drives.get());
        QSignalSpy labels(&monitor, &Monitor::updateProgressLabel);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy log(&monitor, &Monitor::updateLog);
        monitor.setParameters(job(5, 2));
        monitor.start();
        QVERIFY(finished.wait(60000));

        QCOMPARE(finished.size(), 1);
        // The arguments are the copies that count and the pens that failed, here five and none.
        QCOMPARE(finished.at(0), QVariantList({5, 0}));
        // Each entry holds the pens in work, the copies done and the copies wanted. Five copies on
        // two ports make sets of 2, 2 and 1, with 0 in work between them while the done count goes
        // 0, 2, 4. The last set has one pen because 5 - 4 = 1 copy is left, and its end sends no
        // further label.
        QList<QVariantList> expected{{2, 0, 5}, {2, 0, 5}, {0, 2, 5}, {2, 2, 5}, {0, 4, 5}, {1, 4, 5}};
        QCOMPARE(QList<QVariantList>(labels.begin(), labels.end()), expected);
        QCOMPARE(monitor.jobState(), Monitor::Finished);
        QVERIFY(!monitor.m_jobRunning);
        // The job's end comes before its last log line.
        QCOMPARE(texts(log).last(), QStringLiteral("**Vexo job finished.**"));

        // One pen for each copy: the job did not ask for a pen more than it needed.
        QCOMPARE(operatorHands.plugged().size(), 5);
        // An ejected pen's folder is found under ejected and no longer at its letter, so the
        // finished copies are looked for there.
        QStringList copies = QDir(m_pens->path() + "/ejected").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(copies.size(), 5);
        for (const QString &copy : copies)
            verifyCopy(m_pens->path() + "/ejected/" + copy);
    }

    void failedCopyIsReplacedByOnePen()
    {
        openPens("EFG");
        // A folder where a file must go makes this pen's copy fail.
        QVERIFY(QDir().mkpath(pen('F') + "/a.txt"));
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy sets(&monitor, &Monitor::startProgressBars);
        monitor.setParameters(job(3, 3));
        monitor.start();

        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);
        QVERIFY(texts(log).filter(QRegularExpression("^\\*\\*Copy process failed for drive F")).size() == 1);
        QCOMPARE(texts(log).last(), "**Please remove the USB pens from all drives and insert 1 more pen(s).**");
        // E and G are good and F is not. The next set therefore needs 3 - 2 = 1 pen, which is what
        // the prompt and step below say.
        QCOMPARE(monitor.m_copiesDone, 2);
        QCOMPARE(monitor.step(), 1);

        plug("H");
        QVERIFY(finished.wait(30000));
        // E, G and H count as copies. F stays in the failed count although H has replaced it.
        QCOMPARE(finished.at(0), QVariantList({3, 1}));
        QCOMPARE(sets.size(), 2);
        // The second argument of startProgressBars is the range of the set. The first set had
        // three pens and the second has one, so the end of the second range times three must give
        // the end of the first.
        QCOMPARE(sets.at(1).at(1).value<Range>().second * 3, sets.at(0).at(1).value<Range>().second);
        verifyCopy(ejected('E'));
        verifyCopy(ejected('G'));
        verifyCopy(ejected('H'));
    }

    void failedOperationAfterTheCopyDoesNotCount()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy labels(&monitor, &Monitor::updateProgressLabel);
        JobParameters p = job(3, 2);
        // The protection only works on NTFS pens, so it fails on these.
        p.virusProtection = true;
        p.fileSystem = FileSystem::Fat32;
        monitor.setParameters(p);
        monitor.start();

        // Both pens fail the same way: the cause is the job, which stops
        // instead of failing pen after pen.
        QSignalSpy stopped(&monitor, &Monitor::jobStopped);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QVERIFY(finished.wait(30000));
        QVERIFY(texts(log).contains("Copy process finished successfully for drive E."));
        QVERIFY(texts(log).contains("**Virus protection process failed for drive E: the protection needs NTFS.**"));
        // The copies themselves succeeded, as the log shows. A copy counts only when the
        // operations after it have passed too, so the number done stays 0 and both pens are
        // failures.
        QCOMPARE(monitor.m_copiesDone, 0);
        QCOMPARE(finished.at(0), QVariantList({0, 2}));
        QCOMPARE(stopped.size(), 1);
        QVERIFY(stopped.at(0).at(0).toString().contains("the protection needs NTFS"));
        QVERIFY(texts(log).last().startsWith("**The job stops: every pen of the set failed the same way"));
    }

    void penWithoutSpaceIsTurnedAway_data()
    {
        QTest::addColumn<bool>("format");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("message");
        QTest::newRow("too small") << true << "1K"
                                   << "The USB pen E does not have enough disk space. It should have at least ";
        // 200K has room for the source. The empty message stands for a pen that is accepted, so
        // the set is E and F.
        QTest::newRow("formatted pens count their capacity") << true << "200K"
                                                             << "";
    }

    void penWithoutSpaceIsTurnedAway()
    {
        QFETCH(bool, format);
        QFETCH(QString, capacity);
        QFETCH(QString, message);
        openPens("");
        QVERIFY(QDir().mkpath(m_pens->path() + "/.vexo"));
        // No pen is plugged yet at this point. The capacity must be on disk before E appears,
        // since the pen is judged by it.
        writeFile(m_pens->path() + "/.vexo/E.ini", QStringLiteral("capacity=%1\n").arg(capacity).toUtf8());
        plug("EF");
        MonitorProbe monitor(m_drives.get());
        SetRecorder recorder(&monitor);
        QSignalSpy log(&monitor, &Monitor::updateLog);
        JobParameters p = job(2, 2);
        p.format = format;
        monitor.setParameters(p);
        monitor.start();

        if (message.isEmpty()) {
            QTRY_COMPARE(recorder.sets.size(), 1);
            QCOMPARE(recorder.sets.at(0), Tools::PenList({'E', 'F'}));
        } else {
            QTRY_COMPARE(monitor.jobState(), Monitor::WaitingForPens);
            const QStringList lines = texts(log);
            // The row holds only the start of the message. The required amount that follows it
            // depends on the source and is not pinned.
            QVERIFY2(lines.filter(message).size() == 1, qPrintable(lines.join('\n')));
            QVERIFY(lines.contains("**Drive E is ejected.**"));
            QVERIFY(QFileInfo::exists(ejected('E')));
            // The job needs two pens and F has passed, so 2 - 1 = 1 is asked for.
            QCOMPARE(lines.last(), "**Please insert 1 more USB pen(s).**");
            // The pen that passed stays usable: it is not parked, and the
            // prompt counts it.
            QVERIFY(!monitor.m_pens.manualRemove.contains('F'));
            QVERIFY(monitor.m_pens.effective().contains('F'));
            QCOMPARE(monitor.missingPens(), 1);
            // Turning a pen away happens before a set begins, so no status table may have been
            // opened for it.
            QVERIFY(monitor.report()->currentTable().isEmpty());
            // A pen plugged now makes the set with the pen that passed.
            plug("G");
            QTRY_COMPARE(recorder.sets.size(), 1);
            QCOMPARE(recorder.sets.at(0), Tools::PenList({'F', 'G'}));
        }
        monitor.abortProcess();
    }

    void nextSetByArrivalOrRemoval_data()
    {
        QTest::addColumn<QString>("plugged");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QStringList>("events");
        // Index of the event that starts the set; every event before it must leave the job
        // waiting. With 1, "+G" changes nothing yet and "+H" starts the set. With 0, the first
        // event is enough.
        QTest::addColumn<int>("startsAfter");
        QTest::addColumn<QString>("set");
        // E and F are used pens that were not pulled out yet. Two fresh pens make a set all the
        // same, so the used ones must not block it.
        QTest::newRow("arrivals while used pens are in") << "EF"
                                                         << "EF" << QStringList{"+G", "+H"} << 1 << "GH";
        // G and H are fresh and already in, but without an arrival the job waits until the
        // operator has cleared all the used pens. Removing E alone is not enough.
        QTest::newRow("removals wait for every used pen") << "EFGH"
                                                          << "EF" << QStringList{"-E", "-F"} << 1 << "GH";
        // G is in already, so the arrival of H completes two fresh pens and the set starts while E
        // and F are still plugged.
        QTest::newRow("an arrival does not wait") << "EFG"
                                                  << "EF" << QStringList{"+H"} << 0 << "GH";
    }

    void nextSetByArrivalOrRemoval()
    {
        QFETCH(QString, plugged);
        QFETCH(QString, manual);
        QFETCH(QStringList, events);
        QFETCH(int, startsAfter);
        QFETCH(QString, set);
        openPens(plugged);
        MonitorProbe monitor(m_drives.get());
        SetRecorder recorder(&monitor);
        monitor.setParameters(job(4, 2));
        // The monitor is put by hand into the state after a first set: the job runs and the used
        // pens are parked in manualRemove. This saves copying a real set first, and start is not
        // called.
        monitor.m_jobRunning = true;
        monitor.m_pens.manualRemove = Tools::PenList(manual.begin(), manual.end());

        for (int i = 0; i < events.size(); ++i) {
            const QString event = events.at(i);
            // An arrival goes through the simulated drives, while a removal is told to the monitor
            // directly.
            if (event.startsWith(u'+'))
                plug(event.mid(1));
            else
                monitor.setPenPlugOut(event.at(1));
            // Checked for the events before the deciding one. An empty onWork shows that no pen
            // was taken for a set too early.
            if (i < startsAfter) {
                QVERIFY(monitor.jobState() == Monitor::WaitingForPens || monitor.jobState() == Monitor::SetFinished);
                QVERIFY(monitor.m_pens.onWork.isEmpty());
            }
        }
        QTRY_COMPARE(recorder.sets.size(), 1);
        QCOMPARE(recorder.sets.at(0), Tools::PenList(set.begin(), set.end()));
        monitor.abortProcess();
    }

    void abortDuringTheCopy()
    {
        // Enough data that the copy is still on when the abort comes.
        for (int i = 0; i < 6; ++i)
            writeFile(m_source->path() + QStringLiteral("/big/%1.bin").arg(i), pattern(3 << 20, char('k' + i)));
        // 3 << 20 is 3 MiB, so the six files add 18 MiB. The size is a plain figure kept beside
        // the files, and a test that adds files must raise it by the same amount.
        m_sourceSize += 6 * (3 << 20);
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        // The abort is queued instead of called. It then runs after the code that wrote this log
        // line has returned, and not in the middle of it.
        connect(&monitor, &Monitor::updateLog, &monitor, [&monitor](const QString &line) {
            if (line.endsWith("Starting the copying process for drive F."))
                QMetaObject::invokeMethod(&monitor, &Monitor::abortProcess, Qt::QueuedConnection);
        });
        monitor.setParameters(job(2, 2));
        monitor.start();
        QTRY_COMPARE(monitor.jobState(), Monitor::Aborted);
        QVERIFY(!monitor.progress().clockRunning());
        QVERIFY(monitor.m_pens.onWork.isEmpty());

        const QStringList lines = texts(log);
        const qsizetype abortLine = lines.indexOf("**Process is aborted.**");
        // indexOf gives -1 for a missing line, and 0 would mean that nothing was logged before the
        // abort. Both are wrong here.
        QVERIFY(abortLine > 0);
        // The next job starts from an empty queue and an idle reader.
        QDir(pen('E')).removeRecursively();
        QDir(pen('F')).removeRecursively();
        m_drives->rescan();
        // The aborted pens were not ejected. Their folders are deleted by hand and the rescan
        // reports them gone, so that the next job does not take E and F again.
        QTRY_VERIFY(monitor.m_pens.plugged.isEmpty());

        // Whatever was still in flight counts as failed, and no step follows.
        const QStringList after = texts(log).mid(abortLine + 1);
        for (const QString &line : after)
            QVERIFY2(line.startsWith("**Copy process failed"), qPrintable(line));
        QVERIFY(finished.isEmpty());
        QVERIFY(!texts(log).join('\n').contains("Starting eject"));
        // The same monitor runs a second job. Its pens come after start, so it has to wait for
        // them first, and its count must start from zero.
        monitor.setParameters(job(2, 2));
        monitor.start();
        plug("GH");
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        verifyCopy(ejected('G'));
        verifyCopy(ejected('H'));
    }

    void sourceMovedWhileWaitingStopsTheJob()
    {
        // The pen is prepared under a name that is no letter. A single rename then turns it into a
        // plugged pen that already holds a file.
        writeFile(m_pens->path() + "/F-later/keep.txt", "mine");
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy stopped(&monitor, &Monitor::jobStopped);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(2, 1));
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);

        // The source has to be gone before the pen arrives, because the arrival is what starts the
        // next set.
        QVERIFY(QDir().rename(m_source->path(), m_source->path() + "-moved"));
        QVERIFY(QDir().rename(m_pens->path() + "/F-later", pen('F')));
        m_drives->rescan();
        QVERIFY(finished.wait(30000));
        // The source is put back before the comparisons, since a failed comparison leaves the
        // function at once.
        QDir().rename(m_source->path() + "-moved", m_source->path());
        QCOMPARE(stopped.size(), 1);
        // E's copy from the first set still counts, and F is not a failure because its set never
        // began.
        QCOMPARE(finished.at(0), QVariantList({1, 0}));
        QVERIFY(texts(log).last().startsWith("**The job stops: the source folder"));
        // The pen that came after the source went is untouched.
        QCOMPARE(tree(pen('F')), (QMap<QString, QByteArray>{{"keep.txt", "mine"}}));
    }

    void sourceChangedBetweenSetsIsCopiedAsItStands_data()
    {
        // The end of the log line at which the source changes. Empty means that it changes before
        // the second pen is plugged.
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<IntegrityMode>("mode");
        // Before the pen comes, the set lists the new state and copies it.
        QTest::newRow("before the set, md5") << "" << QByteArray("the first file, made longer\n") << IntegrityMode::Md5;
        QTest::newRow("before the set, quick")
            << "" << QByteArray("the first file, made longer\n") << IntegrityMode::Quick;
        // After the set listed the source, a listed file that changed fails
        // the set visibly, whatever its size.
        QTest::newRow("after the listing, md5") << "Starting the formatting process for drive F."
                                                << QByteArray("the first file, made longer\n") << IntegrityMode::Md5;
        // "FIRST FILE\n" has 11 bytes, as many as the file it replaces, which the test checks. The
        // size alone cannot give this change away.
        QTest::newRow("after the listing, same size")
            << "Starting the formatting process for drive F." << QByteArray("FIRST FILE\n") << IntegrityMode::Md5;
        QTest::newRow("after the listing, quick")
            << "Starting the formatting process for drive F." << QByteArray("FIRST FILE\n") << IntegrityMode::Quick;
    }

    void sourceChangedBetweenSetsIsCopiedAsItStands()
    {
        QFETCH(QString, moment);
        QFETCH(QByteArray, content);
        QFETCH(IntegrityMode, mode);
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy stopped(&monitor, &Monitor::jobStopped);
        QSignalSpy bars(&monitor, &Monitor::startProgressBars);
        // A time of its own, so that a rewrite within the clock's tick shows.
        QFile old(m_source->path() + "/a.txt");
        QVERIFY(old.open(QIODevice::ReadWrite)
                && old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        old.close();
        JobParameters p = job(2, 1);
        // Formatting is on because the later rows hook the change to the formatting line. That
        // line comes after the set has listed the source and before it copies.
        p.format = true;
        p.integrity = true;
        p.integrityMode = mode;
        monitor.setParameters(p);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);
        // Taken after E's set and before the change, so that E can later be compared with the
        // state it was copied from.
        const auto first = tree(m_source->path());
        QVERIFY(first.value("a.txt").size() == 11);

        // Changes a file that the first set copied and adds one that it did not know, so both an
        // altered and a new file must reach the pen.
        const auto change = [&] {
            writeFile(m_source->path() + "/a.txt", content);
            writeFile(m_source->path() + "/docs/new.txt", pattern(5000, 'n'));
        };
        if (moment.isEmpty())
            change();
        else
            connect(&monitor, &Monitor::updateLog, &monitor, [&](const QString &line) {
                if (line.endsWith(moment))
                    change();
            });
        plug("F");
        QVERIFY(finished.wait(30000));
        // The first pen was done before the change, so it holds the old state in all rows.
        QCOMPARE(tree(ejected('E')), first);
        if (moment.isEmpty()) {
            QCOMPARE(finished.at(0), QVariantList({2, 0}));
            QCOMPARE(tree(ejected('F')), tree(m_source->path()));
            // The set's figures are those of what it copied.
            FileList now;
            // The expected units are worked out anew from the changed source, without using the
            // monitor's own list.
            now.build(m_source->path(), nullptr);
            now.computeUnits();
            QCOMPARE(bars.size(), 2);
            QCOMPARE(bars.at(1).at(1).value<Range>(), qMakePair(1, now.totalUnits()));
            // Guards the check above: if the change had left the units as they were, equal figures
            // would prove nothing.
            QVERIFY(now.totalUnits() != bars.at(0).at(1).value<Range>().second);
            // The job's range is rebuilt as well: two copies at the new number of units, although
            // E was copied at the old one.
            QCOMPARE(bars.at(1).at(0).value<Range>(), qMakePair(1, 2 * now.totalUnits()));
            return;
        }
        // The pen holds neither state of the source, so it never counts.
        QCOMPARE(finished.at(0), QVariantList({1, 1}));
        QCOMPARE(stopped.size(), 1);
        const QStringList lines = texts(log);
        QVERIFY2(lines.contains("**The source file a.txt cannot be copied: it changed after the set listed it.**"),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("**Copy process failed for drive F: the source file a.txt (it changed after the set "
                               "listed it) could not be copied.**"));
        QVERIFY(lines.last().startsWith("**The job stops: the source file a.txt (it changed after the set listed "
                                        "it) could not be copied; the source must stay readable and unchanged"));
    }

    void sourcePenPluggedUnderAnotherLetterIsRefused()
    {
        openPens("EF");
        const QString source = pen('E') + "/source";
        makeSource(source);
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        JobParameters p = job(3, 1);
        // The source lies on a pen of its own here. Formatting is switched on too, so taking that
        // pen for a copy would erase what is to be copied.
        p.sourcePath = source;
        p.format = true;
        monitor.setParameters(p);
        // The pen with the source drops out as soon as the parameters are set, before start could
        // form a set from it.
        QCOMPARE(monitor.m_pens.plugged, Tools::PenList({'F'}));
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);

        // The source pen leaves and comes back as G.
        const auto before = tree(source);
        // Renaming the folder stands for a pen that is pulled and comes back under another letter.
        // The refusal must therefore follow the contents and not the letter E.
        QVERIFY(QDir().rename(pen('E'), pen('G')));
        m_drives->rescan();
        QTRY_VERIFY(texts(log).contains("**The USB pen G holds the source folder or the program; it is not used "
                                        "as a pen.**"));
        QVERIFY(!monitor.m_pens.plugged.contains('G'));
        // The job formats its pens, so an untouched source folder shows that G was not used.
        QCOMPARE(tree(pen('G') + "/source"), before);
        monitor.abortProcess();
    }

    void penSwappedDuringItsSetFails_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("integrity");
        QTest::newRow("during the last file") << "Starting the copying process for drive E." << false;
        QTest::newRow("during the check") << "Starting the integrity check for drive E." << true;
    }

    void penSwappedDuringItsSetFails()
    {
        QFETCH(QString, moment);
        QFETCH(bool, integrity);
        // 24 << 20 is 24 MiB, which keeps the copy and the check busy long enough for the swap to
        // fall inside them.
        writeFile(m_source->path() + "/zz-last.bin", pattern(24 << 20, 'z'));
        m_sourceSize += 24 << 20;
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        bool swapped = false;
        connect(&monitor, &Monitor::updateLog, &monitor, [&](const QString &line) {
            // The same line can be logged again by a later set, so the flag makes sure that the
            // pen is swapped once.
            if (swapped || !line.endsWith(moment))
                return;
            // The pen goes, a blank one takes its letter at once; a later set
            // would take that one as a new pen.
            writeFile(m_drives->settingsFile('E'), "hotPluggable=false\n");
            // No rescan follows, so nothing here announces the swap. The job has to notice by
            // itself that the folder at the letter is another one.
            swapped = QDir().rename(pen('E'), m_pens->path() + "/E-pulled") && QDir().mkpath(pen('E'));
        });
        JobParameters p = job(2, 1);
        p.integrity = integrity;
        p.integrityMode = IntegrityMode::Md5;
        monitor.setParameters(p);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(swapped, 30000);
        // Either end is accepted, since the test is about the verdict on E and not about how the
        // job goes on.
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished || !finished.isEmpty(), 30000);
        QCOMPARE(monitor.m_copiesDone, 0);
        QVERIFY2(texts(log).filter("The USB pen E left while its set was processed").size() == 1,
                 qPrintable(texts(log).join('\n')));
        monitor.abortProcess();
    }

    void penRemovedDuringItsCheckFails_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("pluggedBack");
        // A pen folder moved away stays readable through the folder handle
        // the check holds; one whose files are deleted too does not.
        QTest::newRow("pulled with its files readable") << false << false;
        QTest::newRow("pulled with its files gone") << true << false;
        // Back before its eject, it is the same volume, yet it left.
        QTest::newRow("pulled and plugged back") << false << true;
    }

    void penRemovedDuringItsCheckFails()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, pluggedBack);
        // Big enough that the check of this file is still reading when the
        // pen goes.
        writeFile(m_source->path() + "/zz-last.bin", pattern(24 << 20, 'z'));
        m_sourceSize += 24 << 20;
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        bool removed = false;
        connect(&monitor, &Monitor::updateLog, &monitor, [&](const QString &line) {
            if (removed || !line.endsWith("Starting the integrity check for drive E."))
                return;
            // The pen goes at once, as a pulled pen does; its files may go
            // with it while the check still holds its folder open.
            const QString pulled = m_pens->path() + "/E-pulled";
            // The deletion is tried only if the rename worked, and removed stays false if a step
            // failed. The wait further down then reports the broken setup.
            removed = QDir().rename(pen('E'), pulled) && (!deleted || QDir(pulled).removeRecursively());
            m_drives->rescan();
            // The rescan above shows the letter gone and the one below shows it back. A single
            // rescan after both renames would find the letter where it was.
            if (pluggedBack) {
                removed = removed && QDir().rename(pulled, pen('E'));
                m_drives->rescan();
            }
        });
        // The log of the first set, as it ends.
        qsizetype firstSetLines = -1;
        int copiesOfFirstSet = -1;
        connect(&monitor, &Monitor::updateProgressLabel, &monitor, [&](int current) {
            // A label with no pen in work is sent between two sets. The first one marks the end of
            // the first set, and the size of the log at that moment is where its lines end.
            if (current == 0 && firstSetLines < 0) {
                firstSetLines = log.size();
                copiesOfFirstSet = monitor.m_copiesDone;
            }
        });
        JobParameters p = job(2, 2);
        p.integrity = true;
        p.integrityMode = IntegrityMode::Md5;
        monitor.setParameters(p);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(removed, 30000);

        // F alone counted; one line says E left, and nothing more is said or
        // done of it in its set.
        QTRY_VERIFY_WITH_TIMEOUT(firstSetLines >= 0, 30000);
        QCOMPARE(copiesOfFirstSet, 1);
        const QStringList firstSet = texts(log).mid(0, firstSetLines);
        // The list begins with the leaving line itself, so a size of 1 means that nothing about E
        // came after it in this set.
        const QStringList afterLeaving = linesAbout('E', firstSet, "The USB pen E left while its set was processed");
        QVERIFY2(afterLeaving.size() == 1, qPrintable(firstSet.join('\n')));
        verifyCopy(ejected('F'));

        // A pen that came back is a pen plugged anew: the next set takes it.
        if (!pluggedBack)
            plug("G");
        // The job may have ended during the waits above. A wait for a signal that has already come
        // would run into its timeout, so the count is looked at first.
        QVERIFY(finished.size() == 1 || finished.wait(60000));
        // F and the pen of the second set are the two copies. E's first attempt stays a failure
        // even when E itself returns and succeeds.
        QCOMPARE(finished.at(0), QVariantList({2, 1}));
        QCOMPARE(texts(log).last(), QStringLiteral("**Vexo job finished.**"));
        verifyCopy(ejected(pluggedBack ? 'E' : 'G'));
        // A pulled pen is not ejected, so E is found there only if it came back and went through a
        // set of its own.
        QCOMPARE(QFileInfo::exists(ejected('E')), pluggedBack);
    }

    // A pen pulled in the middle of its copy: one line says it left, and
    // nothing more is said of it in its set, whatever its workers met.
    void penPulledDuringItsCopySaysSoOnce()
    {
        writeFile(m_source->path() + "/zz-last.bin", pattern(24 << 20, 'z'));
        m_sourceSize += 24 << 20;
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        // The states of each pen in the order they were signalled, so the last entry is what its
        // lamp shows at the end.
        QHash<QChar, QList<PenState>> states;
        connect(&monitor, &Monitor::penStateChanged, &monitor,
                [&](QChar letter, PenState state) { states[letter].append(state); });
        bool removed = false;
        connect(&monitor, &Monitor::updateLog, &monitor, [&](const QString &line) {
            if (removed || !line.endsWith("Starting the copying process for drive E."))
                return;
            // The files are deleted as well as moved, so the copy cannot go on through a file or
            // folder it still holds open.
            removed = QDir().rename(pen('E'), m_pens->path() + "/E-pulled")
                      && QDir(m_pens->path() + "/E-pulled").removeRecursively();
            m_drives->rescan();
        });
        monitor.setParameters(job(2, 2));
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(removed, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);
        const QStringList lines = texts(log);
        const QStringList aboutE = linesAbout('E', lines, "Starting the copying process for drive E.");
        // The two lines are the start of the copy, from which the list begins, and the line that
        // says E left. No failed copy and no eject may be reported beside them.
        QVERIFY2(aboutE.size() == 2 && aboutE.at(1).startsWith("**The USB pen E left while its set was processed"),
                 qPrintable(lines.join('\n')));
        QCOMPARE(monitor.m_copiesDone, 1);
        verifyCopy(ejected('F'));
        QCOMPARE(states.value('F').last(), PenState::Done);
        monitor.abortProcess();
    }

    void linkAtAPenLetterIsNoPen()
    {
        QTemporaryDir elsewhere;
        writeFile(elsewhere.path() + "/keep.txt", "mine");
        // A symbolic link at the letter E leads to a folder outside the pens. Formatting or
        // copying through it would reach that folder.
        QVERIFY(QFile::link(elsewhere.path(), pen('E')));
        openPens("F");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        m_drives->rescan();
        // Two pens are wanted and F is the single real one. E would be taken if the link passed
        // for a pen, and with formatting on, keep.txt would be lost.
        JobParameters p = job(2, 2);
        p.format = true;
        monitor.setParameters(p);
        monitor.start();

        // Waits until the start is over in both senses, the state and the preparation, so that the
        // verdict on E is in the log.
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() != Monitor::Starting && !monitor.preparing(), 30000);
        QVERIFY2(texts(log).filter(QRegularExpression("^\\*\\*The USB pen E cannot be used: .*link")).size() == 1,
                 qPrintable(texts(log).join('\n')));
        QVERIFY(!monitor.m_pens.plugged.contains('E'));
        QCOMPARE(tree(elsewhere.path()), (QMap<QString, QByteArray>{{"keep.txt", "mine"}}));
        monitor.abortProcess();
    }

    void penReplacedBeforeAWriteGoesNoFurther_data()
    {
        // The end of the log line at which the pen is replaced, or "set" for the signal that a pen
        // joins its set, which comes before its first operation.
        QTest::addColumn<QString>("moment");
        // The options decide which write comes next after that moment. With format alone the pen
        // is replaced before its format, and with label alone before its label.
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("byALink");
        const QString joined = "set";
        const QString copyStart = "Starting the copying process for drive E.";
        const QString copied = "Copy process finished successfully for drive E.";
        QTest::newRow("before its format, by a link to the source") << joined << "format" << true;
        QTest::newRow("before its format, by another pen") << joined << "format" << false;
        QTest::newRow("before its label, by a link to the source") << joined << "label" << true;
        QTest::newRow("before its label, by another pen") << joined << "label" << false;
        QTest::newRow("before its copy, by a link to the source") << copyStart << "format,label" << true;
        QTest::newRow("before its copy, by another pen") << copyStart << "format,label" << false;
        // The protection comes after the copy, so replacing the pen at the line of the finished
        // copy puts the change just before it. The next two rows have no protection, and the eject
        // is what follows.
        QTest::newRow("before its protection, by another pen") << copied << "format,label,protect" << false;
        QTest::newRow("before its eject, by another pen") << copied << "format,label" << false;
        QTest::newRow("before its eject, by a link to the source") << copied << "format,label" << true;
    }

    void penReplacedBeforeAWriteGoesNoFurther()
    {
        QFETCH(QString, moment);
        QFETCH(QString, options);
        QFETCH(bool, byALink);
        openPens("E");
        const QString other = m_pens->path() + "/other";
        writeFile(other + "/keep.txt", "mine");
        // The other pen has an autorun.inf of its own, so a label or a protection written to the
        // wrong pen would show in its contents or its permissions.
        writeFile(other + "/autorun.inf", "[autorun]\nlabel=MINE\n");
        const QMap<QString, QByteArray> otherBefore = tree(other);
        const QMap<QString, QByteArray> sourceBefore = tree(m_source->path());
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        bool replaced = false;
        const auto replace = [&] {
            if (replaced)
                return;
            // Whatever takes the letter is never a pen of a later set.
            writeFile(m_drives->settingsFile('E'), "hotPluggable=false\n");
            // The real pen is moved aside first, because the letter must be free for what takes
            // its place. In the link case the letter then leads to the source, so a write to the
            // pen would hit the source itself.
            replaced = QDir().rename(pen('E'), m_pens->path() + "/E-pulled")
                       && (byALink ? QFile::link(m_source->path(), pen('E')) : QDir().rename(other, pen('E')));
        };
        // The signal carries the letter, but replace takes no argument; Qt lets a slot ignore what
        // it does not need.
        if (moment == "set")
            connect(&monitor, &Monitor::setPenOnCopy, &monitor, replace);
        else
            connect(&monitor, &Monitor::updateLog, &monitor, [&](const QString &line) {
                if (line.endsWith(moment))
                    replace();
            });
        JobParameters p = job(1, 1);
        p.format = options.contains("format");
        // The protection needs NTFS. With another file system it would fail for that reason,
        // before the replaced pen mattered.
        p.fileSystem = FileSystem::Ntfs;
        p.label = options.contains("label") ? "VEXO" : "";
        p.virusProtection = options.contains("protect");
        monitor.setParameters(p);
        monitor.start();

        // The replacement is waited for first. setEnded alone could be true for a job that has not
        // begun its set.
        QTRY_VERIFY_WITH_TIMEOUT(replaced, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(setEnded(monitor), 30000);
        const QStringList lines = texts(log);
        QCOMPARE(monitor.m_copiesDone, 0);
        // Nothing was written where the pen was: not the source, not the
        // other pen.
        QCOMPARE(tree(m_source->path()), sourceBefore);
        if (!byALink) {
            QCOMPARE(tree(pen('E')), otherBefore);
            // tree gives names and contents, so whether the file was made read-only has to be
            // asked separately.
            QVERIFY(QFileInfo(pen('E') + "/autorun.inf").isWritable());
        }
        QVERIFY(!QFileInfo::exists(ejected('E')));
        // One line says why, and nothing more is said of the pen in its set
        // (what stands at its letter afterwards is another matter).
        const QStringList after =
            linesAbout('E', lines.mid(0, lines.indexOf(QRegularExpression(".*Please remove the USB pens.*"))),
                       "The USB pen E left");
        // The log was cut at the prompt that ends the set. The pattern has .* on both sides
        // because indexOf matches a whole line, and if the prompt is missing, the -1 makes mid
        // return all the lines.
        QVERIFY2(after.size() == 1, qPrintable(lines.join('\n')));
        const QString why = byALink ? "link" : "another pen took its place";
        QVERIFY2(after.first().contains(why), qPrintable(after.first()));
        monitor.abortProcess();
    }

    void failedPenGoesNoFurther_data()
    {
        QTest::addColumn<QString>("failure");
        // The complete list of lines about E in their order. A further step, such as an integrity
        // check after the failure, would make it differ.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("format timed out")
            << "format"
            << QStringList{"Starting the formatting process for drive E.",
                           "**Formatting process failed for drive E: timed out.**",
                           "Pen E failed (formatting: timed out); it goes no further and is ejected.",
                           "Starting the eject process for drive E.", "Drive E is ejected."};
        QTest::newRow("copy failed")
            << "copy"
            << QStringList{"Starting the copying process for drive E.",
                           "**Drive E: a.txt: Is a directory**",
                           "**Copy process failed for drive E: a.txt: Is a directory.**",
                           "Pen E failed (copying: a.txt: Is a directory); it goes no further and is ejected.",
                           "Starting the eject process for drive E.",
                           "Drive E is ejected."};
        // A pen that is gone cannot be ejected, so the list ends with the line that it left,
        // unlike in the other two rows.
        QTest::newRow("pulled during its copy")
            << "pulled"
            << QStringList{"Starting the copying process for drive E.",
                           "**The USB pen E left while its set was processed (the pen was removed); it counts as "
                           "failed.**"};
    }

    void failedPenGoesNoFurther()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, expected);
        openPens("EF");
        FakeDrives fake(m_pens->path());
        // Set in every row, but it matters only in the format row, where the monitor is given this
        // backend.
        fake.formatFailsOn = "E";
        if (failure == "copy")
            QVERIFY(QDir().mkpath(pen('E') + "/a.txt"));
        // The cast gives both branches of the conditional the same type, the common base of the
        // two backends.
        MonitorProbe monitor(failure == "format" ? static_cast<Platform::DriveBackend *>(&fake) : m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        if (failure == "pulled")
            connect(&monitor, &Monitor::updateLog, &monitor, [this](const QString &line) {
                if (line.endsWith("Starting the copying process for drive E."))
                    QVERIFY(QDir().rename(pen('E'), m_pens->path() + "/E-pulled"));
            });
        // With three copies wanted, one good pen does not complete the job. It comes to rest after
        // the set, with the counts still there to read.
        JobParameters p = job(3, 2);
        p.format = failure == "format";
        p.integrity = true;
        monitor.setParameters(p);
        monitor.start();

        // The other pen of the set goes on, and the set ends.
        QTRY_VERIFY_WITH_TIMEOUT(setEnded(monitor), 30000);
        QCOMPARE(monitor.m_copiesDone, 1);
        const QStringList lines = texts(log);
        QVERIFY2(linesAbout('E', lines) == expected, qPrintable(linesAbout('E', lines).join('\n')));
        // The failure of E must not cut F's way short: F is still checked and ejected.
        QVERIFY(lines.contains("Integrity check finished successfully for drive F."));
        QVERIFY(lines.contains("Drive F is ejected."));
        monitor.abortProcess();
    }

    void penAfterPenTurnedAwayEndsTheJob()
    {
        openPens("");
        // Each letter from D to Z gets a pen too small for the source, so whatever the operator
        // plugs is turned away.
        for (char16_t c = u'D'; c <= u'Z'; ++c)
            writeFile(m_drives->settingsFile(QChar(c)), "capacity=1K\n");
        MonitorProbe monitor(m_drives.get());
        AutoPens operatorHands(&monitor, m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy stopped(&monitor, &Monitor::jobStopped);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        JobParameters p = job(4, 2);
        p.format = true;
        monitor.setParameters(p);
        monitor.start();

        QVERIFY(stopped.wait(20000));
        QCOMPARE(finished.size(), 1);
        // A pen that is turned away never joined a set. It counts neither as a copy nor as a
        // failure, and both figures stay 0.
        QCOMPARE(finished.at(0), QVariantList({0, 0}));
        QVERIFY2(stopped.at(0).at(0).toString().contains("not enough disk space"),
                 qPrintable(stopped.at(0).at(0).toString()));
        // A few pens are tried, not every letter there is.
        QVERIFY2(operatorHands.plugged().size() <= 4, qPrintable(operatorHands.plugged()));
        QVERIFY(texts(log).last().startsWith("**The job stops: "));
        QVERIFY(!monitor.m_jobRunning);
    }

    void lateResultsOfAnAbortedJobDoNotCount()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy log(&monitor, &Monitor::updateLog);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(2, 2));
        // The connection is kept in a variable because it has to be cut before the second job.
        auto abortAtOnce = connect(&monitor, &Monitor::setPenOnCopy, &monitor, [&monitor] {
            QMetaObject::invokeMethod(&monitor, &Monitor::abortProcess, Qt::QueuedConnection);
        });
        monitor.start();
        QTRY_COMPARE(monitor.jobState(), Monitor::Aborted);
        // The monitor is used again below. With this connection still in place the next job would
        // be aborted as soon as its set began.
        disconnect(abortAtOnce);
        const qsizetype linesAtAbort = log.size();
        const int countedAtAbort = monitor.report()->successfulCount();
        // Results of the aborted set arrive after the abort.
        Q_EMIT monitor.writer(0)->finishedCopyResult('E', true);
        Q_EMIT monitor.operations(0)->operationFinished('E', PenOperation::Integrity, true, QString(), 1);
        Q_EMIT monitor.operations(0)->afterCopyFinished('E', 1);
        // Results that were queued are delivered here. Without this the comparisons below could
        // pass before the monitor had seen them.
        QCoreApplication::processEvents();
        QCOMPARE(log.size(), linesAtAbort);
        QCOMPARE(monitor.report()->successfulCount(), countedAtAbort);

        QDir(pen('E')).removeRecursively();
        QDir(pen('F')).removeRecursively();
        m_drives->rescan();
        // The same late results in the middle of the next job's set.
        connect(&monitor, &Monitor::setPenOnCopy, &monitor, [&monitor](QChar letter) {
            // The signal comes for each pen of the set. The false results are sent for G alone,
            // and H runs as usual beside it.
            if (letter != 'G')
                return;
            Q_EMIT monitor.writer(0)->finishedCopyResult('G', true);
            Q_EMIT monitor.operations(0)->beforeCopyFinished('G', QString(), 1);
            Q_EMIT monitor.operations(0)->afterCopyFinished('G', 1);
        });
        // The parameters of the aborted job are used again, so a second setParameters is not
        // needed.
        monitor.start();
        plug("GH");
        QVERIFY(finished.wait(60000));
        // The false success must neither count G twice nor let it skip its work. The count is
        // exactly two, and the check of G's files shows that the real copy was made.
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        verifyCopy(ejected('G'));
        verifyCopy(ejected('H'));
    }

    void abortWhilePreparing()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        QSignalSpy force(&monitor, &Monitor::enableForce);
        monitor.setParameters(job(2, 2));
        monitor.start();
        // The force button stays off while the job is prepared.
        QCOMPARE(force.last().at(0).toBool(), false);
        monitor.abortProcess();
        // The abort does not end the preparation at once. The worker is left to come to its end,
        // and its result is then delivered by processEvents.
        QTRY_VERIFY(!monitor.m_workers->preparing());
        QCoreApplication::processEvents();
        // The late end of the preparation must not wake the job up again.
        QCOMPARE(monitor.jobState(), Monitor::Aborted);
        QVERIFY(monitor.m_pens.onWork.isEmpty());
        // E and F were not used, so they must not be parked as pens to be removed. The second
        // start needs both.
        QVERIFY(monitor.m_pens.manualRemove.isEmpty());

        monitor.start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
        verifyCopy(ejected('E'));
    }

    void forcingWhilePreparingFormsOneSet()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy sets(&monitor, &Monitor::startProgressBars);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(2, 2));
        monitor.start();
        // The set is about to be formed when the preparation ends. Forcing it now must not form a
        // second one from the same pens.
        monitor.forceContinue();
        QVERIFY(finished.wait(30000));
        QCOMPARE(sets.size(), 1);
        QCOMPARE(finished.at(0), QVariantList({2, 0}));
    }

    // What each pen of a set goes through, as its lamp shows it: a pen that
    // fails says why and shows nothing else; the job's bar keeps only the
    // good copies while the set's bar counts the failed pen's work as over.
    void penStatesFollowTheSet()
    {
        openPens("EFG");
        // A folder where a file must go makes this pen's copy fail.
        QVERIFY(QDir().mkpath(pen('F') + "/a.txt"));
        MonitorProbe monitor(m_drives.get());
        QHash<QChar, QStringList> states;
        QHash<QChar, QString> reasons;
        connect(&monitor, &Monitor::penStateChanged, &monitor,
                [&](QChar letter, PenState state, const QString &reason) {
                    states[letter].append(QString::number(int(state)));
                    if (state == PenState::Failed)
                        reasons.insert(letter, reason);
                });
        connect(&monitor, &Monitor::penProgress, &monitor, [&](QChar letter, int percent) {
            QStringList &seen = states[letter];
            // A run of percentages is reduced to its last value: 10, 60, 100 becomes the one entry
            // %100. How often the progress is signalled then does not matter to the comparison.
            if (!seen.isEmpty() && seen.last().startsWith(u'%'))
                seen.removeLast();
            seen.append(QStringLiteral("%") + QString::number(percent));
        });
        QSignalSpy values(&monitor, &Monitor::updateProgressBarsCurrentValue);
        JobParameters p = job(3, 3);
        p.integrity = true;
        p.integrityMode = IntegrityMode::Quick;
        monitor.setParameters(p);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);

        const auto code = [](PenState state) { return QString::number(int(state)); };
        // The percentage reaches 100 twice because the copy and the check each have a progress of
        // their own.
        const QStringList good = {
            code(PenState::InSet),    code(PenState::Copying), "%100", code(PenState::Checking), "%100",
            code(PenState::Ejecting), code(PenState::Done)};
        QCOMPARE(states.value('E'), good);
        QCOMPARE(states.value('G'), good);
        const QStringList failed = states.value('F');
        // What lies between Copying and Failed is left open, since some progress may have been
        // shown before the copy met the folder.
        QVERIFY2(failed.size() >= 3 && failed.at(0) == code(PenState::InSet) && failed.at(1) == code(PenState::Copying)
                     && failed.last() == code(PenState::Failed),
                 qPrintable(failed.join(u' ')));
        QVERIFY2(failed.count(code(PenState::Failed)) == 1 && !failed.contains(code(PenState::Ejecting)),
                 qPrintable(failed.join(u' ')));
        QVERIFY2(reasons.value('F').contains("a.txt"), qPrintable(reasons.value('F')));

        const int units = monitor.m_fileList->totalUnits();
        QCOMPARE(monitor.progress().overallRange(), qMakePair(1, 3 * units));
        // The bar begins at 1, so two good copies out of three put it at 1 + 2 * units. F's share
        // is not in it.
        QCOMPARE(monitor.progress().overall(), 1 + 2 * units);
        // Before the set ended, its bar was full with one pen failed.
        QVERIFY(std::any_of(values.cbegin(), values.cend(),
                            [&](const QList<QVariant> &v) { return v.at(1).toInt() == 3 * units; }));
        // The job's bar has two values in this set: its start, and the jump when the set ends. A
        // value between them would mean that unfinished work was counted.
        for (const QList<QVariant> &value : std::as_const(values))
            QVERIFY2(value.at(0).toInt() == 1 || value.at(0).toInt() == 1 + 2 * units,
                     qPrintable(value.at(0).toString()));
        monitor.abortProcess();
    }

    // A big file moves its pen's progress as its bytes go, not once at its end.
    void bigFileMovesTheProgressAsItGoes()
    {
        writeFile(m_source->path() + "/zz-last.bin", pattern(24 << 20, 'z'));
        m_sourceSize += 24 << 20;
        openPens("E");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy progress(&monitor, &Monitor::penProgress);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(1, 1));
        monitor.start();
        QVERIFY(finished.wait(30000));
        QSet<int> between;
        for (const QList<QVariant> &value : std::as_const(progress)) {
            QCOMPARE(value.at(0).value<QChar>(), QChar('E'));
            // 0 and 100 would appear even if the file moved the bar only once, so just the
            // different values between them are collected.
            if (value.at(1).toInt() > 0 && value.at(1).toInt() < 100)
                between.insert(value.at(1).toInt());
        }
        // How many steps are seen depends on how the copy is reported, so a low bound is asked for
        // and not an exact number.
        QVERIFY2(between.size() >= 4, qPrintable(QDebug::toString(between)));
        QCOMPARE(progress.last().at(1).toInt(), 100);
    }

    void progressValuesAndWeights()
    {
        // The usual source is replaced because the figures below depend on exact file sizes.
        QDir(m_source->path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_source->path()));
        // 101 + 101 + 48 units: 250 units per pen.
        writeFile(m_source->path() + "/a.bin", pattern(10000, 'a'));
        writeFile(m_source->path() + "/b.bin", pattern(10000, 'b'));
        writeFile(m_source->path() + "/c.bin", pattern(4700, 'c'));
        m_sourceSize = 24700;
        openPens("");
        MonitorProbe monitor(m_drives.get());
        AutoPens operatorHands(&monitor, m_drives.get());
        QSignalSpy bars(&monitor, &Monitor::startProgressBars);
        QSignalSpy values(&monitor, &Monitor::updateProgressBarsCurrentValue);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        JobParameters p = job(4, 2);
        p.format = true;
        p.label = "VEXO";
        monitor.setParameters(p);
        monitor.start();
        QVERIFY(finished.wait(60000));

        QCOMPARE(bars.size(), 2);
        for (const QList<QVariant> &set : std::as_const(bars)) {
            // Four copies of 250 units make 1000 for the job, and a set of two pens makes 500.
            // Both sets must announce the same ranges.
            QCOMPARE(set.at(0).value<Range>(), qMakePair(1, 1000));
            QCOMPARE(set.at(1).value<Range>(), qMakePair(1, 500));
        }
        QList<QVariantList> seen(values.begin(), values.end());
        // A pen's 250 units are shared by its steps: format 0.1, label 0.05,
        // copy 1 and eject 0.02 of a copy. Two good pens fill the set and
        // count two copies of four for the job, when the set ends.
        const qsizetype endOfFirstSet = seen.indexOf(QVariantList({1, 500}));
        QVERIFY(endOfFirstSet > 0);
        // The job's bar jumps by two copies, 1 + 2 * 250 = 501, and the set's bar goes back to 1
        // for the next set.
        QCOMPARE(seen.at(endOfFirstSet + 1), QVariantList({501, 1}));
        // A full bar is held at its end: 1 + 4 * 250 would be 1001, but the range ends at 1000.
        // The set's bar stops at 500 in the same way.
        QCOMPARE(seen.last(), QVariantList({1000, 500}));
        // The first format done: 250 * 0.1 / 1.17 units.
        QVERIFY(seen.contains(QVariantList({1, 1 + 21})));
        // The job's bar moves with the copies that count, and only with them.
        for (const QVariantList &value : std::as_const(seen))
            QVERIFY2(QList<int>({1, 501, 1000}).contains(value.at(0).toInt()), qPrintable(value.at(0).toString()));
    }

    void clockPausesBetweenSets()
    {
        openPens("EF");
        MonitorProbe monitor(m_drives.get());
        QSignalSpy times(&monitor, &Monitor::updateTime);
        QSignalSpy finished(&monitor, &Monitor::jobFinished);
        monitor.setParameters(job(4, 2));
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.jobState() == Monitor::SetFinished, 30000);
        QCOMPARE(times.at(0).at(0).toString(), "00:00:00");
        // The first set shows its first second at once.
        QCOMPARE(times.at(1).at(0).toString(), "00:00:01");
        QVERIFY(!monitor.progress().clockRunning());
        // The clock stands still between the sets, so this value cannot move while the test
        // compares it.
        const int paused = monitor.progress().elapsedMs();
        QCOMPARE(monitor.report()->elapsed(), paused);

        // The number of updates so far is also the index of the first one that the second set will
        // send.
        const qsizetype before = times.size();
        plug("GH");
        // The set scans the source again before it runs and the clock goes on.
        QTRY_VERIFY(times.size() > before);
        // The clock goes on from where it stopped and shows the next second at once. If it had
        // stopped at 2400 ms, the next update would be for 3400 ms, which reads 00:00:03.
        QCOMPARE(times.at(before).at(0).toString(), QTime(0, 0).addMSecs(paused + 1000).toString("hh:mm:ss"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(!monitor.progress().clockRunning());
        // The report must end with the time of both sets together, not with that of the last set.
        QCOMPARE(monitor.report()->elapsed(), monitor.progress().elapsedMs());
    }
};

// The test class is declared in a .cpp file, so the code that moc makes for it has to be included
// at the end, after the class.
QTEST_MAIN(TestSetPipeline)
#include "tst_setpipeline.moc"
