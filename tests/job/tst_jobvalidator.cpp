#include "job/jobvalidator.h"
#include "platform/virtual/virtualdrives.h"

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestJobValidator : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Platform::VirtualDrives> m_drives;

    QString source() const { return m_dir.filePath("source"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFile(source() + "/a.txt", "a");
        QVERIFY(QDir().mkpath(m_dir.filePath("pens/E")));
        writeFile(m_dir.filePath("pens/E/master/b.txt"), "b");
        writeFile(m_dir.filePath("pens/E/c.txt"), "c");
        writeFile(m_dir.filePath("pens/ejected/E-1/d.txt"), "d");
        writeFile(m_dir.filePath("pens/.vexo/E.volume"), "[General]\nlabel=D\n");
        QVERIFY(QDir().mkpath(m_dir.filePath("hollow/inner")));
        m_drives = Platform::VirtualDrives::open(m_dir.filePath("pens"), nullptr);
        QVERIFY(m_drives);
    }

    void reasons_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a good job") << ""
                                    << "";
        QTest::newRow("no copies") << "copies=0,ports=1"
                                   << "copies";
        QTest::newRow("more ports than copies") << "copies=2,ports=3"
                                                << "USB port";
        QTest::newRow("more ports than letters") << "copies=30,ports=27"
                                                 << "drive letter";
        QTest::newRow("label FAT cannot hold") << "label=A*B"
                                               << "label";
        QTest::newRow("protection on FAT32") << "protect,label=PEN"
                                             << "NTFS";
        QTest::newRow("protection without a label") << "protect,ntfs"
                                                    << "give the pens a label";
        QTest::newRow("protection with a label") << "protect,ntfs,label=PEN"
                                                 << "";
        QTest::newRow("no source") << "source="
                                   << "names no source";
        QTest::newRow("missing source") << "source=nowhere"
                                        << "does not exist";
        QTest::newRow("empty source") << "source=hollow"
                                      << "holds no file";
        QTest::newRow("source is the pens folder") << "source=pens"
                                                   << "holds, the pens";
        QTest::newRow("source holds the pens") << "source=."
                                               << "holds, the pens";
        // A master pen is the most ordinary source: its own pen is left out
        // of the sets, and the job runs on the others.
        QTest::newRow("source is a pen") << "source=pens/E"
                                         << "";
        QTest::newRow("source on a pen") << "source=pens/E/master"
                                         << "";
        // The job writes there: volume records, ejected pens.
        QTest::newRow("source in the pens' records") << "source=pens/.vexo"
                                                     << "holds, the pens";
        QTest::newRow("source is the ejected pens") << "source=pens/ejected"
                                                    << "holds, the pens";
        QTest::newRow("source is an ejected copy") << "source=pens/ejected/E-1"
                                                   << "";
    }

    void reasons()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        JobParameters p;
        p.totalCopies = 3;
        p.portsUsb = 2;
        p.sourcePath = source();
        for (const QString &item : change.split(',', Qt::SkipEmptyParts)) {
            const QString key = item.section('=', 0, 0);
            const QString value = item.section('=', 1);
            if (key == "copies")
                p.totalCopies = value.toInt();
            else if (key == "ports")
                p.portsUsb = value.toInt();
            else if (key == "label")
                p.label = value;
            else if (key == "protect")
                p.virusProtection = true;
            else if (key == "ntfs")
                p.fileSystem = 1;
            else if (key == "source")
                p.sourcePath = value.isEmpty() ? QString() : QDir::cleanPath(m_dir.filePath(value));
        }
        const QStringList reasons = JobValidator::reasons(p, m_drives.get());
        if (reason.isEmpty()) {
            QVERIFY2(reasons.isEmpty(), qPrintable(reasons.join('\n')));
        } else {
            QCOMPARE(reasons.size(), 1);
            QVERIFY2(reasons.first().contains(reason), qPrintable(reasons.first()));
        }
    }
};

QTEST_GUILESS_MAIN(TestJobValidator)
#include "tst_jobvalidator.moc"
