#pragma once
// The screen in twips, as the windows place themselves on it.
#include <QRect>
#include <vector>

namespace ui {

class Screen {
public:
    static int Width();    // twips
    static int Height();   // twips
    static int TwipsPerPixelX();
    static int TwipsPerPixelY();
    // Each screen's area in twips, in desktop coordinates, the primary first.
    static std::vector<QRect> Areas();
};

}  // namespace ui
