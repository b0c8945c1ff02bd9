#pragma once

#include "platform/Printer.h"
#include "platform/desktop/ModuleLoader.h"

#include <memory>

class Dialogs;

// The printer of the program: the print module's (QtPrinter), loaded on the first
// print. Without the module a print says so in Italian and fails.
class ModulePrinter : public Printer
{
public:
    ModulePrinter(const QString &modulePath, Dialogs &dialogs);
    ~ModulePrinter() override;

    Outcome print(const QString &htmlPath, bool askForPrinter, QWidget *parent) override;

private:
    QString m_path;
    ModuleLoader m_loader;
    Dialogs &m_dialogs;
    std::unique_ptr<Printer> m_printer;
};
