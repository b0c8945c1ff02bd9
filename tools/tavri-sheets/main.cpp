// tavri-sheets: lists saved sheets with their results, for an instructor.
//   tavri-sheets [--bank ab|am] FILE.tve|FILE.tvp... | CARTELLA...
// One line per sheet on standard output, tab-separated; a sheet that cannot be read is
// named on standard error with the reason, the others are still listed, and the exit
// code is 1. --help, --version and wrong calls are answered as by every tool.
//
// Each kind of sheet is one entry of kSheetKinds: its extension and the function that
// gives the line of a file of that kind.
#include "ExamSheetLine.h"
#include "PracticeSheetLine.h"
#include "SheetBanks.h"
#include "ToolUsage.h"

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
    {"tvp", practiceSheetLine},
};

const ToolUsage usage(
    QStringLiteral("tavri-sheets"), {QStringLiteral("[--bank ab|am] FILE.tve|FILE.tvp... | CARTELLA...")},
    QStringLiteral("Legge le schede salvate con i file delle domande della cartella del programma, con la\n"
                   "lettura del programma, e stampa una riga per scheda, con i campi separati da tabulazioni:\n"
                   "  schede d'esame (.tve, corrette come nel programma): nome del file, numero di errori,\n"
                   "    IDONEO o RESPINTO, tempo rimasto al salvataggio;\n"
                   "  schede di esercitazione (.tvp): nome del file, affermazioni della scheda, risposte date,\n"
                   "    giuste, sbagliate, blocco in vista \"/\" numero dei blocchi.\n"
                   "Di una CARTELLA legge tutte le schede che contiene.\n"
                   "  --bank ab|am  legge le schede con le domande AB o AM; se non è dato, con le AM le\n"
                   "                schede che stanno in una cartella \"datiAM\", con le AB le altre\n"
                   "Una scheda che non si legge è nominata con il motivo sullo standard error, le altre sono\n"
                   "elencate lo stesso, e il codice d'uscita è 1.\n"
                   "La cartella del programma è la stessa di tavri: quella di TAVRI_HOME, se è impostata;\n"
                   "altrimenti quella di tavri-sheets, se contiene TAVRI.SET; se no ~/.local/share/TAVRI."));

void printUtf8(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// A sheet's own bytes quoted in a message: its control characters (a NUL, an escape
// that a terminal would obey) shown as "\x00", so the whole message reaches the reader.
QString escapeControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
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
    if (const auto done = usage.answerStandardOptions(args))
        return *done;

    std::optional<CategoryId> bank;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--bank") || arg.startsWith(QLatin1String("--bank="))) {
            QString value;
            if (arg == QLatin1String("--bank")) {
                if (++i >= args.size())
                    return usage.wrongCall(QStringLiteral("manca il valore di --bank."));
                value = args.at(i);
            } else {
                value = arg.mid(7);
            }
            if (value.compare(QLatin1String("ab"), Qt::CaseInsensitive) == 0)
                bank = CategoryId::AB;
            else if (value.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0)
                bank = CategoryId::AM;
            else
                return usage.wrongCall(QStringLiteral("--bank vuole ab o am, non \"%1\".").arg(value));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage.wrongCall(QStringLiteral("opzione sconosciuta \"%1\".").arg(arg));
        } else {
            paths << arg;
        }
    }
    if (paths.isEmpty())
        return usage.wrongCall();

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
        usage.fail(error);
    for (const QString &sheet : std::as_const(sheets)) {
        QString line;
        QString error;
        if (kindOf(sheet)->line(sheet, banks, &line, &error)) {
            printUtf8(stdout, line + QLatin1Char('\n'));
        } else {
            usage.fail(escapeControls(error));
            allRead = false;
        }
    }
    return allRead ? 0 : 1;
}
