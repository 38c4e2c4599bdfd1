#pragma once
// What the launcher needs of the main window, handed in by whoever owns
// both windows, so that the launcher does not depend on the main window's
// class. A hook left empty does nothing (endProgram: the program's End).
#include "platform/ui/Picture.h"

#include <functional>

struct LauncherHooks {
    // Shows or hides the tool-bar overlay that covers the launcher button.
    std::function<void(bool visible)> setRunningOverlay;
    std::function<bool()> mainWindowVisible;
    // Shows the main window and brings it to the front.
    std::function<void()> showMainWindow;
    // Ends the whole program without writing the settings file.
    std::function<void()> endProgram;
    std::function<void()> hideMainWindow;
    // Resets the main window's drag state after a drop from it (DragStockClear).
    std::function<void()> dragStockClear;
    // The file list's own drag icon, given back when its drag leaves the grid.
    std::function<ui::Picture()> fileDragIcon;
};
