/*
 * Runs one drag at a time between controls: a single shared manager keeps the source, the current
 * target and the last point, and a filter on the application feeds it mouse and key events while a
 * source is set. Filtered events and direct calls such as moveTo() join in deliver(), drop(),
 * pressKey() and releaseKey(). Handlers called on the way may end the drag or start another, so
 * the code tests source_ again after such calls or copies the state before them.
 */
#include "DragManager.h"

#include "Control.h"
#include "Form.h"
#include "KeyCodes.h"
#include "Keyboard.h"
#include "Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace ui {

namespace {

// Installed on the application object, so it sees an event before the watched object does; a true
// result stops the event there.
class DragFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return DragManager::instance().handleEvent(watched, event);
    }
};

QCursor dragCursor(const Control& source)
{
    const Picture icon = source.DragIcon();
    if (icon.isNull())
        return QCursor(Qt::DragMoveCursor);
    return QCursor(icon.pixmap());
}

bool belongsTo(const Control* c, const Form* form) { return c && c->form() == form; }

// The modifiers that choose how a drop works: Shift moves, Alt checks first.
constexpr int DropModeMask = vbShiftMask | vbAltMask;

}  // namespace

DragManager& DragManager::instance()
{
    static DragManager manager;
    return manager;
}

void DragManager::begin(Control& source)
{
    // A drag still in hand ends silently: its target gets neither a drop nor a leave.
    if (source_)
        finish();
    source_ = &source;
    target_ = nullptr;
    point_ = QPoint();
    // Installed once and kept: it lets everything through while no drag runs.
    if (!filter_ && QCoreApplication::instance()) {
        filter_ = new DragFilter;
        QCoreApplication::instance()->installEventFilter(filter_);
    }
    // The grab comes before any handler runs: if a key handler in tellModifiers() ends the drag,
    // finish() finds the grab and releases it.
    grab();
    tellModifiers(true);
}

void DragManager::tellModifiers(bool all)
{
    const int shift = Keyboard::shiftState();
    for (const auto& [keyCode, bit] : {std::pair{vbKeyShift, vbShiftMask}, std::pair{vbKeyMenu, vbAltMask}}) {
        if (!source_)
            return;   // a handler ended the drag
        const bool held = (shift & bit) != 0;
        // With Shift last heard as held and only Alt held now, the source gets KeyUp for Shift and
        // then KeyDown for Alt; an unchanged key is skipped.
        if (!all && held == ((told_ & bit) != 0))
            continue;
        // Recorded before the handler runs, so a nested call does not report the same change
        // twice.
        told_ = held ? told_ | bit : told_ & ~bit;
        if (held)
            source_->KeyDown(keyCode, shift);
        else
            source_->KeyUp(keyCode, shift);
    }
}

void DragManager::grab()
{
    QWidget* w = source_ ? source_->widget() : nullptr;
    // The headless platform of the tests has no pointer to grab.
    if (!w || !w->isVisible() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    w->grabMouse(dragCursor(*source_));
    grabbing_ = true;
}

void DragManager::releaseGrab()
{
    // The flag is set only by grab(), so a drag that never took the mouse does not release
    // somebody else's grab.
    if (!grabbing_)
        return;
    grabbing_ = false;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void DragManager::finish()
{
    // A source that goes away, or a new drag, drops what the old one asked for.
    whenEnded_ = nullptr;
    releaseGrab();
    source_ = nullptr;
    target_ = nullptr;
}

void DragManager::cancel() { end(false); }

void DragManager::drop() { end(true); }

// The drag is over before the target hears of it, so a handler that starts
// another drag starts afresh.
void DragManager::end(bool dropped)
{
    // These handlers may cancel the drag, so source_ is tested only after them.
    if (dropped)
        tellModifiers(false);
    if (!source_)
        return;
    Control* source = source_;
    Control* target = target_;
    const QPoint p = point_;
    // Moved out because finish() clears the member; a callback registered for a new drag by the
    // target's handler then stays separate from this one.
    std::function<void()> done = std::move(whenEnded_);
    finish();
    if (target) {
        if (dropped)
            target->DragDrop(source, p.x(), p.y());
        else
            target->DragOver(source, p.x(), p.y(), vbLeave);
    }
    if (done)
        done();
}

void DragManager::whenEnded(std::function<void()> done)
{
    if (source_)
        whenEnded_ = std::move(done);
}

void DragManager::deliver(Control* target, QPoint point)
{
    tellModifiers(false);
    if (!source_)
        return;
    Control* source = source_;
    // Going from A at (5, 7) to B at (1, 2) gives A a leave at (5, 7) and B an enter at (1, 2).
    // The state over comes only with the next move on B.
    if (target != target_) {
        Control* old = target_;
        const QPoint oldPoint = point_;
        target_ = target;
        point_ = point;
        if (old)
            old->DragOver(source, oldPoint.x(), oldPoint.y(), vbLeave);
        // The leave handler may have ended the drag, moved it on or removed the new target; the
        // enter is sent only if that target still stands.
        if (source_ && target && target_ == target)
            target->DragOver(source, point.x(), point.y(), vbEnter);
        return;
    }
    point_ = point;
    if (target)
        target->DragOver(source, point.x(), point.y(), vbOver);
}

void DragManager::moveTo(Control& target, int x, int y) { deliver(&target, QPoint(x, y)); }

void DragManager::moveToNothing() { deliver(nullptr, QPoint()); }

void DragManager::pressKey(int keyCode, int shift)
{
    if (!source_)
        return;
    Keyboard::noteKey(keyCode, true, shift);
    // The key itself tells the source about the modifier, so the next move finds told_ up to date
    // and does not repeat it.
    told_ = shift & DropModeMask;
    if (keyCode == vbKeyEscape) {
        cancel();
        return;
    }
    source_->KeyDown(keyCode, shift);
}

void DragManager::releaseKey(int keyCode, int shift)
{
    if (!source_)
        return;
    Keyboard::noteKey(keyCode, false, shift);
    told_ = shift & DropModeMask;
    source_->KeyUp(keyCode, shift);
}

void DragManager::repeatOver()
{
    if (!source_ || repeatQueued_)
        return;
    // Several requests before the timer fires give one DragOver.
    repeatQueued_ = true;
    QTimer::singleShot(0, [this] {
        // Cleared before the handler runs, so that the handler can ask for another repeat.
        repeatQueued_ = false;
        if (source_ && target_)
            target_->DragOver(source_, point_.x(), point_.y(), vbOver);
    });
}

void DragManager::dragIconChanged(Control* control)
{
    // Grabbing again is what changes the pointer's shape; without a grab there is none to change.
    if (control == source_ && grabbing_) {
        if (QWidget* w = source_->widget())
            w->grabMouse(dragCursor(*source_));
    }
}

void DragManager::forget(Control* control)
{
    if (control == source_) {
        finish();
        return;
    }
    // The drag goes on without a target, and the departed control is sent no leave.
    if (control == target_)
        target_ = nullptr;
}

void DragManager::forgetForm(Form* form)
{
    // The form can itself be the source, hence the second comparison.
    if (belongsTo(source_, form) || source_ == form) {
        finish();
        return;
    }
    if (belongsTo(target_, form) || target_ == form)
        target_ = nullptr;
}

bool DragManager::handleEvent(QObject* watched, QEvent* event)
{
    if (!source_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken where the window hands them to a control, not at the window:
        // a window that never saw the release would go on sending every
        // move to the control that took the press.
        if (watched->isWindowType())
            return false;
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The tracker of the keyboard state does not see the events taken here.
        Keyboard::noteModifiers(shiftFromQt(me->modifiers()));
        const QPoint global = me->globalPosition().toPoint();
        // The grab directs mouse events to the source's widget, so the control under the pointer
        // has to be looked up by screen position.
        QWidget* under = QApplication::widgetAt(global);
        Control* c = under ? Control::fromWidget(under) : nullptr;
        // A disabled control passes the drag to its nearest enabled container; if there is none,
        // the pointer counts as over nothing.
        while (c && !c->Enabled())
            c = c->container();
        if (!c) {
            deliver(nullptr, QPoint());
            return true;
        }
        QWidget* origin = c->coordinateOrigin();
        deliver(c, c->toEventUnits(origin->mapFromGlobal(global)));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Noted before drop(), which compares the keyboard state with what the source last heard.
        Keyboard::noteModifiers(shiftFromQt(static_cast<QMouseEvent*>(event)->modifiers()));
        drop();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = keyCodeFromQt(ke->key(), ke->modifiers());
        // A key held down repeats its KeyDown, but only the real release gives a KeyUp.
        if (ke->isAutoRepeat() && event->type() == QEvent::KeyRelease)
            return true;
        if (code == 0)
            return true;
        if (event->type() == QEvent::KeyPress)
            pressKey(code, Keyboard::shiftOfKeyEvent(ke));
        else
            releaseKey(code, Keyboard::shiftOfKeyEvent(ke));
        return true;
    }
    case QEvent::ShortcutOverride:
        // Esc and Enter must not click a window's Cancel or Default button mid-drag.
        event->accept();
        // Accepting the override makes Qt send the key as an ordinary KeyPress, which the case
        // above takes.
        return false;
    default:
        return false;
    }
}

}  // namespace ui
