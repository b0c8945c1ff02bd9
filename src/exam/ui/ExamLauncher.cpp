/*
 * Draws a paper from the category of the kind, using the app's random service, and runs a modal
 * ExamScreen over an ExamSession built from it. Only the revised AB paper, and only with a banner
 * given, shows the banner, which is hidden before any error is reported.
 */
#include "exam/ui/ExamLauncher.h"

#include "core/AppState.h"
#include "exam/ExamSession.h"
#include "exam/ui/ExamScreen.h"
#include "platform/Dialogs.h"
#include "widgets/WaitBanner.h"

void sitExam(AppState &state, PaperKind kind, QWidget *parent, WaitBanner *banner)
{
    const Category &category = state.category(paperCategory(kind));
    ExamDraw draw(category, *state.services.random);
    const bool withBanner = kind == PaperKind::RevisedAB && banner;
    if (withBanner)
        banner->showNow();
    QVector<qint16> paper;
    QString error;
    const bool drawn = draw.draw(kind, &paper, &error);
    if (withBanner)
        banner->hide();
    if (!drawn) {
        state.services.dialogs->message(parent, Dialogs::Icon::Error, error);
        return;
    }
    ExamSession session(category, kind, paper);
    ExamScreen screen(state, session, parent);
    screen.exec();
}
