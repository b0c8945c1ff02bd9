#pragma once

#include <QString>

// Where the candidates' guide (docs/guida) speaks of a screen: a page of the guide (or of
// the schools' guide beside it, for the instructors' area) and, when the screen has a
// section of its own there, the anchor of that section's heading.
struct GuidePlace
{
    QString page;
    QString anchor;
};

// The place for a screen, by its form's objectName; the guide's index for a form that
// the guide does not describe.
GuidePlace guidePlaceFor(const QString &formName);

// The anchor of a heading, as Markdown renderers write it and the guide's links name it:
// lower case, formatting marks and punctuation dropped, spaces turned into "-"
// ("L'esito" is "lesito", "Tasti dell'esame" is "tasti-dellesame").
QString headingAnchor(const QString &heading);
