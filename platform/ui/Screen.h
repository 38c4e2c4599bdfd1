#pragma once
// The screen in twips, as the windows place themselves on it.
namespace ui {

class Screen {
public:
    static int Width();    // twips
    static int Height();   // twips
    static int TwipsPerPixelX();
    static int TwipsPerPixelY();
};

}  // namespace ui
