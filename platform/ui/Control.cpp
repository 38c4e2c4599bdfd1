/*
 * Turns the raw events of Qt widgets into control events and keeps the properties that controls
 * share. A subclass builds its widget and calls attach, then addEventSource for inner widgets that
 * get events of their own; both enter the widget in a registry, where one shared event filter
 * finds the control and calls filterEvent. Position and size are held in twips, converted to the
 * container's units in the accessors and to pixels when applied to the widget. Several flags carry
 * state from one event to the next, so the order of steps in filterEvent matters. saveDesign and
 * restoreDesign take and put back a snapshot of the properties.
 */
#include "Control.h"

#include "DragManager.h"
#include "Fonts.h"
#include "Form.h"
#include "KeyCodes.h"
#include "Keyboard.h"
#include "Twips.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

// Maps a watched widget to its control. As a function-local static it exists before its first use,
// whatever the order of initialisation.
QHash<const QObject*, Control*>& registry()
{
    static QHash<const QObject*, Control*> map;
    return map;
}

// One filter object for every control's widgets.
class ControlEventFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Control* c = registry().value(watched);
        // A widget whose entry is already gone gets its events unfiltered.
        return c ? c->filterEvent(watched, event) : false;
    }
};

ControlEventFilter& eventFilter()
{
    static auto* filter = new ControlEventFilter;  // lives as long as the process
    return *filter;
}

// Codes without a case give the arrow. updateCursor deals with vbDefault and vbCustom before it
// calls this.
Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case vbArrow: return Qt::ArrowCursor;
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    }
    return Qt::ArrowCursor;
}

// A key event that a focused control below did not use travels up its
// parents; it belongs to the focused control alone.
bool cameFromDescendant(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return w && focus && focus != w && w->isAncestorOf(focus);
}

}  // namespace

Control::Control(Control* parent, QString name)
    : FormMember(parent ? parent->form() : nullptr, std::move(name)), container_(parent)
{
    Keyboard::installTracker();
}

// self is stored but not used here, so it may still be under construction.
Control::Control(Form* self, QString name) : FormMember(nullptr, std::move(name))
{
    form_ = self;
    Keyboard::installTracker();
}

Control::~Control()
{
    DragManager::instance().forget(this);
    // Entries go before the widget is deleted, so events sent during its destruction no longer
    // find this control. Further sources are only unregistered, not deleted.
    for (auto& s : sources_)
        if (s)
            registry().remove(s.data());
    if (widget_) {
        registry().remove(widget_.data());
        delete widget_.data();
    }
}

// Takes the widget as the control's main one; the destructor deletes it. The widget must be
// complete enough to have its size, because geometry_ is first read from it.
void Control::attach(QWidget* w)
{
    widget_ = w;
    if (container_ && w->parentWidget() == nullptr)
        w->setParent(container_->childHost());
    registry().insert(w, this);
    // A later widget may get the same address and must not be taken for this control's.
    QObject::connect(w, &QObject::destroyed, [w] { registry().remove(w); });
    w->installEventFilter(&eventFilter());
    // Without tracking, Qt reports moves only while a button is down, and MouseMove is raised for
    // plain moves too.
    w->setMouseTracking(true);
    // A press on a label is the label's, not its frame's or form's as well.
    w->setAttribute(Qt::WA_NoMousePropagation);
    if (w->parentWidget()) {
        geometry_ = QRect(toTwips(w->pos()), toTwips(w->size()));
        // Qt keeps a widget hidden when it is put into a parent that is already on screen, so it
        // has to be shown explicitly.
        w->setVisible(true);
    }
}

// Registers an inner widget, such as a combo's line edit, whose events count as this control's.
// Since its mouse events do not propagate, the outer widget does not raise them a second time.
void Control::addEventSource(QWidget* source)
{
    sources_.emplace_back(source);
    registry().insert(source, this);
    QObject::connect(source, &QObject::destroyed, [source] { registry().remove(source); });
    source->installEventFilter(&eventFilter());
    source->setMouseTracking(true);
    source->setAttribute(Qt::WA_NoMousePropagation);
}

// Climbs from the widget to the nearest registered ancestor, so an unregistered inner part still
// leads to its control. Gives null for null or when nothing up the chain is registered.
Control* Control::fromWidget(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (Control* c = registry().value(p))
            return c;
    }
    return nullptr;
}

int Control::scaleUnit() const { return container_ ? container_->scaleUnit() : 1; }
int Control::eventUnit() const { return container_ ? container_->scaleUnit() : 1; }

// A container unit of 1 means twips, any other value means pixels. The container's scale counts,
// not the control's own, because a position is measured inside the container.
int Control::toUnits(int twips) const
{
    const int unit = container_ ? container_->scaleUnit() : 1;
    return unit == 1 ? twips : toPixels(twips);
}

int Control::fromUnits(int units) const
{
    const int unit = container_ ? container_->scaleUnit() : 1;
    // The unit is the number of twips in one container unit: with a unit of 15, 10 becomes 150
    // twips.
    return units * unit;
}

// Mouse positions arrive in pixels, so here it is the twips case that needs converting.
QPoint Control::toEventUnits(QPoint px) const
{
    const int unit = eventUnit();
    return unit == 1 ? toTwips(px) : px;
}

QPoint Control::fromEventUnits(QPoint units) const
{
    const int unit = eventUnit();
    return unit == 1 ? toPixels(units) : units;
}

int Control::Left() const
{
    touch();
    return toUnits(geometry_.x());
}
int Control::Top() const
{
    touch();
    return toUnits(geometry_.y());
}
int Control::Width() const
{
    touch();
    return toUnits(geometry_.width());
}
int Control::Height() const
{
    touch();
    return toUnits(geometry_.height());
}

void Control::setLeft(int left)
{
    touch();
    geometry_.moveLeft(fromUnits(left));
    applyGeometry();
}

void Control::setTop(int top)
{
    touch();
    geometry_.moveTop(fromUnits(top));
    applyGeometry();
}

void Control::setWidth(int width)
{
    touch();
    geometry_.setWidth(std::max(0, fromUnits(width)));
    applyGeometry();
}

void Control::setHeight(int height)
{
    touch();
    geometry_.setHeight(std::max(0, fromUnits(height)));
    applyGeometry();
}

// A negative top, width or height means "leave as it is", so Move(100, -1, 300, -1) changes left
// and width only. left is taken as given, even when negative.
void Control::Move(int left, int top, int width, int height)
{
    touch();
    geometry_.moveLeft(fromUnits(left));
    if (top >= 0)
        geometry_.moveTop(fromUnits(top));
    if (width >= 0)
        geometry_.setWidth(fromUnits(width));
    if (height >= 0)
        geometry_.setHeight(fromUnits(height));
    applyGeometry();
}

// The one place where geometry_ reaches the widget. The accessors read geometry_ and not the
// widget, so rounding to pixels does not creep into the stored values.
void Control::applyGeometry()
{
    if (widget_)
        widget_->setGeometry(toPixels(geometry_));
}

bool Control::Visible() const
{
    touch();
    return visible_;
}

void Control::setVisible(bool visible)
{
    touch();
    // Holds what the program asked for. The widget can differ from it while it is ghosted or out
    // of reach.
    visible_ = visible;
    if (!widget_)
        return;
    // A control that took a press keeps the pointer until the release, as on
    // Windows; a hidden Qt widget would lose the release. So while the button
    // is down the control only stops painting, and hides at the release.
    if (!visible && pressedInside_ && widget_->isVisible()) {
        setGhosted(true);
        return;
    }
    // Showing the control again during the press must also make it paint again.
    setGhosted(false);
    widget_->setVisible(visible && !outOfReach_);
}

// A second reason to be hidden, kept apart from visible_: Visible() still answers true while this
// hides the widget, and clearing it brings back only a control that is meant to be visible.
void Control::setOutOfReach(bool on)
{
    if (outOfReach_ == on)
        return;
    outOfReach_ = on;
    // A ghosted widget is left alone, as it still waits for the release.
    if (widget_ && !ghosted_)
        widget_->setVisible(visible_ && !on);
}

// Full transparency stops the painting while Qt still counts the widget as visible and sends it
// the mouse release.
void Control::setGhosted(bool on)
{
    if (ghosted_ == on || !widget_)
        return;
    ghosted_ = on;
    if (on) {
        auto* effect = new QGraphicsOpacityEffect(widget_);
        effect->setOpacity(0.0);
        widget_->setGraphicsEffect(effect);
    } else {
        // QWidget deletes the old effect itself.
        widget_->setGraphicsEffect(nullptr);
    }
}

bool Control::Enabled() const
{
    touch();
    return enabled_;
}

void Control::setEnabled(bool enabled)
{
    touch();
    // Kept separately, because the widget's own state also reads as disabled when a parent is
    // disabled.
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

QString Control::Tag() const
{
    touch();
    return tag_;
}

void Control::setTag(const QString& tag)
{
    touch();
    tag_ = tag;
}

QString Control::ToolTipText() const
{
    touch();
    return widget_ ? widget_->toolTip() : QString();
}

void Control::setToolTipText(const QString& text)
{
    touch();
    if (widget_)
        widget_->setToolTip(text);
}

void Control::SetFocus()
{
    touch();
    // This reason is not among those raiseFocusEvent ignores, so GotFocus is raised, and it does
    // not make the control wait for a press.
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const { return widget_ && widget_->hasFocus(); }

void Control::ZOrder(int position)
{
    touch();
    if (!widget_)
        return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

void Control::Refresh()
{
    touch();
    // Only schedules a repaint; it happens when control returns to the event loop.
    if (widget_)
        widget_->update();
}

Color Control::BackColor() const
{
    touch();
    // Until a colour has been set, the answer comes from the palette the widget paints with.
    if (hasBack_ || !widget_)
        return back_;
    return fromQColor(widget_->palette().color(widget_->backgroundRole()));
}

int Control::TextWidth(const QString& text) const
{
    touch();
    // The result is in twips, even when the container measures in pixels.
    return toTwips(QFontMetrics(font()).horizontalAdvance(text));
}

void Control::setBackColor(Color color)
{
    touch();
    hasBack_ = true;
    back_ = color;
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    const QColor c = toQColor(color);
    // Widgets differ in the role they fill their background from, so the colour goes into all
    // three.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    widget_->setPalette(p);
    // A plain widget does not paint its Window colour unless this is on.
    widget_->setAutoFillBackground(true);
}

Color Control::ForeColor() const
{
    touch();
    if (hasFore_ || !widget_)
        return fore_;
    return fromQColor(widget_->palette().color(widget_->foregroundRole()));
}

void Control::setForeColor(Color color)
{
    touch();
    hasFore_ = true;
    fore_ = color;
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    const QColor c = toQColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget_->setPalette(p);
}

void Control::setFont(const QString& name, double points, bool bold, bool italic, bool underline)
{
    touch();
    if (widget_)
        widget_->setFont(Fonts::font(name, points, bold, italic, underline));
}

QFont Control::font() const { return widget_ ? widget_->font() : QFont(); }

int Control::MousePointer() const { return mousePointer_; }

void Control::setMousePointer(int pointer)
{
    touch();
    mousePointer_ = pointer;
    updateCursor();
}

void Control::setMouseIcon(const Picture& icon)
{
    touch();
    mouseIcon_ = icon;
    updateCursor();
}

void Control::updateCursor()
{
    if (!widget_)
        return;
    QCursor cursor;
    // Turns false for vbDefault and for a custom pointer without a picture; unsetCursor then lets
    // the parent's cursor show through.
    bool set = true;
    if (mousePointer_ == vbDefault)
        set = false;
    else if (mousePointer_ == vbCustom)
        set = !mouseIcon_.isNull(), cursor = QCursor(mouseIcon_.pixmap());
    else
        cursor = QCursor(cursorShape(mousePointer_));
    // Inner widgets are included because one with a cursor of its own, like the I-beam of a line
    // edit, would hide the outer widget's.
    std::vector<QWidget*> targets{widget_.data()};
    for (auto& s : sources_)
        if (s)
            targets.push_back(s.data());
    for (QWidget* w : targets) {
        if (set)
            w->setCursor(cursor);
        else
            w->unsetCursor();
    }
}

Picture Control::DragIcon() const
{
    touch();
    return dragIcon_;
}

void Control::setDragIcon(const Picture& icon)
{
    touch();
    dragIcon_ = icon;
    DragManager::instance().dragIconChanged(this);
}

// Ending or cancelling works only for the control that is being dragged, so it cannot stop another
// control's drag. Action codes other than begin and end cancel.
void Control::Drag(int action)
{
    touch();
    auto& dm = DragManager::instance();
    switch (action) {
    case vbBeginDrag: dm.begin(*this); break;
    case vbEndDrag:
        if (dm.source() == this)
            dm.drop();
        break;
    default:
        if (dm.source() == this)
            dm.cancel();
        break;
    }
}

// A key that one of this control's widgets ignored travels on to the
// control's outer widgets as the same event. The focus test above misses it
// when the handler moved the focus (a dialog): the event itself tells.
bool Control::isPropagatedKey(const QEvent* event, const QWidget* w) const
{
    return event == keyEvent_ && keyWidget_ && w && w != keyWidget_ && w->isAncestorOf(keyWidget_);
}

// Focus that comes and goes with the window's activation or a pop-up menu
// stays with the control as far as its handlers know: only a move of the
// focus within the window raises GotFocus or LostFocus.
void Control::raiseFocusEvent(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (event->type() == QEvent::FocusOut) {
        LostFocus();
        return;
    }
    // Focus given by a press that is still on its way to this control.
    pressAwaited_ = reason == Qt::MouseFocusReason;
    GotFocus();
}

// Raises the control's events before the widget reacts to the Qt event itself. False lets the
// widget go on with it; true swallows it, which happens for a move during a drag, a release that
// is held back and a key whose handler set its code to 0.
bool Control::filterEvent(QObject* watched, QEvent* event)
{
    if (quiet())
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Converts a point from the widget that got the event to the control's origin, going through
    // the window because neither widget need contain the other. If the source sits at (30,10) in
    // the window and the origin at (20,10), the point (3,2) becomes (33,12) - (20,10) = (13,2),
    // still in pixels.
    auto localPoint = [&](const QPointF& pos) {
        QPoint p = pos.toPoint();
        QWidget* origin = coordinateOrigin();
        if (w && origin && w != origin)
            p = w->mapTo(origin->window(), p) - origin->mapTo(origin->window(), QPoint(0, 0));
        return toEventUnits(p);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = localPoint(me->position());
        pressedInside_ = true;
        pressAwaited_ = false;
        // The held release follows once the press has been handled (posted
        // events run after the current one).
        if (heldRelease_ && heldReleaseTarget_)
            QCoreApplication::postEvent(heldReleaseTarget_, heldRelease_.release());
        // Something is left here only when the target of the held release is gone; that release is
        // dropped.
        heldRelease_.reset();
        MouseDown(buttonFromQt(me->button()), shiftFromQt(me->modifiers()), p.x(), p.y());
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = localPoint(me->position());
        MouseMove(buttonsFromQt(me->buttons()), shiftFromQt(me->modifiers()), p.x(), p.y());
        // A drag begun by the handler owns the pointer from here on; the
        // widget must not treat this move as a drag-select of its own.
        if (DragManager::instance().isActive())
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Focus by mouse comes before the press is delivered. If the GotFocus handler runs an
        // event loop, such as a dialog's, the release can overtake the press; it is held until the
        // press has been seen.
        if (pressAwaited_) {
            // A copy is needed, because Qt's event does not outlive its delivery.
            heldRelease_.reset(me->clone());
            heldReleaseTarget_ = watched;
            return true;
        }
        const QPoint p = localPoint(me->position());
        // The flag is cleared before MouseUp runs, so a handler that hides the control hides it at
        // once instead of ghosting it; the old value is still needed for the click test.
        const bool wasPressed = pressedInside_;
        pressedInside_ = false;
        MouseUp(buttonFromQt(me->button()), shiftFromQt(me->modifiers()), p.x(), p.y());
        // Hidden during the press and not shown again by the handler.
        if (ghosted_ && !visible_) {
            setGhosted(false);
            if (widget_)
                widget_->setVisible(false);
        }
        // A click needs the left button, a press that began here and a release still inside the
        // widget: pressing, dragging off and letting go gives MouseUp but no Click.
        if (clickOnRelease() && wasPressed && me->button() == Qt::LeftButton && w
            && w->rect().contains(me->position().toPoint()))
            Click();
        break;
    }
    // Qt sends this in place of the second press. pressedInside_ stays false, so the second
    // release raises MouseUp without another Click.
    case QEvent::MouseButtonDblClick: DblClick(); break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (cameFromDescendant(w) || isPropagatedKey(ke, w))
            break;
        // Noted before the handlers run, since they may move the focus, and isPropagatedKey must
        // still recognise the event when it reaches an outer widget.
        keyEvent_ = ke;
        keyWidget_ = w;
        const int code = keyCodeFromQt(ke->key(), ke->modifiers());
        // Keys that map to code 0 raise no KeyDown, but they can still raise KeyPress through
        // their text.
        if (code)
            KeyDown(code, Keyboard::shiftOfKeyEvent(ke));
        const QString text = ke->text();
        // KeyPress is for single printable characters, Enter and Backspace. Tab (9) and Esc (27)
        // are below 32 and raise KeyDown alone.
        if (text.size() == 1 && (text[0].unicode() >= 32 || text[0] == u'\r' || text[0] == u'\b')) {
            int ascii = text[0].unicode();
            KeyPress(ascii);
            // The handler can change the code; 0 keeps the character from the widget.
            if (ascii == 0)
                return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // While a key is held, Qt sends repeated pairs of release and press. Skipping the repeats
        // leaves one KeyUp, at the real release.
        if (ke->isAutoRepeat() || cameFromDescendant(w) || isPropagatedKey(ke, w))
            break;
        keyEvent_ = ke;
        keyWidget_ = w;
        const int code = keyCodeFromQt(ke->key(), ke->modifiers());
        if (code)
            KeyUp(code, Keyboard::shiftOfKeyEvent(ke));
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus events of further sources are passed over, so focus is reported for the main
        // widget alone.
        if (watched == widget_)
            raiseFocusEvent(event);
        break;
    default: break;
    }
    return false;
}

// Takes the snapshot that restoreDesign returns to. Subclasses call this first and then add their
// own properties; tool tip and font are read from the widget, which is where they are kept.
void Control::saveDesign()
{
    design_.geometry = geometry_;
    design_.visible = visible_;
    design_.enabled = enabled_;
    design_.tag = tag_;
    design_.toolTip = widget_ ? widget_->toolTip() : QString();
    design_.dragIcon = dragIcon_;
    design_.mouseIcon = mouseIcon_;
    design_.mousePointer = mousePointer_;
    design_.hasBack = hasBack_;
    design_.hasFore = hasFore_;
    design_.back = back_;
    design_.fore = fore_;
    design_.font = font();
}

void Control::restoreDesign()
{
    geometry_ = design_.geometry;
    applyGeometry();
    // The qualified call uses this class's version even if a subclass overrides it.
    Control::setVisible(design_.visible);
    setEnabled(design_.enabled);
    tag_ = design_.tag;
    if (widget_) {
        widget_->setToolTip(design_.toolTip);
        widget_->setFont(design_.font);
    }
    dragIcon_ = design_.dragIcon;
    mouseIcon_ = design_.mouseIcon;
    mousePointer_ = design_.mousePointer;
    updateCursor();
    // Needed when a colour was set that the design did not have. The fresh palette wipes both
    // colours, so this has to come before the design's own are put back: if only ForeColor was
    // added, the design's BackColor is lost here and set again below.
    if (widget_ && ((hasBack_ && !design_.hasBack) || (hasFore_ && !design_.hasFore))) {
        widget_->setPalette(QPalette());
        widget_->setAutoFillBackground(opaqueByDefault());
    }
    // Cleared first, so that a colour the design lacks is read from the palette again.
    hasBack_ = hasFore_ = false;
    if (design_.hasBack)
        setBackColor(design_.back);
    if (design_.hasFore)
        setForeColor(design_.fore);
}

}  // namespace ui
