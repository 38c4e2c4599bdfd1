#pragma once
// A drive's request that gets no answer while the test lasts, staged in the
// file service: the nth check of an operation on a path (the fault
// injector's) holds the thread that makes it until the test lets it go, as
// a share that stopped answering holds it in the kernel. Whatever the test
// asserts about the operation meanwhile, the drive never answered.
//
//   testkit::StuckCall stuck(core::FsOp::Write, QStringLiteral("D:\\big.bin"));
//   stuck.whenHeld([&] { testkit::postToWindowThread([&] { progress.cancel(); }); });
//   ... run the operation; it ends while the call is still held ...
//   stuck.release();
//   fileops::waitForOperationThreadsToEnd();   // what the late end did
//
// Nothing is timed but a deadline that lets the call go, so that a test
// whose operation waits for it fails instead of hanging.
#include "platform/core/FaultInjector.h"

#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace testkit {

class StuckCall {
public:
    StuckCall(core::FsOp op, const QString& path, int nth = 1);
    // Lets the call go.
    ~StuckCall();
    StuckCall(const StuckCall&) = delete;
    StuckCall& operator=(const StuckCall&) = delete;

    // Runs on the held thread as the call is held (before it waits).
    void whenHeld(std::function<void()> action);
    // Waits until the call is held; false at the deadline.
    bool waitUntilHeld();
    bool held() const;
    // Whether the held call has gone on: let go, or at the deadline.
    bool answered() const;
    void release();

    // How long a held call waits at most.
    static constexpr auto Deadline = std::chrono::seconds(5);

private:
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::function<void()> whenHeld;
        bool held = false, released = false, answered = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// Once the call is held, runs whileHeld on the window's thread at its next
// turn, then lets the call go: a window that waits for the call never
// turns, and the call goes at its deadline instead. turned() tells which.
// Lives as long as the code under test runs.
class ReleaseOnTheWindowsTurn {
public:
    explicit ReleaseOnTheWindowsTurn(StuckCall& stuck, std::function<void()> whileHeld = {});
    bool turned() const { return turned_; }

private:
    QTimer timer_;
    bool turned_ = false;
};

// Runs action on the thread of the application's event loop, when that
// thread next lets its events run (the window's thread, while it waits for
// an operation's own thread). Needs the application object.
void postToWindowThread(std::function<void()> action);

}  // namespace testkit
