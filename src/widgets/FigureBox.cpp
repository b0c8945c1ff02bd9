/*
 * Keeps each figure box's area in its Tag, recorded once, and fits every later picture to that
 * stored area rather than to the box's current size. The box is therefore resized only within the
 * same area, whichever picture was shown before.
 */
#include "widgets/FigureBox.h"

#include "core/FigureArchive.h"
#include "widgets/Design.h"
#include "widgets/ImageBox.h"

void RememberPictureFrame(ImageBox *box)
{
    Design::setTag(box, PictureFrame::ofGeometry(box->geometry()).toTag());
}

void FitPictureInBox(const QByteArray &bytes, ImageBox *box)
{
    // Hidden first, so any early return leaves the box hidden.
    box->hide();
    const std::optional<PictureFrame> frame = PictureFrame::fromTag(Design::tag(box).toString());
    box->setStretch(false);
    box->setPicture(PictureFromBytes(bytes));
    if (!frame || !box->hasPicture())
        return;
    const QRect geometry = fitPictureGeometry(*frame, box->naturalSize());
    if (geometry.isEmpty())
        return;
    box->setStretch(true);
    box->setGeometry(geometry);
    box->show();
}
