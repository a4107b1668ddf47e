/*
 * Checks the descriptor encoder and decoder purely in memory, so no mount or special user is
 * needed. The bytes from lockDescriptor are first compared field by field with expectations
 * written out here, then fed to decode, whose result is compared with numbers and SIDs and finally
 * as text. A descriptor produced by ntfs-3g tests decode on input the encoder did not make, and
 * damaged copies of the lock descriptor test its refusals. Slots ending in _data supply the rows;
 * Qt Test runs the slot of the same name once for each row.
 */
#include "platform/linux/ntfssecurity.h"

#include <QTest>
#include <QtEndian>

using namespace Platform::NtfsSecurity;

namespace {

// Writes all four bytes in little-endian order and keeps the first width of them, so le(0x9004, 2)
// gives 04 90. Width must be 1 to 4, and higher bytes of a value that does not fit are dropped
// silently.
QByteArray le(quint32 value, int width)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, width);
}

// Overwrites in place: as many bytes go out as come in, so later fields keep their offsets. The
// range has to lie inside the array, otherwise its length would change.
void putLe(QByteArray &bytes, int offset, quint32 value, int width)
{
    bytes.replace(offset, width, le(value, width));
}

// What ntfs-3g gave a file root made on a fresh volume, as read from its
// "system.ntfs_acl" attribute: owner and group Administrators and five allow
// entries for Administrators, Everyone and SYSTEM.
const QByteArray madeByNtfs3g = QByteArray::fromHex("010004908c0000009c000000000000001400000002007800050000000004180"
                                                    "09f011f0001020000000000052000000020020000000418008900120001020000"
                                                    "000000052000000020020000000414008900120001010000000000010000000000"
                                                    "041800bf011f000102000000000005200000002002000000041400bf011f000101"
                                                    "000000000005120000000102000000000005200000002002000001020000000000"
                                                    "052000000020020000");

// Binary forms of S-1-1-0, S-1-3-4 and S-1-5-32-544. They are spelled out and not built with
// sidBytes, because sidBytes is itself tested against them.
const QByteArray everyone = QByteArray::fromHex("010100000000000100000000");
const QByteArray ownerRights = QByteArray::fromHex("010100000000000304000000");
const QByteArray administrators = QByteArray::fromHex("01020000000000052000000020020000");

} // namespace

class TestNtfsSecurity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every field of the lock descriptor at its place in the Windows layout:
    // header, DACL with its three entries, then owner and group.
    void lockDescriptorFields_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");

        const auto file = Target::File;
        QTest::newRow("revision") << file << 0 << le(1, 1);
        QTest::newRow("reserved byte") << file << 1 << le(0, 1);
        // 0x9004 is 0x8000 self-relative, 0x1000 DACL protected and 0x0004 DACL present. Protected
        // means that entries inherited from a parent folder do not get added.
        QTest::newRow("control: self-relative, DACL present and protected") << file << 2 << le(0x9004, 2);
        // The DACL is an 8-byte header and three entries of 20 bytes, 68 in all. Starting at 20 it
        // ends at 88, where the owner begins; the owner's 16 bytes put the group at 104 and the
        // end at 120.
        QTest::newRow("owner offset after the DACL") << file << 4 << le(88, 4);
        QTest::newRow("group offset after the owner") << file << 8 << le(104, 4);
        QTest::newRow("no SACL") << file << 12 << le(0, 4);
        QTest::newRow("DACL right after the header") << file << 16 << le(20, 4);
        QTest::newRow("DACL revision") << file << 20 << le(2, 1);
        QTest::newRow("DACL size") << file << 22 << le(68, 2);
        QTest::newRow("DACL entry count") << file << 24 << le(3, 2);
        QTest::newRow("DACL reserved") << file << 26 << le(0, 2);
        // Entries start at 28, 48 and 68. Within each, type and flags take a byte apiece, the size
        // follows at +2, the mask at +4 and the SID at +8, so a 12-byte SID makes an entry of 20.
        QTest::newRow("entry 1 is a deny without inheritance") << file << 28 << le(1, 1) + le(0, 1);
        QTest::newRow("entry 1 size") << file << 30 << le(20, 2);
        // The mask is the sum of 0x2, 0x4, 0x10, 0x100, 0x10000, 0x40000 and 0x80000, in the order
        // the row names the rights.
        QTest::newRow("entry 1 denies write, append, EA, attributes, delete, DAC, owner")
            << file << 32 << le(0x000d0116, 4);
        QTest::newRow("entry 1 SID Everyone") << file << 36 << everyone;
        QTest::newRow("entry 2 is an allow without inheritance") << file << 48 << le(0, 1) + le(0, 1);
        QTest::newRow("entry 2 size") << file << 50 << le(20, 2);
        QTest::newRow("entry 2 grants generic read and execute") << file << 52 << le(0x001200a9, 4);
        QTest::newRow("entry 2 SID Everyone") << file << 56 << everyone;
        QTest::newRow("entry 3 is an allow") << file << 68 << le(0, 1) + le(0, 1) + le(20, 2);
        QTest::newRow("entry 3 grants the owner read and execute only") << file << 72 << le(0x001200a9, 4);
        QTest::newRow("entry 3 SID Owner Rights") << file << 76 << ownerRights;
        QTest::newRow("owner Administrators") << file << 88 << administrators;
        QTest::newRow("group Administrators") << file << 104 << administrators;

        // 0x0156 is 0x0116 plus 0x40, the right to delete children, which matters only for
        // folders.
        QTest::newRow("folder: deny adds delete child") << Target::Folder << 32 << le(0x000d0156, 4);
        // One comparison spans the four offsets from byte 4 to byte 19. A folder differs in a mask
        // value and not in any size, so they equal those of a file.
        QTest::newRow("folder: same layout") << Target::Folder << 4 << le(88, 4) + le(104, 4) + le(0, 4) + le(20, 4);
    }

    void lockDescriptorFields()
    {
        QFETCH(Target, target);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        const QByteArray bytes = lockDescriptor(target);
        // The exact size rules out stray bytes after the group, which the comparison of single
        // fields would not notice.
        QCOMPARE(bytes.size(), 120);
        QCOMPARE(bytes.mid(offset, expected.size()).toHex(' '), expected.toHex(' '));
    }

    void lockDescriptorDecodes_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<quint32>("denied");
        // The masks are literals, not calls to lockDeniedMask, so a wrong constant in the code
        // under test cannot agree with itself.
        QTest::newRow("file") << Target::File << quint32(0x000d0116);
        QTest::newRow("folder") << Target::Folder << quint32(0x000d0156);
    }

    void lockDescriptorDecodes()
    {
        QFETCH(Target, target);
        QFETCH(quint32, denied);
        QString error;
        const auto decoded = decode(lockDescriptor(target), &error);
        // Must come before any use of the result: on failure the macro returns, so an empty result
        // is never dereferenced.
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(decoded->revision, quint8(1));
        QCOMPARE(decoded->control, quint16(Control::SelfRelative | Control::DaclPresent | Control::DaclProtected));
        QCOMPARE(decoded->owner, QStringLiteral("S-1-5-32-544"));
        QCOMPARE(decoded->group, QStringLiteral("S-1-5-32-544"));
        QVERIFY(decoded->hasDacl);
        QVERIFY(!decoded->hasSacl);
        QCOMPARE(decoded->daclRevision, quint8(2));
        QCOMPARE(decoded->dacl.size(), 3);
        // Windows walks the entries in order and stops once a right is decided, so the deny has to
        // precede the grants.
        QCOMPARE(decoded->dacl[0].type, AceType::AccessDenied);
        QCOMPARE(decoded->dacl[0].mask, denied);
        QCOMPARE(decoded->dacl[0].sid, QStringLiteral("S-1-1-0"));
        QCOMPARE(decoded->dacl[1].type, AceType::AccessAllowed);
        QCOMPARE(decoded->dacl[1].mask, LockAllowedMask);
        QCOMPARE(decoded->dacl[1].sid, QStringLiteral("S-1-1-0"));
        QCOMPARE(decoded->dacl[2].type, AceType::AccessAllowed);
        QCOMPARE(decoded->dacl[2].mask, LockAllowedMask);
        QCOMPARE(decoded->dacl[2].sid, QStringLiteral("S-1-3-4"));
        for (const Ace &entry : decoded->dacl)
            QCOMPARE(entry.flags, quint8(0));
        // Nothing that changes the file is granted, nothing that reads it is denied.
        QCOMPARE(LockAllowedMask & denied, 0u);
        // With the folder mask, 0x1200a9 and 0xd0156 share no bit, so the grants and the denial do
        // not compete over a right.
        QCOMPARE(denied & (Access::ReadData | Access::ReadAttributes | Access::ReadControl | Access::Execute), 0u);
    }

    void textNamesEveryEntry()
    {
        const QString text = decode(lockDescriptor(Target::File))->toText();
        QVERIFY2(text.contains(QLatin1String("control 0x9004 (self-relative, DACL present, DACL protected)")),
                 qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("owner S-1-5-32-544 (Administrators)")), qPrintable(text));
        QVERIFY2(
            text.contains(QLatin1String("deny 0x000d0116 [write data, append data, write EA, write attributes, delete, "
                                        "write DAC, write owner] to S-1-1-0 (Everyone)")),
            qPrintable(text));
        // Names appear in ascending bit order: 0x1, 0x8, 0x20, 0x80, 0x20000 and 0x100000 add up
        // to 0x1200a9.
        QVERIFY2(
            text.contains(QLatin1String("allow 0x001200a9 [read data, read EA, execute, read attributes, read control, "
                                        "synchronize] to S-1-1-0 (Everyone)")),
            qPrintable(text));
        // Both words were found by the checks above, so neither index is -1 and the comparison
        // really tells their order.
        QVERIFY2(text.indexOf(QLatin1String("deny")) < text.indexOf(QLatin1String("allow")), qPrintable(text));
    }

    // A descriptor this program did not write, with inheritance flags and
    // longer SIDs, decodes to what ntfssecaudit lists for it.
    void decodesWhatNtfs3gWrites()
    {
        // fromHex skips characters it does not know, so the length check catches a damaged
        // literal. The total adds up as 20 for the header, 120 for the DACL and two SIDs of 16.
        QCOMPARE(madeByNtfs3g.size(), 172);
        QString error;
        const auto decoded = decode(madeByNtfs3g, &error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(decoded->control, quint16(0x9004));
        QCOMPARE(decoded->owner, QStringLiteral("S-1-5-32-544"));
        QCOMPARE(decoded->group, QStringLiteral("S-1-5-32-544"));
        // Mask and SID in the order stored. Entries for Administrators take 24 bytes and the other
        // two 20, so decode must step by each entry's own size, not by a fixed one.
        const QList<std::tuple<quint32, QString>> expected = {
            {0x001f019f, QStringLiteral("S-1-5-32-544")}, {0x00120089, QStringLiteral("S-1-5-32-544")},
            {0x00120089, QStringLiteral("S-1-1-0")},      {0x001f01bf, QStringLiteral("S-1-5-32-544")},
            {0x001f01bf, QStringLiteral("S-1-5-18")},
        };
        QCOMPARE(decoded->dacl.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(decoded->dacl[i].type, AceType::AccessAllowed);
            QCOMPARE(decoded->dacl[i].flags, quint8(0x04));
            QCOMPARE(decoded->dacl[i].mask, std::get<0>(expected[i]));
            QCOMPARE(decoded->dacl[i].sid, std::get<1>(expected[i]));
        }
    }

    // Each damage is caught by the check that names it, never read past the
    // bytes (the sanitizers watch the reads).
    void damagedDescriptorsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = lockDescriptor(Target::File);
        // Works on a copy, so each row carries one damage and the rest of the descriptor stays
        // valid.
        const auto changed = [&](int offset, quint32 value, int width) {
            QByteArray bytes = good;
            putLe(bytes, offset, value, width);
            return bytes;
        };
        QTest::newRow("empty") << QByteArray() << "header";
        QTest::newRow("shorter than the header") << good.left(19) << "header";
        QTest::newRow("revision 2") << changed(0, 2, 1) << "revision";
        // 0x1004 is the normal 0x9004 without the 0x8000 bit.
        QTest::newRow("not self-relative") << changed(2, 0x1004, 2) << "self-relative";
        QTest::newRow("no owner") << changed(4, 0, 4) << "no owner";
        QTest::newRow("owner past the end") << changed(4, 200, 4) << "owner";
        // 90 lies within the 120 bytes, so only the alignment to 4 is broken. The next row has the
        // reverse case: 8 is aligned but falls inside the 20-byte header.
        QTest::newRow("owner not aligned") << changed(4, 90, 4) << "owner";
        QTest::newRow("owner inside the header") << changed(4, 8, 4) << "owner";
        // Byte 105 is the sub-authority count of the group SID at 104. A SID holds at most 15, so
        // 16 is the first count to refuse.
        QTest::newRow("group with 16 sub-authorities") << changed(105, 16, 1) << "group";
        // The group at 104 needs 16 bytes, and the cut leaves 6.
        QTest::newRow("cut inside the group") << good.left(110) << "group";
        QTest::newRow("DACL without its flag") << changed(2, 0x9000, 2) << "DACL-present";
        QTest::newRow("DACL revision 3") << changed(20, 3, 1) << "DACL";
        QTest::newRow("DACL longer than the bytes") << changed(22, 200, 2) << "DACL";
        // 120 is aligned and equals the size, so it is the first offset outside the bytes.
        QTest::newRow("DACL past the end") << changed(16, 120, 4) << "DACL";
        // Three entries fill the 68 bytes exactly, so a fourth would start at the DACL's end. The
        // reasons number entries from 1.
        QTest::newRow("more entries than the DACL holds") << changed(24, 4, 2) << "entry 4";
        QTest::newRow("entry size not a multiple of 4") << changed(30, 22, 2) << "entry 1";
        QTest::newRow("entry past the DACL") << changed(70, 40, 2) << "entry 3";
        // Byte 37 is the sub-authority count of the first entry's SID. Three would need 8 + 3 * 4
        // = 20 bytes, while the entry has 12 left after its type, flags, size and mask.
        QTest::newRow("entry SID longer than its entry") << changed(37, 3, 1) << "entry 1";
        QTest::newRow("SACL past the end") << changed(12, 400, 4) << "SACL";
    }

    void damagedDescriptorsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!decode(bytes, &error));
        // A substring is enough, so the wording may change as long as the message still names the
        // damaged part.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void sidBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Everyone") << "S-1-1-0" << everyone;
        QTest::newRow("Owner Rights") << "S-1-3-4" << ownerRights;
        // Two sub-authorities make 8 + 2 * 4 = 16 bytes; 544 is 0x220, stored as 20 02 00 00.
        QTest::newRow("Administrators") << "S-1-5-32-544" << administrators;
        // The authority is 2 to the 40th, too large for 32 bits, and fills six bytes with the
        // highest first. The sub-authority 7 is little-endian, so one row shows both byte orders.
        QTest::newRow("large authority, big-endian")
            << "S-1-1099511627776-7" << QByteArray::fromHex("010101000000000007000000");
        // From here on the text is invalid, and the expected empty array is how sidBytes reports
        // that.
        QTest::newRow("no authority") << "S-1" << QByteArray();
        QTest::newRow("not S") << "X-1-1-0" << QByteArray();
        QTest::newRow("revision 2") << "S-2-1-0" << QByteArray();
        QTest::newRow("word in a sub-authority") << "S-1-5-x" << QByteArray();
        // 2 to the 48th is one more than six bytes can hold; the next row does the same for a
        // sub-authority with 2 to the 32nd.
        QTest::newRow("authority over 48 bits") << "S-1-281474976710656-0" << QByteArray();
        QTest::newRow("sub-authority over 32 bits") << "S-1-5-4294967296" << QByteArray();
        QTest::newRow("16 sub-authorities") << "S-1-5" + QString(QStringLiteral("-1")).repeated(16) << QByteArray();
    }

    void sidBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        // The full qualification is needed: inside the class the plain name finds this slot, not
        // the function under test.
        QCOMPARE(Platform::NtfsSecurity::sidBytes(text).toHex(), expected.toHex());
    }
};

QTEST_GUILESS_MAIN(TestNtfsSecurity)
#include "tst_ntfssecurity.moc"
