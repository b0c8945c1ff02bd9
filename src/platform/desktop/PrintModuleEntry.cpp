/*
 * The print module's exported entry: one static module object, handed out only to a caller asking
 * for the same kVersion.
 */
#include "platform/desktop/PrintModule.h"
#include "platform/desktop/QtPrinter.h"

namespace {

class QtPrintModule : public PrintModule
{
public:
    std::unique_ptr<Printer> printer(Dialogs &dialogs) override { return std::make_unique<QtPrinter>(dialogs); }
};

} // namespace

extern "C" Q_DECL_EXPORT PrintModule *tavri_print_module(int version)
{
    static QtPrintModule module;
    return version == PrintModule::kVersion ? &module : nullptr;
}
