#pragma once
// A clock that moves only when the test says so. Installs itself as the
// interface runtime's clock; the destructor puts the system clock back.
//
//   testkit::FakeClock clock;
//   form.Timer1.setInterval(1000);
//   clock.advance(999);    // nothing yet
//   clock.advance(1);      // Timer1's Tick runs once
#include "platform/ui/Clock.h"

#include <memory>

namespace testkit {

class FakeClock : public ui::Clock {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    int64_t nowMs() const override;
    std::unique_ptr<ui::ClockTimer> createTimer(std::function<void()> callback) override;

    // Moves time on, running every alarm that falls due, in time order.
    void advance(int64_t ms);
    int activeTimers() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    ui::Clock* previous_ = nullptr;
};

}  // namespace testkit
