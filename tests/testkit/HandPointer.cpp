/*
 * Sends mouse events to a widget's top-level window rather than to the widget, so that Qt itself
 * picks the receiver. The window and the last point sent to it are kept between calls, and moveTo
 * starts from that point. press stores the button, which release uses again, and sets a flag that
 * the next moveTo uses up for its slow start.
 */
#include "tests/testkit/HandPointer.h"

#include <QApplication>
#include <QMetaObject>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace testkit {

namespace {

// Steps of the pointer once it is on its way.
constexpr int StepPixels = 6;

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

QPoint HandPointer::inWindow(QWidget* w, QPoint at)
{
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    // A point kept from another window means nothing in this one, so the pointer counts as being
    // at the target already, and no move is sent.
    if (window != window_) {
        window_ = window;
        at_ = w->mapTo(top, at);
    }
    return w->mapTo(top, at);
}

void HandPointer::press(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    const QPoint p = inWindow(w, at);
    if (p != at_)
        QTest::mouseMove(window_, p);
    at_ = p;
    button_ = button;
    pressedJustNow_ = true;
    QTest::mousePress(window_, button, modifiers, p);
}

void HandPointer::moveTo(QWidget* w, QPoint at)
{
    const QPoint to = inWindow(w, at);
    if (pressedJustNow_) {
        pressedJustNow_ = false;
        // A hand's first moves after a press: a pixel, then another.
        const QPoint d = to - at_;
        // Sideways wins: d = (20, -5) gives (1, 0), and only d = (0, -5) gives (0, -1).
        const QPoint nudge(sign(d.x()), d.x() == 0 ? sign(d.y()) : 0);
        for (int i = 0; i < 2 && at_ != to; ++i)
            moveInWindow(at_ + (nudge.isNull() ? QPoint(0, 1) : nudge));
    }
    while (at_ != to) {
        const QPoint d = to - at_;
        // Each axis is limited on its own: d = (15, 4) goes (6, 4), (6, 0), (3, 0).
        moveInWindow(at_ + QPoint(std::clamp(d.x(), -StepPixels, StepPixels), std::clamp(d.y(), -StepPixels, StepPixels)));
    }
}

void HandPointer::jumpTo(QWidget* w, QPoint at)
{
    pressedJustNow_ = false;
    moveInWindow(inWindow(w, at));
}

void HandPointer::moveInWindow(QPoint windowPoint)
{
    at_ = windowPoint;
    QTest::mouseMove(window_, at_);
}

void HandPointer::release(Qt::KeyboardModifiers modifiers)
{
    pressedJustNow_ = false;
    QTest::mouseRelease(window_, button_, modifiers, at_);
    button_ = Qt::NoButton;
}

void HandPointer::click(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    press(w, at, modifiers, button);
    release(modifiers);
}

void HandPointer::clickWithReleaseQueued(QWidget* w, QPoint at, Qt::MouseButton button)
{
    // A posted event reaches its widget as one the program sent itself; the
    // queue holds the delivery of the window system's release instead.
    QPointer<QWidget> target(w);
    // Queued before the press, so that an event loop run by the press handler already finds it;
    // the handler may also delete the widget, hence the QPointer.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, at, button] {
            if (target)
                QTest::mouseRelease(target, button, {}, at);
        },
        Qt::QueuedConnection);
    QTest::mousePress(w, button, {}, at);
    QCoreApplication::processEvents();
}

}  // namespace testkit
