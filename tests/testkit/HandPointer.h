#pragma once
// The pointer as a hand moves it, through the window system's event path:
// the window hands each event to the widget under the pointer, or to the
// one that took the press while a button is held. After a press the first
// moves are a pixel at a time, then the pointer goes on in steps of a few
// pixels; a flick is one long move instead. Points are in the coordinates
// of the widget named, which must lie in a shown window.
//
//   testkit::HandPointer hand;
//   hand.press(viewport, rowCenter);
//   hand.moveTo(treeViewport, nodeCenter);   // 1 px, 1 px, then on
//   hand.release();
#include <QPoint>
#include <QPointer>
#include <Qt>

class QWidget;
class QWindow;

namespace testkit {

class HandPointer {
public:
    void press(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
    // Right after a press: one pixel, another pixel, then on to the point.
    void moveTo(QWidget* w, QPoint at);
    // One move all the way, as a quick flick or merged motion events arrive.
    void jumpTo(QWidget* w, QPoint at);
    void release(Qt::KeyboardModifiers modifiers = {});
    void click(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);

    // A click as it reaches a program busy with other events: the release
    // already waits in the event queue while the press is being handled, and
    // a handler that lets events run meets it then. Both come as the window
    // system's (spontaneous), which is what the program's input gate looks at.
    static void clickWithReleaseQueued(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton);

private:
    void moveInWindow(QPoint windowPoint);
    QPoint inWindow(QWidget* w, QPoint at);

    QPointer<QWindow> window_;
    QPoint at_;   // in the window
    Qt::MouseButton button_ = Qt::NoButton;
    bool pressedJustNow_ = false;
};

}  // namespace testkit
