#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// NTFS security descriptors in the Windows binary form (self-relative,
// little-endian), as ntfs-3g reads and writes them whole through the
// "system.ntfs_acl" extended attribute. Pure byte work: no file is touched.
namespace Platform::NtfsSecurity {

inline constexpr quint8 DescriptorRevision = 1;
inline constexpr quint8 AclRevision = 2;
inline constexpr int HeaderSize = 20;

// Control flags of the descriptor header.
namespace Control {
inline constexpr quint16 DaclPresent = 0x0004;
inline constexpr quint16 SaclPresent = 0x0010;
inline constexpr quint16 DaclAutoInherited = 0x0400;
inline constexpr quint16 DaclProtected = 0x1000;
inline constexpr quint16 SelfRelative = 0x8000;
} // namespace Control

namespace AceType {
inline constexpr quint8 AccessAllowed = 0;
inline constexpr quint8 AccessDenied = 1;
inline constexpr quint8 SystemAudit = 2;
} // namespace AceType

// Access mask bits; on a folder the first ones mean list, add file and add
// subfolder.
namespace Access {
inline constexpr quint32 ReadData = 0x1;
inline constexpr quint32 WriteData = 0x2;
inline constexpr quint32 AppendData = 0x4;
inline constexpr quint32 ReadEa = 0x8;
inline constexpr quint32 WriteEa = 0x10;
inline constexpr quint32 Execute = 0x20;
inline constexpr quint32 DeleteChild = 0x40;
inline constexpr quint32 ReadAttributes = 0x80;
inline constexpr quint32 WriteAttributes = 0x100;
inline constexpr quint32 Delete = 0x10000;
inline constexpr quint32 ReadControl = 0x20000;
inline constexpr quint32 WriteDac = 0x40000;
inline constexpr quint32 WriteOwner = 0x80000;
inline constexpr quint32 Synchronize = 0x100000;
inline constexpr quint32 GenericRead = ReadControl | ReadData | ReadAttributes | ReadEa | Synchronize;
inline constexpr quint32 GenericExecute = ReadControl | ReadAttributes | Execute | Synchronize;
} // namespace Access

inline constexpr char EveryoneSid[] = "S-1-1-0";
inline constexpr char OwnerRightsSid[] = "S-1-3-4";
inline constexpr char AdministratorsSid[] = "S-1-5-32-544";

enum class Target { File, Folder };

// What the lock entries deny and grant everyone.
quint32 lockDeniedMask(Target target);
inline constexpr quint32 LockAllowedMask = Access::GenericRead | Access::GenericExecute;

// The descriptor that lets everyone read (and run) a file or folder and lets
// no one write it, delete it or change its permissions or owner.
QByteArray lockDescriptor(Target target);

// A SID in its binary form ("S-1-5-32-544" gives 16 bytes); empty when the
// text is not a SID.
QByteArray sidBytes(const QString &text);

struct Ace
{
    quint8 type = 0;
    quint8 flags = 0;
    quint32 mask = 0;
    // Empty for entry types whose body is not a plain mask and SID.
    QString sid;
};

struct Descriptor
{
    quint8 revision = 0;
    quint16 control = 0;
    QString owner;
    QString group;
    bool hasDacl = false;
    quint8 daclRevision = 0;
    QList<Ace> dacl;
    bool hasSacl = false;

    // One line for the diagnostic trace: control flags, owner, group and each
    // entry with its type, rights and SID, named where they are well known.
    QString toText() const;
};

// Parses a self-relative descriptor; every offset and size is checked against
// the bytes, so a damaged attribute yields nullopt and the reason.
std::optional<Descriptor> decode(QByteArrayView bytes, QString *error = nullptr);

} // namespace Platform::NtfsSecurity
