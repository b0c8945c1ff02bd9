/*
 * Derives keys with PBKDF2 over HMAC-SHA-256. HmacSha256 prepares the padded key once, and
 * pbkdf2Sha256 calls its mac for every round of every output block.
 */
#include "core/Pbkdf2.h"

#include <QCryptographicHash>

namespace {

constexpr int kBlockBytes = 64; // SHA-256's input block
constexpr int kHashBytes = 32;

// HMAC-SHA-256 with the key's two padded forms computed once for every round.
class HmacSha256
{
public:
    explicit HmacSha256(QByteArray key)
    {
        // A key longer than one block is first replaced by its hash; then every key is zero-padded
        // to 64 bytes.
        if (key.size() > kBlockBytes)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(kBlockBytes, '\0');
        m_innerPad = key;
        m_outerPad = key;
        for (int i = 0; i < kBlockBytes; ++i) {
            // 0x36 and 0x5c are HMAC's inner and outer pad bytes.
            m_innerPad[i] = char(key[i] ^ 0x36);
            m_outerPad[i] = char(key[i] ^ 0x5c);
        }
    }

    QByteArray mac(const QByteArray &message)
    {
        // The single hash object is reset before each of the two passes and reused on every call.
        m_hash.reset();
        m_hash.addData(m_innerPad);
        m_hash.addData(message);
        const QByteArray inner = m_hash.result();
        m_hash.reset();
        m_hash.addData(m_outerPad);
        m_hash.addData(inner);
        return m_hash.result();
    }

private:
    QByteArray m_innerPad;
    QByteArray m_outerPad;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

} // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return QByteArray();
    HmacSha256 hmac(password);
    QByteArray key;
    // Leaves room for a whole final block before truncation: length 40 takes two 32-byte blocks,
    // 64 bytes, then is cut to 40.
    key.reserve(length + kHashBytes);
    for (quint32 block = 1; key.size() < length; ++block) {
        QByteArray u = salt;
        // The block number follows the salt as four big-endian bytes, block 1 as 00 00 00 01.
        for (int shift = 24; shift >= 0; shift -= 8)
            u.append(char((block >> shift) & 0xff));
        u = hmac.mac(u);
        QByteArray t = u;
        for (int round = 1; round < iterations; ++round) {
            u = hmac.mac(u);
            for (int i = 0; i < kHashBytes; ++i)
                t[i] = char(t[i] ^ u[i]);
        }
        key.append(t);
    }
    key.truncate(length);
    return key;
}
