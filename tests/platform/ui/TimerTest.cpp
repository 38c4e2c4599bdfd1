// Timers on a fake clock.
#include "UiTest.h"

#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/testkit/FakeClock.h"

using namespace ui;

namespace {

// The counting handler is connected before any load, so a test's own Tick handlers come after it.
class ClockForm : public Form {
public:
    ClockForm() : Form("Form1") { Timer1.Tick.connect([this] { ++ticks; }); }
    Timer Timer1{this, "Timer1"};
    int ticks = 0;

protected:
    // Runs on load, so a reload after Unload brings the interval back to 1000.
    void design() override { Timer1.setInterval(1000); }
};

class TimerTest : public UiTest {
protected:
    // Declared before the form, so the fake clock exists before the timer and outlives it.
    testkit::FakeClock clock;
    ClockForm form;
};

}  // namespace

TEST_F(TimerTest, IntervalZeroNeverFires)
{
    form.Load();
    form.Timer1.setInterval(0);
    clock.advance(60000);
    EXPECT_EQ(form.ticks, 0);
    EXPECT_FALSE(form.Timer1.isRunning());
}

TEST_F(TimerTest, FiresEveryIntervalOnceTheFormIsLoaded)
{
    clock.advance(5000);
    EXPECT_EQ(form.ticks, 0);   // not loaded yet
    form.Load();
    clock.advance(999);
    EXPECT_EQ(form.ticks, 0);
    clock.advance(1);
    EXPECT_EQ(form.ticks, 1);
    // Three more whole intervals pass in one step and each one ticks: 1 + 3 = 4.
    clock.advance(3000);
    EXPECT_EQ(form.ticks, 4);
}

TEST_F(TimerTest, SettingIntervalOrEnabledRestartsTheCount)
{
    form.Load();
    clock.advance(800);
    form.Timer1.setEnabled(false);
    form.Timer1.setEnabled(true);   // the count starts again
    // 1600 ms have now passed since the load, so a count that had kept its first 800 would have
    // fired at 1000.
    clock.advance(800);
    EXPECT_EQ(form.ticks, 0);
    clock.advance(200);
    EXPECT_EQ(form.ticks, 1);
    form.Timer1.setInterval(5000);
    clock.advance(4999);
    EXPECT_EQ(form.ticks, 1);
    clock.advance(1);
    EXPECT_EQ(form.ticks, 2);
}

TEST_F(TimerTest, DisabledOrUnloadedTimersStayQuiet)
{
    form.Load();
    form.Timer1.setEnabled(false);
    clock.advance(3000);
    EXPECT_EQ(form.ticks, 0);
    form.Timer1.setEnabled(true);
    // The timer is enabled again first, so the silence that follows comes from the unload alone.
    ASSERT_TRUE(form.Unload());
    clock.advance(3000);
    EXPECT_EQ(form.ticks, 0);
    // Loaded again, the design interval counts again.
    form.Load();
    EXPECT_EQ(form.Timer1.Interval(), 1000);
    clock.advance(1000);
    EXPECT_EQ(form.ticks, 1);
}

TEST_F(TimerTest, AHandlerThatStopsItsTimerEndsTheTicks)
{
    // Runs after the constructor's handler, so it already sees the raised count. It stops the
    // timer within the second tick, though 10000 ms would hold ten.
    form.Timer1.Tick.connect([this] {
        if (form.ticks == 2)
            form.Timer1.setInterval(0);
    });
    form.Load();
    clock.advance(10000);
    EXPECT_EQ(form.ticks, 2);
}
