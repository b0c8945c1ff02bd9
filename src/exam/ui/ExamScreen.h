#pragma once

#include "narration/Narration.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
class ExamSession;
class ImageBox;
class LineWidget;
class QKeyEvent;
class QLabel;
class QTimer;
class ShapeWidget;

// The exam question screen "EsameAM": one statement of the paper at a time, the true
// and false buttons, three pages of ten statement tabs, the answer strip and the
// countdown. The session's category gives the time (20 minutes on the AB bank, 25 on
// the AM bank) and whether the language flags are offered. Ctrl+A reopens a saved sheet
// in the review screen, corrected, in place of the exam. Created afresh for every exam.
class ExamScreen : public QDialog
{
    Q_OBJECT
public:
    ExamScreen(AppState &state, ExamSession &session, QWidget *parent = nullptr);
    ~ExamScreen() override;

    // Shows the statement of slot s (0-29); nothing happens when it is already shown.
    void showSlot(int s);
    // Records "V" or "F" for the statement shown and draws the cross on its button.
    void markTrue();
    void markFalse();
    // One tick of the countdown: the clock shows the time left, or the exam times out.
    void tick();

    const ExamSession &session() const { return m_session; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void firstActivation();
    bool onKey(QKeyEvent *event);
    void mark(QChar answer, ImageBox *button);
    void answer(bool isTrue);
    void previous();
    void next();
    void summary();
    void timeOut();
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

    QVector<QLabel *> m_pageTitles;
    QVector<ShapeWidget *> m_pageTabs;
    QVector<QLabel *> m_tabNumbers;
    QVector<ShapeWidget *> m_tabs;
    QVector<ShapeWidget *> m_strip;
    QVector<QLabel *> m_stripNumbers;
    QVector<ImageBox *> m_flags;
    ImageBox *m_img = nullptr;
    QLabel *m_testo = nullptr;
    QLabel *m_prep = nullptr;
    QLabel *m_domnA = nullptr;
    QLabel *m_tempoRim = nullptr;
    ImageBox *m_veroI = nullptr;
    ImageBox *m_falsoI = nullptr;
    ImageBox *m_riepilogoI = nullptr;
    ImageBox *m_audioI = nullptr;
    LineWidget *m_line1 = nullptr;
    LineWidget *m_line2 = nullptr;
    QTimer *m_timer = nullptr;
};
