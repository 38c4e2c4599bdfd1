/*
 * Holds are counted, so a waiting thread goes on only when the count is back at zero, and it reads
 * the set flag after that, seeing the answer.
 */
#include "app/fileops/engine/CancelFlag.h"

namespace fileops {

namespace {

std::mutex observerMutex;
std::function<void()> waitObserver;

void tellWaiting()
{
    std::function<void()> observer;
    {
        // The observer is copied under the lock and called outside it, so it may call whenWaiting
        // itself without deadlock.
        std::lock_guard lock(observerMutex);
        observer = waitObserver;
    }
    if (observer)
        observer();
}

}  // namespace

void CancelFlag::hold()
{
    std::lock_guard lock(mutex_);
    ++holds_;
}

void CancelFlag::release()
{
    {
        // The count changes under the mutex the waiter tests it with, so the wake-up cannot fall
        // between its test and its sleep.
        std::lock_guard lock(mutex_);
        if (holds_.load() > 0)
            --holds_;
    }
    released_.notify_all();
}

bool CancelFlag::waitWhileHeld()
{
    if (holds_.load() > 0) {
        tellWaiting();
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return holds_.load() == 0; });
    }
    return set_.load();
}

void CancelFlag::whenWaiting(std::function<void()> observer)
{
    std::lock_guard lock(observerMutex);
    waitObserver = std::move(observer);
}

}  // namespace fileops
