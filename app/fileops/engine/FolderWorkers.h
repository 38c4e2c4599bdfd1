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
// A job that a drive holds in a request (a share that stopped answering)
// never holds the operation: once the operation is cancelled, the caller's
// waits last at most CancelGrace more, and the job is left behind. Its
// thread is never joined; it ends when the drive answers, and touches
// nothing of the operation but what the threads hold shared (the cancel
// flag, and whatever the steps hold).
#include "app/fileops/engine/CancelFlag.h"
#include "app/fileops/engine/OperationThread.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fileops {

// Job: what one step works on; Done: what became of it, holding the job
// (member `job`).
template <typename Job, typename Done>
class FolderWorkers {
    struct Shared;

public:
    // What a job in hand sees of its workers.
    class Control {
    public:
        explicit Control(Shared& shared) : shared_(shared) {}
        // Waits while the cancel question is open; then whether to stop.
        bool stopRequested() const { return shared_.stopRequested(); }
        // The workers are gone: the operation has ended without this job.
        bool leftBehind() const { return shared_.quit.load(); }

    private:
        Shared& shared_;
    };

    struct Steps {
        // Does one job and says what became of it; it holds nothing of the
        // caller's by reference (it may outlive the operation).
        std::function<Done(Job& job, const Control& control)> work;
        // A result that keeps the rest of its batch, and every job not yet
        // begun, from beginning until the caller has told it.
        std::function<bool(const Done& done)> endsAll;
        // What the progress names while the job is under way.
        std::function<QString(const Job& job)> shown;
    };

    FolderWorkers(int count, std::shared_ptr<CancelFlag> operation, Steps steps)
        : shared_(std::make_shared<Shared>(std::move(operation), std::move(steps), size_t(count))),
          cancel(shared_->cancel)
    {
        for (size_t i = 0; i < size_t(count); ++i) {
            operationThreadStarted();
            threads_.emplace_back([shared = shared_, i] {
                run(shared, i);
                operationThreadEnded();
            });
        }
    }
    // Whatever is still queued when the tree ends early does not begin; a
    // job still under way is left behind.
    ~FolderWorkers()
    {
        std::vector<bool> working(threads_.size());
        {
            std::lock_guard lock(shared_->mutex);
            shared_->cancel = true;
            shared_->quit = true;
            shared_->queue.clear();
            shared_->finished.clear();
            shared_->notBegun.clear();
            // A thread not in a job now begins none: it ends at once.
            for (size_t i = 0; i < threads_.size(); ++i)
                working[i] = shared_->inHand[i].begun != 0;
        }
        shared_->wake.notify_all();
        for (size_t i = 0; i < threads_.size(); ++i) {
            if (working[i])
                threads_[i].detach();
            else
                threads_[i].join();
        }
    }
    FolderWorkers(const FolderWorkers&) = delete;
    FolderWorkers& operator=(const FolderWorkers&) = delete;

    // Queues a batch; while every thread is busy it waits, calling idle
    // (the caller's yield) about every 50 ms. Once the operation is
    // cancelled the batch is not begun (takeNotBegun).
    void submit(std::vector<Job> batch, const std::function<void()>& idle)
    {
        Shared& s = *shared_;
        const bool room = waitUntil([&] { return s.busy + s.queue.size() < threads_.size(); }, idle);
        std::lock_guard lock(s.mutex);
        if (!room) {
            s.notBegun.insert(s.notBegun.end(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
            return;
        }
        s.queue.push_back(std::move(batch));
        s.wake.notify_one();
    }
    // Waits until nothing is queued or running; once the operation is
    // cancelled, no longer than CancelGrace. False when jobs were left
    // behind.
    bool drain(const std::function<void()>& idle)
    {
        Shared& s = *shared_;
        return waitUntil([&] { return s.busy == 0 && s.queue.empty(); }, idle);
    }
    // Waits until something has finished since the last takeFinished (or
    // nothing is left to finish), as drain does once the operation is
    // cancelled.
    bool awaitFinished(const std::function<void()>& idle)
    {
        Shared& s = *shared_;
        return waitUntil([&] { return !s.finished.empty() || !s.notBegun.empty() || (s.busy == 0 && s.queue.empty()); },
                         idle);
    }
    std::vector<Done> takeFinished()
    {
        std::lock_guard lock(shared_->mutex);
        std::vector<Done> out;
        out.swap(shared_->finished);
        return out;
    }
    // The jobs a cancel kept from beginning, in their order (a caller that
    // goes on after a failure queues them again).
    std::vector<Job> takeNotBegun()
    {
        std::lock_guard lock(shared_->mutex);
        std::vector<Job> out;
        out.swap(shared_->notBegun);
        return out;
    }
    // What the job begun last of those under way shows, if any: what the
    // progress shows, so that it never names an item ahead of the work.
    std::optional<QString> fileInHand()
    {
        std::lock_guard lock(shared_->mutex);
        const InHand* latest = nullptr;
        for (const InHand& slot : shared_->inHand)
            if (slot.begun && (!latest || slot.begun > latest->begun))
                latest = &slot;
        if (!latest)
            return std::nullopt;
        return latest->shown;
    }

private:
    // A thread's job under way (begun 0: none), numbered in the order begun.
    struct InHand {
        QString shown;
        uint64_t begun = 0;
    };

    // What the threads hold: it lives until the last of them has ended.
    struct Shared {
        Shared(std::shared_ptr<CancelFlag> operation, Steps steps, size_t threads)
            : operation(std::move(operation)), steps(std::move(steps)), inHand(threads)
        {}

        bool stopRequested() { return operation->waitWhileHeld() || cancel.load(); }

        const std::shared_ptr<CancelFlag> operation;
        const Steps steps;
        std::atomic<bool> cancel{false};
        std::mutex mutex;
        std::condition_variable wake, done;
        std::deque<std::vector<Job>> queue;
        std::vector<Done> finished;
        std::vector<Job> notBegun;
        std::vector<InHand> inHand;
        uint64_t begun = 0;
        size_t busy = 0;
        // The workers are gone: a job still under way was left behind.
        std::atomic<bool> quit{false};
    };

    using Clock = std::chrono::steady_clock;

    // Waits, calling idle, until ready holds or the operation's cancel (or
    // the caller's) has lasted CancelGrace; whether ready held.
    bool waitUntil(const std::function<bool()>& ready, const std::function<void()>& idle)
    {
        constexpr auto IdleEvery = std::chrono::milliseconds(50);
        std::unique_lock lock(shared_->mutex);
        while (!ready()) {
            // The caller's own stop (cancel) counts as the operation's: a
            // walk the window has left behind stops waiting as a cancel does.
            if (!*shared_->operation && !shared_->cancel) {
                cancelSeen_.reset();
                if (shared_->done.wait_for(lock, IdleEvery) == std::cv_status::timeout) {
                    lock.unlock();
                    idle();
                    lock.lock();
                }
                continue;
            }
            // The grace runs once per cancel, over every wait that follows it.
            const auto now = Clock::now();
            if (!cancelSeen_)
                cancelSeen_ = now;
            const auto graceEnds = *cancelSeen_ + CancelGrace;
            if (now >= graceEnds)
                return false;
            shared_->done.wait_for(lock, std::min<Clock::duration>(IdleEvery, graceEnds - now));
        }
        return true;
    }

    static void run(const std::shared_ptr<Shared>& shared, size_t thread)
    {
        Shared& s = *shared;
        const Control control(s);
        for (;;) {
            std::vector<Job> batch;
            {
                std::unique_lock lock(s.mutex);
                s.wake.wait(lock, [&s] { return s.quit || !s.queue.empty(); });
                if (s.queue.empty())
                    return;
                batch = std::move(s.queue.front());
                s.queue.pop_front();
                ++s.busy;
            }
            for (size_t k = 0; k < batch.size(); ++k) {
                // After a cancel, and once the workers are gone, nothing new begins.
                bool stop = s.stopRequested();
                {
                    std::lock_guard lock(s.mutex);
                    stop = stop || s.quit;
                    if (stop)
                        s.notBegun.insert(s.notBegun.end(), std::make_move_iterator(batch.begin() + k),
                                          std::make_move_iterator(batch.end()));
                    else
                        s.inHand[thread] = {s.steps.shown(batch[k]), ++s.begun};
                }
                if (stop)
                    break;
                Done done = s.steps.work(batch[k], control);
                const bool endsAll = s.steps.endsAll(done);
                {
                    std::lock_guard lock(s.mutex);
                    s.finished.push_back(std::move(done));
                    s.inHand[thread] = {};
                }
                if (endsAll) {
                    s.cancel = true;  // nothing new begins until the caller has told it
                    std::lock_guard lock(s.mutex);
                    s.notBegun.insert(s.notBegun.end(), std::make_move_iterator(batch.begin() + k + 1),
                                      std::make_move_iterator(batch.end()));
                    break;
                }
            }
            {
                std::lock_guard lock(s.mutex);
                --s.busy;
            }
            s.done.notify_all();
        }
    }

    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> threads_;
    // When the waits first saw the operation cancelled.
    std::optional<Clock::time_point> cancelSeen_;

public:
    // Jobs under way end at their next step; nothing new begins.
    std::atomic<bool>& cancel;
};

}  // namespace fileops
