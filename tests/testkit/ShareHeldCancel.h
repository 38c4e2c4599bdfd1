#pragma once
// The scene of a long operation on a share that stops answering: from a
// moment of the test's choosing (before the operation, or from the fault
// injector's check of its first write) the lagging share holds every
// request; once it holds one, the user presses the progress window's cancel
// and answers Yes, and the window takes the press when it next lets its
// events run. Should the operation not end, the share answers after
// StuckCall::Deadline, so that the test fails instead of hanging.
//
//   testkit::ShareHeldCancel scene(*share, progress);
//   scene.holdAtFirstWrite();
//   const bool cancelled = ...run the operation...;
//   scene.operationEnded();
//   EXPECT_LT(scene.sincePressed(), 1s);
//   share->release();
//   fileops::waitForOperationThreadsToEnd();
#include "tests/testkit/LaggingDrive.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace testkit {

class RecordingProgress;

class ShareHeldCancel {
public:
    ShareHeldCancel(LaggingDrive& share, RecordingProgress& progress);
    // Waits for what it started (operationEnded).
    ~ShareHeldCancel();
    ShareHeldCancel(const ShareHeldCancel&) = delete;
    ShareHeldCancel& operator=(const ShareHeldCancel&) = delete;

    // The share holds every request from now on.
    void holdNow();
    // From the first write onto any drive (the copy's first chunk).
    void holdAtFirstWrite();
    // The operation has returned: now, as the time it took is reckoned.
    void operationEnded();

    bool pressed() const { return pressedAt_.has_value(); }
    bool taken() const { return taken_; }
    // From the press to operationEnded.
    std::chrono::steady_clock::duration sincePressed() const;

private:
    LaggingDrive& share_;
    RecordingProgress& progress_;
    std::thread presser_;
    std::optional<std::chrono::steady_clock::time_point> pressedAt_, endedAt_;
    bool taken_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
};

}  // namespace testkit
