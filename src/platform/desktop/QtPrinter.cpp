#include "platform/desktop/QtPrinter.h"

#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QUrl>

namespace {

// A report page is a few tens of kilobytes; anything far larger is not one.
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

// Reads the page (Windows-1252) into doc. Its pictures are named relative to the page,
// so the document is given the page's folder as its URL: a base URL alone would print
// broken pictures.
bool loadPage(const QString &htmlPath, QTextDocument &doc, QString *error)
{
    QFile file(htmlPath);
    if (RegularFile::open(file) != RegularFile::Opened::Yes || file.size() > kMaxPageBytes) {
        *error = QStringLiteral("Impossibile leggere la pagina da stampare \"%1\".").arg(QDir::toNativeSeparators(htmlPath));
        return false;
    }
    // A little room inside the cells, as a browser gives them.
    doc.setDefaultStyleSheet(QStringLiteral("td { padding: 1px 3px; }"));
    doc.setHtml(Cp1252::decode(file.readAll()));
    const QString folder = QFileInfo(htmlPath).absolutePath() + QLatin1Char('/');
    doc.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(folder).toString());
    return true;
}

// The page is laid out this many pixels wide, as a browser window would show it, and
// shrunk to the printable width of the paper, so that wide tables (nine figures of 80
// pixels to a row) fit on it.
constexpr qreal kLayoutWidth = 800;

void setMargins(QPrinter &printer)
{
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

void printFitted(QTextDocument &doc, QPrinter &printer)
{
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    if (page.width() > 0)
        doc.setPageSize(QSizeF(kLayoutWidth, kLayoutWidth * page.height() / page.width()));
    doc.print(&printer);
}

} // namespace

Printer::Outcome QtPrinter::print(const QString &htmlPath, bool askForPrinter, QWidget *parent)
{
    if (QPrinterInfo::availablePrinters().isEmpty())
        return offerPdf(htmlPath, parent);

    QTextDocument doc;
    QString error;
    if (!loadPage(htmlPath, doc, &error)) {
        m_dialogs.message(parent, Dialogs::Icon::Error, error);
        return Outcome::Failed;
    }
    QPrinter printer(QPrinter::HighResolution);
    setMargins(printer);
    if (askForPrinter) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return Outcome::Cancelled;
    }
    printFitted(doc, printer);
    if (printer.printerState() == QPrinter::Error) {
        m_dialogs.message(parent, Dialogs::Icon::Error,
                          QStringLiteral("La stampa sulla stampante \"%1\" non è riuscita.").arg(printer.printerName()));
        return Outcome::Failed;
    }
    return Outcome::Printed;
}

Printer::Outcome QtPrinter::offerPdf(const QString &htmlPath, QWidget *parent)
{
    const Dialogs::Button reply = m_dialogs.message(
        parent, Dialogs::Icon::Question,
        QStringLiteral("Su questo computer non è installata nessuna stampante.\nVuoi salvare la stampa come file PDF?"),
        Dialogs::Yes | Dialogs::No, Dialogs::Yes);
    if (reply != Dialogs::Yes)
        return Outcome::Cancelled;
    QString pdfPath = m_dialogs.saveFileName(parent, QStringLiteral("Salva la stampa come PDF"),
                                             QDir(QDir::homePath()).filePath(QStringLiteral("esame.pdf")),
                                             QStringLiteral("File PDF (*.pdf *.PDF)"));
    if (pdfPath.isEmpty())
        return Outcome::Cancelled;
    if (QFileInfo(pdfPath).suffix().isEmpty())
        pdfPath += QLatin1String(".pdf");
    QString error;
    if (!printToPdf(htmlPath, pdfPath, &error)) {
        m_dialogs.message(parent, Dialogs::Icon::Error, error);
        return Outcome::Failed;
    }
    m_dialogs.message(parent, Dialogs::Icon::Information,
                      QStringLiteral("La stampa è stata salvata nel file \"%1\".").arg(QDir::toNativeSeparators(pdfPath)));
    return Outcome::SavedAsPdf;
}

bool QtPrinter::printToPdf(const QString &htmlPath, const QString &pdfPath, QString *error)
{
    QTextDocument doc;
    if (!loadPage(htmlPath, doc, error))
        return false;
    if (QFileInfo(pdfPath).isDir()) {
        *error = QStringLiteral("Impossibile scrivere il file \"%1\": è una cartella.").arg(QDir::toNativeSeparators(pdfPath));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    setMargins(printer);
    printer.setOutputFileName(pdfPath);
    printFitted(doc, printer);
    if (printer.printerState() == QPrinter::Error || !QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0) {
        *error = QStringLiteral("Impossibile scrivere il file \"%1\".").arg(QDir::toNativeSeparators(pdfPath));
        return false;
    }
    return true;
}
