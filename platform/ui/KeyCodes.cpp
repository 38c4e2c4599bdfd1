/*
 * Translates keys, modifiers and mouse buttons between Qt's values and the virtual-key codes and
 * bit masks. Letters, digits and function keys are contiguous runs on both sides and are mapped by
 * offset; the remaining keys go through one table searched in both directions.
 */
#include "KeyCodes.h"

namespace ui {

namespace {

struct KeyPair {
    int qt;
    int vk;
};

// Order matters where two Qt keys share a code: the reverse search takes the first match, so
// vbKeyTab gives Key_Tab, not Key_Backtab, and vbKeyReturn gives Key_Return, not Key_Enter.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},   {Qt::Key_Tab, vbKeyTab},         {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},    {Qt::Key_Enter, vbKeyReturn},    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},  {Qt::Key_Alt, vbKeyMenu},        {Qt::Key_AltGr, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},      {Qt::Key_Escape, vbKeyEscape},   {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},    {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},        {Qt::Key_Left, vbKeyLeft},       {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},      {Qt::Key_Down, vbKeyDown},       {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
};

}  // namespace

int keyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vbKeyA + (qtKey - Qt::Key_A);
    // Qt uses the same key for both digit rows and tells them apart by the modifier: Key_5 gives
    // 101 with KeypadModifier and 53 without.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? vbKeyNumpad0 + (qtKey - Qt::Key_0) : vbKey0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    for (const auto& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    return 0;
}

int qtKeyFromKeyCode(int keyCode)
{
    if (keyCode >= vbKeyA && keyCode < vbKeyA + 26)
        return Qt::Key_A + (keyCode - vbKeyA);
    if (keyCode >= vbKey0 && keyCode < vbKey0 + 10)
        return Qt::Key_0 + (keyCode - vbKey0);
    // Code 101 comes back as plain Key_5; the keypad origin is lost unless the caller adds
    // KeypadModifier itself.
    if (keyCode >= vbKeyNumpad0 && keyCode < vbKeyNumpad0 + 10)
        return Qt::Key_0 + (keyCode - vbKeyNumpad0);
    if (keyCode >= vbKeyF1 && keyCode < vbKeyF1 + 24)
        return Qt::Key_F1 + (keyCode - vbKeyF1);
    for (const auto& k : kKeys)
        if (k.vk == keyCode)
            return k.qt;
    return 0;
}

// Ctrl+Alt gives 2 + 4 = 6. Other modifiers, such as the keypad flag, are dropped.
int shiftFromQt(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= vbAltMask;
    return shift;
}

Qt::KeyboardModifiers qtFromShift(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask)
        m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask)
        m |= Qt::ControlModifier;
    if (shift & vbAltMask)
        m |= Qt::AltModifier;
    return m;
}

// Buttons other than these three add no bit, so an extra button alone gives 0.
int buttonsFromQt(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= vbLeftButton;
    if (buttons & Qt::RightButton)
        b |= vbRightButton;
    if (buttons & Qt::MiddleButton)
        b |= vbMiddleButton;
    return b;
}

int buttonFromQt(Qt::MouseButton button) { return buttonsFromQt(Qt::MouseButtons(button)); }

}  // namespace ui
