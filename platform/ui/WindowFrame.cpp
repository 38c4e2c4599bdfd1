#include "WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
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

void restoreAllowedState(QWidget* window, FrameButtons buttons, bool programMinimized)
{
    const Qt::WindowStates now = window->windowState();
    // A window that cannot be maximised is also brought back onto the
    // screen when it comes back to its normal state.
    const bool backToNormal = !buttons.maximize && !(now & (Qt::WindowMinimized | Qt::WindowFullScreen));
    if (stateToKeep(now, buttons, programMinimized) == now && !backToNormal)
        return;
    // Not from inside the state change that reported it: the window
    // manager's own change is complete first.
    QTimer::singleShot(0, window, [w = QPointer<QWidget>(window), buttons, programMinimized] {
        if (!w)
            return;
        const Qt::WindowStates again = stateToKeep(w->windowState(), buttons, programMinimized);
        if (again != w->windowState())
            w->setWindowState(again);
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen || (again & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QRect frame = w->frameGeometry();
        const QRect onScreen = keptOnScreen(frame, screen->availableGeometry());
        if (onScreen != frame)
            w->move(w->pos() + (onScreen.topLeft() - frame.topLeft()));
    });
}

namespace {

class FrameButtonsKeeper : public QObject {
public:
    FrameButtonsKeeper(QWidget* window, FrameButtons buttons) : QObject(window), buttons_(buttons) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == parent())
            restoreAllowedState(static_cast<QWidget*>(watched), buttons_);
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
