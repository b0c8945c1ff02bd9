#pragma once

#include "exam/ReviewState.h"
#include "narration/Narration.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
class ExamSession;
class FlatButton;
class ImageBox;
class LineWidget;
class QKeyEvent;
class QLabel;
class QTimer;
class ShapeWidget;

// The review screen "EsameAM2": the whole paper four statements at a time, with the
// answers marked, the countdown going on, and "Chiudi Esame" that corrects the exam.
// After the correction it shows the verdict badge blinking, the right and wrong
// answers, the statements with errors first, "Termina", the printer icon and "Salva".
// Ctrl+A reopens a saved sheet, corrected at once. It draws a ReviewState on the
// exam's session.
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
    void placeRowCorners();
    void firstActivation();
    void showRows();
    void scroll(int delta);
    void goBackTo(QWidget *clicked, int row);
    void modifica();
    void confirmAndCorrect();
    void correct();
    bool onKey(QKeyEvent *event);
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
    bool m_ctrlADown = false;

    QVector<QLabel *> m_domLa;
    QVector<ImageBox *> m_img;
    QVector<QLabel *> m_testo;
    QVector<QLabel *> m_codice;
    QVector<ImageBox *> m_audio;
    QVector<QLabel *> m_rispV;
    QVector<QLabel *> m_rispF;
    QVector<ShapeWidget *> m_rett;
    QVector<ImageBox *> m_flags;
    ShapeWidget *m_shape3 = nullptr;
    LineWidget *m_lineaVero = nullptr;
    LineWidget *m_lineaFalso = nullptr;
    QLabel *m_tempoRim = nullptr;
    ShapeWidget *m_esitoS = nullptr;
    QLabel *m_esitoL = nullptr;
    FlatButton *m_modificaI = nullptr;
    FlatButton *m_confermaI = nullptr;
    FlatButton *m_salvaP = nullptr;
    ImageBox *m_stampa = nullptr;
    ImageBox *m_sfondo = nullptr;
    ShapeWidget *m_imgBrd = nullptr;
    QLabel *m_imgCor = nullptr;
    ImageBox *m_imgBig = nullptr;
    QLabel *m_txtBig = nullptr;
    ImageBox *m_audioII = nullptr;
    ShapeWidget *m_rettG = nullptr;
    QLabel *m_risp = nullptr;
    QTimer *m_timer = nullptr;
};
