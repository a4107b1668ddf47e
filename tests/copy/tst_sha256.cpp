/*
 * Compares Sha256 with known digests, once over the whole input and once over uneven pieces, and
 * checks that reading a result neither changes nor ends a running hash. Digests come back as 32
 * raw bytes, so the tests turn them into hex to compare them with the written ones.
 */
#include "copy/sha256.h"

#include <QTest>

class TestSha256 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The published test vectors, whole and added in uneven pieces.
    void knownVectors_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("empty") << QByteArray()
                               << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc") << QByteArray("abc")
                             << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // 56 bytes: with the 9 bytes that padding needs at least, this passes 64 and spills into a
        // second block.
        QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                  << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        QTest::newRow("896 bits") << QByteArray(
            "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnop"
            "qrstnopqrstu") << QByteArray("cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
        // Exactly 15625 blocks of 64 bytes, so the padding gets a block of its own.
        QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                     << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }

    void knownVectors()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        QCOMPARE(Sha256::of(input).toHex(), digest);

        Sha256 hash;
        qsizetype at = 0;
        // The pieces grow as 1, 4, 13, 40, 121 and so on, which puts cuts inside the 64-byte
        // blocks. The 56-byte input is added as 1, 4, 13 and 38. For the empty input the loop does
        // not run, so result() is asked of a hash that got no data.
        for (qsizetype piece = 1; at < input.size(); piece = piece * 3 + 1) {
            const qsizetype take = qMin(piece, input.size() - at);
            hash.addData(input.constData() + at, take);
            at += take;
        }
        QCOMPARE(hash.result().toHex(), digest);
        // Asking again changes nothing; a reset starts over.
        QCOMPARE(hash.result().toHex(), digest);
        hash.reset();
        hash.addData(input);
        QCOMPARE(hash.result().toHex(), digest);
    }

    // A result on the way does not end the hash of the whole.
    void aResultOnTheWayLeavesTheHashGoing()
    {
        Sha256 hash;
        hash.addData("ab", 2);
        QCOMPARE(hash.result(), Sha256::of("ab", 2));
        hash.addData("c", 1);
        QCOMPARE(hash.result().toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(hash.result().size(), 32);
    }
};

QTEST_GUILESS_MAIN(TestSha256)
#include "tst_sha256.moc"
