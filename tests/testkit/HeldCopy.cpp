/*
 * Hooks the second and third Write call for the target and the cancel flag's wait; the hooks
 * record what happened in Shared, under its mutex, and wake whoever waits. The second call blocks
 * the copy thread until the test sets letGo. Each hook holds its own shared_ptr, so Shared
 * outlives this object while a hook still uses it.
 */
#include "tests/testkit/HeldCopy.h"

#include "app/fileops/engine/CancelFlag.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <chrono>

namespace testkit {

namespace {
// Only a safety net: a copy that never gets there fails the test.
constexpr auto Deadline = std::chrono::seconds(30);
}  // namespace

HeldCopy::HeldCopy(const QString& target)
{
    const std::shared_ptr<Shared> s = shared_;
    core::faults().onCall(
        core::FsOp::Write, target,
        [s] {
            std::unique_lock lock(s->mutex);
            s->copier = std::this_thread::get_id();
            s->held = true;
            s->changed.notify_all();
            // Waiting gives up the mutex, so the test thread can see held and set letGo. After the
            // deadline the copy goes on by itself.
            s->changed.wait_for(lock, Deadline, [&] { return s->letGo; });
        },
        2);
    core::faults().onCall(
        core::FsOp::Write, target,
        [s] {
            std::lock_guard lock(s->mutex);
            s->third = true;
            s->changed.notify_all();
        },
        3);
    // Other copy threads may wait at the flag too; only this file's counts.
    fileops::CancelFlag::whenWaiting([s] {
        std::lock_guard lock(s->mutex);
        // A wait at the flag before letGo says nothing about how the copy behaves once released.
        if (s->letGo && std::this_thread::get_id() == s->copier)
            s->standing = true;
        s->changed.notify_all();
    });
}

HeldCopy::~HeldCopy()
{
    fileops::CancelFlag::whenWaiting({});
    std::lock_guard lock(shared_->mutex);
    shared_->letGo = true;
    shared_->changed.notify_all();
}

bool HeldCopy::reachedSecondChunk()
{
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, Deadline, [&] { return shared_->held; });
}

bool HeldCopy::letGoUntilItStandsStill()
{
    std::unique_lock lock(shared_->mutex);
    shared_->letGo = true;
    shared_->changed.notify_all();
    shared_->changed.wait_for(lock, Deadline, [&] { return shared_->standing || shared_->third; });
    // A copy that stood still but has begun its third chunk by now counts as gone on.
    return shared_->standing && !shared_->third;
}

bool HeldCopy::thirdChunkBegun() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->third;
}

void HeldCopy::cancelWhenHeld(RecordingProgress& progress, bool yes, const std::function<void()>& whileStill)
{
    ASSERT_TRUE(reachedSecondChunk()) << "the copy never reached its second chunk";
    progress.cancel(yes, [&] {
        // A failed ASSERT returns from this lambda only: whileStill is skipped, but
        // progress.cancel carries on.
        ASSERT_TRUE(letGoUntilItStandsStill()) << "the copy went on while the cancel question was open";
        if (whileStill)
            whileStill();
    });
}

}  // namespace testkit
