/*
 * Checks what ejectDrive answers for bad letters, absent pens and refused ejects, using a virtual
 * pen that is folder E in a temporary directory. init builds a fresh directory and backend for
 * each test. The eject helper hands in a pause callback that notes the delay instead of waiting,
 * so a test can count the pauses and change the directory between two tries.
 */
#include "drive/ejectdrive.h"
#include "platform/virtual/virtualdrives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestEjectDrive : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_drives;
    QList<qint64> m_pauses; // milliseconds
    std::function<void()> m_onPause;

    bool eject(QChar letter)
    {
        return ejectDrive(letter, m_drives.get(), [this](std::chrono::milliseconds delay) {
            m_pauses.append(delay.count());
            if (m_onPause)
                m_onPause();
        });
    }

    // A plain file under the name of the folder that takes ejected pens, so a pen cannot be moved
    // there while it exists.
    QString blocker() const { return m_dir->path() + QLatin1String("/ejected"); }

    void blockEjects()
    {
        QFile file(blocker());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir("E"));
        m_drives = Platform::VirtualDrives::open(m_dir->path(), nullptr);
        QVERIFY(m_drives);
        m_pauses.clear();
        m_onPause = nullptr;
    }

    void cleanup()
    {
        m_drives.reset();
        m_dir.reset();
    }

    void lettersOutsideAToZFailAtOnce_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::newRow("digit") << QChar('5');
        QTest::newRow("punctuation") << QChar('!');
        // '[' follows 'Z' and '@' precedes 'A' in ASCII, so a range test that is off by one shows
        // up here.
        QTest::newRow("bracket after Z") << QChar('[');
        QTest::newRow("at before A") << QChar('@');
        QTest::newRow("accented") << QChar(0x00C9);
        QTest::newRow("no pen") << QChar('0');
    }

    void lettersOutsideAToZFailAtOnce()
    {
        QFETCH(QChar, letter);
        QVERIFY(!eject(letter));
        QVERIFY(m_pauses.isEmpty());
        QVERIFY(!m_drives->rootPath('E').isEmpty());
    }

    void lowerCaseEjectsLikeUpperCase()
    {
        QVERIFY(eject('e'));
        QVERIFY(m_pauses.isEmpty());
        QVERIFY(m_drives->rootPath('E').isEmpty());
        QVERIFY(QFileInfo(m_dir->path() + QLatin1String("/ejected/E-1")).isDir());
    }

    void absentPenFailsWithoutTries()
    {
        QVERIFY(!eject('F'));
        QVERIFY(m_pauses.isEmpty());
    }

    void refusedEjectIsTriedThreeTimes()
    {
        blockEjects();
        QVERIFY(!eject('E'));
        // The block is never lifted, so the pauses add up to 1500 ms, none of it really waited.
        QCOMPARE(m_pauses, (QList<qint64>{500, 500, 500}));
        QVERIFY(!m_drives->rootPath('E').isEmpty());
    }

    void laterTrySucceeds()
    {
        blockEjects();
        // The first pause lifts the block, so the next try succeeds and just one pause is noted.
        m_onPause = [this] { QFile::remove(blocker()); };
        QVERIFY(eject('E'));
        QCOMPARE(m_pauses.size(), 1);
        QVERIFY(m_drives->rootPath('E').isEmpty());
    }

    void pausingOverloadUsesTheGivenBackend()
    {
        QVERIFY(ejectDrive('E', m_drives.get()));
        QString reason;
        QVERIFY(!ejectDrive('F', m_drives.get(), &reason));
        QVERIFY(!reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEjectDrive)
#include "tst_ejectdrive.moc"
