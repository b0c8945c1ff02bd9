#pragma once

#include "platform/Printer.h"

class Dialogs;

// Prints a page through Qt: the page laid out by QTextDocument (pictures looked up in
// the page's folder), a high-resolution QPrinter, and Qt's print dialog when asked.
// Without any printer installed a default QPrinter would silently print nowhere, so
// the candidate is told in Italian and offered to save the page as a PDF file instead.
class QtPrinter : public Printer
{
public:
    explicit QtPrinter(Dialogs &dialogs) : m_dialogs(dialogs) {}

    Outcome print(const QString &htmlPath, bool askForPrinter, QWidget *parent) override;

    // Lays out the page and writes it as an A4 PDF file at pdfPath. On failure returns
    // false with an Italian message naming the file in *error.
    static bool printToPdf(const QString &htmlPath, const QString &pdfPath, QString *error);

private:
    Outcome offerPdf(const QString &htmlPath, QWidget *parent);

    Dialogs &m_dialogs;
};
