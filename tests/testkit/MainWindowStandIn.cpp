#include "MainWindowStandIn.h"

namespace testkit {

// Each kind its own colour, so a test can tell which icon a control took.
ui::Picture MainWindowStandIn::dragIcon(DragIconKind kind) const
{
    switch (kind) {
    case DragIconKind::Move:
        return ui::Picture::filled(32, 32, Qt::red);
    case DragIconKind::NoDrop:
        return ui::Picture::filled(32, 32, Qt::black);
    case DragIconKind::Copy:
        break;
    }
    return ui::Picture::filled(32, 32, Qt::blue);
}

}  // namespace testkit
