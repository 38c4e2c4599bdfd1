#include "app/fileops/engine/CancelFlag.h"

namespace fileops {

void CancelFlag::hold()
{
    std::lock_guard lock(mutex_);
    ++holds_;
}

void CancelFlag::release()
{
    {
        std::lock_guard lock(mutex_);
        if (holds_ > 0)
            --holds_;
    }
    released_.notify_all();
}

bool CancelFlag::waitWhileHeld()
{
    std::unique_lock lock(mutex_);
    if (holds_ > 0) {
        if (const std::function<void()> observer = waiting_) {
            lock.unlock();
            observer();
            lock.lock();
        }
        released_.wait(lock, [this] { return holds_ == 0; });
    }
    return set_.load();
}

void CancelFlag::whenWaiting(std::function<void()> observer)
{
    std::lock_guard lock(mutex_);
    waiting_ = std::move(observer);
}

}  // namespace fileops
