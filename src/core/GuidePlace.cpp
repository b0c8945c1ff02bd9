/*
 * Maps a screen's form name to the guide page, and the section on it, that describes the screen,
 * and turns a heading into the anchor its links use. guidePlaceFor looks the name up in a fixed
 * table, and headingAnchor works on its own text alone.
 */
#include "core/GuidePlace.h"

#include <QHash>

GuidePlace guidePlaceFor(const QString &formName)
{
    // Built once, on the first call; an empty anchor means the page as a whole.
    static const QHash<QString, GuidePlace> places = {
        {QStringLiteral("MainF"), {QStringLiteral("menu.md"), QString()}},
        {QStringLiteral("EsameAM"), {QStringLiteral("esame.md"), QStringLiteral("la-schermata-della-domanda")}},
        {QStringLiteral("EsameAM2"), {QStringLiteral("riepilogo.md"), QString()}},
        {QStringLiteral("ArgomentiAB"), {QStringLiteral("esercitazione.md"), QStringLiteral("scegliere-il-capitolo")}},
        {QStringLiteral("ArgomentiP"), {QStringLiteral("esercitazione.md"), QStringLiteral("scegliere-il-capitolo")}},
        {QStringLiteral("SeqPerAB"), {QStringLiteral("esercitazione.md"), QStringLiteral("gli-argomenti-della-tua-autoscuola")}},
        {QStringLiteral("SeqPerAM"), {QStringLiteral("esercitazione.md"), QStringLiteral("gli-argomenti-della-tua-autoscuola")}},
        {QStringLiteral("BloccoAB"), {QStringLiteral("esercitazione.md"), QStringLiteral("saltare-a-un-blocco-o-a-una-domanda")}},
        {QStringLiteral("BloccoAM"), {QStringLiteral("esercitazione.md"), QStringLiteral("saltare-a-un-blocco-o-a-una-domanda")}},
        {QStringLiteral("SchedaAB"), {QStringLiteral("esercitazione.md"), QStringLiteral("la-scheda-di-esercitazione")}},
        {QStringLiteral("SchedaAM"), {QStringLiteral("esercitazione.md"), QStringLiteral("la-scheda-di-esercitazione")}},
        {QStringLiteral("IncrociAB"), {QStringLiteral("incroci.md"), QString()}},
        {QStringLiteral("Velocita"), {QStringLiteral("limiti.md"), QString()}},
        {QStringLiteral("Storico"), {QStringLiteral("storico.md"), QString()}},
        {QStringLiteral("IstruttoreF"), {QStringLiteral("../scuola/allievi.md"), QStringLiteral("larea-degli-istruttori-nel-programma")}},
        {QStringLiteral("AccessoF"), {QStringLiteral("aula.md"), QStringLiteral("accedere")}},
        {QStringLiteral("CFG_Main"), {QStringLiteral("configurazione.md"), QString()}},
        {QStringLiteral("LinguaF"), {QStringLiteral("ascolto.md"), QStringLiteral("le-bandiere-delle-lingue")}},
    };
    // Any name missing from the table, an empty one included, leads to the guide's index with no
    // anchor.
    return places.value(formName, {QStringLiteral("README.md"), QString()});
}

QString headingAnchor(const QString &heading)
{
    QString anchor;
    // NFC comes first, so a letter followed by a separate accent mark becomes one character that
    // isLetterOrNumber keeps. "Saltare a un blocco" becomes "saltare-a-un-blocco"; trimmed drops
    // spaces only at the ends, and each inner space gives its own "-", so two spaces give "--".
    for (const QChar c : heading.normalized(QString::NormalizationForm_C).trimmed().toLower()) {
        if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
        else if (c.isLetterOrNumber() || c == QLatin1Char('-'))
            anchor += c;
    }
    return anchor;
}
