/*
 * Converts lengths, points, sizes and rectangles between twips and pixels, each built on the two
 * integer conversions.
 */
#include "Twips.h"

namespace ui {

int toPixels(int twips)
{
    const int half = TwipsPerPixel / 2;
    // Division truncates toward zero, so negatives are rounded by magnitude: 22 gives 1, 23 gives
    // 2 and -23 gives -2.
    return twips >= 0 ? (twips + half) / TwipsPerPixel : -((-twips + half) / TwipsPerPixel);
}

int toTwips(int pixels) { return pixels * TwipsPerPixel; }

QPoint toPixels(QPoint twips) { return {toPixels(twips.x()), toPixels(twips.y())}; }
QPoint toTwips(QPoint pixels) { return {toTwips(pixels.x()), toTwips(pixels.y())}; }
QSize toPixels(QSize twips) { return {toPixels(twips.width()), toPixels(twips.height())}; }
QSize toTwips(QSize pixels) { return {toTwips(pixels.width()), toTwips(pixels.height())}; }

QRect toPixels(const QRect& twips)
{
    // Position and size round separately: left 8 and width 8 give 1 and 1, an edge at 2, though 16
    // twips alone round to 1.
    return {toPixels(twips.topLeft()), toPixels(twips.size())};
}

QRect toTwips(const QRect& pixels)
{
    return {toTwips(pixels.topLeft()), toTwips(pixels.size())};
}

}  // namespace ui
