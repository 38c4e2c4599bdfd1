#pragma once
// The one signal that stops a running operation (its CancelRequested), set
// by the cancel, "cancel all" and a failure that stops alike. The
// operation's loops test it on the window's thread; its copy threads share
// it (one left behind outlives the operation) and look at it between
// chunks. While the user is asked whether to
// cancel, the flag is held: a copy thread that comes to look at it waits
// there until the answer, so that nothing is written while the question is
// open, as nothing would be if the copy ran on the window's thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace fileops {

class CancelFlag {
public:
    CancelFlag() = default;
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;

    explicit operator bool() const { return set_.load(); }
    CancelFlag& operator=(bool value)
    {
        set_ = value;
        return *this;
    }

    // The question whether to cancel is open, and answered.
    void hold();
    void release();

    // Where a copy thread looks at the flag: it waits while the flag is
    // held, then says whether it is set.
    bool waitWhileHeld();

    // Runs on a copy thread each time it begins to wait at any operation's
    // flag (tests learn there that a copy stands still); empty: nothing.
    static void whenWaiting(std::function<void()> observer);

private:
    std::atomic<bool> set_{false};
    std::mutex mutex_;
    std::condition_variable released_;
    // Read without the lock between chunks: the copies of many small files
    // look at the flag once each.
    std::atomic<int> holds_{0};
};

}  // namespace fileops
