// Events: connections as tokens, so that a window connected to an object
// that outlives it can let go.
#include "platform/ui/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ui::Connection;
using ui::Event;
using ui::ScopedConnection;

TEST(EventTest, ADisconnectedHandlerIsNotCalledAgain)
{
    Event<int> changed;
    std::vector<int> seen;
    Connection first = changed.connect([&](int v) { seen.push_back(v); });
    changed.connect([&](int v) { seen.push_back(v * 10); });
    changed(1);
    EXPECT_TRUE(first.connected());
    first.disconnect();
    EXPECT_FALSE(first.connected());
    changed(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_TRUE(changed.isConnected());
}

TEST(EventTest, AScopedConnectionEndsWithItsOwner)
{
    Event<> click;
    int calls = 0;
    {
        // A window with a shorter life than the control it listens to.
        struct Window {
            int& calls;
            ScopedConnection onClick;
        } window{calls, {}};
        window.onClick = click.connect([&window] { ++window.calls; });
        click();
    }
    click();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(click.isConnected());
}

TEST(EventTest, AHandlerDisconnectedDuringARaiseIsSkippedInThatRaise)
{
    Event<> tick;
    int later = 0;
    Connection second;
    tick.connect([&] { second.disconnect(); });
    second = tick.connect([&] { ++later; });
    tick();
    EXPECT_EQ(later, 0);
}

TEST(EventTest, ATokenMayOutliveItsEvent)
{
    Connection c;
    {
        Event<> gone;
        c = gone.connect([] {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
    ScopedConnection scoped(c);
}
