#pragma once
// The launcher's pictures, drawn by the program like the tool bar's. All
// are opaque, so a cell shows exactly what was drawn on it.
#include "platform/ui/Picture.h"

namespace LauncherArt {

// 48 x 48: an ordinary cell, the scroll cell (arrows above, the menu
// below), a pressed cell.
ui::Picture cellPicture();
ui::Picture scrollCellPicture();
ui::Picture pressedCellPicture();
// 32 x 32: a titled entry whose program gave no icon.
ui::Picture genericProgramPicture();
// What the shrunk window shows.
ui::Picture shrunkPicture();
// 32 x 32, transparent around: the icon of a drag out of the grid, and the
// pointer while an entry is picked up.
ui::Picture gridDragPicture();
ui::Picture pickUpPointer();

}  // namespace LauncherArt
