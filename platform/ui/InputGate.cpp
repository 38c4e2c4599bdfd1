#include "InputGate.h"

#include "Form.h"
#include "UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

bool isUserInput(QEvent::Type type)
{
    if (isPointerKeyOrClose(type))
        return true;
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// A pop-up (a completion list, a combo box's list, a menu) grabs the
// keyboard and the pointer while it is up: refusing it would refuse every
// window, the one that opened it included. It takes input when the window
// it was opened from does: its parent's, or for a completion list, which
// has no parent, its editor's. Null for a pop-up of no window (a menu the
// program opened itself).
const QWidget* openerWindow(const QWidget* window)
{
    while (window && window->windowType() == Qt::Popup) {
        const QWidget* opener = window->parentWidget() ? window->parentWidget() : window->focusProxy();
        window = opener ? opener->window() : nullptr;
    }
    return window;
}

}  // namespace

InputGate::InputGate(std::function<bool()> refuse) : refuse_(std::move(refuse))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InputGate::~InputGate()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void InputGate::letThrough(const Form& form) { open_.push_back(&form); }

bool InputGate::refuses(const QWidget* target) const
{
    if (!target || !refuse_ || !refuse_())
        return false;
    const QWidget* window = openerWindow(target->window());
    if (!window)
        return false;
    for (const Form* form : open_)
        if (form->window() && form->window() == window)
            return false;
    // A question asked meanwhile (a message box, the overwrite question)
    // must be answerable.
    if (const QWidget* modal = QApplication::activeModalWidget())
        if (window == modal || modal->isAncestorOf(window))
            return false;
    return true;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!event->spontaneous() || !isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    if (!refuses(static_cast<QWidget*>(watched)))
        return false;
    event->ignore();
    return true;
}

}  // namespace ui
