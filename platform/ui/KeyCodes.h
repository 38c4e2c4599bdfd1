#pragma once
// Windows virtual-key codes, shift and button bits, as the windows' key and
// mouse handlers receive them.
#include <Qt>

namespace ui {

enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,   // Alt
    vbKeyPause = 19,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,      // digits 48..57
    vbKeyA = 65,      // letters 65..90
    vbKeyNumpad0 = 96,
    vbKeyF1 = 112,    // F1..F24 are 112..135
    vbKeyF2 = 113,
};

// Shift argument bits.
enum ShiftBits : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Button argument bits.
enum MouseButtonBits : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// The virtual-key code of a Qt key, 0 when it has none.
int keyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int shiftFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtFromShift(int shift);
int buttonsFromQt(Qt::MouseButtons buttons);
int buttonFromQt(Qt::MouseButton button);
// For synthesised key events (tests, the drag manager): the Qt key of a code.
int qtKeyFromKeyCode(int keyCode);

}  // namespace ui
