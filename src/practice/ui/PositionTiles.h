#pragma once

#include <QObject>
#include <QVector>

class ImageBox;
class PracticeSheet;
class QLabel;
class QWidget;
class ShapeWidget;

// The practice sheet's position tiles, on the form: one numbered tile per statement of
// the block on show (up to 50, ten to a row), coloured by its result, the blue ring
// around the statement on show, and the yellow arrows to the blocks before and after.
// Tab reaches each tile and arrow; screen readers hear "Domanda 3 di 12, giusta".
class PositionTiles : public QObject
{
    Q_OBJECT
public:
    PositionTiles(QWidget *form, const PracticeSheet &sheet);

    // Shows the tiles of the sheet's block, lower on the screen when there are fewer
    // rows (factor: the form's scale), and the arrows where there is a block that way.
    void layOut(float factor);
    // Colours tile p by its statement's result and names it.
    void paint(int p);
    // Moves the ring to tile p.
    void ring(int p, float factor);
    // The tile of position p, and the position whose tile is widget (0 for none).
    ImageBox *tile(int p) const { return m_tiles.at(p - 1); }
    int positionOf(const QWidget *widget) const;

signals:
    void positionChosen(int p);
    void previousBlock();
    void nextBlock();

private:
    const PracticeSheet &m_sheet;
    QVector<ImageBox *> m_tiles;
    QVector<QLabel *> m_numbers;
    ShapeWidget *m_ring = nullptr;
    QVector<ImageBox *> m_previous;
    QVector<ImageBox *> m_next;
};
