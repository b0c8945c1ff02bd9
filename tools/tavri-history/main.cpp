// tavri-history: prints a candidate's results history, so an instructor can follow
// their progress; the usage below says how. The file is only read, never changed.
#include "ToolUsage.h"
#include "results/SqliteResultsStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const ToolUsage usage(
    QStringLiteral("tavri-history"), {QStringLiteral("[--mistakes] [--db FILE]")},
    QStringLiteral("Stampa lo storico dei risultati di TAVRI: un esame corretto per riga, dal più vecchio, con i\n"
                   "campi separati da tabulazioni: data e ora (ISO 8601), scheda (AB, AM o REV), errori,\n"
                   "IDONEO o RESPINTO, secondi impiegati.\n"
                   "  --mistakes   stampa invece gli errori da ripassare: categoria (AB o AM) e codice di ogni\n"
                   "               domanda la cui ultima risposta, in un esame o in un'esercitazione, è sbagliata\n"
                   "  --db FILE    legge lo storico FILE invece di quello dell'utente\n"
                   "Lo storico dell'utente è ~/.local/share/TAVRI/storico.sqlite. Il file viene solo letto."));

// Local time with its offset from UTC: 2026-03-02T09:12:00+01:00.
QString isoDate(const QDateTime &when)
{
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;

    bool mistakes = false;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--mistakes")) {
            mistakes = true;
        } else if (arg == QLatin1String("--db")) {
            if (i + 1 >= args.size())
                return usage.wrongCall(QStringLiteral("manca il file dopo --db."));
            path = args.at(++i);
        } else {
            return usage.wrongCall(QStringLiteral("argomento sconosciuto \"%1\".").arg(arg));
        }
    }
    if (path.isEmpty())
        path = SqliteResultsStore::userDatabasePath();

    SqliteResultsStore store(path);
    if (!store.open(SqliteResultsStore::Mode::ReadOnly))
        return usage.fail(store.problemMessage());
    if (store.problem() == SqliteResultsStore::Problem::Newer)
        std::fprintf(stderr, "%s: %s Potrebbe non essere letto per intero.\n", qPrintable(usage.name()),
                     store.problemMessage().toUtf8().constData());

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
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
