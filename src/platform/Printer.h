#pragma once

#include <QString>

class QWidget;

// Prints a local HTML page, its pictures found beside it. The program prints through
// Qt's print support; tests record what was printed.
class Printer
{
public:
    enum class Outcome {
        Printed,    // sent to a printer
        SavedAsPdf, // no printer was installed and the candidate saved the page as PDF
        Cancelled,  // the print dialog or the offer to save as PDF was declined
        Failed,     // the page could not be read or the PDF could not be written (reported)
    };

    virtual ~Printer() = default;

    // Prints the page at htmlPath: with askForPrinter through the print dialog,
    // otherwise straight to the default printer.
    virtual Outcome print(const QString &htmlPath, bool askForPrinter, QWidget *parent) = 0;
};
