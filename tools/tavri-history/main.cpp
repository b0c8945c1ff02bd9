// tavri-history: prints a candidate's results history, so an instructor can follow
// their progress; the usage below says how. The file is only read, never changed.
#include "ToolUsage.h"
#include "core/Category.h"
#include "platform/ProgramFolder.h"
#include "results/PassEstimate.h"
#include "results/SqliteResultsStore.h"
#include "results/StudyPlan.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const ToolUsage usage(
    QStringLiteral("tavri-history"),
    {QStringLiteral("[--mistakes] [--db FILE]"), QStringLiteral("--probabilita [--db FILE]"),
     QStringLiteral("--piano N [--categoria AB|AM] [--db FILE]")},
    QStringLiteral("Stampa lo storico dei risultati di TAVRI: un esame corretto per riga, dal più vecchio, con i\n"
                   "campi separati da tabulazioni: data e ora (ISO 8601), scheda (AB, AM o REV), errori,\n"
                   "IDONEO o RESPINTO, secondi impiegati.\n"
                   "  --mistakes   stampa invece gli errori da ripassare: categoria (AB o AM) e codice di ogni\n"
                   "               domanda la cui ultima risposta, in un esame o in un'esercitazione, è sbagliata\n"
                   "  --probabilita  stampa invece la probabilità di superare il prossimo esame, una riga per\n"
                   "               scheda (AB, REV, AM) con probabilità, estremi dell'intervallo all'80%, in\n"
                   "               percento interi separati da tabulazioni; \"-\" senza almeno 100 risposte\n"
                   "               della categoria negli ultimi 90 giorni\n"
                   "  --piano N    stampa invece il piano di studio: i codici di N domande (da 1 a 500) da\n"
                   "               esercitare, uno per riga, dai capitoli che più alzano la probabilità\n"
                   "  --categoria AB|AM  la categoria del piano (AB se non è data)\n"
                   "  --db FILE    legge lo storico FILE invece di quello dell'utente\n"
                   "Lo storico dell'utente è ~/.local/share/TAVRI/storico.sqlite. Il file viene solo letto.\n"
                   "La probabilità e il piano leggono i file delle domande della cartella del programma: quella\n"
                   "di TAVRI_HOME, se è impostata; altrimenti quella di tavri-history, se contiene TAVRI.SET;\n"
                   "se no ~/.local/share/TAVRI."));

// Local time with its offset from UTC: 2026-03-02T09:12:00+01:00.
QString isoDate(const QDateTime &when)
{
    // Converting to a fixed offset equal to the local one keeps the same instant and clock time,
    // and puts the offset into the value so that Qt::ISODate writes it as the "+01:00" suffix
    // shown above.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

// The category with its bank from the program folder; false with the message naming
// the file when it cannot be read.
bool loadCategory(CategoryId id, Category *category, QString *error)
{
    *category = Category::of(id);
    // The bank is loaded into the category's own bank field, so on success the caller gets both
    // the category and its bank.
    return BankFile::load(programPath(QLatin1Char('\\') + category->bankFile), &category->bank, error);
}

QString estimateLine(const PassEstimate &e)
{
    // Fewer answers than the estimate needs: the paper code still starts the line, and a "-" fills
    // each of the three percent columns, so every line has four fields.
    if (!e.enough)
        return paperCode(e.paper) + QStringLiteral("\t-\t-\t-\n");
    return QStringLiteral("%1\t%2\t%3\t%4\n")
        .arg(paperCode(e.paper))
        .arg(wholePercent(e.probability))
        .arg(wholePercent(e.low))
        .arg(wholePercent(e.high));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Set when the call was answered by the shared options; the value is the exit code.
    if (const auto done = usage.answerStandardOptions(args))
        return *done;

    // Exams is the default; when several report options are given, the last one wins.
    enum class Report { Exams, Mistakes, Probability, Plan } report = Report::Exams;
    int planSize = 0;
    std::optional<CategoryId> planCategory;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--mistakes")) {
            report = Report::Mistakes;
        } else if (arg == QLatin1String("--probabilita")) {
            report = Report::Probability;
        } else if (arg == QLatin1String("--piano")) {
            if (i + 1 >= args.size())
                return usage.wrongCall(QStringLiteral("manca il numero di domande dopo --piano."));
            bool ok = false;
            // The pre-increment consumes the value, so the loop does not read it again as an
            // option.
            planSize = args.at(++i).toInt(&ok);
            // toInt fails on text such as "10x"; the range is 1 to StudyPlan::kMaxSize.
            if (!ok || planSize < 1 || planSize > StudyPlan::kMaxSize)
                return usage.wrongCall(
                    QStringLiteral("--piano vuole un numero intero da 1 a %1, non \"%2\".").arg(StudyPlan::kMaxSize).arg(args.at(i)));
            report = Report::Plan;
        } else if (arg == QLatin1String("--categoria")) {
            if (i + 1 >= args.size())
                return usage.wrongCall(QStringLiteral("manca la categoria dopo --categoria."));
            const QString name = args.at(++i);
            if (name == QLatin1String("AB"))
                planCategory = CategoryId::AB;
            else if (name == QLatin1String("AM"))
                planCategory = CategoryId::AM;
            else
                return usage.wrongCall(QStringLiteral("categoria sconosciuta \"%1\": usare AB o AM.").arg(name));
        } else if (arg == QLatin1String("--db")) {
            if (i + 1 >= args.size())
                return usage.wrongCall(QStringLiteral("manca il file dopo --db."));
            path = args.at(++i);
        } else {
            return usage.wrongCall(QStringLiteral("argomento sconosciuto \"%1\".").arg(arg));
        }
    }
    // Checked after the whole loop, so "--categoria AM --piano 20" is accepted in either order.
    if (planCategory && report != Report::Plan)
        return usage.wrongCall(QStringLiteral("--categoria vale solo con --piano."));
    if (path.isEmpty())
        path = SqliteResultsStore::userDatabasePath();

    // The banks first: without them there is nothing to estimate against.
    QVector<Category> categories;
    if (report == Report::Probability || report == Report::Plan) {
        // A plan needs one category, AB by default; the probability report loads AB and then AM,
        // and that order is the order of its output.
        const QVector<CategoryId> ids = report == Report::Plan ? QVector<CategoryId>{planCategory.value_or(CategoryId::AB)}
                                                               : QVector<CategoryId>{CategoryId::AB, CategoryId::AM};
        for (CategoryId id : ids) {
            Category category;
            QString error;
            // The first bank that fails ends the run before the results file is opened.
            if (!loadCategory(id, &category, &error))
                return usage.fail(error);
            categories.append(std::move(category));
        }
    }

    SqliteResultsStore store(path);
    // The store is opened read-only, so the results file is never changed; a file that cannot be
    // opened ends the run with the store's message.
    if (!store.open(SqliteResultsStore::Mode::ReadOnly))
        return usage.fail(store.problemMessage());
    // A file from a newer version is still read, with only a warning on standard error.
    if (store.problem() == SqliteResultsStore::Problem::Newer)
        std::fprintf(stderr, "%s: %s Potrebbe non essere letto per intero.\n", qPrintable(usage.name()),
                     store.problemMessage().toUtf8().constData());

    QString out;
    // Taken once, so that every estimate is measured against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    if (report == Report::Probability) {
        for (const Category &category : std::as_const(categories)) {
            const ExamBlueprint blueprint(category);
            const PassEvidence evidence(blueprint, store.datedAnswers(category.shortName), now);
            for (const PassEstimate &e : evidence.estimates())
                out += estimateLine(e);
        }
    } else if (report == Report::Plan) {
        // A plan always loaded exactly one category above, so first() exists.
        const Category &category = categories.first();
        const ExamBlueprint blueprint(category);
        const PassEvidence evidence(blueprint, store.datedAnswers(category.shortName), now);
        // The plan gives bank indices, which the blueprint turns back into question codes.
        for (int index : StudyPlan::make(evidence, planSize).bankIndices)
            out += blueprint.codeAt(index) + QLatin1Char('\n');
    } else if (report == Report::Mistakes) {
        for (const Mistake &m : store.mistakes())
            out += m.category + QLatin1Char('\t') + m.questionCode + QLatin1Char('\n');
    } else {
        for (const ExamEntry &e : store.exams()) {
            // The two-argument arg() fills %1 and %2 in one pass, so a "%" inside the date text
            // can never be taken as a placeholder.
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                       .arg(isoDate(e.when), paperCode(e.kind))
                       .arg(e.errors)
                       .arg(e.passed ? QStringLiteral("IDONEO") : QStringLiteral("RESPINTO"))
                       .arg(e.secondsUsed);
        }
    }
    // All output is built first and written in a single call, so a run that fails earlier prints
    // no partial report.
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
