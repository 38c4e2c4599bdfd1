/*
 * Holds the share's requests and starts a thread that waits for the first one held, then posts the
 * cancel press to the window's thread. That thread stays on as a watchdog until operationEnded()
 * wakes it, or releases the share at the deadline. It writes pressedAt_ without the mutex, so read
 * the times after operationEnded() has joined it.
 */
#include "tests/testkit/ShareHeldCancel.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/StuckCall.h"

namespace testkit {

ShareHeldCancel::ShareHeldCancel(LaggingDrive& share, RecordingProgress& progress) : share_(share), progress_(progress)
{}

ShareHeldCancel::~ShareHeldCancel() { operationEnded(); }

// Not to be called again before operationEnded(): assigning to a std::thread that is still
// joinable terminates the program.
void ShareHeldCancel::holdNow()
{
    share_.hold();
    presser_ = std::thread([this] {
        share_.waitUntilHeld(1);
        pressedAt_ = std::chrono::steady_clock::now();
        postToWindowThread([this] {
            taken_ = true;
            progress_.cancel(true);
        });
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, StuckCall::Deadline, [this] { return ended_; }))
            share_.release();
    });
}

void ShareHeldCancel::holdAtFirstWrite()
{
    core::faults().onCall(core::FsOp::Write, QStringLiteral("*"), [this] { holdNow(); });
}

void ShareHeldCancel::operationEnded()
{
    {
        std::lock_guard lock(mutex_);
        // The first call fixes the time; the destructor's later call must not move it.
        if (!endedAt_)
            endedAt_ = std::chrono::steady_clock::now();
        ended_ = true;
    }
    changed_.notify_all();
    if (presser_.joinable())
        presser_.join();
}

std::chrono::steady_clock::duration ShareHeldCancel::sincePressed() const
{
    return pressedAt_ && endedAt_ ? *endedAt_ - *pressedAt_ : std::chrono::steady_clock::duration::max();
}

}  // namespace testkit
