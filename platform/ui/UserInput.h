#pragma once
// The user's input to a window that a gate or a wait holds back: button
// presses and releases, keys, wheel turns, context menus and close boxes.
#include <QEvent>

namespace ui {

inline bool isPointerKeyOrClose(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close: return true;
    default: return false;
    }
}

}  // namespace ui
