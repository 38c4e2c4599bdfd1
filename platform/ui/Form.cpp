/*
 * Drives a top-level Qt widget as a program window that can be loaded, shown modally, unloaded and
 * put back to a recorded design state. Calls from the program change fields such as outer_ and
 * borderStyle_, which applyGeometry() and applyWindowFlags() push to the widget. Qt events travel
 * the other way: the nested Window forwards them to the form, which updates its fields and raises
 * the Form_ handlers. Flags such as applying_, restoring_ and loaded_ keep the two directions
 * apart, so a change made here is not taken for one by the user. Many accessors call touch()
 * first, so using an unloaded form loads it.
 */
#include "Form.h"

#include "CommandButton.h"
#include "DragManager.h"
#include "Menu.h"
#include "PopupMenus.h"
#include "Twips.h"
#include "UiError.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {

// Frame sizes seen on a shown window, per kind of border; before a window of
// that kind has been shown, a Windows 95 frame is assumed (4-pixel border,
// 19-pixel caption).
QMargins& seenMargins(bool toolWindow)
{
    // QMargins takes left, top, right, bottom, so the top of 23 is the 4-pixel border plus the
    // 19-pixel caption. Both values are shared by all forms and are overwritten by frameMargins()
    // once a real frame has been measured.
    static QMargins normal(4, 23, 4, 4);
    static QMargins tool(4, 19, 4, 4);
    return toolWindow ? tool : normal;
}

bool isToolStyle(int style) { return style == vbFixedToolWindow || style == vbSizableToolWindow; }

}  // namespace

// Hands Qt's window events to the form. After detach() the form pointer is null and events no
// longer reach the form, which matters while the form is being destroyed.
class Form::Window : public QWidget {
public:
    explicit Window(Form* form) : form_(form) {}
    void detach() { form_ = nullptr; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (form_)
            form_->windowResized();
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        if (form_)
            form_->windowMoved();
    }
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        // Spontaneous show events come from the window system, for instance when a minimised
        // window is restored; only shows made by the program count.
        if (form_ && !e->spontaneous())
            form_->windowShown();
    }
    void hideEvent(QHideEvent* e) override
    {
        QWidget::hideEvent(e);
        // A minimise by the user may arrive as a spontaneous hide; passing it on would end a modal
        // loop through windowHidden().
        if (form_ && !e->spontaneous())
            form_->windowHidden();
    }
    void closeEvent(QCloseEvent* e) override
    {
        // An accepted close would make Qt hide the window at once. The event is refused so that
        // Unload() decides, since its handlers may cancel.
        e->ignore();
        if (form_)
            form_->closeRequested();
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        if (!form_)
            return;
        if (e->type() == QEvent::WindowStateChange)
            form_->windowStateChanged();
        else if (e->type() == QEvent::ActivationChange)
            form_->windowActivated(isActiveWindow());
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The temporary painter is gone at the end of this statement, so it is no longer active on
        // the widget when Form_Paint runs.
        if (form_ && form_->hasOwnBackColor())
            QPainter(this).fillRect(rect(), toQColor(form_->ownBackColor()));
        QWidget::paintEvent(e);
        if (form_)
            form_->windowPainted();
    }

private:
    Form* form_;
};

Form::Form(QString name) : Control(this, std::move(name))
{
    window_ = new Window(this);
    window_->setObjectName(Name());
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new QWidget(window_);
    layout->addWidget(client_);
    attach(window_);
    addEventSource(client_);
    keeper_ = new FrameButtonsKeeper(*window_);
    // Set directly: setVisible(false) would go through Hide() and load the form before the
    // subclass exists, running the empty design() and marking the form as designed.
    visible_ = false;
    applyWindowFlags();
    applyGeometry();
}

Form::~Form()
{
    // Detaching comes before hiding, because the hide event would otherwise call back into a form
    // whose subclass part is already destroyed.
    window_->detach();
    window_->hide();
    DragManager::instance().forgetForm(this);
    if (modalLoop_)
        modalLoop_->quit();
    // Members still registered here outlive the form; with form_ cleared, their destructors do not
    // call unregisterMember() on it.
    for (FormMember* m : members_)
        m->form_ = nullptr;
    members_.clear();
    // The form is a member too: its base destructor runs after members_ is destroyed and must not
    // try to unregister from it.
    form_ = nullptr;
}

void Form::registerMember(FormMember* member) { members_.push_back(member); }

void Form::unregisterMember(FormMember* member)
{
    // Members registered last go first (menu elements): look from the end.
    const auto found = std::find(members_.rbegin(), members_.rend(), member);
    // base() of a reverse iterator points one past its element, so the iterator is stepped on
    // first. With members a, b, c and b sought, found.base() is at c and std::next(found).base()
    // is at b.
    if (found != members_.rend())
        members_.erase(std::next(found).base());
}

// ---- lifetime ----

void Form::autoLoad()
{
    // loading_ lets design() and Form_Load touch controls without starting a second load;
    // unloading_ and restoring_ do the same for the way back.
    if (!loaded_ && !loading_ && !unloading_ && !restoring_)
        Load();
}

void Form::Load()
{
    if (loaded_ || loading_ || unloading_)
        return;
    loading_ = true;
    try {
        if (!designed_) {
            // designing_ makes quiet() true for the members, so setting design values raises no
            // events. designed_ is set only after everything is saved, so a design() that throws
            // is run again at the next load.
            designing_ = true;
            design();
            designing_ = false;
            saveDesign();
            // The loops walk copies of members_, since a member registered from inside a call
            // could reallocate the vector.
            for (FormMember* m : std::vector<FormMember*>(members_))
                m->saveDesign();
            designed_ = true;
        }
        // Set before formLoaded() and Form_Load run, so a size change made in them already raises
        // Form_Resize.
        loaded_ = true;
        // No real size equals (-1, -1), so the first size compared after a load always counts as
        // new.
        lastClient_ = QSize(-1, -1);
        firstShowPending_ = true;
        for (FormMember* m : std::vector<FormMember*>(members_))
            m->formLoaded();
        Form_Load();
    } catch (...) {
        loading_ = false;
        designing_ = false;
        throw;
    }
    loading_ = false;
}

void Form::Show(int modal)
{
    autoLoad();
    // A Show() made from design() or formUnloaded() finds the form not loaded and is ignored.
    if (!loaded_)
        return;
    if (modal == vbModal) {
        // Only a window that is up without a modal loop is refused.
        if (isShown() && !modalLoop_)
            throw UiError(400, "Form already displayed; can't show modally: " + Name().toStdString());
        dialogs().runModal(*this);
        return;
    }
    showWindow();
}

void Form::showWindow()
{
    keeper_->programShows();
    window_->show();
    // The headless platform of the tests cannot raise windows and says so.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window_->raise();
    window_->activateWindow();
    // windowShown() sets this as well, but show() on a window that is already visible sends no
    // show event.
    Control::setVisible(true);
}

// Blocks in a nested event loop until Hide(), Unload(), a hide event or the form's destructor
// quits it.
void Form::runModalLoop()
{
    autoLoad();
    if (!loaded_)
        return;
    const bool wasShown = window_->isVisible();
    // Qt ignores a change of modality while the window is visible, so the window is hidden first
    // and shown again below.
    if (wasShown)
        window_->hide();
    window_->setWindowModality(Qt::ApplicationModal);
    showWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    // Handlers run by showing the window may already have hidden or unloaded the form. modalLoop_
    // was still null then, so nothing would quit the loop and exec() would not return.
    if (isShown())
        loop.exec();
    modalLoop_ = nullptr;
    if (window_->isVisible()) {
        // A modal show ends when the window is hidden; reaching this with the
        // window up means the loop was told to quit by the form's end.
        window_->hide();
    }
    window_->setWindowModality(Qt::NonModal);
}

void Form::present()
{
    autoLoad();
    if (loaded_)
        showWindow();
}

bool Form::isShown() const { return window_ && window_->isVisible(); }

void Form::Hide()
{
    // Hiding an unloaded form loads it first, so Form_Load runs although no window appears.
    autoLoad();
    Control::setVisible(false);
    window_->hide();
    if (modalLoop_)
        modalLoop_->quit();
}

// Form_QueryUnload is asked first and Form_Unload second; a cancel from either leaves the form
// loaded and its window as it is. A form that is not loaded, or is already unloading, counts as
// done and gives true.
bool Form::Unload(int unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    bool cancel = false;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel)
        return false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    unloading_ = true;
    DragManager::instance().forgetForm(this);
    window_->hide();
    if (modalLoop_)
        modalLoop_->quit();
    // While restoring_ is set, quiet() is true and the window's resize, move, paint and activation
    // reports are ignored, so putting values back raises no handlers.
    restoring_ = true;
    for (FormMember* m : std::vector<FormMember*>(members_)) {
        // The copy protects the loop and this search protects the pointer: a member destroyed
        // during an earlier step has left members_ and must not be called.
        if (std::find(members_.begin(), members_.end(), m) != members_.end())
            m->restoreDesign();
    }
    restoreDesign();
    restoring_ = false;
    // loaded_ falls while unloading_ still holds, so a member touched from formUnloaded() does not
    // load the form again.
    loaded_ = false;
    for (FormMember* m : std::vector<FormMember*>(members_)) {
        if (std::find(members_.begin(), members_.end(), m) != members_.end())
            m->formUnloaded();
    }
    unloading_ = false;
    return true;
}

void Form::setVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void Form::ZOrder(int position)
{
    autoLoad();
    if (position == 0) {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            window_->raise();
    } else {
        window_->lower();
    }
}

// The form's own back colour is painted by its window, never put into a
// palette: a palette set on the form would spread to every control on it
// that has none of its own (trees, lists, buttons, labels).
void Form::setBackColor(Color color)
{
    touch();
    noteBackColor(color);
    // The client area fills its own background only when it has a picture; otherwise the colour
    // painted by the window shows through it.
    client_->setAutoFillBackground(!picture_.isNull());
    window_->update();
}

// ---- window properties ----

QString Form::Caption() const
{
    touch();
    return window_->windowTitle();
}

void Form::setCaption(const QString& caption)
{
    touch();
    window_->setWindowTitle(caption);
}

void Form::setBorderStyle(int style)
{
    touch();
    borderStyle_ = style;
    // The border style decides the flags, the frame margins and whether the size is fixed, so both
    // the flags and the geometry are worked out again.
    applyWindowFlags();
    applyGeometry();
}

void Form::setShowInTaskbar(bool show)
{
    touch();
    showInTaskbar_ = show;
    applyWindowFlags();
}

void Form::setMaxButton(bool on)
{
    touch();
    maxButton_ = on;
    applyWindowFlags();
}

void Form::setMinButton(bool on)
{
    touch();
    minButton_ = on;
    applyWindowFlags();
}

void Form::setControlBox(bool on)
{
    touch();
    controlBox_ = on;
    applyWindowFlags();
}

void Form::setTopMost(bool on)
{
    touch();
    topMost_ = on;
    applyWindowFlags();
}

// Builds the flags afresh from the properties. A vbFixedToolWindow with a control box, for
// example, becomes Qt::Tool with title, system menu and close button, and gets no minimise or
// maximise button even if minButton_ and maxButton_ are true.
void Form::applyWindowFlags()
{
    // A dialog stays a dialog when it has no task-bar button: its window
    // belongs to the program's window group and no task bar lists it.
    Qt::WindowFlags f;
    if (borderStyle_ == vbFixedDialog)
        f = Qt::Dialog;
    else if (isToolStyle(borderStyle_) || !showInTaskbar_)
        f = Qt::Tool;
    else
        f = Qt::Window;
    if (borderStyle_ == vbBSNone) {
        f |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint turns off Qt's default title bar hints, so the window asks just for
        // the parts named here.
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (controlBox_) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            const bool dialogLike = borderStyle_ == vbFixedDialog || isToolStyle(borderStyle_);
            if (minButton_ && !dialogLike)
                f |= Qt::WindowMinimizeButtonHint;
            if (maxButton_ && !dialogLike)
                f |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (topMost_)
        f |= Qt::WindowStaysOnTopHint;
    // setWindowFlags() hides a visible window, so unchanged flags return early and a window that
    // was visible is shown again afterwards.
    if (window_->windowFlags() == f)
        return;
    const bool visible = window_->isVisible();
    window_->setWindowFlags(f);
    if (visible)
        window_->show();
}

int Form::WindowState() const
{
    touch();
    const auto s = window_->windowState();
    // Qt can hold both bits for a window minimised while maximised; minimised is tested first and
    // wins.
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state)
{
    touch();
    // The program may minimise a window that has no minimise button; only
    // the program's own state counts, not a late report of an older one.
    keeper_->setProgramMinimized(state == vbMinimized);
    // Both bits are cleared first, so vbNormal needs no branch of its own and other state bits are
    // kept.
    Qt::WindowStates s = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    window_->setWindowState(s);
}

void Form::setIcon(const ui::Picture& icon)
{
    touch();
    window_->setWindowIcon(icon.icon());
}

void Form::setPicture(const ui::Picture& picture)
{
    touch();
    picture_ = picture;
    QPalette p = client_->palette();
    // Without a picture the brush goes back to the window's own, and the client area stops filling
    // itself.
    if (picture.isNull())
        p.setBrush(QPalette::Window, window_->palette().brush(QPalette::Window));
    else
        p.setBrush(QPalette::Window, QBrush(picture.pixmap()));
    client_->setPalette(p);
    client_->setAutoFillBackground(!picture.isNull());
}

void Form::setScaleMode(int mode)
{
    touch();
    // A mode other than vbPixels is taken as twips.
    scaleMode_ = mode == vbPixels ? vbPixels : vbTwips;
}

int Form::scaleUnit() const { return scaleMode_ == vbPixels ? TwipsPerPixel : 1; }

Control* Form::ActiveControl() const
{
    QWidget* focus = QApplication::focusWidget();
    // Focus in another window, or nowhere, gives nullptr; so does focus on a widget that belongs
    // to the form itself rather than to a control.
    if (!focus || focus->window() != window_)
        return nullptr;
    Control* c = Control::fromWidget(focus);
    return c == this ? nullptr : c;
}

void Form::PopupMenu(Menu& menu)
{
    autoLoad();
    PopupMenus::popup(menu);
}

QMenuBar* Form::menuBar()
{
    // Made on first use and put at layout index 0, above the client area. It stays hidden until
    // updateMenuBar() finds a visible action, so an empty bar takes no height.
    if (!menuBar_) {
        menuBar_ = new QMenuBar(window_);
        static_cast<QVBoxLayout*>(window_->layout())->insertWidget(0, menuBar_);
        menuBar_->setVisible(false);
    }
    return menuBar_;
}

void Form::updateMenuBar()
{
    if (!menuBar_)
        return;
    const auto actions = menuBar_->actions();
    const bool any = std::any_of(actions.begin(), actions.end(), [](QAction* a) { return a->isVisible(); });
    menuBar_->setVisible(any);
}

// ---- geometry ----

QMargins Form::frameMargins() const
{
    if (borderStyle_ == vbBSNone)
        return {};
    if (window_->isVisible()) {
        const QRect frame = window_->frameGeometry();
        const QRect inner = window_->geometry();
        // Equal rectangles mean that no frame has been reported, and the sizes last seen for this
        // kind of border are used instead. A measured frame is stored for later windows: a frame
        // starting at x 100 around an inner area starting at 104 gives a left margin of 4.
        if (frame != inner) {
            QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                       frame.bottom() - inner.bottom());
            seenMargins(isToolStyle(borderStyle_)) = m;
            return m;
        }
    }
    return seenMargins(isToolStyle(borderStyle_));
}

QSize Form::expectedClientSize() const
{
    // Uses the margins last applied, not a new measurement, so the result is the size last asked
    // of the window. At 15 twips to the pixel, an outer 4800 by 3600 with margins 4, 23, 4, 4
    // gives 320 - 8 = 312 by 240 - 27 = 213 pixels.
    const QMargins m = appliedMargins_;
    return {std::max(0, toPixels(outer_.width()) - m.left() - m.right()),
            std::max(0, toPixels(outer_.height()) - m.top() - m.bottom())};
}

void Form::applyGeometry()
{
    if (!window_)
        return;
    // While applying_ is set, windowResized() and windowMoved() ignore the events sent by the
    // calls below. Taken for user changes, they could overwrite outer_ or drop designClient_.
    applying_ = true;
    appliedMargins_ = frameMargins();
    // After MoveClient() the client size is what stays put and the outer size is derived from it
    // whenever the margins change: a client of 300 by 200 pixels with margins 4, 23, 4, 4 gives an
    // outer size of 308 by 227.
    if (designClient_) {
        const QMargins& m = appliedMargins_;
        outer_.setSize(*designClient_ + toTwips(QSize(m.left() + m.right(), m.top() + m.bottom())));
    }
    const QSize client = expectedClientSize();
    window_->move(toPixels(outer_.x()), toPixels(outer_.y()));
    const bool fixed =
        borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog || borderStyle_ == vbFixedToolWindow;
    if (fixed) {
        window_->setFixedSize(client);
    } else {
        // setFixedSize() under an earlier border style leaves the minimum and maximum equal, so
        // both limits are lifted before resizing.
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->resize(client);
    }
    applying_ = false;
}

int Form::Left() const
{
    touch();
    return outer_.x();
}
int Form::Top() const
{
    touch();
    return outer_.y();
}
int Form::Width() const
{
    touch();
    return outer_.width();
}
int Form::Height() const
{
    touch();
    return outer_.height();
}

void Form::setLeft(int left)
{
    touch();
    outer_.moveLeft(left);
    applyGeometry();
}

void Form::setTop(int top)
{
    touch();
    outer_.moveTop(top);
    applyGeometry();
}

void Form::setWidth(int width)
{
    touch();
    outer_.setWidth(std::max(0, width));
    applyGeometry();
    raiseResize();
}

void Form::MoveClient(int left, int top, int clientWidth, int clientHeight)
{
    touch();
    designClient_ = QSize(clientWidth, clientHeight);
    outer_.moveTopLeft({left, top});
    applyGeometry();
    raiseResize();
}

void Form::Move(int left, int top, int width, int height)
{
    if (width >= 0 || height >= 0)
        designClient_.reset();
    touch();
    // Left is always taken, while a negative top, width or height leaves that value alone:
    // Move(500) changes just the left edge.
    outer_.moveLeft(left);
    if (top >= 0)
        outer_.moveTop(top);
    if (width >= 0)
        outer_.setWidth(width);
    if (height >= 0)
        outer_.setHeight(height);
    applyGeometry();
    raiseResize();
}

void Form::setHeight(int height)
{
    touch();
    outer_.setHeight(std::max(0, height));
    applyGeometry();
    raiseResize();
}

int Form::ScaleWidth() const
{
    touch();
    // The layout of a window that is not visible may not have run yet, so its width is computed
    // from the outer rectangle instead.
    const int px = window_->isVisible() ? client_->width() : expectedClientSize().width();
    return scaleMode_ == vbPixels ? px : toTwips(px);
}

int Form::ScaleHeight() const
{
    touch();
    int px = expectedClientSize().height();
    // expectedClientSize() covers the whole inside of the frame, so a menu bar that will show is
    // taken off. isVisibleTo() answers that even while the window is hidden; once it is visible,
    // client_ already excludes the bar.
    if (menuBar_ && menuBar_->isVisibleTo(window_))
        px = std::max(0, px - menuBar_->sizeHint().height());
    if (window_->isVisible())
        px = client_->height();
    return scaleMode_ == vbPixels ? px : toTwips(px);
}

// Reports size changes made by the program, whose resize events windowResized() drops. lastClient_
// is stored before the handler runs, so a handler that sets the same size again does not call
// itself.
void Form::raiseResize()
{
    if (!loaded_ || restoring_)
        return;
    const QSize client = expectedClientSize();
    if (client == lastClient_)
        return;
    lastClient_ = client;
    Form_Resize();
}

void Form::windowResized()
{
    if (applying_ || restoring_)
        return;
    const QSize size = window_->size();
    const QMargins m = frameMargins();
    // Either the size was changed from outside or the frame has become known; outer_ follows in
    // both cases. Only a different size drops the MoveClient() request, as new margins alone say
    // nothing about the client area.
    if (size != expectedClientSize() || m != appliedMargins_) {
        if (size != expectedClientSize())
            designClient_.reset();
        appliedMargins_ = m;
        outer_.setSize(toTwips(QSize(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom())));
    }
    if (!window_->isVisible() || !loaded_)
        return;
    if (size == lastClient_)
        return;
    lastClient_ = size;
    Form_Resize();
}

void Form::windowMoved()
{
    if (applying_ || restoring_ || !window_->isVisible())
        return;
    const QMargins m = frameMargins();
    if (m != appliedMargins_) {
        // The window manager has told its frame size only now: keep the
        // outer rectangle the program asked for.
        applyGeometry();
        return;
    }
    const QPoint pos = window_->pos();
    // Compared in pixels, so a position the program gave in finer twips is not rounded by the
    // report of its own move.
    if (pos != toPixels(outer_.topLeft()))
        outer_.moveTopLeft(toTwips(pos));
}

void Form::windowShown()
{
    Control::setVisible(true);
    if (frameMargins() != appliedMargins_)
        applyGeometry();
    // The first show after a load raises Form_Resize whatever the size; later shows do not.
    if (loaded_ && firstShowPending_) {
        firstShowPending_ = false;
        lastClient_ = window_->size();
        Form_Resize();
    }
}

void Form::windowHidden()
{
    if (modalLoop_)
        modalLoop_->quit();
}

FrameButtons Form::frameButtons() const { return frameButtonsOf(*window_); }

void Form::windowStateChanged()
{
    if (loaded_ && !restoring_)
        Form_Resize();
}

void Form::windowActivated(bool active)
{
    if (!loaded_ || restoring_)
        return;
    if (active)
        Form_Activate();
    else
        Form_Deactivate();
}

void Form::windowPainted()
{
    // painting_ keeps Form_Paint from nesting when the handler itself causes an immediate repaint.
    if (!loaded_ || painting_ || restoring_)
        return;
    painting_ = true;
    Form_Paint();
    painting_ = false;
}

// The result can be dropped: closeEvent() has refused the close, so after a cancel the window just
// stays.
void Form::closeRequested() { Unload(vbFormControlMenu); }

bool Form::filterEvent(QObject* watched, QEvent* event)
{
    // Esc and Enter that no control used reach the window: they click its
    // Cancel and Default buttons.
    if (event->type() == QEvent::KeyPress && (watched == client_ || watched == window_) && !quiet()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool esc = key == Qt::Key_Escape;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (esc || enter) {
            for (FormMember* m : members_) {
                auto* b = dynamic_cast<CommandButton*>(m);
                // The first match in registration order wins. A hidden or disabled button is
                // passed over, and without a match the key goes on to Control.
                if (b && (esc ? b->Cancel() : b->Default()) && b->Visible() && b->Enabled()) {
                    b->Click();
                    // Leaving at once matters, because the click handler may have changed members_
                    // and made the loop's iterators invalid.
                    return true;
                }
            }
        }
    }
    return Control::filterEvent(watched, event);
}

// ---- design state ----

void Form::saveDesign()
{
    Control::saveDesign();
    formDesign_.caption = window_->windowTitle();
    formDesign_.outer = outer_;
    formDesign_.client = designClient_;
    formDesign_.borderStyle = borderStyle_;
    formDesign_.showInTaskbar = showInTaskbar_;
    formDesign_.maxButton = maxButton_;
    formDesign_.minButton = minButton_;
    formDesign_.controlBox = controlBox_;
    formDesign_.topMost = topMost_;
    formDesign_.scaleMode = scaleMode_;
    formDesign_.picture = picture_;
}

void Form::restoreDesign()
{
    // Fields are put back directly and the flags and geometry applied once from the complete set,
    // instead of once per setter.
    Control::restoreDesign();
    window_->hide();
    Control::setVisible(false);
    window_->setWindowTitle(formDesign_.caption);
    borderStyle_ = formDesign_.borderStyle;
    showInTaskbar_ = formDesign_.showInTaskbar;
    maxButton_ = formDesign_.maxButton;
    minButton_ = formDesign_.minButton;
    controlBox_ = formDesign_.controlBox;
    topMost_ = formDesign_.topMost;
    scaleMode_ = formDesign_.scaleMode;
    if (picture_ != formDesign_.picture)
        setPicture(formDesign_.picture);
    window_->setWindowState(Qt::WindowNoState);
    applyWindowFlags();
    outer_ = formDesign_.outer;
    designClient_ = formDesign_.client;
    applyGeometry();
}

}  // namespace ui
