/*
 * Remembers the modifiers and the keys held, as an application-wide event filter sees them, and
 * answers queries from that memory. Key events update both the shift bits and the set of held
 * keys; pointer events refresh the shift bits only. Everything lives in one static state, and
 * nothing is followed until the tracker is installed.
 */
#include "Keyboard.h"

#include "KeyCodes.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <set>

namespace ui {

namespace {

struct State {
    int shift = 0;
    std::set<int> down;
    // While set, it hides the tracked shift bits from readers; tracking goes on beneath it.
    std::optional<int> override;
};

State& state()
{
    static State s;
    return s;
}

int modifierBit(int key)
{
    switch (key) {
    case Qt::Key_Shift: return vbShiftMask;
    case Qt::Key_Control: return vbCtrlMask;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return vbAltMask;
    }
    return 0;
}

class InputTracker : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(event);
            // Auto-repeat can send releases while the key is still held, which would make it look
            // let go.
            if (ke->isAutoRepeat())
                break;
            const bool down = event->type() == QEvent::KeyPress;
            Keyboard::noteKey(keyCodeFromQt(ke->key(), ke->modifiers()), down, Keyboard::shiftOfKeyEvent(ke));
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            Keyboard::noteModifiers(shiftFromQt(static_cast<QInputEvent*>(event)->modifiers()));
            break;
        default:
            break;
        }
        // The tracker only watches: false lets the event go on to its receiver.
        return false;
    }
};

}  // namespace

int Keyboard::shiftState()
{
    const State& s = state();
    return s.override ? *s.override : s.shift;
}

// Modifiers are answered from the shift bits rather than the set, so an override and pointer
// events count for them too.
bool Keyboard::isKeyDown(int keyCode)
{
    switch (keyCode) {
    case vbKeyShift: return shiftState() & vbShiftMask;
    case vbKeyControl: return shiftState() & vbCtrlMask;
    case vbKeyMenu: return shiftState() & vbAltMask;
    }
    return state().down.count(keyCode) != 0;
}

void Keyboard::setOverride(int shift) { state().override = shift; }
void Keyboard::clearOverride() { state().override.reset(); }
void Keyboard::reset() { state() = State(); }

void Keyboard::installTracker()
{
    // A call made before the application object exists does nothing and leaves the flag clear, so
    // a later call can still install.
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new InputTracker);
}

// The modifiers Qt reports may not yet reflect the key itself, so its bit is forced. Releasing
// Shift with Ctrl held: 3 & ~1 = 2. For other keys the bit is 0 and nothing changes.
int Keyboard::shiftOfKeyEvent(const QKeyEvent* event)
{
    int shift = shiftFromQt(event->modifiers());
    const int bit = modifierBit(event->key());
    if (event->type() == QEvent::KeyPress)
        shift |= bit;
    else
        shift &= ~bit;
    return shift;
}

void Keyboard::noteKey(int keyCode, bool down, int shift)
{
    State& s = state();
    s.shift = shift;
    // A key without a code still updates the shift bits above, but is not recorded as held.
    if (keyCode == 0)
        return;
    if (down)
        s.down.insert(keyCode);
    else
        s.down.erase(keyCode);
}

void Keyboard::noteModifiers(int shift) { state().shift = shift; }

}  // namespace ui
