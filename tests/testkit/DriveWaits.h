#pragma once
// Helpers for tests of what waits for a drive:
//
// HungDriveCall: a drive request that hangs, as one to a share that stopped
// answering, for tests that need no FUSE drive: armed on a file operation of
// one path (through the fault injector), every later request of it holds the
// thread that makes it until release(). Made on the thread that armed it
// (the window's, in a test), the request is not held but counted
// (onArmingThread): a handler that still asks the drive on the window's
// thread then fails its test instead of hanging it.
//
//   testkit::HungDriveCall hung(core::FsOp::OpenFolder, QStringLiteral("E:\\TRASHQVL"));
//   window.Show();                       // must not wait for E:
//   ASSERT_EQ(hung.onArmingThread(), 0);
//   hung.waitUntilHeld(1);               // E: was asked, on its lane
//
// NotReadyAfter: a short not-ready time for one test.
// waitUntilLaneIdle: what a late answer does is done.
#include "platform/core/DriveLanes.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/ProgramPath.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace testkit {

// Returns once no thread of the drive's lane is busy (at most 10 s): the
// late answers of its queries have been given, and what they did is done.
inline void waitUntilLaneIdle(QChar letter)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!letter.isNull() && core::laneThreadsBusy(letter) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class HungDriveCall {
public:
    HungDriveCall(core::FsOp op, const QString& path) : state_(std::make_shared<State>())
    {
        state_->op = op;
        state_->path = path;
        state_->armingThread = std::this_thread::get_id();
        arm(state_);
    }
    ~HungDriveCall() { releaseAndDrain(); }
    HungDriveCall(const HungDriveCall&) = delete;
    HungDriveCall& operator=(const HungDriveCall&) = delete;

    // Lets the held requests go and returns once the drive's lane has
    // finished with them (what a late answer does is then done).
    void releaseAndDrain()
    {
        release();
        waitUntilLaneIdle(core::driveLetterOf(state_->path));
    }

    void release()
    {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }
    // Returns once at least n requests are held, or at once after a request
    // on the arming thread (whose test fails: nothing else may come).
    void waitUntilHeld(int n)
    {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [&] { return state_->held >= n || state_->onArmingThread > 0; });
    }
    int held() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->held;
    }
    // The requests made on the thread that armed it (not held).
    int onArmingThread() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->onArmingThread;
    }

private:
    struct State {
        core::FsOp op{};
        QString path;
        std::thread::id armingThread;
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        int held = 0;
        int onArmingThread = 0;
    };

    // Each request takes its turn of the fault injector's once-only action
    // and arms the next one, so that every request of the path hangs.
    static void arm(const std::shared_ptr<State>& state)
    {
        core::faults().onCall(state->op, state->path, [state] {
            std::unique_lock lock(state->mutex);
            if (state->released)
                return;
            lock.unlock();
            arm(state);
            lock.lock();
            if (std::this_thread::get_id() == state->armingThread) {
                ++state->onArmingThread;
                state->changed.notify_all();
                return;
            }
            ++state->held;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
        });
    }

    std::shared_ptr<State> state_;
};

// A drive's not-ready time for one test: short, so that a test of a drive
// that does not answer need not wait the program's 2 s.
class NotReadyAfter {
public:
    explicit NotReadyAfter(std::chrono::milliseconds wait) : before_(core::notReadyAfter())
    {
        core::setNotReadyAfter(wait);
    }
    ~NotReadyAfter() { core::setNotReadyAfter(before_); }
    NotReadyAfter(const NotReadyAfter&) = delete;
    NotReadyAfter& operator=(const NotReadyAfter&) = delete;

private:
    std::chrono::milliseconds before_;
};

}  // namespace testkit
