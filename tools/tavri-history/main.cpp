// tavri-history: prints a candidate's results history, so an instructor can follow
// their progress.
//   tavri-history [--mistakes] [--db FILE]
// Without --mistakes: one recorded exam a line, tab-separated: date (ISO 8601), paper
// (AB, AM or REV), errors, IDONEO or RESPINTO, seconds used. With --mistakes: the
// category and QuestionCode of each statement whose latest answer was wrong.
#include "history/ResultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

const char *const kUsage =
    "Uso: tavri-history [--mistakes] [--db FILE]\n"
    "\n"
    "Stampa lo storico dei risultati di TAVRI dell'utente (o del file indicato con --db).\n"
    "\n"
    "Senza opzioni: un esame registrato per riga, con i campi separati da tabulazioni:\n"
    "  data e ora (ISO 8601), scheda (AB, AM o REV), errori, IDONEO o RESPINTO, secondi impiegati.\n"
    "\n"
    "  --mistakes   elenca invece gli errori da ripassare: categoria e codice di ogni\n"
    "               domanda la cui ultima risposta è stata sbagliata\n"
    "  --db FILE    legge lo storico FILE invece di quello dell'utente\n"
    "  --help       mostra questo aiuto\n"
    "  --version    mostra la versione\n"
    "\n"
    "Il file viene solo letto, mai modificato.\n";

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int usageError(const QString &message)
{
    print(stderr, QStringLiteral("tavri-history: %1\n").arg(message));
    std::fputs(kUsage, stderr);
    return 2;
}

// Local time with its offset from UTC: 2026-03-02T09:12:00+01:00.
QString isoDate(const QDateTime &when)
{
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    bool mistakes = false;
    QString path;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("tavri-history %d.%d\n", TAVRI_VERSION_MAJOR, TAVRI_VERSION_MINOR);
            return 0;
        }
        if (arg == QLatin1String("--mistakes")) {
            mistakes = true;
        } else if (arg == QLatin1String("--db")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("manca il file dopo --db."));
            path = args.at(++i);
        } else {
            return usageError(QStringLiteral("argomento sconosciuto \"%1\".").arg(arg));
        }
    }
    if (path.isEmpty())
        path = ResultsStore::userDatabasePath();

    ResultsStore store(path);
    if (!store.open(ResultsStore::Mode::ReadOnly)) {
        print(stderr, QStringLiteral("tavri-history: %1\n").arg(store.problemMessage()));
        return 1;
    }
    if (store.problem() == ResultsStore::Problem::Newer)
        print(stderr, QStringLiteral("tavri-history: %1 Potrebbe non essere letto per intero.\n").arg(store.problemMessage()));

    QString out;
    if (mistakes) {
        for (const Mistake &m : store.mistakes())
            out += m.category + QLatin1Char('\t') + m.questionCode + QLatin1Char('\n');
    } else {
        for (const ExamEntry &e : store.exams()) {
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                       .arg(isoDate(e.when), paperCode(e.kind))
                       .arg(e.errors)
                       .arg(e.passed ? QStringLiteral("IDONEO") : QStringLiteral("RESPINTO"))
                       .arg(e.secondsUsed);
        }
    }
    print(stdout, out);
    return 0;
}
