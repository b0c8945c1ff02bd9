// Feeds arbitrary bytes to the UTF-8 reader of "tavri-bank encode", encodes what it
// accepts as a bank, and checks that both conversions are lossless: the records written
// back as UTF-8 lines read back the same, and a bank that encode writes loads back the
// same records.
#include "core/BankText.h"
#include "core/QuestionBank.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList records;
    QString error;
    if (!BankText::fromUtf8Lines(text, &records, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }

    QByteArray lines;
    if (!BankText::toUtf8Lines(records, &lines, &error))
        std::abort();
    QStringList again;
    if (!BankText::fromUtf8Lines(lines, &again, &error) || again != records)
        std::abort();

    QByteArray bank;
    if (BankFile::encode(records, &bank, &error) && !records.isEmpty()) {
        BankFile::scramble(bank);
        if (bankFromText(bank).records() != records)
            std::abort();
    }
    return 0;
}
