// tavri-draw: draws exam papers from the banks in the program folder, with the same
// code as the exam screens, so a school can check a new bank; the usage below says how.
#include "ToolUsage.h"
#include "core/Category.h"
#include "exam/ExamDraw.h"
#include "platform/ProgramFolder.h"
#include "platform/Random.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

// Besides the help text, this object's wrongCall and fail give main's return values.
const ToolUsage usage(
    QStringLiteral("tavri-draw"), {QStringLiteral("am|ab|rev [--count N] [--seed S]")},
    QStringLiteral("Estrae schede d'esame dai file delle domande della cartella del programma, come le\n"
                   "estrae il programma, e stampa ogni scheda su una riga: i 30 indici delle domande in ordine.\n"
                   "  am, ab, rev   esame AM, esame AB, esame AB revisionato\n"
                   "  --count N     quante schede (1 se non è dato)\n"
                   "  --seed S      il seme del generatore casuale (da 0 a 4294967295), per ripetere un'estrazione\n"
                   "La cartella del programma è la stessa di tavri: quella di TAVRI_HOME, se è impostata;\n"
                   "altrimenti quella di tavri-draw, se contiene TAVRI.SET; se no ~/.local/share/TAVRI."));

// A whole number from min up, or nothing.
std::optional<qint64> numberArgument(const QString &text, qint64 min, qint64 max)
{
    // Parses a 64-bit whole number, accepted only from min to max inclusive.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;
    if (args.isEmpty())
        return usage.wrongCall();

    const QString kindName = args.at(0);
    PaperKind kind;
    if (kindName == QLatin1String("am"))
        kind = PaperKind::AM;
    else if (kindName == QLatin1String("ab"))
        kind = PaperKind::AB;
    else if (kindName == QLatin1String("rev"))
        kind = PaperKind::RevisedAB;
    else
        return usage.wrongCall(QStringLiteral("tipo di scheda sconosciuto \"%1\": usare am, ab o rev.").arg(kindName));

    qint64 count = 1;
    // Without --seed the clock's milliseconds, cut to 32 bits, seed the generator, so two runs
    // differ.
    auto seed = std::uint32_t(QDateTime::currentMSecsSinceEpoch());
    // After the kind, arguments come in option-value pairs, so i steps by two: "ab --count 3
    // --seed 7" reads --count at 1 and --seed at 3; a repeated option keeps the later value.
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usage.wrongCall(QStringLiteral("manca il valore di %1.").arg(args.at(i)));
        const QString &value = args.at(i + 1);
        if (args.at(i) == QLatin1String("--count")) {
            const auto n = numberArgument(value, 1, 100000000);
            if (!n)
                return usage.wrongCall(QStringLiteral("--count vuole un numero intero da 1 a 100000000, non \"%1\".").arg(value));
            count = *n;
        } else if (args.at(i) == QLatin1String("--seed")) {
            // The range is exactly that of std::uint32_t, so the cast keeps the value.
            const auto n = numberArgument(value, 0, 4294967295LL);
            if (!n)
                return usage.wrongCall(QStringLiteral("--seed vuole un numero intero da 0 a 4294967295, non \"%1\".").arg(value));
            seed = std::uint32_t(*n);
        } else {
            return usage.wrongCall(QStringLiteral("opzione sconosciuta \"%1\".").arg(args.at(i)));
        }
    }

    // paperCategory(kind) picks the AM bank when it gives AM, the AB bank otherwise.
    Category category = paperCategory(kind) == CategoryId::AM ? Category::am() : Category::ab();
    QString error;
    if (!BankFile::load(programPath(QLatin1Char('\\') + category.bankFile), &category.bank, &error))
        return usage.fail(error);

    // One generator serves every paper in turn, so a seed repeats the whole sequence of papers,
    // not only the first.
    MersenneRandom random(seed);
    ExamDraw draw(category, random);
    QVector<qint16> paper;
    for (qint64 n = 0; n < count; ++n) {
        // paper is reused for each draw; a failed draw ends the tool with its error after the
        // papers already printed.
        if (!draw.draw(kind, &paper, &error))
            return usage.fail(error);
        QByteArray line;
        // One paper per line, its indices separated by single spaces.
        for (int s = 0; s < paper.size(); ++s) {
            if (s > 0)
                line += ' ';
            line += QByteArray::number(paper.at(s));
        }
        line += '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return 0;
}
