// Feeds arbitrary bytes to the bank reader as a scrambled bank file and reads every
// field of every record in every language. The split is checked against its rule: no
// record holds a CR LF, and the records joined by CR LF give back the whole text but
// for one final CR LF; encoding the records gives back the same bank. The
// descrambling and the decoding, which work block by block, are checked byte by byte.
#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"
#include "platform/Cp1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkSplit(const QByteArray &plain, const QStringList &records)
{
    QByteArray text = plain;
    if (text.endsWith("\r\n"))
        text.chop(2);
    static const struct Single
    {
        QChar of[256];
        Single()
        {
            for (int b = 0; b < 256; ++b)
                of[b] = Cp1252::decode(QByteArray(1, char(b))).at(0);
        }
    } single;
    const QString decoded = Cp1252::decode(text);
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        if (decoded.at(i) != single.of[quint8(text.at(i))])
            std::abort();
    }
    for (const QString &record : records) {
        if (record.contains(QLatin1String("\r\n")))
            std::abort();
    }
    if (records.join(QLatin1String("\r\n")) != decoded)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    BankFile::scramble(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        if (quint8(bytes.at(qsizetype(i))) != (data[i] ^ (i & 0xFF)))
            std::abort();
    }
    const QStringList records = bankFromText(bytes).records();
    checkSplit(bytes, records);
    for (const QString &line : records) {
        const QuestionRecord r(line);
        volatile int sink = r.chapterCode() + r.stemNumber() + r.statementNumber() + r.figureNumber();
        sink = sink + r.correctAnswer().unicode() + r.questionMark().unicode();
        sink = sink + int(r.questionCode().size() + r.blockKey().size() + r.narrationTag().size());
        for (int language = 0; language < 3; ++language)
            sink = sink + int(r.text(language).size());
        (void)sink;
    }
    QByteArray encoded;
    QString error;
    if (records.size() <= kMaxBankLines) {
        if (!BankFile::encode(records, &encoded, &error))
            std::abort();
        BankFile::scramble(encoded);
        if (bankFromText(encoded).records() != records)
            std::abort();
    }
    return 0;
}
