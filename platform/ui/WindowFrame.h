#pragma once
// What a window's frame lets the user do. The window's flags give the
// window manager the buttons it declares (Qt writes them into the Motif
// hints, a fixed window's size is its minimum and maximum). Some window
// managers draw and offer a minimise or maximise button on every window
// whatever the hints say (openbox offers minimise on every ordinary window
// and dialog, and maximise on every window it may resize): when such a
// window manager puts a window in a state its buttons do not allow, that
// state is undone. Only the state: where the window then stands is the
// window manager's, which gives a window back its normal state where it
// stood before.
#include <QObject>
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

// The frame buttons a window's flags give it.
FrameButtons frameButtonsOf(const QWidget& window);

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

// Keeps a window to the buttons its flags give it: a state the window
// manager put it in that they do not allow is undone, once the window
// manager's own change is complete. Owned by the window.
class FrameButtonsKeeper : public QObject {
public:
    explicit FrameButtonsKeeper(QWidget& window);
    // The program itself minimised the window (true) or restored it (false).
    void setProgramMinimized(bool on) { programMinimized_ = on; }
    // The program shows the window: a minimised one comes back, whatever
    // its buttons; its other state stays.
    void programShows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepToButtons();
    // The window's state without `states`, set only where that changes it.
    void undo(Qt::WindowStates states);

    QWidget& window_;
    bool programMinimized_ = false;
};

}  // namespace ui
