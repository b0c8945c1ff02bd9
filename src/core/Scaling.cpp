/*
 * Fits a 1024 x 768 design into the screen with an unchanged aspect ratio.
 */
#include "core/Scaling.h"

#include <cmath>

ScreenScale computeScreenScale(int widthPixels, int heightPixels)
{
    const float widthTwips = float(widthPixels) * 15.0f;
    const float heightTwips = float(heightPixels) * 15.0f;
    ScreenScale s;
    s.factor = widthTwips / 15360.0f;
    if (heightTwips / 11520.0f < s.factor)
        s.factor = heightTwips / 11520.0f;
    // Example: 1920 x 1080 gives factor 1.40625 (height limits) and offset floor((1920 - 1440) /
    // 2) = 240.
    const double offset = std::floor((double(widthTwips) / 15.0 - double(s.factor) * 1024.0) / 2.0);
    s.offsetX = offset < 0 ? 0 : int(offset);
    return s;
}
