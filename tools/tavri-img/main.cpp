// tavri-img: builds and inspects the figure archive; the usage below says how.
#include "ToolUsage.h"
#include "core/FigureArchiveWriter.h"
#include "core/FigureArchive.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const ToolUsage usage(
    QStringLiteral("tavri-img"),
    {QStringLiteral("build CARTELLA ARCHIVIO [--plain]"), QStringLiteral("list ARCHIVIO"),
     QStringLiteral("extract ARCHIVIO NUMERO")},
    QStringLiteral("Costruisce e legge l'archivio delle figure (TAVRI.IMG).\n"
                   "  build    scrive ARCHIVIO dalle immagini di CARTELLA, chiamate con il numero della figura\n"
                   "           (012.png, 0603.gif); --plain le lascia in chiaro invece di cifrarle\n"
                   "  list     una riga per figura: numero, posizione, lunghezza, modo di memorizzazione\n"
                   "  extract  l'immagine della figura NUMERO sull'uscita standard"));

// Reports the message the shared way and returns its exit code.
int fail(const QString &message)
{
    return usage.fail(message);
}

int build(const QString &folder, const QString &out, bool plain)
{
    // Without --plain the figures are stored scrambled.
    const auto storage = plain ? FigureArchive::Storage::Plain : FigureArchive::Storage::Scrambled;
    QString error;
    if (!FigureArchive::buildFromFolder(folder, out, storage, &error))
        return fail(error);
    return 0;
}

int list(const QString &archive)
{
    QVector<FigureArchive::IndexEntry> entries;
    QString error;
    if (!FigureArchive::readIndex(archive, &entries, &error))
        return fail(error);
    QByteArray out;
    for (const auto &e : entries) {
        // A negative flag is printed as "-".
        const QString flag = e.flag < 0 ? QStringLiteral("-") : QString::number(e.flag);
        // The figure number is zero-padded to at least three digits, so 12 becomes "012" and 603
        // stays "603".
        out += QStringLiteral("%1\t%2\t%3\t%4\n")
                   .arg(e.figure, 3, 10, QLatin1Char('0'))
                   .arg(e.offset)
                   .arg(e.length)
                   .arg(flag)
                   .toUtf8();
    }
    // Written as raw UTF-8 bytes to avoid any conversion on the way to stdout.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int extract(const QString &archive, const QString &numberText)
{
    bool ok = false;
    const int figure = numberText.toInt(&ok);
    // Outside 1 to kMaxFigureNumber this is a wrong call, not a failure.
    if (!ok || figure < 1 || figure > FigureArchive::kMaxFigureNumber)
        return usage.wrongCall(QStringLiteral("\"%1\" non è un numero di figura (da 1 a %2).")
                        .arg(numberText)
                        .arg(FigureArchive::kMaxFigureNumber));
    const QByteArray bytes = LoadFigureBytesFromArchive(archive, figure);
    // An empty picture is taken to mean the archive has no figure with that number.
    if (isEmptyPicture(bytes))
        return fail(QStringLiteral("l'archivio \"%1\" non contiene la figura %2.").arg(archive).arg(figure));
    // The image bytes go to stdout in binary form, so the output can be piped straight into a
    // file.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;
    // build takes the folder and the archive, plus an optional fourth word, which must be --plain.
    if (args.size() >= 3 && args.size() <= 4 && args[0] == QLatin1String("build")) {
        if (args.size() == 4 && args[3] != QLatin1String("--plain"))
            return usage.wrongCall(QStringLiteral("opzione sconosciuta \"%1\".").arg(args[3]));
        // With the argument count checked above, four arguments mean --plain was given.
        return build(args[1], args[2], args.size() == 4);
    }
    if (args.size() == 2 && args[0] == QLatin1String("list"))
        return list(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("extract"))
        return extract(args[1], args[2]);
    // Any other shape of the call, including an unknown command, gets the usage.
    return usage.wrongCall();
}
