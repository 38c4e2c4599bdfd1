#pragma once
// The few threads beneath the engines that work through folder trees: each
// takes one batch of jobs at a time (a folder's, or a part of a large
// one), so that folders go side by side, each with its own directory lock,
// which the file system takes for every entry made, renamed or removed in
// it. The caller decides, asks and tells on its own thread, in its order:
// it queues batches, waits (yielding meanwhile) and takes the results.
// The threads look at the operation's cancel flag before each job (and a
// job may look at it as it goes): while the user is asked whether to cancel
// they wait there, so that nothing more happens until the answer; after Yes
// nothing new begins.
#include "app/fileops/engine/CancelFlag.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fileops {

// Job: what one step works on; Done: what became of it, holding the job
// (member `job`).
template <typename Job, typename Done>
class FolderWorkers {
public:
    struct Steps {
        // Does one job and says what became of it; stopRequested tells, between
        // its own steps, whether to stop (it waits while the cancel question is open).
        std::function<Done(Job& job, const std::function<bool()>& stopRequested)> work;
        // A result that keeps the rest of its batch, and every job not yet
        // begun, from beginning until the caller has told it.
        std::function<bool(const Done& done)> endsAll;
        // What the progress names while the job is under way.
        std::function<QString(const Job& job)> shown;
    };

    FolderWorkers(int count, CancelFlag& operation, Steps steps) : operation_(operation), steps_(std::move(steps))
    {
        inHand_.resize(size_t(count));
        for (size_t i = 0; i < size_t(count); ++i)
            threads_.emplace_back([this, i] { run(i); });
    }
    // Whatever is still queued when the tree ends early does not begin.
    ~FolderWorkers()
    {
        cancel = true;
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    FolderWorkers(const FolderWorkers&) = delete;
    FolderWorkers& operator=(const FolderWorkers&) = delete;

    // Queues a batch; while every thread is busy it waits, calling idle
    // (the caller's yield) about every 50 ms.
    void submit(std::vector<Job> batch, const std::function<void()>& idle)
    {
        std::unique_lock lock(mutex_);
        while (busy_ + queue_.size() >= threads_.size())
            waitAWhile(lock, idle);
        queue_.push_back(std::move(batch));
        wake_.notify_one();
    }
    // Waits until nothing is queued or running.
    void drain(const std::function<void()>& idle)
    {
        std::unique_lock lock(mutex_);
        while (busy_ > 0 || !queue_.empty())
            waitAWhile(lock, idle);
    }
    // Waits until something has finished since the last takeFinished (or
    // nothing is left to finish).
    void awaitFinished(const std::function<void()>& idle)
    {
        std::unique_lock lock(mutex_);
        while (finished_.empty() && notBegun_.empty() && (busy_ > 0 || !queue_.empty()))
            waitAWhile(lock, idle);
    }
    std::vector<Done> takeFinished()
    {
        std::lock_guard lock(mutex_);
        std::vector<Done> out;
        out.swap(finished_);
        return out;
    }
    // The jobs a cancel kept from beginning, in their order (a caller that
    // goes on after a failure queues them again).
    std::vector<Job> takeNotBegun()
    {
        std::lock_guard lock(mutex_);
        std::vector<Job> out;
        out.swap(notBegun_);
        return out;
    }
    // What the job begun last of those under way shows, if any: what the
    // progress shows, so that it never names an item ahead of the work.
    std::optional<QString> fileInHand()
    {
        std::lock_guard lock(mutex_);
        const InHand* latest = nullptr;
        for (const InHand& slot : inHand_)
            if (slot.begun && (!latest || slot.begun > latest->begun))
                latest = &slot;
        if (!latest)
            return std::nullopt;
        return latest->shown;
    }
    // Jobs under way end at their next step; nothing new begins.
    std::atomic<bool> cancel{false};

private:
    // Waits while the cancel question is open; then whether to stop.
    bool stopRequested() { return operation_.waitWhileHeld() || cancel.load(); }

    void waitAWhile(std::unique_lock<std::mutex>& lock, const std::function<void()>& idle)
    {
        if (done_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }

    // A thread's job under way (begun 0: none), numbered in the order begun.
    struct InHand {
        QString shown;
        uint64_t begun = 0;
    };

    void putBack(std::vector<Job>& batch, size_t from)
    {
        std::lock_guard lock(mutex_);
        notBegun_.insert(notBegun_.end(), std::make_move_iterator(batch.begin() + from),
                         std::make_move_iterator(batch.end()));
    }

    void run(size_t thread)
    {
        const std::function<bool()> stop = [this] { return stopRequested(); };
        for (;;) {
            std::vector<Job> batch;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                batch = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
            }
            for (size_t k = 0; k < batch.size(); ++k) {
                if (stopRequested()) {
                    putBack(batch, k);
                    break;
                }
                {
                    std::lock_guard lock(mutex_);
                    inHand_[thread] = {steps_.shown(batch[k]), ++begun_};
                }
                Done done = steps_.work(batch[k], stop);
                const bool endsAll = steps_.endsAll(done);
                {
                    std::lock_guard lock(mutex_);
                    finished_.push_back(std::move(done));
                    inHand_[thread] = {};
                }
                if (endsAll) {
                    cancel = true;  // nothing new begins until the caller has told it
                    putBack(batch, k + 1);
                    break;
                }
            }
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            done_.notify_all();
        }
    }

    CancelFlag& operation_;
    const Steps steps_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::vector<Job>> queue_;
    std::vector<Done> finished_;
    std::vector<Job> notBegun_;
    std::vector<InHand> inHand_;
    uint64_t begun_ = 0;
    size_t busy_ = 0;
    bool quit_ = false;
};

}  // namespace fileops
