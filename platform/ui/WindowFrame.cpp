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
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {QPoint(left, top), frame.size()};
}

QPoint placeClearOf(QSize size, const QRect& owner, const QRect& keepClear, const QRect& screen)
{
    const int top = keptOnScreen(QRect(owner.topLeft(), size), screen).top();
    for (const int left : {owner.right() + 1, owner.left() - size.width()}) {
        const QRect beside(QPoint(left, top), size);
        if (screen.contains(beside))
            return beside.topLeft();
    }
    const QRect below(QPoint(owner.center().x() + 1 - size.width() / 2, keepClear.bottom() + 1), size);
    return keptOnScreen(below, screen).topLeft();
}

void keepToButtons(QWidget* window, FrameButtons buttons, bool programMinimized)
{
    // The window manager puts a window it gives back its normal state
    // where it stood before, on the screen.
    const Qt::WindowStates kept = stateToKeep(window->windowState(), buttons, programMinimized);
    if (kept != window->windowState())
        window->setWindowState(kept);
}

namespace {

class FrameButtonsKeeper : public QObject {
public:
    FrameButtonsKeeper(QWidget* window, FrameButtons buttons) : QObject(window), buttons_(buttons) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == parent()) {
            // Not from inside the change that reported it: the window
            // manager's own change is complete first.
            QTimer::singleShot(0, this, [this] { keepToButtons(static_cast<QWidget*>(parent()), buttons_); });
        }
        return false;
    }

private:
    FrameButtons buttons_;
};

}  // namespace

void keepFrameButtons(QWidget* window, FrameButtons buttons)
{
    window->installEventFilter(new FrameButtonsKeeper(window, buttons));
}

}  // namespace ui
