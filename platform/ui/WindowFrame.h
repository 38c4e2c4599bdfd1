#pragma once
// What a window's frame lets the user do, kept whatever the window manager
// offers. Some window managers draw a minimise or maximise button on every
// window, whatever the window asks for: a window that has none of its own
// goes back to its normal state and place when the window manager changes
// it, so that it is never left half off the screen at the screen's size.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;

namespace ui {

struct FrameButtons {
    bool minimize = true;
    bool maximize = true;
};

// The state a window goes back to when the window manager has put it in
// `now`: the same when its buttons allow it. `programMinimized`: the
// program itself minimised the window, which its buttons do not restrict.
Qt::WindowStates stateToKeep(Qt::WindowStates now, FrameButtons buttons, bool programMinimized = false);

// The frame rectangle moved onto the available area, with its top-left
// corner on it when the rectangle is larger than the area.
QRect keptOnScreen(const QRect& frame, const QRect& available);

// Where a window of `size` opens beside the window `owner` (frame
// rectangles on the desktop, in pixels) so that it covers none of
// `keepClear` (the owner's tool bar): to the owner's right, else to its
// left, level with its top; else centred on the owner just below
// `keepClear`. Always on `screen`, even where no place clears it.
QPoint placeClearOf(QSize size, const QRect& owner, const QRect& keepClear, const QRect& screen);

// Keeps a window of Qt's own (a message box) to its buttons: a state they
// do not allow is undone as soon as it is seen.
void keepFrameButtons(QWidget* window, FrameButtons buttons);

// Undoes a state of `window` that `buttons` do not allow: the window goes
// back to its normal state and place.
void keepToButtons(QWidget* window, FrameButtons buttons, bool programMinimized = false);

}  // namespace ui
