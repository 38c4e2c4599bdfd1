#pragma once
// Time for the windows' timers. The running program uses SystemClock (Qt
// timers); tests install a fake clock and advance it by hand.
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// A repeating alarm of a clock.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    // (Re)starts the count: the callback runs every intervalMs from now.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
    virtual std::unique_ptr<ClockTimer> createTimer(std::function<void()> callback) = 0;
};

// The installed clock (SystemClock until a test installs its own).
Clock& clock();
// Installs a clock (not owned); nullptr goes back to the system clock.
// Returns the one it replaces (nullptr for the system clock).
Clock* setClock(Clock* clock);

}  // namespace ui
