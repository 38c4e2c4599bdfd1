/*
 * Starts and stops a clock timer as the settings and the form's state change. Both setters and the
 * form's loading go through restart(), which decides whether to count; an expiry reaches fire(),
 * which checks the settings and the form again before raising Tick.
 */
#include "Timer.h"

#include "Clock.h"
#include "Form.h"

namespace ui {

Timer::Timer(Form* form, QString name) : FormMember(form, std::move(name)) {}

Timer::~Timer() = default;

int Timer::Interval() const
{
    touch();
    return interval_;
}

void Timer::setInterval(int ms)
{
    touch();
    interval_ = std::max(0, ms);
    restart();
}

bool Timer::Enabled() const
{
    touch();
    return enabled_;
}

void Timer::setEnabled(bool enabled)
{
    touch();
    enabled_ = enabled;
    restart();
}

bool Timer::isRunning() const { return timer_ && timer_->isActive(); }

void Timer::restart()
{
    const bool loaded = form() && form()->IsLoaded();
    if (!enabled_ || interval_ <= 0 || !loaded || quiet()) {
        if (timer_)
            timer_->stop();
        return;
    }
    Clock* current = &clock();
    // A timer is tied to the clock that made it, so when clock() returns another one the old timer
    // is replaced, not restarted.
    if (!timer_ || timerClock_ != current) {
        timer_ = current->createTimer([this] { fire(); });
        timerClock_ = current;
    }
    timer_->start(interval_);
}

void Timer::fire()
{
    if (enabled_ && interval_ > 0 && form() && form()->IsLoaded())
        Tick();
}

void Timer::saveDesign()
{
    designInterval_ = interval_;
    designEnabled_ = enabled_;
}

void Timer::restoreDesign()
{
    // The fields are set directly, since the setters would call restart(); counting resumes at the
    // next restart(), such as from formLoaded().
    interval_ = designInterval_;
    enabled_ = designEnabled_;
    if (timer_)
        timer_->stop();
}

void Timer::formLoaded() { restart(); }

void Timer::formUnloaded()
{
    if (timer_)
        timer_->stop();
}

}  // namespace ui
