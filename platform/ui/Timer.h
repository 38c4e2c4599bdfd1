#pragma once
// A timer control: raises Timer every Interval milliseconds while it is
// Enabled, its Interval is above 0 and its form is loaded. Setting Interval
// or Enabled starts the count afresh. Runs on ui::clock(), which tests fake.
#include "Event.h"
#include "FormMember.h"

#include <memory>

namespace ui {

class Clock;
class ClockTimer;

class Timer : public FormMember {
public:
    Timer(Form* form, QString name);
    ~Timer() override;

    int Interval() const;
    void setInterval(int ms);
    bool Enabled() const;
    void setEnabled(bool enabled);

    Event<> Tick;   // the Timer event

    // True while the timer counts.
    bool isRunning() const;

protected:
    void saveDesign() override;
    void restoreDesign() override;
    void formLoaded() override;
    void formUnloaded() override;

private:
    void restart();
    void fire();

    int interval_ = 0;
    bool enabled_ = true;
    std::unique_ptr<ClockTimer> timer_;
    Clock* timerClock_ = nullptr;
    int designInterval_ = 0;
    bool designEnabled_ = true;
};

}  // namespace ui
