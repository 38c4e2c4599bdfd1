#pragma once
// A held button starts a drag once the pointer is more than this many twips
// from where the button went down, in X or in Y; exactly 15 is still a click.
#include <cstdlib>

inline constexpr int DragThresholdTwips = 15;

inline bool MovedPastDragThreshold(int startX, int startY, int x, int y)
{
    return std::abs(x - startX) > DragThresholdTwips || std::abs(y - startY) > DragThresholdTwips;
}
