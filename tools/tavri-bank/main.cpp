// tavri-bank: reads and writes question bank files; the usage below says how.
#include "ToolUsage.h"
#include "core/BankText.h"
#include "core/Category.h"
#include "core/QuestionBank.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Kept at file scope so fail(), decode(), encode() and main() all use the same tool name in their
// messages.
const ToolUsage usage(
    QStringLiteral("tavri-bank"), {QStringLiteral("decode FILE"), QStringLiteral("encode TESTO USCITA")},
    QStringLiteral("Legge e scrive i file delle domande (TAVRI.SET, TAVRI_AM.SET).\n"
                   "  decode FILE          stampa le righe del file, riga 0 compresa, in UTF-8, una per riga\n"
                   "  encode TESTO USCITA  scrive il file delle domande USCITA da un testo come quello di decode\n"
                   "                       (righe UTF-8 che finiscono con LF o CR LF); se una riga non si può\n"
                   "                       scrivere, dice quale e non scrive nulla; non scrive un file che il\n"
                   "                       programma rifiuterebbe (senza domande o, per TAVRI.SET e TAVRI_AM.SET,\n"
                   "                       con meno domande di quante ne chiedano i capitoli), né su una FIFO\n"
                   "                       o un dispositivo"));

// Every file problem passes through here, so each message gets the "tavri-bank: " prefix and exit
// code 1.
int fail(const QString &message)
{
    return usage.fail(message);
}

// Why the program would refuse to start on these records, as it reads a bank: a bank
// without statements, or one named as a category's bank that ends before that
// category's last chapter. Empty when it would start.
QString startRefusal(const QStringList &records, const QString &outPath)
{
    // lastIndex is the index of the last record, and record 0 is not a question. An empty text
    // gives -1 and a text of just record 0 gives 0, and both are refused.
    const int lastIndex = int(records.size()) - 1;
    if (lastIndex < 1)
        return QStringLiteral("il testo non ha domande: servono la riga 0 e almeno una domanda, e il programma non partirebbe.");
    const QString name = QFileInfo(outPath).fileName();
    // Only the output's file name, compared without case, picks a category. For example, 40
    // records written to tavri.set give lastIndex 39, which is refused when that category's
    // chapters reach a higher index. Other names get only the first check.
    for (const Category &category : {Category::ab(), Category::am()}) {
        if (name.compare(category.bankFile, Qt::CaseInsensitive) == 0 && lastIndex < category.chapters.lastIndex())
            return QStringLiteral("il testo ha %1 domande, e \"%2\" ne deve avere almeno %3 perché il programma parta.")
                .arg(lastIndex)
                .arg(category.bankFile)
                .arg(category.chapters.lastIndex());
    }
    return QString();
}

int decode(const QString &path)
{
    QuestionBank bank;
    QString error;
    // Load errors are reported as they come, while conversion errors below get the path prefixed.
    if (!BankFile::load(path, &bank, &error))
        return fail(error);
    QByteArray out;
    if (!BankText::toUtf8Lines(bank.records(), &out, &error))
        return fail(QStringLiteral("%1: %2").arg(path, error));
    // The converted bytes go to standard output unchanged.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int encode(const QString &textPath, const QString &outPath)
{
    QFile file(textPath);
    if (RegularFile::open(file) != RegularFile::Opened::Yes)
        return fail(QStringLiteral("impossibile leggere il file \"%1\".").arg(textPath));
    // The size is checked before readAll, so an oversized text is never read into memory.
    if (file.size() > kMaxBankBytes)
        return fail(QStringLiteral("il file \"%1\" è troppo grande per un file delle domande.").arg(textPath));
    QStringList records;
    QString error;
    if (!BankText::fromUtf8Lines(file.readAll(), &records, &error))
        return fail(QStringLiteral("%1: %2").arg(textPath, error));
    // The start check returns before BankFile::write is called, so a refused text never reaches
    // the output path.
    if (const QString refusal = startRefusal(records, outPath); !refusal.isEmpty())
        return fail(QStringLiteral("%1: %2 Il file \"%3\" non è stato scritto.").arg(textPath, refusal, outPath));
    if (!BankFile::write(outPath, records, &error))
        return fail(error);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Help and version are answered first, whatever other arguments come with them.
    if (const auto done = usage.answerStandardOptions(args))
        return *done;
    // Each command needs exactly its own argument count. Anything else, including no arguments at
    // all, prints the usage on standard error and exits with 2.
    if (args.size() == 2 && args[0] == QLatin1String("decode"))
        return decode(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("encode"))
        return encode(args[1], args[2]);
    return usage.wrongCall();
}
