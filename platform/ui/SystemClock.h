#pragma once
#include "Clock.h"

namespace ui {

// Wall time and Qt timers on the event loop.
class SystemClock : public Clock {
public:
    int64_t nowMs() const override;
    std::unique_ptr<ClockTimer> createTimer(std::function<void()> callback) override;
};

}  // namespace ui
