/*
 * Keeps a time that moves only in advance, which runs the callbacks of the timers that fall due on
 * the way. The clock and its timers share a State: timers add themselves to its list when created
 * and remove themselves when destroyed. They hold it weakly, so a timer that outlives the clock
 * becomes inactive instead of reaching freed memory.
 */
#include "tests/testkit/FakeClock.h"

#include <algorithm>
#include <vector>

namespace testkit {

namespace {
class FakeTimer;
}

struct FakeClock::State {
    int64_t now = 0;
    std::vector<FakeTimer*> timers;
};

namespace {

class FakeTimer : public ui::ClockTimer {
public:
    FakeTimer(std::weak_ptr<FakeClock::State> state, std::function<void()> callback)
        : state_(std::move(state)), callback_(std::move(callback))
    {
        if (auto s = state_.lock())
            s->timers.push_back(this);
    }
    ~FakeTimer() override
    {
        if (auto s = state_.lock())
            s->timers.erase(std::remove(s->timers.begin(), s->timers.end(), this), s->timers.end());
    }
    void start(int intervalMs) override
    {
        auto s = state_.lock();
        if (!s || intervalMs <= 0) {
            active_ = false;
            return;
        }
        interval_ = intervalMs;
        due_ = s->now + intervalMs;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_ && !state_.expired(); }

    int64_t due() const { return due_; }
    void fire()
    {
        // The next due time is set before the callback runs, so a start or stop inside the
        // callback has the last word.
        due_ += interval_;
        callback_();
    }

private:
    std::weak_ptr<FakeClock::State> state_;
    std::function<void()> callback_;
    int64_t due_ = 0;
    int interval_ = 0;
    bool active_ = false;
};

}  // namespace

FakeClock::FakeClock() : state_(std::make_shared<State>()) { previous_ = ui::setClock(this); }

FakeClock::~FakeClock() { ui::setClock(previous_); }

int64_t FakeClock::nowMs() const { return state_->now; }

std::unique_ptr<ui::ClockTimer> FakeClock::createTimer(std::function<void()> callback)
{
    return std::make_unique<FakeTimer>(state_, std::move(callback));
}

void FakeClock::advance(int64_t ms)
{
    const int64_t until = state_->now + std::max<int64_t>(0, ms);
    for (;;) {
        // The search begins afresh after each callback, since a callback may start, stop, create
        // or destroy timers. Among equal due times the strict "<" picks the timer created first.
        FakeTimer* next = nullptr;
        for (FakeTimer* t : state_->timers) {
            if (t->isActive() && t->due() <= until && (!next || t->due() < next->due()))
                next = t;
        }
        if (!next)
            break;
        // Callbacks see the time they were due at, not the end of the step. With an interval of
        // 1000, advance(2500) from 0 fires at 1000 and 2000, ends at 2500 and leaves the next due
        // time at 3000.
        state_->now = next->due();
        next->fire();
    }
    state_->now = until;
}

int FakeClock::activeTimers() const
{
    return int(std::count_if(state_->timers.begin(), state_->timers.end(),
                             [](const FakeTimer* t) { return t->isActive(); }));
}

}  // namespace testkit
