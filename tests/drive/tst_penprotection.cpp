#include "drive/penprotection.h"
#include "platform/virtual/virtualdrives.h"

#include "fakedrives.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestPenProtection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_drives;

    QString pen(QChar letter) const { return m_dir->path() + u'/' + letter; }
    void plug(QChar letter) { QVERIFY(QDir(m_dir->path()).mkdir(letter)); }
    void unplug(QChar letter) { QVERIFY(QDir(pen(letter)).removeRecursively()); }
    void fixedDisk(QChar letter) { writeFile(m_drives->settingsFile(letter), "hotPluggable=false\n"); }

    void openPens(const QString &pens)
    {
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
        m_drives.reset();
        m_dir.reset();
    }

    void pensPresentAtStartAreRegisteredSilently()
    {
        writeFile(m_dir->path() + QLatin1String("/.vexo/D.ini"), "hotPluggable=false\n");
        openPens("FDE");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);
        m_drives->rescan();
        QCoreApplication::processEvents();
        QCOMPARE(watcher.drives(), letters("EF"));
        QCOMPARE(plugged.count() + unplugged.count(), 0);
    }

    void arrivalAndRemoval()
    {
        openPens("E");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);

        plug('G');
        m_drives->rescan();
        QCOMPARE(spied(plugged), letters("G"));
        QCOMPARE(watcher.drives(), letters("EG"));

        unplug('E');
        m_drives->rescan();
        QCOMPARE(spied(unplugged), letters("E"));
        QCOMPARE(watcher.drives(), letters("G"));
    }

    void volumeThatIsNoPenIsIgnored()
    {
        openPens("E");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);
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

    void secondArrivalIsReportedAgain()
    {
        openPens("E");
        PenProtection watcher(m_drives.get());
        QSignalSpy plugged(&watcher, &PenProtection::penPlug);
        Q_EMIT m_drives->volumeArrived('E');
        Q_EMIT m_drives->volumeArrived('E');
        QCOMPARE(spied(plugged), letters("EE"));
        QCOMPARE(watcher.drives(), letters("E"));
    }

    // Reading a real pen's sizes may mount it, which must never hold up the
    // thread the watcher lives on.
    void volumesAreNeverRead()
    {
        openPens("");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("fake")));
        FakeDrives fake(m_dir->path() + QLatin1String("/fake"));
        QVERIFY(QDir(m_dir->path() + QLatin1String("/fake")).mkdir(QStringLiteral("E")));
        PenProtection watcher(&fake);
        QVERIFY(QDir(m_dir->path() + QLatin1String("/fake")).mkdir(QStringLiteral("F")));
        Q_EMIT fake.volumeArrived('F');
        Q_EMIT fake.volumeArrived('E');
        Q_EMIT fake.volumeRemoved('F');
        QCOMPARE(watcher.drives(), letters("E"));
        QCOMPARE(fake.sizeReads.load(), 0);
    }

    void ejectedPenIsUnplugged()
    {
        openPens("EF");
        PenProtection watcher(m_drives.get());
        QSignalSpy unplugged(&watcher, &PenProtection::penUnplug);
        QVERIFY(m_drives->eject('F', nullptr));
        QTRY_COMPARE(spied(unplugged), letters("F"));
        QCOMPARE(watcher.drives(), letters("E"));
    }
};

QTEST_GUILESS_MAIN(TestPenProtection)
#include "tst_penprotection.moc"
