'''A small UDisks2 for tests: disks are added and removed at will, and every
method called on any object is recorded, so a test can prove what was and
was not touched.'''

import os
import struct

import dbus
import dbusmock
from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.UDisks2'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK = 'org.freedesktop.UDisks2.Block'
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'
DRIVE = 'org.freedesktop.UDisks2.Drive'
LOOP = 'org.freedesktop.UDisks2.Loop'
MANAGER = 'org.freedesktop.UDisks2.Manager'

# Every call on every object, in order: (object path, method, first argument).
CALLS = []
MOUNT_BASE = '/tmp'
# Filesystems whose Mount fails: object path -> (message, whether a format
# cures it).
MOUNT_ERRORS = {}
FORMATS = [0]
# How often the service was asked whether a file system can be formatted;
# apart from CALLS, which names what was done to the disks.
CAN_FORMAT_ASKED = [0]
# The bytes of each block's medium, in a file below MOUNT_BASE.
MEDIUM_SIZE = 64 * 1024
# What the next Rescan of a disk finds on its medium, as a written image
# brings: disk path -> (objects removed, objects added with their interfaces).
RESCAN_CHANGES = {}


def record(path, method, argument=''):
    CALLS.append((path, method, str(argument)))


def load(mock, parameters):
    global MOUNT_BASE
    MOUNT_BASE = str(parameters.get('MountBase', '/tmp'))
    mock.AddObject(MAIN_OBJ + '/Manager', MANAGER, {'Version': dbus.String('2.9.4')}, [])
    manager = mockobject.objects[MAIN_OBJ + '/Manager']
    manager.AddMethod(MANAGER, 'CanFormat', 's', '(bs)', can_format)


def can_format(self, fs_type):
    CAN_FORMAT_ASKED[0] += 1
    return (fs_type in ('vfat', 'ntfs'), '')


def props_of(path):
    return mockobject.objects[path].props


def mount(self, options):
    record(self.path, 'Mount')
    if self.path in MOUNT_ERRORS:
        raise dbus.exceptions.DBusException(MOUNT_ERRORS[self.path][0], name='org.freedesktop.UDisks2.Error.Failed')
    fs = self.props[FILESYSTEM]
    if len(fs['MountPoints']) > 0:
        raise dbus.exceptions.DBusException('already mounted', name='org.freedesktop.UDisks2.Error.AlreadyMounted')
    point = os.path.join(MOUNT_BASE, os.path.basename(self.path))
    os.makedirs(point, exist_ok=True)
    set_props(self, FILESYSTEM, {'MountPoints': dbus.Array([dbus.ByteArray(point.encode() + b'\0')],
                                                           signature='ay')})
    return point


def unmount(self, options):
    record(self.path, 'Unmount')
    set_props(self, FILESYSTEM, {'MountPoints': dbus.Array([], signature='ay')})


def set_label(self, label, options):
    record(self.path, 'SetLabel', label)
    set_props(self, BLOCK, {'IdLabel': label})


def medium_of(path):
    '''The file that stands for a block's medium, made empty on first use.'''
    folder = os.path.join(MOUNT_BASE, '.media')
    os.makedirs(folder, exist_ok=True)
    medium = os.path.join(folder, os.path.basename(path))
    if not os.path.exists(medium):
        with open(medium, 'wb') as f:
            f.truncate(MEDIUM_SIZE)
    return medium


def write_ntfs_boot(path):
    '''A boot sector of NTFS and its backup in the last sector, with the
    serial the formatting tool would take from the clock.'''
    sectors = MEDIUM_SIZE // 512 - 1
    boot = bytearray(512)
    boot[3:11] = b'NTFS    '
    boot[0x0b:0x0d] = struct.pack('<H', 512)
    boot[0x28:0x30] = struct.pack('<Q', sectors)
    boot[0x48:0x50] = struct.pack('<Q', 0x1122334455667788)
    boot[510:512] = b'\x55\xaa'
    with open(medium_of(path), 'r+b') as f:
        f.write(boot)
        f.seek(sectors * 512)
        f.write(boot)


def open_device(self, mode, options):
    record(self.path, 'OpenDevice', mode)
    fd = os.open(medium_of(self.path), os.O_RDWR if 'w' in mode else os.O_RDONLY)
    try:
        return dbus.types.UnixFd(fd)
    finally:
        os.close(fd)


def rescan(self, options):
    # What the medium holds is read again: an NTFS serial is the UUID, and a
    # new partition table brings its partitions.
    record(self.path, 'Rescan')
    if self.path in RESCAN_CHANGES:
        removed, added = RESCAN_CHANGES.pop(self.path)
        main = mockobject.objects[MAIN_OBJ]
        for path in removed:
            remove_object(path)
        for path, interfaces in added.items():
            add_device(main, path, interfaces)
    with open(medium_of(self.path), 'rb') as f:
        boot = f.read(512)
    if boot[3:11] == b'NTFS    ':
        set_props(self, BLOCK, {'IdUUID': '%016X' % struct.unpack('<Q', boot[0x48:0x50])[0]})


def block_format(self, fstype, options):
    record(self.path, 'Format', fstype)
    if fstype == 'ntfs':
        write_ntfs_boot(self.path)
    if self.path in MOUNT_ERRORS and MOUNT_ERRORS[self.path][1]:
        del MOUNT_ERRORS[self.path]
    # Every new file system gets a UUID of its own, as mkfs gives one.
    FORMATS[0] += 1
    set_props(self, BLOCK, {'IdType': fstype, 'IdUsage': 'filesystem', 'IdLabel': options.get('label', ''),
                            'IdUUID': 'F0F0-%04X' % FORMATS[0]})
    if FILESYSTEM not in self.props:
        add_filesystem(self)
        self.object_manager.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesAdded', 'oa{sa{sv}}',
                                       [dbus.ObjectPath(self.path),
                                        {FILESYSTEM: self.props[FILESYSTEM]}])


def remove_object(path):
    manager = mockobject.objects[MAIN_OBJ]
    interfaces = list(mockobject.objects[path].props.keys())
    manager.RemoveObject(path)
    manager.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesRemoved', 'oas',
                       [dbus.ObjectPath(path), dbus.Array(interfaces, signature='s')])


def drive_call(name):
    def call(self, options):
        # The medium goes away, and with power off the drive too, as a pen
        # pulled out would.
        record(self.path, name)
        blocks = [path for path, obj in list(mockobject.objects.items())
                  if BLOCK in obj.props and str(obj.props[BLOCK].get('Drive', '/')) == self.path]
        for path in sorted(blocks, reverse=True):
            remove_object(path)
        if name == 'PowerOff':
            remove_object(self.path)
    return call


def loop_delete(self, options):
    record(self.path, 'Delete')


def set_props(obj, iface, values):
    obj.props[iface].update(values)
    obj.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as',
                   [iface, dbus.Dictionary(values, signature='sv'), dbus.Array([], signature='s')])


def add_filesystem(obj):
    obj.props[FILESYSTEM] = {'MountPoints': dbus.Array([], signature='ay')}
    obj.AddMethod(FILESYSTEM, 'Mount', 'a{sv}', 's', mount)
    obj.AddMethod(FILESYSTEM, 'Unmount', 'a{sv}', '', unmount)
    obj.AddMethod(FILESYSTEM, 'SetLabel', 'sa{sv}', '', set_label)


@dbus.service.method(MAIN_IFACE, in_signature='sa{sa{sv}}', out_signature='')
def AddDevice(self, path, interfaces):
    '''Adds an object with the given interfaces and announces it.'''
    add_device(self, path, interfaces)


@dbus.service.method(MAIN_IFACE, in_signature='sasa{sa{sa{sv}}}', out_signature='')
def SetRescanChanges(self, disk, removed, added):
    '''The next Rescan of a disk removes these objects and adds those.'''
    RESCAN_CHANGES[disk] = (list(removed), dict(added))


def add_device(self, path, interfaces):
    first = list(interfaces.keys())[0]
    self.AddObject(path, first, interfaces[first], [])
    obj = mockobject.objects[path]
    for iface, values in interfaces.items():
        obj.props[iface] = dict(values)
    if FILESYSTEM in interfaces:
        add_filesystem(obj)
        obj.props[FILESYSTEM].update(interfaces[FILESYSTEM])
    if BLOCK in interfaces:
        obj.AddMethod(BLOCK, 'Format', 'sa{sv}', '', block_format)
        obj.AddMethod(BLOCK, 'OpenDevice', 'sa{sv}', 'h', open_device)
        obj.AddMethod(BLOCK, 'Rescan', 'a{sv}', '', rescan)
    if DRIVE in interfaces:
        obj.AddMethod(DRIVE, 'PowerOff', 'a{sv}', '', drive_call('PowerOff'))
        obj.AddMethod(DRIVE, 'Eject', 'a{sv}', '', drive_call('Eject'))
    if LOOP in interfaces:
        obj.AddMethod(LOOP, 'Delete', 'a{sv}', '', loop_delete)
    self.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesAdded', 'oa{sa{sv}}',
                    [dbus.ObjectPath(path), obj.props])


@dbus.service.method(MAIN_IFACE, in_signature='s', out_signature='')
def RemoveDevice(self, path):
    '''Removes an object and announces it.'''
    remove_object(path)


@dbus.service.method(MAIN_IFACE, in_signature='', out_signature='a(sss)')
def Calls(self):
    '''Every method called on the disks so far.'''
    return dbus.Array(CALLS, signature='(sss)')


@dbus.service.method(MAIN_IFACE, in_signature='ssb', out_signature='')
def SetMountError(self, path, message, format_cures):
    '''Makes Mount of a file system fail with a message, until a format if
    format_cures; an empty message lets it mount again.'''
    if message:
        MOUNT_ERRORS[path] = (message, format_cures)
    else:
        MOUNT_ERRORS.pop(path, None)


@dbus.service.method(MAIN_IFACE, in_signature='', out_signature='u')
def CanFormatAsked(self):
    '''How often CanFormat was called so far.'''
    return CAN_FORMAT_ASKED[0]


@dbus.service.method(MAIN_IFACE, in_signature='', out_signature='')
def ClearCalls(self):
    del CALLS[:]
