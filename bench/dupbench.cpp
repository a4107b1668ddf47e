// vexo-dupbench [--check=md5|quick] SRC DEST1 [DEST2 ...]: copies SRC into
// every DEST at once with the copy engine alone, wired as the job controller
// wires it, then checks every DEST at once when asked, and prints the elapsed
// seconds and the peak resident memory.

#include "copy/fifodatabuffer.h"
#include "copy/filelist.h"
#include "copy/sourcereader.h"
#include "copy/targetwriter.h"
#include "drive/integritycheck.h"
#include "folderdrives.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QThreadPool>

#include <optional>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/resource.h>

// Returns 2 for a bad command line or a missing folder, 1 when reading, copying or checking
// failed, else 0. A skipped link is printed but does not change the result.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList arguments = app.arguments().mid(1);
    std::optional<IntegrityMode> check;
    bool badCheck = false;
    if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--check="))) {
        // Drops the 8 characters of "--check=", so "--check=md5" leaves "md5". The option is
        // recognised only as the first argument.
        const QString mode = arguments.takeFirst().mid(8);
        if (mode == u"md5")
            check = IntegrityMode::Md5;
        else if (mode == u"quick")
            check = IntegrityMode::Quick;
        else
            badCheck = true;
    }
    // The count includes the source, so 23 arguments mean 22 destinations.
    if (badCheck || arguments.size() < 2 || arguments.size() > 23) {
        err << "usage: vexo-dupbench [--check=md5|quick] SRC DEST1 [DEST2 ...] (at most 22 destinations)\n";
        return 2;
    }
    const QString source = arguments.first();
    const QStringList destinations = arguments.mid(1);
    if (!QFileInfo(source).isDir()) {
        err << "source folder " << source << " does not exist\n";
        return 2;
    }
    for (const QString &destination : destinations) {
        if (!QFileInfo(destination).isDir()) {
            err << "destination folder " << destination << " does not exist\n";
            return 2;
        }
    }

    FolderDrives drives(destinations);
    const QList<QChar> letters = drives.presentPens();

    // Started before the list is built, so the elapsed time covers the scan and the check as well
    // as the copy.
    QElapsedTimer timer;
    timer.start();
    FileList list;
    list.build(source, &drives);
    list.computeUnits();
    // Without a check the optional is empty and compares unequal, so digests are asked for only
    // with md5.
    list.keepDigests(check == IntegrityMode::Md5);

    FifoDataBuffer queue(int(letters.size()));
    QThreadPool *pool = QThreadPool::globalInstance();
    // Adds a thread for every writer and one for the reader, so they can all run at once on few
    // processors: 8 threads with 3 destinations become 12.
    pool->setMaxThreadCount(pool->maxThreadCount() + int(letters.size()) + 1);

    QPointer<SourceReader> reader = new SourceReader(&queue, &app);
    bool sourceOk = true;
    // With app as the context, signals sent from pool threads are queued to the main thread. The
    // plain counters and flags these handlers change therefore need no lock.
    QObject::connect(reader, &SourceReader::sourceFileFailed, &app, [&](const QString &path, const QString &why) {
        err << "cannot read " << path << ": " << why << "\n";
        sourceOk = false;
    });
    QObject::connect(reader, &SourceReader::linkSkipped, &app, [&](const QString &path, const QString &why) {
        err << "left out " << path << ": " << why << "\n";
    });
    pool->start(reader);

    qint64 units = 0;
    int reported = 0;
    bool allOk = true;
    QList<QPointer<TargetWriter>> writers;
    for (QChar letter : letters) {
        auto *writer = new TargetWriter(&queue, &drives, &app);
        QObject::connect(writer, &TargetWriter::fileCopied, &app, [&](int sizepc) { units += sizepc; });
        QObject::connect(writer, &TargetWriter::finishedCopyResult, &app, [&](QChar pen, bool result) {
            // Letters count from D: D is the first destination, E the second.
            if (!result)
                err << "copy to " << destinations.at(pen.unicode() - u'D') << " failed\n";
            allOk = allOk && result;
            // The last result ends the event loop, so every writer has to report once. A result
            // sent before exec() starts waits in the queue and is not lost.
            if (++reported == letters.size())
                app.quit();
        });
        // Set before the start, since the pool may run the writer immediately.
        writer->setLetter(letter);
        pool->start(writer);
        writers.append(writer);
    }
    // The queue learns its number of consumers before the reader is given its list.
    queue.setConsumers(int(letters.size()));
    reader->setFileList(list);
    app.exec();

    // Every pen is checked at once, each at its own speed, as the operations
    // workers of a set do.
    std::atomic_bool checked = true;
    // Skipped when any copy failed; the exit code is then 1 through allOk. The flag is atomic
    // because several check threads may clear it.
    if (check && allOk) {
        std::vector<std::thread> checks;
        for (QChar letter : letters) {
            // The letter is captured by value because the loop variable changes while the thread
            // runs. Everything else is shared by reference and outlives the joins below.
            checks.emplace_back([&, letter] {
                IntegrityCheck integrity(&drives, *check);
                if (!integrity.run(letter, list)) {
                    checked = false;
                    qWarning("check of %s failed: %s", qPrintable(destinations.at(letter.unicode() - u'D')),
                             qPrintable(integrity.failure()));
                }
            });
        }
        // Joining first makes the time include the slowest check. Destroying a thread that was not
        // joined would end the program.
        for (std::thread &thread : checks)
            thread.join();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;

    reader->done();
    for (const QPointer<TargetWriter> &writer : std::as_const(writers))
        writer->done();
    // The workers hold pointers to the queue and the drives, which are locals here, so they must
    // have returned before main does.
    pool->waitForDone();

    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    QTextStream out(stdout);
    // Units are summed over all writers, so the expected total is multiplied too: 1000 units on 3
    // pens make 3000.
    out << "entries " << list.size() << " units " << units << " of " << list.totalUnits() * letters.size() << "\n";
    out << "elapsed " << QString::number(seconds, 'f', 3) << " s\n";
    // Linux gives ru_maxrss in KiB, so 524288 prints as 512.0 MiB.
    out << "peak resident " << QString::number(usage.ru_maxrss / 1024.0, 'f', 1) << " MiB\n";
    return allOk && sourceOk && checked ? 0 : 1;
}
