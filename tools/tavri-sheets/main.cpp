// tavri-sheets: lists saved sheets with their results, for an instructor.
//   tavri-sheets [--bank ab|am] FILE.tve... | CARTELLA...
// One line per sheet on standard output, tab-separated; a sheet that cannot be read is
// named on standard error with the reason, the others are still listed, and the exit
// code is 1. A wrong call prints the usage on standard error and exits with 2.
//
// Each kind of sheet is one entry of kSheetKinds: its extension and the function that
// gives the line of a file of that kind.
#include "ExamSheetLine.h"
#include "SheetBanks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

struct SheetKind
{
    const char *extension;
    bool (*line)(const QString &path, SheetBanks &banks, QString *line, QString *error);
};

const SheetKind kSheetKinds[] = {
    {"tve", examSheetLine},
};

const char kUsage[] =
    "Uso: tavri-sheets [--bank ab|am] FILE.tve... | CARTELLA...\n"
    "\n"
    "Legge le schede d'esame salvate (.tve) con le banche della cartella del programma e\n"
    "stampa una riga per scheda, con i campi separati da tabulazioni: nome del file,\n"
    "numero di errori, IDONEO o RESPINTO, tempo rimasto al salvataggio.\n"
    "Di una CARTELLA legge tutte le schede che contiene.\n"
    "\n"
    "  --bank ab|am  legge le schede con la banca AB o AM; senza, AM per le schede che\n"
    "                stanno in \"datiAM\", AB per le altre\n"
    "  --help        mostra questo aiuto\n"
    "  --version     mostra la versione\n"
    "\n"
    "Esce con 0 se ogni scheda è stata letta, con 1 se una non si legge, con 2 se il\n"
    "comando non è scritto bene.\n";

void printUtf8(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int usageError(const QString &problem)
{
    printUtf8(stderr, QStringLiteral("tavri-sheets: %1\n\n").arg(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

const SheetKind *kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const SheetKind &kind : kSheetKinds) {
        if (suffix.compare(QLatin1String(kind.extension), Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

QString knownExtensions()
{
    QStringList names;
    for (const SheetKind &kind : kSheetKinds)
        names << QStringLiteral(".%1").arg(QLatin1String(kind.extension));
    return names.join(QStringLiteral(", "));
}

// The sheets of a folder, by name; an error when it holds none.
QStringList sheetsIn(const QString &folder, QStringList *errors)
{
    QStringList sheets;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (kindOf(entry.fileName()))
            sheets << entry.filePath();
    }
    if (sheets.isEmpty())
        *errors << QStringLiteral("nella cartella \"%1\" non c'è nessuna scheda (%2).")
                       .arg(QDir::toNativeSeparators(folder), knownExtensions());
    return sheets;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    std::optional<CategoryId> bank;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("tavri-sheets %d.%d.%d\n", TAVRI_VERSION_MAJOR, TAVRI_VERSION_MINOR, TAVRI_VERSION_PATCH);
            return 0;
        }
        if (arg == QLatin1String("--bank") || arg.startsWith(QLatin1String("--bank="))) {
            QString value;
            if (arg == QLatin1String("--bank")) {
                if (++i >= args.size())
                    return usageError(QStringLiteral("manca la banca dopo --bank."));
                value = args.at(i);
            } else {
                value = arg.mid(7);
            }
            if (value.compare(QLatin1String("ab"), Qt::CaseInsensitive) == 0)
                bank = CategoryId::AB;
            else if (value.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0)
                bank = CategoryId::AM;
            else
                return usageError(QStringLiteral("banca sconosciuta \"%1\": usare ab o am.").arg(value));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("opzione sconosciuta \"%1\".").arg(arg));
        } else {
            paths << arg;
        }
    }
    if (paths.isEmpty())
        return usageError(QStringLiteral("manca la scheda o la cartella da leggere."));

    QStringList errors;
    QStringList sheets;
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        if (info.isDir())
            sheets << sheetsIn(path, &errors);
        else if (!info.exists())
            errors << QStringLiteral("il file \"%1\" non esiste.").arg(QDir::toNativeSeparators(path));
        else if (!kindOf(path))
            errors << QStringLiteral("il file \"%1\" non è una scheda (%2).")
                          .arg(QDir::toNativeSeparators(path), knownExtensions());
        else
            sheets << path;
    }

    SheetBanks banks(bank);
    bool allRead = errors.isEmpty();
    for (const QString &error : std::as_const(errors))
        printUtf8(stderr, QStringLiteral("tavri-sheets: %1\n").arg(error));
    for (const QString &sheet : std::as_const(sheets)) {
        QString line;
        QString error;
        if (kindOf(sheet)->line(sheet, banks, &line, &error)) {
            printUtf8(stdout, line + QLatin1Char('\n'));
        } else {
            std::fflush(stdout);
            printUtf8(stderr, QStringLiteral("tavri-sheets: %1\n").arg(error));
            allRead = false;
        }
    }
    return allRead ? 0 : 1;
}
