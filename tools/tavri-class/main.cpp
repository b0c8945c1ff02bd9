// tavri-class: the school's database on its PostgreSQL server, for the administrator
// and the instructors; the usage below says how.
#include "SecretInput.h"
#include "ToolUsage.h"
#include "history/school/Candidates.h"
#include "history/school/SchoolSchema.h"
#include "history/school/ServerConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const ToolUsage usage(
    QStringLiteral("tavri-class"),
    {QStringLiteral("[--service NOME] init"), QStringLiteral("[--service NOME] add CODICE \"Cognome Nome\" [--pin-file FILE]")},
    QStringLiteral(
        "Gestisce il database della scuola sul suo server PostgreSQL, dove i PC dell'aula registrano i\n"
        "risultati degli allievi.\n"
        "  init              prepara il database (lo schema \"tavri\" e i ruoli tavri_aula e\n"
        "                    tavri_istruttore) o lo porta alla versione di questo programma; lo esegue\n"
        "                    l'amministratore, con un utente che possa creare ruoli ed estensioni\n"
        "  add CODICE NOME   registra un allievo: il codice con cui accede in aula e \"Cognome Nome\";\n"
        "                    il PIN (4-6 cifre) viene chiesto due volte sul terminale\n"
        "  --pin-file FILE   legge il PIN dalla prima riga di FILE invece di chiederlo\n"
        "  --service NOME    si collega con il servizio NOME del file dei servizi di PostgreSQL\n"
        "                    (pg_service.conf); senza, con le impostazioni di libpq (PGHOST,\n"
        "                    PGDATABASE, PGUSER, ...)\n"
        "Il server conserva del PIN solo un hash con sale."));

void print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

int init(ServerConnection &server)
{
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
    if (!pinFile.isEmpty()) {
        QFile file(pinFile);
        if (!QFileInfo(pinFile).isFile() || !file.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("impossibile leggere il file del PIN \"%1\".").arg(pinFile);
            return std::nullopt;
        }
        QString line = QString::fromUtf8(file.readLine(64));
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    }
    const std::optional<QString> first = readSecret(QStringLiteral("PIN (4-6 cifre): "));
    if (first && !Candidates::pinProblem(*first).isEmpty())
        return first;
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;

    QString service;
    QString pinFile;
    for (const QString &option : {QStringLiteral("--service"), QStringLiteral("--pin-file")}) {
        const qsizetype at = args.indexOf(option);
        if (at < 0)
            continue;
        if (at + 1 >= args.size())
            return usage.wrongCall(QStringLiteral("manca il valore di %1.").arg(option));
        (option == QLatin1String("--service") ? service : pinFile) = args.at(at + 1);
        args.remove(at, 2);
    }
    for (const QString &arg : std::as_const(args)) {
        if (arg.startsWith(QLatin1String("--")))
            return usage.wrongCall(QStringLiteral("opzione sconosciuta \"%1\".").arg(arg));
    }
    const bool isInit = args.size() == 1 && args.at(0) == QLatin1String("init");
    const bool isAdd = args.size() == 3 && args.at(0) == QLatin1String("add");
    if (!isInit && !isAdd)
        return usage.wrongCall();
    if (isInit && !pinFile.isEmpty())
        return usage.wrongCall(QStringLiteral("--pin-file vale solo per add."));

    ServerConnection server(service);
    if (!server.open())
        return usage.fail(server.problem());
    return isInit ? init(server) : add(server, args.at(1), args.at(2), pinFile);
}
