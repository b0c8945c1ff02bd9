#pragma once

#include "exercises/SpeedLimitQuiz.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
class FlatButton;
class ImageBox;
class QFrame;
class QKeyEvent;
class QLabel;
class ShapeWidget;

// The speed-limit exercise "Velocita": sixteen category cells, the question buttons of
// the current category, the question, and eleven speed-limit signs to answer with. It
// draws a SpeedLimitQuiz. Created afresh at every opening.
class SpeedLimitScreen : public QDialog
{
    Q_OBJECT
public:
    // The questions of file, shuffled with the program's generator; a category the file
    // leaves out shows faded and cannot be chosen.
    SpeedLimitScreen(AppState &state, const SpeedLimitFile &file, QWidget *parent = nullptr);
    ~SpeedLimitScreen() override;

    // Reads "limiti vel.txt" from the program folder and shows the exercise modally. A
    // file with faults is named in one message with its faulty lines and the categories
    // left out, and the exercise opens with the others; a file that is missing, too
    // large, or leaves no category is named in an error message and the exercise does
    // not open.
    static void go(AppState &state, QWidget *parent);

    const SpeedLimitQuiz &quiz() const { return m_quiz; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void selectCategory(int c);
    void selectQuestion(int q);
    void answer(int speed);
    void showSolution();
    void playEndOfCategorySound();
    void leave();
    void draw();

    AppState &m_state;
    SpeedLimitQuiz m_quiz;
    FirstActivation m_firstActivation;

    QVector<ShapeWidget *> m_bordo;
    QVector<ImageBox *> m_ppi;
    QVector<QLabel *> m_ppl;
    ShapeWidget *m_corrS = nullptr;
    QFrame *m_frame1 = nullptr;
    QLabel *m_testo = nullptr;
    QLabel *m_testo2 = nullptr;
    ImageBox *m_vell = nullptr;
    FlatButton *m_esci = nullptr;
};
