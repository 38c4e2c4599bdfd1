#pragma once
// The keyboard state the windows read "at this moment" (is Shift held? is
// Alt?): taken from the last key or mouse event the program received, since
// a desktop may not tell a program the state of keys outside its windows.
// Tests override it.
#include <optional>

class QKeyEvent;

namespace ui {

class Keyboard {
public:
    // Shift bits (1 Shift, 2 Ctrl, 4 Alt).
    static int shiftState();
    // Shift (16), Control (17) and Alt (18) from shiftState(); other keys
    // from the presses and releases seen.
    static bool isKeyDown(int keyCode);

    // Tests: a fixed state until cleared.
    static void setOverride(int shift);
    static void clearOverride();
    // Tests: forgets the keys seen and any override.
    static void reset();

    // The runtime: starts following the application's input events.
    static void installTracker();
    // The Shift argument of a key event; a modifier key counts itself as
    // held when pressed and as released when let go.
    static int shiftOfKeyEvent(const QKeyEvent* event);
    // Records a key going down or up (also for keys the drag manager feeds).
    static void noteKey(int keyCode, bool down, int shift);
    // Records the modifiers a pointer event reports as held.
    static void noteModifiers(int shift);
};

}  // namespace ui
