/*
 * Asks for a language, writes the AB bank's listing in that language to "STAMPA.HTM" in the
 * program folder while the wait banner shows, then asks the desktop to open it; the banner is
 * hidden before any message.
 */
#include "app/ListBankToHtml.h"

#include "core/AppState.h"
#include "core/BankListing.h"
#include "narration/ui/LanguageDialog.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "widgets/WaitBanner.h"

#include <QDir>

void ListBankToHtml(AppState &state, QWidget *menu, WaitBanner *banner)
{
    // Closing the language form without a flag keeps the language last chosen.
    LanguageDialog language(state, menu);
    // The dialog's result is not read: the listing takes whatever language state.languageIndex
    // holds afterwards.
    language.exec();

    banner->showNow();
    const QString path = programPath(QStringLiteral("\\STAMPA.HTM"));
    QString error;
    if (!BankListing::write(path, state.ab.bank, state.languageIndex, &error)) {
        banner->hide();
        state.services.dialogs->message(menu, Dialogs::Icon::Error,
                                        error + QStringLiteral("\n\nL'elenco delle domande non è stato creato."));
        return;
    }
    // The banner stays up until openFile returns, so it also covers the browser's start.
    const bool opened = state.services.desktop->openFile(path);
    banner->hide();
    if (!opened) {
        state.services.dialogs->message(
            menu, Dialogs::Icon::Warning,
            QStringLiteral("L'elenco delle domande è stato scritto nel file \"%1\", ma non è stato possibile aprirlo "
                           "nel browser.\n\nAprire il file con un browser per leggerlo o stamparlo.")
                .arg(QDir::toNativeSeparators(path)));
    }
}
