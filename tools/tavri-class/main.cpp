// tavri-class: the school's database on its PostgreSQL server, for the administrator
// and the instructors; the usage below says how.
#include "SecretInput.h"
#include "ToolUsage.h"
#include "classroom/Candidates.h"
#include "classroom/ClassReport.h"
#include "classroom/ClassReportPage.h"
#include "classroom/SchoolSchema.h"
#include "classroom/ServerConnection.h"
#include "core/Category.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <cstdio>
#include <memory>

namespace {

// Besides the help text, this object's wrongCall and fail messages give the return values of main
// and of every command below.
const ToolUsage usage(
    QStringLiteral("tavri-class"),
    {QStringLiteral("[--service NOME] init"), QStringLiteral("[--service NOME] add CODICE \"Cognome Nome\" [--pin-file FILE]"),
     QStringLiteral("[--service NOME] pin CODICE [--pin-file FILE]"), QStringLiteral("[--service NOME] remove CODICE"),
     QStringLiteral("[--service NOME] list"),
     QStringLiteral("[--service NOME] report [--last N] [--min-passed K] [--html FILE] [--pdf FILE]")},
    QStringLiteral(
        "Gestisce il database della scuola sul suo server PostgreSQL, dove i PC dell'aula registrano i\n"
        "risultati degli allievi, e mostra all'istruttore chi è pronto per l'esame.\n"
        "  init              prepara il database (lo schema \"tavri\" e i ruoli tavri_aula e\n"
        "                    tavri_istruttore) o lo porta alla versione di questo programma; lo esegue\n"
        "                    l'amministratore, con un utente che possa creare ruoli ed estensioni\n"
        "  add CODICE NOME   registra un allievo: il codice con cui accede in aula e \"Cognome Nome\";\n"
        "                    il PIN (4-6 cifre) viene chiesto due volte sul terminale\n"
        "  pin CODICE        dà all'allievo un nuovo PIN (chiesto come per add) e toglie il blocco dei\n"
        "                    PIN sbagliati\n"
        "  remove CODICE     toglie l'allievo dagli elenchi: i suoi risultati restano sul server, il\n"
        "                    codice non dà più accesso e resta occupato\n"
        "  list              gli allievi, uno per riga: codice e nome separati da una tabulazione\n"
        "  report            un allievo per riga, separato da tabulazioni, dal meno pronto: codice, nome,\n"
        "                    esami negli ultimi 30 giorni, superati fra gli ultimi N, errori medi fra gli\n"
        "                    ultimi N, capitolo più debole (la quota più alta di risposte errate fra i\n"
        "                    capitoli con almeno 10 risposte), PRONTO, QUASI o NON PRONTO; con i file delle\n"
        "                    domande della cartella del programma, la probabilità di superare l'esame\n"
        "                    della scheda principale (\"AB 47% (38-56)\", \"-\" con meno di 100 risposte\n"
        "                    negli ultimi 90 giorni)\n"
        "  --last N          gli esami considerati (5 se non è dato, da 1 a 100)\n"
        "  --min-passed K    gli esami superati per essere PRONTO (se non è dato, tutti gli N; al più N);\n"
        "                    QUASI con più della metà di K\n"
        "  --html FILE       scrive il resoconto stampabile della classe in FILE (una pagina HTML con i\n"
        "                    grafici) invece di elencarlo\n"
        "  --pdf FILE        lo stesso resoconto in PDF\n"
        "  --pin-file FILE   legge il PIN dalla prima riga di FILE invece di chiederlo\n"
        "  --service NOME    si collega con il servizio NOME del file dei servizi di PostgreSQL\n"
        "                    (pg_service.conf); senza, con le impostazioni di libpq (PGHOST,\n"
        "                    PGDATABASE, PGUSER, ...)\n"
        "Il server conserva del PIN solo un hash con sale."));

// Each command with the number of its arguments and the options it takes besides --service.
struct Command
{
    int arguments;
    QStringList options;
};

// Built once on first call; main checks that each command gets exactly its argument count and,
// besides --service, only its own options.
const QHash<QString, Command> &commands()
{
    static const QHash<QString, Command> table{
        {QStringLiteral("init"), {0, {}}},
        {QStringLiteral("add"), {2, {QStringLiteral("--pin-file")}}},
        {QStringLiteral("pin"), {1, {QStringLiteral("--pin-file")}}},
        {QStringLiteral("remove"), {1, {}}},
        {QStringLiteral("list"), {0, {}}},
        {QStringLiteral("report"),
         {0, {QStringLiteral("--last"), QStringLiteral("--min-passed"), QStringLiteral("--html"), QStringLiteral("--pdf")}}},
    };
    return table;
}

// Every option the tool knows for any command, each taking one value; whether it suits the chosen
// command is checked later against commands().
const QStringList kOptions{QStringLiteral("--service"), QStringLiteral("--pin-file"), QStringLiteral("--last"),
                           QStringLiteral("--min-passed"), QStringLiteral("--html"), QStringLiteral("--pdf")};

// Writes the text to stdout as UTF-8, adding no newline.
void print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

int init(ServerConnection &server)
{
    // migrate sets from to the version found on the server, 0 for a database never prepared;
    // comparing it with kVersion picks one of the three messages.
    int from = 0;
    QString problem;
    if (!SchoolSchema::migrate(server.db(), &from, &problem))
        return usage.fail(problem);
    if (from == SchoolSchema::kVersion)
        print(QStringLiteral("Il database è già alla versione %1.\n").arg(from));
    else if (from == 0)
        print(QStringLiteral("Database preparato: versione %1.\n").arg(SchoolSchema::kVersion));
    else
        print(QStringLiteral("Database aggiornato dalla versione %1 alla %2.\n").arg(from).arg(SchoolSchema::kVersion));
    return 0;
}

// The first line of the file, or the PIN typed twice.
std::optional<QString> askPin(const QString &pinFile, QString *problem)
{
    // With --pin-file the PIN is read from the file without confirmation; only a typed PIN is
    // asked twice.
    if (!pinFile.isEmpty()) {
        QFile file(pinFile);
        if (!QFileInfo(pinFile).isFile() || !file.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("impossibile leggere il file del PIN \"%1\".").arg(pinFile);
            return std::nullopt;
        }
        // Only the first line is read, with 64 as readLine's size limit.
        QString line = QString::fromUtf8(file.readLine(64));
        // Both kinds of line end are stripped, so a file saved with CRLF gives the same PIN.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    }
    const std::optional<QString> first = readSecret(QStringLiteral("PIN (4-6 cifre): "));
    // A first PIN that pinProblem already rejects is returned without asking for it again.
    if (first && !Candidates::pinProblem(*first).isEmpty())
        return first;
    // No second prompt when the first gave nothing; both cases end with the "nessun PIN inserito"
    // message.
    const std::optional<QString> second = first ? readSecret(QStringLiteral("Ripeti il PIN: ")) : std::nullopt;
    if (!second) {
        *problem = QStringLiteral("nessun PIN inserito.");
        return std::nullopt;
    }
    if (*first != *second) {
        *problem = QStringLiteral("i due PIN non coincidono.");
        return std::nullopt;
    }
    return first;
}

int add(ServerConnection &server, const QString &code, const QString &name, const QString &pinFile)
{
    // Code and name are checked before the PIN is asked, so a wrong call fails without a prompt.
    for (const QString &p : {Candidates::codeProblem(code), Candidates::nameProblem(name)}) {
        if (!p.isEmpty())
            return usage.fail(p);
    }
    QString problem;
    const std::optional<QString> pin = askPin(pinFile, &problem);
    if (!pin)
        return usage.fail(problem);
    if (!Candidates::add(server.db(), code, name, *pin, &problem))
        return usage.fail(problem);
    print(QStringLiteral("Allievo registrato.\nCodice: %1\nNome: %2\n").arg(code, name));
    return 0;
}

int changePin(ServerConnection &server, const QString &code, const QString &pinFile)
{
    QString problem;
    const std::optional<QString> pin = askPin(pinFile, &problem);
    // problem is set by whichever step failed: askPin for a missing PIN, setPin for the server.
    if (!pin || !Candidates::setPin(server.db(), code, *pin, &problem))
        return usage.fail(problem);
    print(QStringLiteral("Nuovo PIN registrato per l'allievo %1.\n").arg(code));
    return 0;
}

int remove(ServerConnection &server, const QString &code)
{
    QString problem;
    if (!Candidates::remove(server.db(), code, &problem))
        return usage.fail(problem);
    print(QStringLiteral("Allievo %1 rimosso dagli elenchi; i suoi risultati restano sul server.\n").arg(code));
    return 0;
}

int list(ServerConnection &server)
{
    QString problem;
    const std::optional<QVector<Candidate>> candidates = Candidates::list(server.db(), &problem);
    if (!candidates)
        return usage.fail(problem);
    for (const Candidate &c : *candidates)
        print(c.code + QLatin1Char('\t') + c.name + QLatin1Char('\n'));
    return 0;
}

int report(ServerConnection &server, const ReadinessRule &rule, const QString &htmlFile, const QString &pdfFile)
{
    QString problem;
    // The chance of passing is worked out against the banks of the program folder;
    // without them the report goes without it, and says why.
    Category ab = Category::ab();
    Category am = Category::am();
    QString bankProblem;
    // Both banks must load; && stops at the first failure, so bankProblem holds that bank's
    // message.
    const bool banks = BankFile::load(programPath(QLatin1Char('\\') + ab.bankFile), &ab.bank, &bankProblem)
                       && BankFile::load(programPath(QLatin1Char('\\') + am.bankFile), &am.bank, &bankProblem);
    // The notice goes to stderr, so stdout keeps only the report.
    if (!banks)
        std::fprintf(stderr, "%s: %s La probabilità di superare l'esame non è calcolata.\n", qPrintable(usage.name()),
                     bankProblem.toUtf8().constData());
    // Blueprints are built in either case but passed only when the banks loaded; an empty
    // ReportBanks makes the report go without the chance.
    const ExamBlueprint abBlueprint(ab);
    const ExamBlueprint amBlueprint(am);
    const std::optional<ClassReport> report = ClassReport::read(server.db(), rule, QDateTime::currentDateTime(), &problem,
                                                                banks ? ReportBanks{&abBlueprint, &amBlueprint} : ReportBanks());
    if (!report)
        return usage.fail(problem);
    // With neither file the report goes to stdout as lines; with both, HTML is written first and a
    // failure there stops before the PDF.
    if (htmlFile.isEmpty() && pdfFile.isEmpty()) {
        for (const QString &line : report->lines())
            print(line + QLatin1Char('\n'));
        return 0;
    }
    if (!htmlFile.isEmpty()) {
        if (!ClassReportPage::writeHtml(*report, htmlFile, &problem))
            return usage.fail(problem);
        print(QStringLiteral("Resoconto della classe scritto in \"%1\".\n").arg(htmlFile));
    }
    if (!pdfFile.isEmpty()) {
        if (!ClassReportPage::writePdf(*report, pdfFile, &problem))
            return usage.fail(problem);
        print(QStringLiteral("Resoconto della classe scritto in \"%1\".\n").arg(pdfFile));
    }
    return 0;
}

// A whole number for an option; nothing when the text is not one.
std::optional<int> number(const QString &text)
{
    // toInt rejects text that is not a whole number or does not fit an int.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The report's pages are drawn with Qt's fonts, which want the GUI layer; no window is
// ever shown, so it needs no display.
bool drawsPages(int argc, char *argv[])
{
    // Scans argv itself because the kind of application must be chosen before one exists to give
    // arguments().
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--html") == 0 || qstrcmp(argv[i], "--pdf") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (drawsPages(argc, argv)) {
        // Set before QGuiApplication is built, so it starts without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = app->arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;

    // Each word starting with "--" takes the next argument as its value, whatever it is; other
    // words are the command and its arguments. Example: "report --last 3 list" gives words report
    // and list and --last 3, then fails on the argument count.
    QHash<QString, QString> options;
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            words << arg;
            continue;
        }
        if (!kOptions.contains(arg))
            return usage.wrongCall(QStringLiteral("opzione sconosciuta \"%1\".").arg(arg));
        if (i + 1 >= args.size())
            return usage.wrongCall(QStringLiteral("manca il valore di %1.").arg(arg));
        // An option given twice is refused instead of letting the later value win.
        if (options.contains(arg))
            return usage.wrongCall(QStringLiteral("%1 è data due volte.").arg(arg));
        options.insert(arg, args.at(++i));
    }
    if (words.isEmpty() || !commands().contains(words.first()))
        return usage.wrongCall();
    const QString name = words.takeFirst();
    const Command command = commands().value(name);
    if (words.size() != command.arguments)
        return usage.wrongCall();
    // A known option the command does not take names the commands that do, sorted: --pin-file with
    // list gives "--pin-file vale solo per add e pin".
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (it.key() == QLatin1String("--service") || command.options.contains(it.key()))
            continue;
        QStringList users;
        for (auto c = commands().cbegin(); c != commands().cend(); ++c) {
            if (c.value().options.contains(it.key()))
                users << c.key();
        }
        users.sort();
        return usage.wrongCall(QStringLiteral("%1 vale solo per %2.").arg(it.key(), users.join(QStringLiteral(" e "))));
    }

    ReadinessRule rule;
    // --last and --min-passed are written into rule through pointers to its fields; out-of-range
    // values are left to rule.problem below.
    for (const auto &[option, value] : {std::pair{QStringLiteral("--last"), &rule.last}, std::pair{QStringLiteral("--min-passed"), &rule.minPassed}}) {
        if (!options.contains(option))
            continue;
        const std::optional<int> n = number(options.value(option));
        if (!n)
            return usage.wrongCall(QStringLiteral("%1 vuole un numero, non \"%2\".").arg(option, options.value(option)));
        *value = *n;
    }
    // Without --min-passed, minPassed is capped at last, so --last 3 alone asks at most 3 passed
    // exams.
    if (!options.contains(QStringLiteral("--min-passed")))
        rule.minPassed = std::min(rule.minPassed, rule.last);
    if (const QString problem = rule.problem(); !problem.isEmpty())
        return usage.wrongCall(problem);

    // options.value gives an empty name when --service is absent; the connection is opened before
    // any command runs, init included.
    ServerConnection server(options.value(QStringLiteral("--service")));
    if (!server.open())
        return usage.fail(server.problem());
    const QString pinFile = options.value(QStringLiteral("--pin-file"));
    // report is the only command left at the end, since commands() accepted no other.
    if (name == QLatin1String("init"))
        return init(server);
    if (name == QLatin1String("add"))
        return add(server, words.at(0), words.at(1), pinFile);
    if (name == QLatin1String("pin"))
        return changePin(server, words.at(0), pinFile);
    if (name == QLatin1String("remove"))
        return remove(server, words.at(0));
    if (name == QLatin1String("list"))
        return list(server);
    return report(server, rule, options.value(QStringLiteral("--html")), options.value(QStringLiteral("--pdf")));
}
