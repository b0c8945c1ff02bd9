#include "core/Category.h"

Category Category::ab()
{
    Category c;
    c.id = CategoryId::AB;
    c.bankFile = QStringLiteral("TAVRI.SET");
    c.chapters = ChapterTable::ab();
    c.chapterCodeOffset = 10;
    c.examSaveFolder = QStringLiteral("datiABrev");
    c.practiceSaveFolder = QStringLiteral("datiAB");
    c.topicListFile = QStringLiteral("argomenti.txt");
    c.topicButtonsPerPage = 26;
    c.topicPages = 3;
    c.caption = QStringLiteral("Patente A e B");
    c.languageFlags = true;
    c.examSeconds = 1200;
    c.countFormName = QStringLiteral("ConteggiQuiz");
    c.countFormHeight = 458;
    return c;
}

Category Category::am()
{
    Category c;
    c.id = CategoryId::AM;
    c.bankFile = QStringLiteral("TAVRI_AM.SET");
    c.chapters = ChapterTable::am();
    c.chapterCodeOffset = 0;
    c.examSaveFolder = QStringLiteral("datiAM");
    c.practiceSaveFolder = QStringLiteral("datiAM");
    c.topicListFile = QStringLiteral("argomentiAM.txt");
    c.topicButtonsPerPage = 22;
    c.topicPages = 2;
    c.caption = QStringLiteral("Patente AM");
    c.languageFlags = false;
    c.examSeconds = 1500;
    c.countFormName = QStringLiteral("ConteggiQuizAM");
    c.countFormHeight = 221;
    return c;
}
