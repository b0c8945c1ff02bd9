/*
 * Loads the print module on the first print and keeps its printer for later ones. When either is
 * missing, each print shows an Italian error naming the module file and fails.
 */
#include "platform/desktop/ModulePrinter.h"

#include "platform/Dialogs.h"
#include "platform/desktop/PrintModule.h"

#include <QDir>

ModulePrinter::ModulePrinter(const QString &modulePath, Dialogs &dialogs)
    : m_path(modulePath),
      m_loader(modulePath, kPrintModuleEntry, PrintModule::kVersion, QStringLiteral("di stampa"),
               QStringLiteral("il programma non può stampare")),
      m_dialogs(dialogs)
{
}

ModulePrinter::~ModulePrinter() = default;

Printer::Outcome ModulePrinter::print(const QString &htmlPath, bool askForPrinter, QWidget *parent)
{
    // Reached on each print while m_printer is empty, but the loader tries the library only once,
    // so a missing module is not looked up again.
    if (!m_printer) {
        if (PrintModule *module = m_loader.module<PrintModule>())
            m_printer = module->printer(m_dialogs);
    }
    if (!m_printer) {
        m_dialogs.message(parent, Dialogs::Icon::Error,
                          QStringLiteral("Impossibile stampare: manca il modulo di stampa del programma \"%1\", o non si "
                                         "può caricare. Reinstallare TAVRI.")
                              .arg(QDir::toNativeSeparators(m_path)));
        return Outcome::Failed;
    }
    return m_printer->print(htmlPath, askForPrinter, parent);
}
