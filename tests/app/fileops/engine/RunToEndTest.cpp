// A long call without a cancel on a thread of its own: the window's events
// run while it lasts, its answer or failure comes back to the window's
// thread, and the program's end does not wait for it.
#include "app/fileops/engine/OperationThread.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

using namespace fileops;

namespace {

// What holds the call, as a drive that does not answer holds it, until
// opened; at most 5 s, so that a call held on the window's thread fails its
// test instead of hanging it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, open = false;

    void pass()
    {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(5), [this] { return open; });
    }
    bool isEntered()
    {
        const std::lock_guard lock(mutex);
        return entered;
    }
    void openUp()
    {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

class RunToEnd : public testing::Test {
protected:
    RunToEnd() { ui::testApp(); }
    ~RunToEnd() override
    {
        gate->openUp();
        waitForOperationThreadsToEnd();
    }

    // Runs action on the window's thread once the call is held at the gate.
    void onceHeld(std::function<void()> action)
    {
        QObject::connect(&look, &QTimer::timeout, [this, action = std::move(action)] {
            if (!gate->isEntered())
                return;
            look.stop();
            action();
        });
        look.start(1);
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    QTimer look;
};

TEST_F(RunToEnd, TheWindowsEventsRunWhileTheCallIsHeldAndItsAnswerComesBack)
{
    bool turned = false;
    onceHeld([&] {
        turned = true;
        gate->openUp();
    });
    const std::optional<int> answer = toEndOffWindowThread<int>([gate = gate] {
        gate->pass();
        return 7;
    });
    EXPECT_TRUE(turned);
    EXPECT_EQ(answer, 7);
}

TEST_F(RunToEnd, WhatTheCallThrowsIsThrownOnTheWindowsThread)
{
    EXPECT_THROW(runToEndOffWindowThread([] { throw std::runtime_error("no library"); }), std::runtime_error);
}

// The main window's close box ends the program's loop: the wait ends with
// it, and the held call ends on its own once let go.
TEST_F(RunToEnd, TheProgramsEndLeavesAHeldCallBehind)
{
    onceHeld([] { QCoreApplication::exit(0); });
    auto ended = std::make_shared<bool>(false);
    const std::optional<int> answer = toEndOffWindowThread<int>([gate = gate, ended] {
        gate->pass();
        *ended = true;
        return 7;
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(operationThreadsAlive(), 1);
    gate->openUp();
    waitForOperationThreadsToEnd();
    EXPECT_TRUE(*ended);
    // A run of the application's loop starts afresh after the end asked for.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace
