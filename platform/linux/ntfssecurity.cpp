/*
 * Builds and parses self-relative NTFS security descriptors as byte arrays. On the way out,
 * sidBytes and ace turn textual SIDs and masks into bytes, and lockDescriptor joins header, DACL,
 * owner and group, deriving the offsets from the sizes of the parts. On the way in, decode checks
 * the header, has sidAt read the owner and group and decodeAcl walk the entries, and
 * Descriptor::toText renders the result. The calls share no changing state. A reason found deep
 * inside gains a prefix at each level, as in "DACL: entry 2: SID at offset 48 runs past its end at
 * 60".
 */
#include "platform/linux/ntfssecurity.h"

#include <QStringList>
#include <QtEndian>

namespace Platform::NtfsSecurity {

namespace {

// Sizes in bytes of the fixed parts. An ACL starts with revision, a filler byte, size, count and
// two filler bytes; an entry with type, flags and size; a SID with revision, count and a six-byte
// authority.
constexpr int AclHeaderSize = 8;
constexpr int AceHeaderSize = 4;
constexpr int SidHeaderSize = 8;
// The largest SID therefore takes 8 + 4 * 15 = 68 bytes.
constexpr int MaxSubAuthorities = 15;

// Goes through a byte buffer so that the result is the same on any host: 0x9004 is appended as 04
// 90.
void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Checks no bounds: the caller must have made sure that two bytes from at on lie inside the view.
// The offset need not be aligned.
quint16 le16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// Like le16, but four bytes must lie inside the view.
quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// The size field counts the whole entry, not just its body. With the 12-byte SID of S-1-1-0 it is
// 4 + 4 + 12 = 20, a multiple of four as decodeAcl demands.
QByteArray ace(quint8 type, quint32 mask, const QByteArray &sid)
{
    QByteArray out;
    out.append(char(type));
    out.append(char(0)); // no inheritance: the lock is for this object alone
    appendLe16(out, quint16(AceHeaderSize + 4 + sid.size()));
    appendLe32(out, mask);
    out.append(sid);
    return out;
}

// The result is always false, so a bool function can report and leave in one statement. A null
// error drops the text.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Reads the SID at an offset, never past limit; empty on damage.
QString sidAt(QByteArrayView bytes, qsizetype at, qsizetype limit, QString *error)
{
    // The eight fixed bytes must fit before the count among them can be read; the full length is
    // checked once the count is known.
    if (at < 0 || at + SidHeaderSize > limit) {
        fail(error, QStringLiteral("SID at offset %1 runs past its end at %2").arg(at).arg(limit));
        return QString();
    }
    // The casts matter because char may be signed: a count byte of 0x80 or more could otherwise
    // turn negative and pass the upper limit.
    const quint8 revision = quint8(bytes[at]);
    const int count = quint8(bytes[at + 1]);
    if (revision != 1 || count > MaxSubAuthorities) {
        fail(
            error,
            QStringLiteral("SID at offset %1 has revision %2 and %3 sub-authorities").arg(at).arg(revision).arg(count));
        return QString();
    }
    // Keeps the sub-authority reads below within limit: a count of 2 needs 8 + 4 * 2 = 16 bytes
    // from at on.
    if (at + SidHeaderSize + 4 * count > limit) {
        fail(error, QStringLiteral("SID at offset %1 runs past its end at %2").arg(at).arg(limit));
        return QString();
    }
    // The authority is stored big-endian, unlike the sub-authorities after it: 00 00 00 00 00 05
    // gives 5.
    quint64 authority = 0;
    for (int i = 0; i < 6; ++i)
        authority = (authority << 8) | quint8(bytes[at + 2 + i]);
    // A SID that was read has at least this prefix, which is why callers can take an empty string
    // as failure.
    QString text = QStringLiteral("S-1-");
    // Windows writes an authority that does not fit 32 bits in hexadecimal.
    text +=
        authority >> 32 ? QStringLiteral("0x%1").arg(authority, 12, 16, QLatin1Char('0')) : QString::number(authority);
    for (int i = 0; i < count; ++i)
        text += u'-' + QString::number(le32(bytes, at + SidHeaderSize + 4 * i));
    return text;
}

// An empty result means that the SID has no name here; named then shows the SID alone.
QString sidName(const QString &sid)
{
    if (sid == QLatin1String(EveryoneSid))
        return QStringLiteral("Everyone");
    if (sid == QLatin1String(OwnerRightsSid))
        return QStringLiteral("Owner Rights");
    if (sid == QLatin1String(AdministratorsSid))
        return QStringLiteral("Administrators");
    if (sid == QLatin1String("S-1-5-18"))
        return QStringLiteral("SYSTEM");
    if (sid == QLatin1String("S-1-5-32-545"))
        return QStringLiteral("Users");
    if (sid == QLatin1String("S-1-5-11"))
        return QStringLiteral("Authenticated Users");
    return QString();
}

QString named(const QString &sid)
{
    const QString name = sidName(sid);
    return name.isEmpty() ? sid : QStringLiteral("%1 (%2)").arg(sid, name);
}

// Named bits are listed in table order and cleared from rest, and what remains is shown as one
// hexadecimal number, so no set bit goes unreported: 0x200001 gives "read data, 0x200000".
QString rightsText(quint32 mask)
{
    static const struct
    {
        quint32 bit;
        const char *name;
    } names[] = {
        {Access::ReadData, "read data"},
        {Access::WriteData, "write data"},
        {Access::AppendData, "append data"},
        {Access::ReadEa, "read EA"},
        {Access::WriteEa, "write EA"},
        {Access::Execute, "execute"},
        {Access::DeleteChild, "delete child"},
        {Access::ReadAttributes, "read attributes"},
        {Access::WriteAttributes, "write attributes"},
        {Access::Delete, "delete"},
        {Access::ReadControl, "read control"},
        {Access::WriteDac, "write DAC"},
        {Access::WriteOwner, "write owner"},
        {Access::Synchronize, "synchronize"},
    };
    QStringList parts;
    quint32 rest = mask;
    for (const auto &name : names) {
        if (mask & name.bit)
            parts << QLatin1String(name.name);
        rest &= ~name.bit;
    }
    if (rest)
        parts << QStringLiteral("0x%1").arg(rest, 0, 16);
    return parts.join(QStringLiteral(", "));
}

QString aceTypeText(quint8 type)
{
    switch (type) {
    case AceType::AccessAllowed:
        return QStringLiteral("allow");
    case AceType::AccessDenied:
        return QStringLiteral("deny");
    case AceType::SystemAudit:
        return QStringLiteral("audit");
    default:
        return QStringLiteral("type %1").arg(type);
    }
}

// Entry types 0 to 3 (allowed, denied, audit, alarm) are a mask and a SID;
// the others carry object GUIDs or conditions that this program never writes.
bool hasPlainSid(quint8 type)
{
    return type <= 3;
}

// Serves the DACL and the SACL alike. Entries are appended as they are read, so a false return can
// leave the earlier ones in aces and the caller must discard the list.
bool decodeAcl(QByteArrayView bytes, qsizetype at, quint8 *revision, QList<Ace> *aces, QString *error)
{
    // The lower bound keeps an ACL from overlapping the descriptor header, and the last test makes
    // the eight ACL header bytes readable.
    if (at < HeaderSize || at % 4 || at + AclHeaderSize > bytes.size())
        return fail(error, QStringLiteral("ACL offset %1 is outside the %2 bytes").arg(at).arg(bytes.size()));
    *revision = quint8(bytes[at]);
    if (*revision != 2 && *revision != 4)
        return fail(error, QStringLiteral("ACL at offset %1 has revision %2").arg(at).arg(*revision));
    const qsizetype size = le16(bytes, at + 2);
    const int count = le16(bytes, at + 4);
    // Entries are held to the size the ACL claims, not to the end of the buffer, so none can spill
    // into whatever follows the ACL.
    const qsizetype end = at + size;
    if (size < AclHeaderSize || end > bytes.size())
        return fail(
            error,
            QStringLiteral("ACL at offset %1 claims %2 bytes, %3 are there").arg(at).arg(size).arg(bytes.size() - at));
    qsizetype pos = at + AclHeaderSize;
    for (int i = 0; i < count; ++i) {
        // Header and mask, eight bytes, are the least an entry can have. They must fit before
        // type, flags, size and mask are read.
        if (pos + AceHeaderSize + 4 > end)
            return fail(error, QStringLiteral("entry %1 of %2 starts past the ACL's end").arg(i + 1).arg(count));
        Ace entry;
        entry.type = quint8(bytes[pos]);
        entry.flags = quint8(bytes[pos + 1]);
        const qsizetype aceSize = le16(bytes, pos + 2);
        // The minimum size also guarantees progress: with a size of 0, pos would stay put and the
        // same entry would be read again for every remaining count.
        if (aceSize < AceHeaderSize + 4 || aceSize % 4 || pos + aceSize > end)
            return fail(error,
                        QStringLiteral("entry %1 has size %2, which does not fit the ACL").arg(i + 1).arg(aceSize));
        entry.mask = le32(bytes, pos + AceHeaderSize);
        // For other types the SID stays empty and the walk steps over their body by its size
        // alone.
        if (hasPlainSid(entry.type)) {
            QString sidError;
            // The SID must end inside its own entry: a size of 20 leaves 12 bytes, enough for one
            // sub-authority but not for two.
            entry.sid = sidAt(bytes, pos + AceHeaderSize + 4, pos + aceSize, &sidError);
            if (entry.sid.isEmpty())
                return fail(error, QStringLiteral("entry %1: %2").arg(i + 1).arg(sidError));
        }
        aces->append(entry);
        pos += aceSize;
    }
    return true;
}

} // namespace

// Gives 0xd0116 for a file and 0xd0156 for a folder. Neither shares a bit with LockAllowedMask,
// 0x1200a9, so the deny entry takes away none of the reading that the later allow entry grants.
// Any right added here must keep that so.
quint32 lockDeniedMask(Target target)
{
    quint32 mask = Access::WriteData | Access::AppendData | Access::WriteEa | Access::WriteAttributes | Access::Delete
                   | Access::WriteDac | Access::WriteOwner;
    // Delete child only has a meaning on a folder, where it guards the
    // entries inside against removal even when they allow it themselves.
    if (target == Target::Folder)
        mask |= Access::DeleteChild;
    return mask;
}

// Writes the layout that sidAt reads. S-1-5-32-544 becomes 01 02, then 00 00 00 00 00 05, then 20
// 00 00 00 and 20 02 00 00. Numbers are taken in decimal only.
QByteArray sidBytes(const QString &text)
{
    const QStringList parts = text.split(u'-');
    // The first three parts are the letter S, the revision and the authority; the rest are
    // sub-authorities. There may be none, so S-1-5 gives the bare eight bytes.
    if (parts.size() < 3 || parts.size() - 3 > MaxSubAuthorities || parts[0] != QLatin1String("S")
        || parts[1] != QLatin1String("1"))
        return QByteArray();
    bool ok = false;
    const quint64 authority = parts[2].toULongLong(&ok);
    // The authority field has 48 bits, so a larger number would lose its top bits in the loop
    // below.
    if (!ok || authority >> 48)
        return QByteArray();
    QByteArray out;
    out.append(char(1));
    out.append(char(parts.size() - 3));
    for (int shift = 40; shift >= 0; shift -= 8)
        out.append(char((authority >> shift) & 0xff));
    for (qsizetype i = 3; i < parts.size(); ++i) {
        const quint32 sub = parts[i].toUInt(&ok);
        if (!ok)
            return QByteArray();
        appendLe32(out, sub);
    }
    return out;
}

// The result is 120 bytes long: the header, the DACL at 20, the owner at 88 and the group at 104.
// Three entries of 20 bytes and the eight-byte ACL header make the DACL 68 bytes.
QByteArray lockDescriptor(Target target)
{
    // Everyone is denied the changes first: Windows reads the entries in
    // order and a deny placed before the allow is what it calls canonical.
    // The Owner Rights entry takes from the owner the right to rewrite this
    // list that Windows (since Vista) otherwise grants it implicitly, before
    // and regardless of any deny entry.
    const QByteArray everyone = sidBytes(QLatin1String(EveryoneSid));
    const QByteArray entries = ace(AceType::AccessDenied, lockDeniedMask(target), everyone)
                               + ace(AceType::AccessAllowed, LockAllowedMask, everyone)
                               + ace(AceType::AccessAllowed, LockAllowedMask, sidBytes(QLatin1String(OwnerRightsSid)));

    QByteArray dacl;
    dacl.append(char(AclRevision));
    dacl.append(char(0));
    appendLe16(dacl, quint16(AclHeaderSize + entries.size()));
    // Must equal the number of entries joined above, since a reader walks exactly this many.
    appendLe16(dacl, 3);
    appendLe16(dacl, 0);
    dacl.append(entries);

    // Administrators own the file, as on files an administrator made on
    // Windows and on those ntfs-3g makes for root with its default user
    // mapping; ntfs-3g refuses a descriptor without a valid owner and group.
    // Everyone as owner would give every user the owner's implicit rights.
    const QByteArray administrators = sidBytes(QLatin1String(AdministratorsSid));
    // Offsets count from the descriptor's first byte and must follow the order of the appends at
    // the end. Each part is a multiple of four bytes long, which keeps every offset aligned as
    // decode requires.
    const quint32 daclOffset = HeaderSize;
    const quint32 ownerOffset = daclOffset + quint32(dacl.size());
    const quint32 groupOffset = ownerOffset + quint32(administrators.size());

    QByteArray out;
    out.append(char(DescriptorRevision));
    out.append(char(0));
    // Protected, so entries a parent folder passes down cannot reopen it.
    appendLe16(out, Control::SelfRelative | Control::DaclPresent | Control::DaclProtected);
    appendLe32(out, ownerOffset);
    appendLe32(out, groupOffset);
    // A SACL offset of 0 says that there is none. The header order is owner, group, SACL, DACL,
    // although the DACL comes first in the data.
    appendLe32(out, 0);
    appendLe32(out, daclOffset);
    out.append(dacl);
    out.append(administrators);
    out.append(administrators);
    return out;
}

// Owner and group are required, DACL and SACL optional. Any failure drops the whole result, so a
// caller never sees a half-filled descriptor.
std::optional<Descriptor> decode(QByteArrayView bytes, QString *error)
{
    if (bytes.size() < HeaderSize) {
        fail(error, QStringLiteral("%1 bytes are shorter than a descriptor's %2-byte header")
                        .arg(bytes.size())
                        .arg(HeaderSize));
        return std::nullopt;
    }
    Descriptor result;
    result.revision = quint8(bytes[0]);
    result.control = le16(bytes, 2);
    if (result.revision != DescriptorRevision) {
        fail(error, QStringLiteral("descriptor revision %1, expected %2").arg(result.revision).arg(DescriptorRevision));
        return std::nullopt;
    }
    // The header fields below hold offsets only in the self-relative form, so the flag has to be
    // checked before they are used.
    if (!(result.control & Control::SelfRelative)) {
        fail(error, QStringLiteral("the descriptor is not self-relative (control 0x%1)")
                        .arg(result.control, 4, 16, QLatin1Char('0')));
        return std::nullopt;
    }
    const qsizetype ownerOffset = le32(bytes, 4);
    const qsizetype groupOffset = le32(bytes, 8);
    const qsizetype saclOffset = le32(bytes, 12);
    const qsizetype daclOffset = le32(bytes, 16);

    // The string behind sid must come in empty, because its being empty afterwards is the test for
    // failure.
    const auto readSid = [&](qsizetype offset, const char *what, QString *sid) {
        if (offset == 0) {
            fail(error, QStringLiteral("the descriptor has no %1").arg(QLatin1String(what)));
            return false;
        }
        QString sidError;
        if (offset < HeaderSize || offset % 4)
            sidError = QStringLiteral("offset %1 is not a place for a SID").arg(offset);
        else
            *sid = sidAt(bytes, offset, bytes.size(), &sidError);
        if (sid->isEmpty())
            return fail(error, QStringLiteral("%1: %2").arg(QLatin1String(what), sidError));
        return true;
    };
    if (!readSid(ownerOffset, "owner", &result.owner) || !readSid(groupOffset, "group", &result.group))
        return std::nullopt;

    // With offset 0, hasDacl stays false even if the DACL-present flag is set; Windows takes such
    // a null DACL as full access for everyone. An ACL with zero entries is the opposite case:
    // hasDacl becomes true and nobody is granted anything by it.
    if (daclOffset) {
        if (!(result.control & Control::DaclPresent)) {
            fail(error, QStringLiteral("a DACL offset is set but the DACL-present flag is not"));
            return std::nullopt;
        }
        QString aclError;
        if (!decodeAcl(bytes, daclOffset, &result.daclRevision, &result.dacl, &aclError)) {
            fail(error, QStringLiteral("DACL: %1").arg(aclError));
            return std::nullopt;
        }
        result.hasDacl = true;
    }
    // Walked only to check its structure: the entries are dropped and just the fact that there is
    // a SACL is kept.
    if (saclOffset) {
        quint8 revision = 0;
        QList<Ace> ignored;
        QString aclError;
        if (!decodeAcl(bytes, saclOffset, &revision, &ignored, &aclError)) {
            fail(error, QStringLiteral("SACL: %1").arg(aclError));
            return std::nullopt;
        }
        result.hasSacl = true;
    }
    return result;
}

// For a file's lock descriptor the first entry begins "deny 0x000d0116 [write data, append data,
// write EA" and ends "to S-1-1-0 (Everyone)".
QString Descriptor::toText() const
{
    QStringList flags;
    if (control & Control::SelfRelative)
        flags << QStringLiteral("self-relative");
    if (control & Control::DaclPresent)
        flags << QStringLiteral("DACL present");
    if (control & Control::DaclProtected)
        flags << QStringLiteral("DACL protected");
    if (control & Control::DaclAutoInherited)
        flags << QStringLiteral("DACL auto-inherited");
    if (control & Control::SaclPresent)
        flags << QStringLiteral("SACL present");

    QStringList parts;
    // The number stands beside the names so that flags without a name still show. The lock
    // descriptor gives 0x9004 (self-relative, DACL present, DACL protected).
    parts << QStringLiteral("control 0x%1 (%2)")
                 .arg(control, 4, 16, QLatin1Char('0'))
                 .arg(flags.join(QStringLiteral(", ")));
    parts << QStringLiteral("owner %1").arg(named(owner)) << QStringLiteral("group %1").arg(named(group));
    if (!hasDacl) {
        parts << QStringLiteral("no DACL (everyone may do anything)");
    } else {
        parts << QStringLiteral("DACL revision %1 with %2 entries").arg(daclRevision).arg(dacl.size());
        for (const Ace &entry : dacl) {
            QString line = QStringLiteral("%1 0x%2 [%3]")
                               .arg(aceTypeText(entry.type))
                               .arg(entry.mask, 8, 16, QLatin1Char('0'))
                               .arg(rightsText(entry.mask));
            if (!entry.sid.isEmpty())
                line += QStringLiteral(" to %1").arg(named(entry.sid));
            if (entry.flags)
                line += QStringLiteral(" flags 0x%1").arg(entry.flags, 2, 16, QLatin1Char('0'));
            parts << line;
        }
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace Platform::NtfsSecurity
