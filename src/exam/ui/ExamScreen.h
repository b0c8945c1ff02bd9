#pragma once

#include "exam/ExamSession.h"
#include "narration/Narration.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
class ExamAnswers;
class ExamSlotTabs;
class ImageBox;
class QLabel;
class QTimer;

// The exam question screen "EsameAM": one statement of the paper at a time, the true
// and false buttons, three pages of ten statement tabs, the answer strip and the
// countdown. The session's category gives the time (20 minutes on the AB bank, 25 on
// the AM bank) and whether the language flags are offered. Ctrl+A reopens a saved sheet
// in the review screen, corrected, in place of the exam. Created afresh for every exam.
// Besides V, F, Esc and Ctrl+A, arrows, Page Up and Down, Home and End move between
// the statements and R opens the review; F1 lists the keys.
class ExamScreen : public QDialog
{
    Q_OBJECT
public:
    ExamScreen(AppState &state, ExamSession &session, QWidget *parent = nullptr);
    ~ExamScreen() override;

    // Shows the statement of slot s (0-29); nothing happens when it is already shown.
    void showSlot(int s);
    // One tick of the countdown: the clock shows the time left, or the exam times out.
    void tick();

    const ExamSession &session() const { return m_session; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void firstActivation();
    void setUpKeys();
    void mark(QChar answer);
    void answer(bool isTrue);
    void move(ExamSession::Move move);
    void summary();
    void abandon();
    void timeOut();
    void reviewCorrectedAndFinish();
    void reopenSheet();
    void chooseLanguage(int languageIndex);
    void playNarration();
    void stopNarrationIfShown();
    void finish();

    AppState &m_state;
    ExamSession &m_session;
    FirstActivation m_firstActivation;
    Narrator m_narrator;
    bool m_autoAdvance = false;
    bool m_autoNarration = false;
    bool m_closing = false;

    ExamSlotTabs *m_slotTabs = nullptr;
    QVector<ImageBox *> m_flags;
    ImageBox *m_img = nullptr;
    QLabel *m_testo = nullptr;
    QLabel *m_prep = nullptr;
    QLabel *m_domnA = nullptr;
    QLabel *m_tempoRim = nullptr;
    ExamAnswers *m_answers = nullptr;
    ImageBox *m_riepilogoI = nullptr;
    ImageBox *m_audioI = nullptr;
    QTimer *m_timer = nullptr;
};
