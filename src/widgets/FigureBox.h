#pragma once

#include <QByteArray>

class ImageBox;

// Figures shown in the image boxes of a screen, fitted and centred in a fixed area.

// Records the box's current geometry as its PictureFrame, in its Tag. Called once on
// load for each figure box, after the form has been scaled.
void RememberPictureFrame(ImageBox *box);

// Shows the picture in the box, fitted and centred in the box's PictureFrame. The box
// stays hidden when the bytes are not a readable picture.
void FitPictureInBox(const QByteArray &bytes, ImageBox *box);
