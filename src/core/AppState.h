#pragma once

#include "core/Category.h"
#include "core/ResultsRecorder.h"
#include "core/Scaling.h"
#include "platform/Services.h"

#include <QString>

// The process-wide data every screen works on. The main menu owns it and hands it to
// each screen; a test builds one on its own fixture.
struct AppState
{
    Services services;

    Category ab = Category::ab();
    Category am = Category::am();
    const Category &category(CategoryId id) const { return id == CategoryId::AB ? ab : am; }

    // 0 Italian, 1 French, 2 German: the language of statement texts.
    int languageIndex = 0;

    ScreenScale screenScale;

    // The narration folder ("/media/disk/Tavri_Audio/"); empty when there is none.
    QString audioRoot;
    bool narrationAvailable() const { return !audioRoot.isEmpty(); }

    // The main menu's hidden switch: while it is on, only the AB exam button is
    // offered and it draws the revised AB exam.
    bool revisedExamMode = false;

    // Where corrected exams and first practice answers go; none: nothing is recorded.
    ResultsRecorder *results = nullptr;
};
