/*
 * Checks pbkdf2Sha256 against published test vectors, against QPasswordDigestor::deriveKeyPbkdf2
 * for the same inputs, and checks that zero rounds or zero length give an empty key.
 */
#include "core/Pbkdf2.h"

#include <QPasswordDigestor>
#include <QTest>

class TestPbkdf2 : public QObject
{
    Q_OBJECT
private slots:
    void knownKeys_data();
    void knownKeys();
    void sameKeysAsQtNetwork_data();
    void sameKeysAsQtNetwork();
    void nothingForNoRoundsOrLength();
};

void TestPbkdf2::knownKeys_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("keyHex");
    // RFC 7914, section 11: two blocks, one round and 80000 rounds.
    QTest::newRow("rfc7914 c=1") << QByteArray("passwd") << QByteArray("salt") << 1
                                 << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                               "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("rfc7914 c=80000") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                     << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                   "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // A password longer than the hash's block is hashed first; 70 bytes end inside
    // the third block.
    QTest::newRow("long password, partial block")
        << QByteArray(100, 'x') << QByteArray("s") << 2
        << QByteArray("4e0c9eacc637632e4ca17772437dd6f3a205df54386c89fe9791769c9b163648"
                      "4ece1e8801e470bc7ebbd7015ba8c0ca0a920668e560fdc7b2b54585c53e3677645dc740666f");
}

void TestPbkdf2::knownKeys()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, keyHex);
    // The key length comes from the expected hex, two digits per byte: 128 digits ask for 64
    // bytes, two whole 32-byte SHA-256 blocks.
    QCOMPARE(pbkdf2Sha256(password, salt, iterations, int(keyHex.size() / 2)).toHex(), keyHex);
}

// The verifiers kept on classroom PCs were made by Qt Network's digestor: a PIN must
// still open them.
void TestPbkdf2::sameKeysAsQtNetwork_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("length");
    // A 16-byte salt, 20000 rounds and a 32-byte key.
    QTest::newRow("a PIN as the classroom keeps it") << QByteArray("4821") << QByteArray::fromHex("00ff10ee20dd30cc40bb50aa60997088")
                                                      << 20000 << 32;
    // An empty password must still give the same key as the digestor.
    QTest::newRow("empty password") << QByteArray() << QByteArray("salt") << 3 << 32;
    // The UTF-8 password has a two-byte character, and 33 bytes end one byte into the second
    // block.
    QTest::newRow("non-ASCII") << QStringLiteral("però").toUtf8() << QByteArray("sale") << 10 << 33;
}

void TestPbkdf2::sameKeysAsQtNetwork()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, length);
    QCOMPARE(pbkdf2Sha256(password, salt, iterations, length),
             QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, length));
}

void TestPbkdf2::nothingForNoRoundsOrLength()
{
    // Zero rounds, then zero length; either gives an empty array.
    QVERIFY(pbkdf2Sha256("pin", "salt", 0, 32).isEmpty());
    QVERIFY(pbkdf2Sha256("pin", "salt", 1, 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestPbkdf2)
#include "tst_pbkdf2.moc"
