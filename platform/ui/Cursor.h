#pragma once
// The mouse pointer's position on the screen, in twips.
#include <QPoint>

namespace ui {

class Cursor {
public:
    static QPoint position();
    static void setPosition(QPoint twips);
    // Moves the pointer one pixel to the right and back, so that the drag
    // icon just changed shows and the control under a drag hears of the
    // pointer again (a DragOver with state 2 follows).
    static void NudgeCursor();
};

}  // namespace ui
