#pragma once
// The program's own drags between its controls, in any of its windows.
//
// A control's handler calls Drag(vbBeginDrag) (usually from MouseMove with
// a button held). From then on the pointer shows the source's DragIcon; the
// control under the pointer gets DragOver(source, x, y, state) with state 0
// when the pointer enters it, 2 while it moves over it and 1 when it leaves;
// releasing the button raises DragDrop(source, x, y) on that control. Keys
// pressed meanwhile reach the source's KeyDown and KeyUp (Shift, Alt...);
// Esc cancels the drag without a drop (the control under the pointer gets a
// leave). Implemented with a mouse grab and hit testing.
//
// Shift and Alt held before the drag began count too: X and Wayland send no
// repeated key-downs for a held modifier, so the source hears the modifiers'
// state from Keyboard::shiftState() as a key-down (held) or key-up (not) for
// each of the two when the drag begins, and again for one whose state has
// changed when the pointer moves and before the drop.
//
// Tests drive a drag without a pointer: moveTo(), moveToNothing(), drop(),
// pressKey(), releaseKey().
#include <QPoint>
#include <QPointer>
#include <functional>

class QEvent;
class QObject;

namespace ui {

class Control;
class Form;

class DragManager {
public:
    static DragManager& instance();

    bool isActive() const { return source_ != nullptr; }
    Control* source() const { return source_; }
    Control* target() const { return target_; }

    void begin(Control& source);
    // Ends the drag without a drop.
    void cancel();
    // Ends the drag with DragDrop on the control under the pointer (if any).
    void drop();

    // The pointer is over target at (x, y), in target's event coordinates.
    void moveTo(Control& target, int x, int y);
    // The pointer is over no control of the program.
    void moveToNothing();
    // Keys during the drag; Esc (27) cancels.
    void pressKey(int keyCode, int shift);
    void releaseKey(int keyCode, int shift);
    // Raises DragOver (state 2) again where the pointer is, at the next turn
    // of the event loop (what nudging the pointer achieves).
    void repeatOver();

    // Runs once when the drag in hand ends, dropped or not, after the
    // target's DragDrop (or leave): the source clears what it armed for the
    // drag, whatever the target did with it. Only for the drag in hand.
    void whenEnded(std::function<void()> done);

    // The runtime's side.
    void dragIconChanged(Control* control);
    void forget(Control* control);
    void forgetForm(Form* form);
    bool handleEvent(QObject* watched, QEvent* event);

private:
    DragManager() = default;
    void deliver(Control* target, QPoint point);
    void end(bool dropped);
    void finish();
    void grab();
    void releaseGrab();
    // Tells the source of Shift and Alt: all of them, or only those whose
    // state differs from what it last heard.
    void tellModifiers(bool all);

    Control* source_ = nullptr;
    Control* target_ = nullptr;
    QPoint point_;
    QObject* filter_ = nullptr;
    bool grabbing_ = false;
    bool repeatQueued_ = false;
    // The modifier bits (Shift, Alt) that the source last heard as held.
    int told_ = 0;
    std::function<void()> whenEnded_;
};

}  // namespace ui
