#pragma once

#include "exam/ReviewState.h"
#include "narration/Narration.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
class EnlargedView;
class ExamSession;
class FlatButton;
class ImageBox;
class QLabel;
class QTimer;
class ReviewRows;
class ShapeWidget;
class VerdictBadge;

// The review screen "EsameAM2": the whole paper four statements at a time, with the
// answers marked, the countdown going on, and "Chiudi Esame" that corrects the exam.
// After the correction it shows the verdict badge blinking, the right and wrong
// answers, the statements with errors first, "Termina", the printer icon and "Salva".
// Ctrl+A reopens a saved sheet, corrected at once. It draws a ReviewState on the
// exam's session. Arrows and Page Up and Down scroll, Enter on a row goes back to it,
// C closes the exam, T ends it, S saves and P prints; F1 lists the keys.
class ReviewScreen : public QDialog
{
    Q_OBJECT
public:
    ReviewScreen(AppState &state, ExamSession &session, QWidget *parent = nullptr);
    ~ReviewScreen() override;

    // Shows the screen modally and returns what the exam screen does next. With
    // forceCorrection the exam is corrected at once, without the question (a time-out,
    // a reopened sheet).
    ReviewResult go(bool forceCorrection);
    // The same without the modal loop, for a screen shown on its own.
    void prepare(bool forceCorrection);

    const ReviewState &review() const { return m_review; }

    // One tick of Timer1: the countdown before the correction, the blinking after it.
    void tick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void setUpKeys();
    void firstActivation();
    void showRows();
    void scroll(int delta);
    void scrollPage(int pages);
    void goBackTo(QWidget *clicked, int row);
    void modifica();
    void confirmAndCorrect();
    void correct();
    void reopenSheet();
    void saveSheet();
    void printReport();
    void enlarge(int row);
    void closeEnlarged();
    void chooseLanguage(int languageIndex);
    void playRow(int row);
    void stopNarration();
    void leave(ReviewResult result);

    AppState &m_state;
    ExamSession &m_session;
    ReviewState m_review;
    FirstActivation m_firstActivation;
    Narrator m_narrator;
    bool m_forceCorrection = false;
    bool m_buttonsSettled = false;

    ReviewRows *m_rows = nullptr;
    EnlargedView *m_enlarged = nullptr;
    VerdictBadge *m_badge = nullptr;
    QVector<ImageBox *> m_flags;
    ShapeWidget *m_shape3 = nullptr;
    QLabel *m_tempoRim = nullptr;
    FlatButton *m_modificaI = nullptr;
    FlatButton *m_confermaI = nullptr;
    FlatButton *m_salvaP = nullptr;
    ImageBox *m_stampa = nullptr;
    QTimer *m_timer = nullptr;
};
