#pragma once
// For a test that holds a lagging drive while the window's thread must not
// wait for it: once the handler under test has run longer than `patience`,
// the drive is released, so that a handler stuck in the kernel returns
// (late) and its test fails (fired()) instead of hanging.
//
//   share.hold();
//   {
//       testkit::ReleaseIfStuck watch(share, 5s);
//       window.Show();
//       EXPECT_FALSE(watch.fired()) << "the window waited for E:";
//   }
//
// The drive's commands are for one thread at a time: the test gives none
// while the watch lives.
#include "tests/testkit/LaggingDrive.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testkit {

class ReleaseIfStuck {
public:
    explicit ReleaseIfStuck(LaggingDrive& drive, std::chrono::milliseconds patience = std::chrono::seconds(10))
        : watch_([this, &drive, patience] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, patience, [this] { return done_; }))
                  return;
              fired_ = true;
              lock.unlock();
              drive.release();
          })
    {}
    ~ReleaseIfStuck() { stop(); }
    // Ends the watch: from here on the test commands the drive again.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (watch_.joinable())
            watch_.join();
    }
    ReleaseIfStuck(const ReleaseIfStuck&) = delete;
    ReleaseIfStuck& operator=(const ReleaseIfStuck&) = delete;

    // Whether the drive had to be released.
    bool fired()
    {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool fired_ = false;
    std::thread watch_;
};

}  // namespace testkit
