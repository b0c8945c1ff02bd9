// tavri-check FOLDER: checks an installation before it is put into use. Prints every
// problem with its file, line and reason, and exits with 0 only when there is none.
#include "InstallationCheck.h"
#include "ToolUsage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    const ToolUsage usage(
        QStringLiteral("tavri-check"), {QStringLiteral("CARTELLA")},
        QStringLiteral("Controlla un'installazione di TAVRI prima di metterla in uso: i due file delle domande,\n"
                       "l'archivio delle figure, \"limiti vel.txt\" e, se ci sono, gli elenchi di argomenti.\n"
                       "Stampa ogni problema con il file e la riga; esce con 0 solo se non ce n'è nessuno."));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1Char('-')))
            return usage.wrongCall(QStringLiteral("opzione sconosciuta \"%1\"").arg(arg));
    }
    if (args.size() != 1)
        return usage.wrongCall();
    // A folder that is not there is a problem of the installation, as any other.
    if (!QFileInfo::exists(args[0]))
        return usage.fail(QStringLiteral("la cartella \"%1\" non esiste.").arg(args[0]));
    if (!QFileInfo(args[0]).isDir())
        return usage.fail(QStringLiteral("\"%1\" non è una cartella.").arg(args[0]));
    const QStringList problems = InstallationCheck(args[0]).run();
    for (const QString &problem : problems)
        std::fprintf(stdout, "%s\n", problem.toUtf8().constData());
    if (problems.isEmpty()) {
        std::fprintf(stdout, "Installazione in %s: nessun problema.\n", qPrintable(QDir(args[0]).absolutePath()));
        return 0;
    }
    if (problems.size() == 1)
        std::fprintf(stdout, "1 problema trovato.\n");
    else
        std::fprintf(stdout, "%lld problemi trovati.\n", static_cast<long long>(problems.size()));
    return 1;
}
