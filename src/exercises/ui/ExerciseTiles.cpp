/*
 * Backs showTile with a table of SVG resources indexed by TileColour's value, so the table must
 * stay in the enum's order: Grey, Green, Red, Yellow, Blue.
 */
#include "exercises/ui/ExerciseTiles.h"

#include "widgets/ImageBox.h"

void showTile(ImageBox *box, TileColour colour)
{
    static const char *const pictures[] = {
        ":/pictures/exercise_tile_grey.svg", ":/pictures/exercise_tile_green.svg", ":/pictures/exercise_tile_red.svg",
        ":/pictures/exercise_tile_yellow.svg", ":/pictures/exercise_tile_blue.svg",
    };
    const QString picture = QString::fromLatin1(pictures[int(colour)]);
    if (box->property("picture").toString() == picture)
        return;
    box->setSvg(picture);
    box->setProperty("picture", picture);
}
