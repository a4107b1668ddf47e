/*
 * Checks how the name of a USB port is derived from the udev links of a disk. The name is the part
 * of a by-path link from the controller up to the port chain, without the interface, SCSI address
 * or partition that follow. Links of other kinds and disks that are not on USB give an empty
 * string. The name thus says where a pen is plugged in and not which pen it is.
 */
#include "platform/linux/usbport.h"

#include <QTest>

// The links below were read off real disks (udevadm info) and kept as udev
// names them.
class TestUsbPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portFromLinks_data()
    {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("port");
        // An id link names the pen and not the socket, so it has to be passed over even when it
        // comes first.
        const QString byId = QStringLiteral("/dev/disk/by-id/usb-SanDisk_Cruzer_Blade_4C530001-0:0");
        // In 0:2:1.0 the port is 2 and 1.0 is the USB interface, so the name ends after 0:2.
        QTest::newRow("pen on a root port")
            << QStringList{byId, QStringLiteral("/dev/disk/by-path/pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0")}
            << QStringLiteral("pci-0000:00:14.0-usb-0:2");
        QTest::newRow("pen behind a hub")
            << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:00:14.0-usb-0:1.3:1.0-scsi-0:0:0:0")}
            << QStringLiteral("pci-0000:00:14.0-usb-0:1.3");
        QTest::newRow("behind two hubs") << QStringList{QStringLiteral(
            "/dev/disk/by-path/pci-0000:00:14.0-usb-0:1.4.2:1.0-scsi-0:0:0:0")}
                                         << QStringLiteral("pci-0000:00:14.0-usb-0:1.4.2");
        QTest::newRow("a partition's link")
            << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:00:14.0-usb-0:1.3:1.0-scsi-0:0:0:0-part1")}
            << QStringLiteral("pci-0000:00:14.0-usb-0:1.3");
        // The usbv3 link comes first in the list, yet the answer is the plain usb form, so the
        // first USB link is not simply taken.
        QTest::newRow("old and new forms side by side")
            << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:00:14.0-usbv3-0:1.3:1.0-scsi-0:0:0:0"),
                           QStringLiteral("/dev/disk/by-path/pci-0000:00:14.0-usb-0:1.3:1.0-scsi-0:0:0:0")}
            << QStringLiteral("pci-0000:00:14.0-usb-0:1.3");
        QTest::newRow("the same port on another controller")
            << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:03:00.0-usb-0:1.3:1.0-scsi-0:0:0:0")}
            << QStringLiteral("pci-0000:03:00.0-usb-0:1.3");
        QTest::newRow("SATA disk") << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:00:17.0-ata-1")}
                                   << QString();
        QTest::newRow("NVMe disk") << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:01:00.0-nvme-1")}
                                   << QString();
        QTest::newRow("SD reader on PCI")
            << QStringList{QStringLiteral("/dev/disk/by-path/pci-0000:02:00.0-platform-rtsx_pci_sdmmc.0")} << QString();
        QTest::newRow("only an id") << QStringList{byId} << QString();
        QTest::newRow("loop device") << QStringList{} << QString();
        // The last part of the path would match, but the folder is by-label, where names are free
        // text taken from the volume.
        QTest::newRow("not a by-path link")
            << QStringList{QStringLiteral("/dev/disk/by-label/pci-0000:00:14.0-usb-0:1.3:1.0-scsi-0:0:0:0")}
            << QString();
    }

    void portFromLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, port);
        QCOMPARE(UsbPort::fromSymlinks(links), port);
    }
};

QTEST_GUILESS_MAIN(TestUsbPort)
#include "tst_usbport.moc"
