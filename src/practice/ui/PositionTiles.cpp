/*
 * Builds the practice sheet's position tiles on a form and keeps them matched to a sheet that it
 * only reads. The constructor makes one hidden tile and number label for every possible position,
 * plus the ring and the two arrow groups, and turns their clicks into the positionChosen,
 * previousBlock and nextBlock signals. layOut then shows only the positions the sheet reports,
 * moves short blocks lower on the screen and repaints each visible tile. paint, ring and
 * positionOf read the sheet given at construction, so that sheet must outlive this object.
 */
#include "practice/ui/PositionTiles.h"

#include "practice/PracticeSheet.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

#include <cmath>

namespace {

// The tiles: ten to a row, 82 x 62 pixels, the first at (102, 8).
constexpr int kTileWidth = 82;
constexpr int kTileHeight = 62;
constexpr int kTilesLeft = 102;
constexpr int kTilesTop = 8;
constexpr int kTilesPerRow = 10;
// The number on a tile sits this far below the tile's top.
constexpr int kNumberDrop = 11;

const QColor kRing(0, 0, 255);

// The tile picture of a result: green for right, red for wrong, grey while unanswered.
QString tileFor(QChar result)
{
    if (result == QLatin1Char('V'))
        return QStringLiteral(":/pictures/practice_tile_green.svg");
    if (result == QLatin1Char('R'))
        return QStringLiteral(":/pictures/practice_tile_red.svg");
    // Any other value falls through to grey, including the null QChar the constructor passes
    // before any block is laid out.
    return QStringLiteral(":/pictures/practice_tile_grey.svg");
}

// Design pixels on the screen, rounded to the nearest with halves to even.
int scaled(float factor, int pixels)
{
    // nearbyint follows the current rounding mode, which is to the nearest with halves to even
    // unless changed. For example, factor 1.5 on 11 pixels gives 16.5, which becomes 16, and 0.75
    // on 70 gives 52.5, which becomes 52.
    return int(std::nearbyint(double(factor) * pixels));
}

} // namespace

PositionTiles::PositionTiles(QWidget *form, const PracticeSheet &sheet) : QObject(form), m_sheet(sheet)
{
    for (int p = 1; p <= PracticeSheet::kMaxPositions; ++p) {
        // Positions count from 1, so p - 1 gives the column and row. For example, p = 13 is column
        // 2 of row 1, at x = 2 × 82 + 102 = 266 and y = 62 + 8 = 70.
        const QRect r(((p - 1) % kTilesPerRow) * kTileWidth + kTilesLeft, ((p - 1) / kTilesPerRow) * kTileHeight + kTilesTop,
                      kTileWidth, kTileHeight);
        auto *tile = Controls::image(form, Design::arrayName(QStringLiteral("PPI"), p), r, tileFor(QChar()));
        connect(tile, &ImageBox::clicked, this, [this, p] { emit positionChosen(p); });
        QLabel *number = Controls::label(form, Design::arrayName(QStringLiteral("PPL"), p),
                                         QRect(r.x(), r.y() + kNumberDrop, kTileWidth, 40), QString::number(p),
                                         Design::arial(26.25, true), Qt::AlignHCenter | Qt::AlignTop);
        Controls::setTextColor(number, Qt::black);
        // A click on the number acts like a click on the tile beneath it, so the label does not
        // swallow the choice.
        onClick(number, [this, p] { emit positionChosen(p); }, tile);
        // Every tile starts hidden, and only layOut shows the positions of the block on show.
        tile->hide();
        number->hide();
        m_tiles << tile;
        m_numbers << number;
    }
    // The oval is 4 pixels narrower than a tile; ring() moves it 2 scaled pixels right of the
    // tile's left edge, which centres it.
    m_ring = Controls::shape(form, QStringLiteral("CorrS"), QRect(0, 0, kTileWidth - 4, kTileHeight),
                             ShapeWidget::Kind::Oval, QColor(), kRing, 10);
    m_ring->hide();
    // Raised above the tiles created before it, so it draws over them.
    m_ring->raise();

    // go points to one of this class's signals, so calling it through the pointer emits
    // previousBlock or nextBlock.
    const auto arrow = [form, this](const QString &tileName, const QString &signName, int left, QPoint offset,
                                    const QString &picture, const QString &spoken, void (PositionTiles::*go)()) {
        return Controls::arrowOnTile(form, tileName, QRect(left, kTilesTop, kTileWidth, kTileHeight), signName,
                                     QRect(left + offset.x(), kTilesTop + offset.y(), 52, 32), picture, spoken,
                                     [this, go] { (this->*go)(); });
    };
    // The left arrow spans x 10 to 92, ten pixels before the first column at 102. The right arrow
    // starts at 932, ten pixels after the tenth column ends at 102 + 10 × 82 = 922.
    m_previous = arrow(QStringLiteral("FrecSX"), QStringLiteral("FreccSX"), 10, QPoint(12, 14), QStringLiteral(":/pictures/practice_arrow_left.svg"),
                       QStringLiteral("Blocco precedente"), &PositionTiles::previousBlock);
    m_next = arrow(QStringLiteral("FrecDX"), QStringLiteral("FreccDX"), 932, QPoint(18, 15), QStringLiteral(":/pictures/practice_arrow_right.svg"),
                   QStringLiteral("Blocco successivo"), &PositionTiles::nextBlock);
}

void PositionTiles::layOut(float factor)
{
    const int n = m_sheet.blockLength();
    // Up to 20 statements (two rows) start at 132, up to 40 start at 70, and more start at 8. Each
    // two rows fewer therefore move the grid down by one 62-pixel tile. For example, at factor 1
    // with n = 12, row 1 sits at 62 + 132 = 194.
    const int top = n > 40 ? scaled(factor, 8) : n > 20 ? scaled(factor, 70) : scaled(factor, 132);
    for (int p = 1; p <= PracticeSheet::kMaxPositions; ++p) {
        ImageBox *tile = m_tiles.at(p - 1);
        QLabel *number = m_numbers.at(p - 1);
        const bool shown = m_sheet.positionShown(p);
        tile->setVisible(shown);
        number->setVisible(shown);
        if (!shown)
            continue;
        // x keeps its value from construction, already scaled; the row step uses the tile's
        // current, scaled height.
        tile->move(tile->x(), ((p - 1) / kTilesPerRow) * tile->height() + top);
        number->move(number->x(), tile->y() + scaled(factor, kNumberDrop));
        paint(p);
    }
    // With a single statement there is nothing to pick out, so the ring stays hidden.
    m_ring->setVisible(n > 1);
    for (ImageBox *box : std::as_const(m_previous))
        box->setVisible(m_sheet.hasPreviousBlock());
    for (ImageBox *box : std::as_const(m_next))
        box->setVisible(m_sheet.hasNextBlock());
}

void PositionTiles::paint(int p)
{
    const QChar result = m_sheet.result(m_sheet.listIndexAt(p));
    ImageBox *tile = m_tiles.at(p - 1);
    tile->setSvg(tileFor(result));
    const QString state = result == QLatin1Char('V')   ? QStringLiteral("giusta")
                          : result == QLatin1Char('R') ? QStringLiteral("sbagliata")
                                                       : QStringLiteral("senza risposta");
    // Only the tile of the sheet's current position gets ", in vista" in its spoken name.
    const QString shown = p == m_sheet.currentPosition() ? QStringLiteral(", in vista") : QString();
    ScreenReader::name(tile, QStringLiteral("Domanda %1 di %2, %3%4").arg(p).arg(m_sheet.blockLength()).arg(state, shown));
}

void PositionTiles::ring(int p, float factor)
{
    const ImageBox *tile = m_tiles.at(p - 1);
    m_ring->move(tile->x() + scaled(factor, 2), tile->y());
    m_ring->raise();
}

int PositionTiles::positionOf(const QWidget *widget) const
{
    // This is a linear search over the tiles. Any widget that is not a tile, such as a number
    // label or a null focus widget, gives 0.
    for (int p = 1; p <= m_tiles.size(); ++p) {
        if (m_tiles.at(p - 1) == widget)
            return p;
    }
    return 0;
}
