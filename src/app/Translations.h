#pragma once

class QCoreApplication;

// Makes Qt's own texts Italian (the buttons and captions of every standard dialog:
// "Annulla", "Sì", "No", the file dialog) with the translations Qt ships, and sets
// Italian as the default locale. False when the translations are not installed; the
// program then runs with Qt's English texts.
bool installItalianTranslations(QCoreApplication &app);
