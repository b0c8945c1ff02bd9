/*
 * Builds the two categories with their fixed values; each call returns a fresh Category whose bank
 * is left default-constructed.
 */
#include "core/Category.h"

Category Category::ab()
{
    Category c;
    c.id = CategoryId::AB;
    c.shortName = QStringLiteral("AB");
    c.bankFile = QStringLiteral("TAVRI.SET");
    c.chapters = ChapterTable::ab();
    // AB chapter 1 records carry code 11 and chapter 25 code 35; with AM's offset of 0, chapter n
    // carries code n.
    c.chapterCodeOffset = 10;
    // AB saves exam and practice sheets in separate folders; AM uses "datiAM" for both.
    c.examSaveFolder = QStringLiteral("datiABrev");
    c.practiceSaveFolder = QStringLiteral("datiAB");
    c.topicListFile = QStringLiteral("argomenti.txt");
    // Room for 26 × 3 = 78 school topics on AB; AM has 22 × 2 = 44.
    c.topicButtonsPerPage = 26;
    c.topicPages = 3;
    c.caption = QStringLiteral("Patente A e B");
    c.topicFormName = QStringLiteral("ArgomentiAB");
    c.topicTitle = QStringLiteral("Patente A e B");
    // Twenty-five captions, the first for chapter 1, so chapterNames[n - 1] is chapter n.
    c.chapterNames = {
        QStringLiteral("Definizioni stradali e di traffico"),
        QStringLiteral("Segnali di pericolo"),
        QStringLiteral("Segnali di divieto"),
        QStringLiteral("Segnali di obbligo"),
        QStringLiteral("Segnali di precedenza"),
        QStringLiteral("Segnaletica orizzontale"),
        QStringLiteral("Segnalazioni semaforiche e degli agenti"),
        QStringLiteral("Segnali di indicazione"),
        QStringLiteral("Segnali complementari e temporanei"),
        QStringLiteral("Pannelli integrativi"),
        QStringLiteral("Pericolo e intralcio alla circolazione, velocità"),
        QStringLiteral("Distanza di sicurezza"),
        QStringLiteral("Norme varie sulla circolazione dei veicoli"),
        QStringLiteral("Ordine di precedenza negli incroci"),
        QStringLiteral("Norme sul sorpasso"),
        QStringLiteral("Fermata, sosta, arresto e partenza"),
        QStringLiteral("Ingombro della carreggiata, autostrade, trasporto"),
        QStringLiteral("Uso delle luci, spie e simboli"),
        QStringLiteral("Cinture di sicurezza e casco protettivo"),
        QStringLiteral("Patenti di guida, documenti di circolazione"),
        QStringLiteral("Comportamenti per prevenire incidenti stradali"),
        QStringLiteral("Alcool, droga e farmaci - Primo soccorso"),
        QStringLiteral("Responsabilità civile e penale - R.C.A."),
        QStringLiteral("Limitazione dei consumi - Inquinamento"),
        QStringLiteral("Elementi costitutivi del veicolo"),
    };
    c.sheetFormName = QStringLiteral("SchedaAB");
    c.customTopicsFormName = QStringLiteral("SeqPerAB");
    c.customTopicsTitle = QStringLiteral("Patente A e B (sequenza personalizzata)");
    c.jumpFormName = QStringLiteral("BloccoAB");
    // On AB, any key on the practice sheet silences the sound first.
    c.keyStopsSheetSound = true;
    // AB's bank carries French and German texts, so its screens show the language flags.
    c.languageFlags = true;
    // Twenty minutes for an AB exam; AM allows 1500 seconds, twenty-five minutes.
    c.examSeconds = 1200;
    c.countFormName = QStringLiteral("ConteggiQuiz");
    // The AB counting form is 458 pixels high against AM's 221; both share one width.
    c.countFormHeight = 458;
    c.countTitle = QStringLiteral("Conteggio quiz A e B");
    return c;
}

Category Category::am()
{
    Category c;
    c.id = CategoryId::AM;
    c.shortName = QStringLiteral("AM");
    c.bankFile = QStringLiteral("TAVRI_AM.SET");
    c.chapters = ChapterTable::am();
    c.chapterCodeOffset = 0;
    c.examSaveFolder = QStringLiteral("datiAM");
    c.practiceSaveFolder = QStringLiteral("datiAM");
    c.topicListFile = QStringLiteral("argomentiAM.txt");
    c.topicButtonsPerPage = 22;
    c.topicPages = 2;
    c.caption = QStringLiteral("Patente AM");
    // The AM topic screen is titled "Patente Ciclomotore" rather than by its short name.
    c.topicFormName = QStringLiteral("ArgomentiP");
    c.topicTitle = QStringLiteral("Patente Ciclomotore");
    // Ten AM chapters, chapter 1 first.
    c.chapterNames = {
        QStringLiteral("Segnali di pericolo"),
        QStringLiteral("Segnali di divieto, segnali di obbligo, segnali di precedenza"),
        QStringLiteral("Pannelli integrativi, segnali di indicazione, segnali luminosi, segnali orizzontali"),
        QStringLiteral("Norme sulla precedenza"),
        QStringLiteral("Velocità, distanza di sicurezza, sorpasso, svolta, cambio di corsia, cambio di direzione"),
        QStringLiteral("Fermata, sosta, definizioni stradali"),
        QStringLiteral("Cause di incidenti, assicurazione"),
        QStringLiteral("Elementi del ciclomotore e loro uso, casco"),
        QStringLiteral("Comportamenti alla guida del ciclomotore"),
        QStringLiteral("Educazione alla legalità"),
    };
    c.sheetFormName = QStringLiteral("SchedaAM");
    c.customTopicsFormName = QStringLiteral("SeqPerAM");
    c.customTopicsTitle = QStringLiteral("Patente AM (sequenza personalizzata)");
    c.jumpFormName = QStringLiteral("BloccoAM");
    // AM leaves the sound playing on a key press and offers no language flags.
    c.keyStopsSheetSound = false;
    c.languageFlags = false;
    c.examSeconds = 1500;
    c.countFormName = QStringLiteral("ConteggiQuizAM");
    c.countFormHeight = 221;
    c.countTitle = QStringLiteral("Conteggio quiz AM");
    return c;
}
