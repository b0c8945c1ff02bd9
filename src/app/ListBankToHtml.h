#pragma once

struct AppState;
class QWidget;
class WaitBanner;

// Ctrl+S on the main menu: asks for the language on the language form, writes the whole
// AB bank as a page into "STAMPA.HTM" in the program folder behind the wait banner, and
// has the desktop open the page in the default browser. A page that cannot be written,
// or a browser that cannot be started, is told in Italian, naming the file.
void ListBankToHtml(AppState &state, QWidget *menu, WaitBanner *banner);
