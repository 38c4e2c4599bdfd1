/*
 * Decides which window states a frame's buttons permit and where a frame may stand, and takes a
 * window out of a state that is not permitted. A state change reaches eventFilter, which defers
 * keepToButtons to the event loop; that asks stateToKeep what may remain and hands the rest to
 * undo. The placing functions are plain rectangle arithmetic and move no window themselves.
 */
#include "WindowFrame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ui {

Qt::WindowStates stateToKeep(Qt::WindowStates now, FrameButtons buttons, bool programMinimized)
{
    Qt::WindowStates kept = now;
    if (!buttons.maximize)
        kept &= ~(Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!buttons.minimize && !programMinimized)
        kept &= ~Qt::WindowMinimized;
    return kept;
}

QRect keptOnScreen(const QRect& frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    // The outer max wins, so an oversized frame loses its right side and not its left. In an area
    // from 0 to 1919, a 400 wide frame at 1800 moves to 1520; a 2000 wide one gets -80 from the
    // min, then 0.
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {QPoint(left, top), frame.size()};
}

QPoint placeClearOf(QSize size, const QRect& owner, const QRect& keepClear, const QRect& screen)
{
    const int top = keptOnScreen(QRect(owner.topLeft(), size), screen).top();
    // QRect::right() is the last pixel inside, hence the + 1: an owner spanning 100 to 499 puts
    // the window at 500.
    for (const int left : {owner.right() + 1, owner.left() - size.width()}) {
        const QRect beside(QPoint(left, top), size);
        if (screen.contains(beside))
            return beside.topLeft();
    }
    const QRect below(QPoint(owner.center().x() + 1 - size.width() / 2, keepClear.bottom() + 1), size);
    return keptOnScreen(below, screen).topLeft();
}

FrameButtons frameButtonsOf(const QWidget& window)
{
    const Qt::WindowFlags f = window.windowFlags();
    return {f.testFlag(Qt::WindowMinimizeButtonHint), f.testFlag(Qt::WindowMaximizeButtonHint)};
}

FrameButtonsKeeper::FrameButtonsKeeper(QWidget& window) : QObject(&window), window_(window)
{
    window.installEventFilter(this);
}

bool FrameButtonsKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // Not from inside the change that reported it: the window manager's own
    // change is complete first.
    if (event->type() == QEvent::WindowStateChange && watched == &window_)
        QTimer::singleShot(0, this, [this] { keepToButtons(); });
    return false;
}

void FrameButtonsKeeper::keepToButtons()
{
    const Qt::WindowStates now = window_.windowState();
    undo(now & ~stateToKeep(now, frameButtonsOf(window_), programMinimized_));
}

void FrameButtonsKeeper::programShows()
{
    programMinimized_ = false;
    undo(Qt::WindowMinimized);
}

void FrameButtonsKeeper::undo(Qt::WindowStates states)
{
    const Qt::WindowStates kept = window_.windowState() & ~states;
    // Setting a state raises another WindowStateChange, so an unchanged state is left alone.
    if (kept != window_.windowState())
        window_.setWindowState(kept);
}

}  // namespace ui
