// tavri-render: turns drawings into pictures for the figure archive; a step of the
// build of the demo figures. The usage below says how.
#include "ToolUsage.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const ToolUsage usage(
    QStringLiteral("tavri-render"), {QStringLiteral("CARTELLA_SVG CARTELLA_PNG [LARGHEZZA]")},
    QStringLiteral("Trasforma ogni NOME.svg di CARTELLA_SVG in NOME.png in CARTELLA_PNG, largo LARGHEZZA pixel\n"
                   "(400 se non è data, da 16 a 4000), alto in proporzione al disegno, su fondo bianco."));

int fail(const QString &message)
{
    return usage.fail(message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Rendering needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const auto done = usage.answerStandardOptions(args))
        return *done;
    bool widthOk = true;
    // When there is no third argument, widthOk stays true and the width is 400; the value is only
    // checked once the argument count is known to be right.
    const int width = args.size() == 3 ? args[2].toInt(&widthOk) : 400;
    if (args.size() < 2 || args.size() > 3)
        return usage.wrongCall();
    if (!widthOk || width < 16 || width > 4000)
        return usage.wrongCall(QStringLiteral("la larghezza dev'essere un numero da 16 a 4000, non \"%1\".").arg(args[2]));
    const QDir in(args[0]);
    QDir out(args[1]);
    if (!in.exists())
        return fail(QStringLiteral("la cartella \"%1\" non esiste.").arg(args[0]));
    // mkpath(".") creates the output folder and any missing parents, and succeeds if they already
    // exist.
    if (!out.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("impossibile creare la cartella \"%1\".").arg(args[1]));

    // Only files are listed, sorted by name, so the drawings are rendered in a repeatable order.
    const QStringList names = in.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QSvgRenderer renderer(in.filePath(name));
        const QSizeF size = renderer.viewBoxF().size();
        // An empty view box is rejected here, which also keeps the width division in the next step
        // from being by zero.
        if (!renderer.isValid() || size.isEmpty())
            return fail(QStringLiteral("il disegno \"%1\" non è un SVG valido.").arg(name));
        // The height keeps the drawing's proportions: a 200×100 view box at width 400 gives
        // 400×200/200 = 200, and it never drops below 1 pixel.
        const int height = qMax(1, qRound(width * size.height() / size.width()));
        QImage image(width, height, QImage::Format_RGB32);
        // RGB32 has no alpha channel, so the white fill becomes the background that the usage
        // promises.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            renderer.render(&painter, QRectF(0, 0, width, height));
        }
        // completeBaseName keeps inner dots, so "a.b.svg" becomes "a.b.png".
        const QString target = out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
        // The first write that fails stops the run; the PNGs written before it stay on disk.
        if (!image.save(target, "PNG"))
            return fail(QStringLiteral("impossibile scrivere \"%1\".").arg(target));
    }
    return 0;
}
