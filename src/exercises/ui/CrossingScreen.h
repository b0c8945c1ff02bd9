#pragma once

#include "exercises/CrossingExercise.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
class FlatButton;
class ImageBox;
class QLabel;
class ShapeWidget;

// The intersections exercise "IncrociAB": a junction of the chosen figure set, its
// vehicles to place in the order in which they cross, the answer slots, the special
// frames, and the tiles of every figure of the set coloured by their results. It draws
// a CrossingExercise. Created afresh at every opening.
class CrossingScreen : public QDialog
{
    Q_OBJECT
public:
    // mode 0: the 16 figures of set 0; mode 1: the 43 figures of set 1.
    CrossingScreen(AppState &state, int mode, QWidget *parent = nullptr);
    ~CrossingScreen() override;

    // Shows the exercise on a fresh screen, modally.
    static void go(AppState &state, int mode, QWidget *parent);

    const CrossingExercise &exercise() const { return m_exercise; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showFigure(int place);
    void chooseVehicle(int v);
    void chooseLetter(QChar letter);
    void judged(const CrossingJudge::Choice &choice);
    void restart();
    void showSolution();
    void leave();
    void setUpKeys();
    void drawFigure();
    void drawAttempt();
    void drawTile(int place);

    AppState &m_state;
    CrossingExercise m_exercise;
    FirstActivation m_firstActivation;

    ImageBox *m_img = nullptr;
    QLabel *m_soluzioneL = nullptr;
    QVector<ImageBox *> m_solI;
    QVector<QLabel *> m_solL;
    QVector<QWidget *> m_anchors;
    ShapeWidget *m_impegnaS = nullptr;
    QLabel *m_impegnaL = nullptr;
    ShapeWidget *m_insiemeS = nullptr;
    QLabel *m_insiemeL = nullptr;
    ShapeWidget *m_concludeS = nullptr;
    QLabel *m_concludeL = nullptr;
    QVector<ImageBox *> m_veicI;
    QVector<QLabel *> m_veicL;
    QVector<ImageBox *> m_tiles;
    QVector<QLabel *> m_tileNumbers;
    ShapeWidget *m_corrS = nullptr;
    QLabel *m_nincrL = nullptr;
    QLabel *m_incr640 = nullptr;
    QLabel *m_destraOccupata = nullptr;
    QLabel *m_concludedL = nullptr;
    FlatButton *m_esci = nullptr;
};
