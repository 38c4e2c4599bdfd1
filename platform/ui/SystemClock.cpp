/*
 * Supplies wall time and repeating timers from Qt, behind a replaceable clock. clock() returns the
 * one given to setClock, or a built-in SystemClock when that is null.
 */
#include "SystemClock.h"

#include <QDateTime>
#include <QTimer>

namespace ui {

namespace {

class QtClockTimer : public ClockTimer {
public:
    explicit QtClockTimer(std::function<void()> callback)
    {
        // The timer is its own context object, so the connection and the callback it holds end
        // with the timer.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(callback));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

Clock* gClock = nullptr;

}  // namespace

int64_t SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

std::unique_ptr<ClockTimer> SystemClock::createTimer(std::function<void()> callback)
{
    return std::make_unique<QtClockTimer>(std::move(callback));
}

Clock& clock()
{
    static SystemClock systemClock;
    return gClock ? *gClock : systemClock;
}

Clock* setClock(Clock* c)
{
    Clock* previous = gClock;
    gClock = c;
    return previous;
}

}  // namespace ui
