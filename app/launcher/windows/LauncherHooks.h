#pragma once
// What the launcher needs of the main window, handed in by whoever owns
// both windows, so that the launcher does not depend on the main window's
// class. A hook left empty does nothing (endProgram: the program's End).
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
};
