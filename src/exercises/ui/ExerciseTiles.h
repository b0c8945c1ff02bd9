#pragma once

class ImageBox;

// The coloured tiles of both exercises: figure tiles, answer slots and vehicles of the
// intersections, question buttons of the speed limits.
enum class TileColour { Grey, Green, Red, Yellow, Blue };

// Shows the tile of that colour in the box. The box's "picture" property names the
// picture shown, so the tile is only redrawn when its colour changes.
void showTile(ImageBox *box, TileColour colour);
