#pragma once

#include "core/ChapterTable.h"
#include "core/QuestionBank.h"

#include <QString>
#include <QStringList>

// The two licence categories the program serves side by side.
enum class CategoryId { AB, AM };

// Everything that differs between the categories, in one place: the bank and where it
// comes from, the chapter table, the chapter codes, the save folders and file names,
// captions, whether texts come in three languages, and the exam's time. Screens that
// serve both categories take a Category; none tells AB from AM on its own.
struct Category
{
    CategoryId id = CategoryId::AB;
    // "AB" or "AM": how the results history names the category.
    QString shortName;
    // The bank file in the program folder ("TAVRI.SET").
    QString bankFile;
    ChapterTable chapters;
    // A record of chapter n carries the chapter code n + chapterCodeOffset.
    int chapterCodeOffset = 0;
    // The folder that switches saving of exam sheets on, and the one of practice sheets.
    QString examSaveFolder;
    QString practiceSaveFolder;
    // The school's own topic list, which replaces the chapter buttons when present,
    // and the pages of topic buttons that show it.
    QString topicListFile;
    int topicButtonsPerPage = 0;
    int topicPages = 0;
    int topicCapacity() const { return topicButtonsPerPage * topicPages; }
    // The caption of the category's frame on the main menu.
    QString caption;
    // The practice forms of the category: the topic screen, its title and the captions
    // of its chapter buttons (chapter 1 first), the practice sheet, the screen of the
    // school's own topics and its title, the jump to a block or statement.
    QString topicFormName;
    QString topicTitle;
    QStringList chapterNames;
    QString sheetFormName;
    QString customTopicsFormName;
    QString customTopicsTitle;
    QString jumpFormName;
    // Any key pressed on the practice sheet silences the sound first.
    bool keyStopsSheetSound = false;
    // The bank carries French and German texts, so screens offer the language flags.
    bool languageFlags = false;
    // Seconds allowed for an exam on this category's bank.
    int examSeconds = 0;
    // The name of its practice in window titles: "Esercitazione AB".
    QString practiceName() const { return QStringLiteral("Esercitazione ") + shortName; }
    // The form that counts the bank's statements chapter by chapter, and its height in
    // pixels (the width is the same for both).
    QString countFormName;
    int countFormHeight = 0;
    // What that form is, as its window title and the settings form's button name it.
    QString countTitle;

    // The statements, loaded once at start.
    QuestionBank bank;

    static Category ab();
    static Category am();
    static Category of(CategoryId id) { return id == CategoryId::AB ? ab() : am(); }
};
