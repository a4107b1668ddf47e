/*
 * Checks the step that guards a pen's autorun.inf. The virtual drives show its effect on disk,
 * while the fake, set on the same directory, records the calls and can be told to refuse or fail
 * them. On NTFS the file gets its attributes first and then the lock, and the result is true only
 * if both succeed; FAT32 or a missing file gives false.
 */
#include "drive/virusprotection.h"
#include "fakedrives.h"
#include "platform/virtual/virtualdrives.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Lets an Outcome travel in a QVariant, which addColumn() and QFETCH rely on for the data-driven
// test below.
Q_DECLARE_METATYPE(FakeDrives::Outcome)

class TestVirusProtection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_virtual;
    std::unique_ptr<FakeDrives> m_fake;

    QString autorun() const { return m_dir->path() + QLatin1String("/E/autorun.inf"); }

    // Not part of init(), because noAutorunFails() needs the pen without this file.
    void makeAutorun()
    {
        QFile file(autorun());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[autorun]\nlabel=PEN\n") > 0);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir("E"));
        m_virtual = Platform::VirtualDrives::open(m_dir->path(), nullptr);
        QVERIFY(m_virtual);
        m_fake = std::make_unique<FakeDrives>(m_dir->path());
    }

    void cleanup()
    {
        m_fake.reset();
        m_virtual.reset();
        m_dir.reset();
    }

    void ntfsJobLocksAutorunOnVirtualPen()
    {
        makeAutorun();
        QVERIFY(protectAgainstVirus('E', FileSystem::Ntfs, m_virtual.get()));
        // Tests one bit only; the full attribute value is checked against the fake in the next
        // test.
        QVERIFY(m_virtual->attributes(autorun()) & Platform::Attribute::ReadOnly);
        // Read from the volume's ini file, so the lock must have been written out, with the file
        // named relative to the pen's root.
        const QStringList locked =
            QSettings(m_virtual->volumeFile('E'), QSettings::IniFormat).value("locked").toStringList();
        QCOMPARE(locked, QStringList{"autorun.inf"});
    }

    void attributesSevenComeBeforeTheLock()
    {
        makeAutorun();
        QVERIFY(protectAgainstVirus('E', FileSystem::Ntfs, m_fake.get()));
        // Comparing the whole list checks the order and also that no other call was recorded. 0x7
        // is 1 + 2 + 4, the three lowest attribute bits together.
        QCOMPARE(m_fake->calls(), (QStringList{"attributes autorun.inf 0x7", "lock E autorun.inf"}));
    }

    void fat32JobLeavesTheFileAlone()
    {
        makeAutorun();
        // The file exists here, so the file system alone decides the refusal.
        QVERIFY(!protectAgainstVirus('E', FileSystem::Fat32, m_fake.get()));
        QVERIFY(m_fake->calls().isEmpty());
    }

    void noAutorunFails()
    {
        QVERIFY(!protectAgainstVirus('E', FileSystem::Ntfs, m_fake.get()));
        QVERIFY(m_fake->calls().isEmpty());
        // F has no folder at all, whereas E above is a present pen that merely lacks the file.
        QVERIFY(!protectAgainstVirus('F', FileSystem::Ntfs, m_virtual.get()));
    }

    void refusedAttributesSkipTheLock()
    {
        makeAutorun();
        m_fake->refuseAttributes = true;
        QVERIFY(!protectAgainstVirus('E', FileSystem::Ntfs, m_fake.get()));
        // A single entry shows that the job stopped at the refusal and never asked for the lock.
        QCOMPARE(m_fake->calls(), QStringList{"attributes autorun.inf 0x7"});
    }

    void failedLockIsReported_data()
    {
        QTest::addColumn<FakeDrives::Outcome>("outcome");
        QTest::newRow("fails") << FakeDrives::Outcome::Fail;
        QTest::newRow("times out") << FakeDrives::Outcome::TimeOut;
    }

    void failedLockIsReported()
    {
        QFETCH(FakeDrives::Outcome, outcome);
        makeAutorun();
        // The attributes are still accepted, so the lock is the only step that can turn the result
        // to false.
        m_fake->lockOutcome = outcome;
        QVERIFY(!protectAgainstVirus('E', FileSystem::Ntfs, m_fake.get()));
    }
};

QTEST_GUILESS_MAIN(TestVirusProtection)
#include "tst_virusprotection.moc"
