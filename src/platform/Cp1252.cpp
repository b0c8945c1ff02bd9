#include "platform/Cp1252.h"

#include <cstring>

namespace {

// Unicode code points of bytes 0x80 to 0x9F.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

namespace Cp1252 {

void decodeInto(const char *in, qsizetype size, QChar *out)
{
    static const struct Table
    {
        char16_t code[256];
        Table()
        {
            for (int b = 0; b < 256; ++b)
                code[b] = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b);
        }
    } table;
    const auto *bytes = reinterpret_cast<const unsigned char *>(in);
    auto *units = reinterpret_cast<char16_t *>(out);
    // Text is nearly all Latin-1, which widens byte for byte. Blocks of 16 bytes
    // without a byte in 0x80-0x9F are widened directly (fixed-length loops over a local
    // copy, which the compiler turns into vector instructions); the others, and the
    // tail, go through the table.
    constexpr int kBlock = 16;
    qsizetype i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        unsigned char block[kBlock];
        std::memcpy(block, bytes + i, kBlock);
        unsigned char highControls = 0;
        for (int k = 0; k < kBlock; ++k)
            highControls |= (block[k] & 0xE0) == 0x80;
        if (highControls) {
            for (int k = 0; k < kBlock; ++k)
                units[i + k] = table.code[block[k]];
        } else {
            for (int k = 0; k < kBlock; ++k)
                units[i + k] = block[k];
        }
    }
    for (; i < size; ++i)
        units[i] = table.code[bytes[i]];
}

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    decodeInto(bytes.constData(), bytes.size(), text.data());
    return text;
}

bool encode(const QString &text, QByteArray *out, qsizetype *badPosition)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text[i].unicode());
        if (b < 0) {
            if (badPosition)
                *badPosition = i;
            return false;
        }
        bytes[i] = static_cast<char>(b);
    }
    *out = bytes;
    return true;
}

} // namespace Cp1252
