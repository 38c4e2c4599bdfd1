#pragma once
// The main window's pictures, drawn at run time: the program ships no image
// files, and drawn pictures stay sharp at any size we choose.
#include "platform/ui/Picture.h"

namespace Artwork {

// The 16 x 16 pictures of the image list the trees and the file list
// share, by index (1-22); a null picture for any other index:
//  1 folder, 2 listed folder (open), 3 removable drive, 4 EXE, 5 COM,
//  6 BAT, 7 DLL, 8 TXT, 9 picture, 10 video, 11 MIDI music and CD-ROM
//  drive, 12 MOD music, 13 WAV sound, 14 protected file, 15 system file,
//  16 any other file, 17 fixed drive, 18 network drive, 19 unknown drive,
//  20 spare (a plain document), 21 the root node, 22 trash folder.
ui::Picture listImage(int index);
inline constexpr int ListImageCount = 22;

// Tool-bar buttons (32 x 32).
enum class Tool {
    Reform, BackUp, Launcher, Search, Encrypt, Split, Options, TrashOn, TrashOff, SysInfo, Help, Exit,
    DragStockEmpty, DragStockFull, FolderUp,
};
enum class Look {
    Up,        // the button
    Pressed,   // its pressed look, beneath it
    Running,   // the overlay while its tool runs
};
ui::Picture toolPicture(Tool tool, Look look = Look::Up);

// Drag icons (32 x 32).
ui::Picture copyDragIcon();
ui::Picture moveDragIcon();
ui::Picture noDropIcon();

// The program's own icon (the window icon and the empty file-icon box).
ui::Picture programIcon(int size = 32);

// The splash window's logo, 400 x 160.
ui::Picture splashLogo();

}  // namespace Artwork
