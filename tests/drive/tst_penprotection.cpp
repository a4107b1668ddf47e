/*
 * Runs the pen watcher against simulated drives, where a one-letter folder in a temporary
 * directory acts as a volume. A test makes or deletes such folders and calls rescan(), which turns
 * the difference into arrivals and removals; the watcher's letters, sizes and signals are then
 * checked. init() supplies a fresh directory for each test, but the drives object exists only
 * after openPens(), so whatever the first look at the volumes must find has to be on disk before
 * that call.
 */
#include "drive/penprotection.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/statvfs.h>

class TestPenProtection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Null until openPens() runs, so settingsFile() and fixedDisk() can't be used earlier. Tests
    // that need a setting in place before that write the ini file by its path.
    std::unique_ptr<Platform::VirtualDrives> m_drives;

    QString pen(QChar letter) const { return m_dir->path() + u'/' + letter; }
    // Changes only the disk: the watcher hears of it at the next rescan(). mkdir() fails on an
    // existing folder, so a letter can't be plugged twice without unplug() in between.
    void plug(QChar letter) { QVERIFY(QDir(m_dir->path()).mkdir(letter)); }
    void unplug(QChar letter) { QVERIFY(QDir(pen(letter)).removeRecursively()); }
    void fixedDisk(QChar letter) { writeFile(m_drives->settingsFile(letter), "hotPluggable=false\n"); }

    void openPens(const QString &pens)
    {
        // The folders come before open(), so these pens count as present from the start and not as
        // arrivals.
        for (QChar letter : pens)
            plug(letter);
        m_drives = Platform::VirtualDrives::open(m_dir->path(), nullptr);
        QVERIFY(m_drives);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        // The drives object works on the directory, so it goes first.
        m_drives.reset();
        m_dir.reset();
    }

    void pensPresentAtStartAreRegisteredSilently()
    {
        writeFile(m_dir->path() + QLatin1String("/.vexo/D.ini"), "hotPluggable=false\n");
        // The folders are F, D and E; the setting written above drops D, which leaves E and F as
        // the expected letters.
        openPens("FDE");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);
        // Nothing changed on disk, so a rescan must stay silent. Processing events afterwards also
        // brings out a signal that was merely queued.
        m_drives->rescan();
        QCoreApplication::processEvents();
        QCOMPARE(watcher.drives(), letters("EF"));
        QCOMPARE(plugged.count() + unplugged.count(), 0);
        QCOMPARE(watcher.totalBytes('E', false), Platform::VirtualDrives::DefaultCapacity);
    }

    void arrivalAndRemoval()
    {
        openPens("E");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);

        plug('G');
        m_drives->rescan();
        // Read straight after rescan() with no event loop in between, so the signal has to be
        // delivered synchronously.
        QCOMPARE(spied(plugged), letters("G"));
        QCOMPARE(watcher.drives(), letters("EG"));
        QCOMPARE(watcher.totalBytes('G', false), Platform::VirtualDrives::DefaultCapacity);

        unplug('E');
        m_drives->rescan();
        QCOMPARE(spied(unplugged), letters("E"));
        QCOMPARE(watcher.drives(), letters("G"));
        // Asked without a refresh, so a zero shows that the record itself is gone and that no old
        // size is left behind.
        QCOMPARE(watcher.totalBytes('E', false), quint64(0));
    }

    void volumeThatIsNoPenIsIgnored()
    {
        openPens("E");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);
        // Written before the folder appears, so that the first rescan to see H already finds it
        // marked as not hot-pluggable.
        fixedDisk('H');
        plug('H');
        m_drives->rescan();
        QVERIFY(plugged.isEmpty());
        QCOMPARE(watcher.drives(), letters("E"));

        // Its removal is that of a letter the registry never knew.
        unplug('H');
        m_drives->rescan();
        QVERIFY(unplugged.isEmpty());
        QCOMPARE(watcher.drives(), letters("E"));
    }

    void secondArrivalReplacesTheRecord()
    {
        openPens("E");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        // Emitted by hand because E's folder is there all along, so no change on disk would
        // announce it again.
        Q_EMIT m_drives->volumeArrived('E');
        writeFile(m_drives->settingsFile('E'), "capacity=2M\n");
        Q_EMIT m_drives->volumeArrived('E');
        QCOMPARE(spied(plugged), letters("EE"));
        QCOMPARE(watcher.drives(), letters("E"));
        // No refresh is asked for, so 2097152 bytes can only come from the second arrival having
        // read the sizes anew.
        QCOMPARE(watcher.totalBytes('E', false), quint64(2) << 20);
    }

    void sizesAreReadAgainOnlyOnRefresh()
    {
        openPens("E");
        writeFile(m_drives->settingsFile('E'), "capacity=1M\n");
        writeFile(pen('E') + QLatin1String("/a.bin"), QByteArray(1000, 'a'));
        PenProtection watcher(m_drives.get());
        QCOMPARE(watcher.totalBytes('E', false), quint64(1) << 20);
        // 1048576 bytes of capacity less the 1000 bytes of a.bin gives 1047576.
        QCOMPARE(watcher.freeBytes('E', false), (quint64(1) << 20) - 1000);

        writeFile(pen('E') + QLatin1String("/b.bin"), QByteArray(24, 'b'));
        writeFile(m_drives->settingsFile('E'), "capacity=2M\n");
        // Both the used bytes and the capacity have changed on disk, yet the stored 1047576 must
        // still be returned.
        QCOMPARE(watcher.freeBytes('E', false), (quint64(1) << 20) - 1000);
        // Refreshing through one size must renew both: the next line asks for the free bytes
        // without a refresh and expects 2097152 - 1024 = 2096128, as 1000 and 24 bytes are now in
        // use.
        QCOMPARE(watcher.totalBytes('E', true), quint64(2) << 20);
        QCOMPARE(watcher.freeBytes('E', false), (quint64(2) << 20) - 1024);
        QCOMPARE(watcher.freeBytes('E', true), (quint64(2) << 20) - 1024);
    }

    void penOnItsOwnFileSystemHasItsRealSizes()
    {
        openPens("");
        const ScratchMount mounted(pen('M'));
        if (!mounted.isMounted())
            QSKIP("no file system can be mounted here to hold a pen (needs root)");
        m_drives->rescan();
        PenProtection watcher(m_drives.get());
        struct statvfs fs
        {
        };
        QCOMPARE(::statvfs(QFile::encodeName(pen('M')).constData(), &fs), 0);
        // statvfs counts f_blocks in units of f_frsize, so that is the factor that gives bytes.
        QCOMPARE(watcher.totalBytes('M', true), quint64(fs.f_blocks) * fs.f_frsize);
        QVERIFY(watcher.freeBytes('M', false) > 0);
    }

    void unknownLetterHasNoSizes_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("absent") << QChar('F') << false;
        QTest::newRow("absent, refresh") << QChar('F') << true;
        // E is plugged in this test, so this row shows that letters are matched by case, even with
        // a refresh.
        QTest::newRow("present but lower case") << QChar('e') << true;
        QTest::newRow("folder that is no pen") << QChar('H') << true;
    }

    void unknownLetterHasNoSizes()
    {
        QFETCH(QChar, letter);
        QFETCH(bool, refresh);
        writeFile(m_dir->path() + QLatin1String("/.vexo/H.ini"), "hotPluggable=false\n");
        openPens("EH");
        PenProtection watcher(m_drives.get());
        QCOMPARE(watcher.totalBytes(letter, refresh), quint64(0));
        QCOMPARE(watcher.freeBytes(letter, refresh), quint64(0));
        // Asking for an unknown letter, with or without a refresh, must not add it to the
        // registry.
        QCOMPARE(watcher.drives(), letters("E"));
    }

    void ejectedPenIsUnplugged()
    {
        openPens("EF");
        PenProtection watcher(m_drives.get());
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);
        QVERIFY(m_drives->eject('F', nullptr));
        // Polls with the event loop running, since the removal may be noticed only after eject()
        // has returned.
        QTRY_COMPARE(spied(unplugged), letters("F"));
        QCOMPARE(watcher.drives(), letters("E"));
    }
};

QTEST_GUILESS_MAIN(TestPenProtection)
#include "tst_penprotection.moc"
