#pragma once

#include "platform/Printer.h"

#include <memory>

class Dialogs;

// Printing lives in a module of its own, the only part of TAVRI that links Qt Print
// Support; the program loads it on its first print (ModulePrinter), so a start does not
// load that library. Only plain classes cross between the program and the module: the
// Printer it makes, and the program's Dialogs it asks through.
class PrintModule
{
public:
    // Changes whenever the classes above change, so that a module of another build is
    // refused rather than called wrongly.
    static constexpr int kVersion = 1;

    virtual ~PrintModule() = default;

    // Qt's printing (QtPrinter), asking and telling the user through `dialogs`.
    virtual std::unique_ptr<Printer> printer(Dialogs &dialogs) = 0;
};

// The module's one exported function: the module, or nullptr for another version.
using PrintModuleEntry = PrintModule *(*)(int version);
constexpr char kPrintModuleEntry[] = "tavri_print_module";
