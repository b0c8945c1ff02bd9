/*
 * Fills a fixed Italian HTML page with the candidate's code, name and PIN, each passed through
 * toHtmlEscaped() so characters such as < or & show as text.
 */
#include "classroom/PinSheet.h"

namespace PinSheet {

QString html(const QString &code, const QString &name, const QString &pin)
{
    // The three-argument arg() replaces %1-%3 in one pass, so a "%2" inside a code or name stays
    // literal instead of being replaced.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\"><title>Accesso in aula</title></head>\n"
                          "<body style=\"font-family: 'Liberation Sans', Arial, sans-serif\">\n"
                          "<h2>TAVRI - accesso in aula</h2>\n"
                          "<table cellpadding=\"6\">\n"
                          "<tr><td>Codice</td><td><b>%1</b></td></tr>\n"
                          "<tr><td>Allievo</td><td><b>%2</b></td></tr>\n"
                          "<tr><td>PIN</td><td><b style=\"font-size: 20pt\">%3</b></td></tr>\n"
                          "</table>\n"
                          "<p>Il PIN è personale: non dirlo a nessuno e non scriverlo sul computer. In aula si entra con "
                          "\"Accedi\", il codice e il PIN. Chi lo dimentica chiede in segreteria un nuovo PIN.</p>\n"
                          "</body></html>\n")
        .arg(code.toHtmlEscaped(), name.toHtmlEscaped(), pin.toHtmlEscaped());
}

} // namespace PinSheet
