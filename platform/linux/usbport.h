#pragma once

#include <QString>
#include <QStringList>

// The physical USB port a disk is plugged into, as udev names the path to it
// from the disk's sysfs device: the same port gives the same name whatever
// the pen, its drive letter or the order in which the machine numbered its
// buses (the controller is named by its PCI address, not a bus number).
namespace UsbPort {

// The port named by a disk's by-path link ("/dev/disk/by-path/
// pci-0000:00:14.0-usb-0:1.3:1.0-scsi-0:0:0:0" gives
// "pci-0000:00:14.0-usb-0:1.3": the controller and the chain of hub ports,
// without the interface and what lies behind it). Empty when none of the
// links leads through USB (loop devices, disks on other buses).
QString fromSymlinks(const QStringList &symlinks);

} // namespace UsbPort
