#pragma once
// What the copy engines share beneath their loops: the copy step of one
// file, the check a move makes before it deletes a source, and the few
// threads that copy the files of a folder tree side by side.
#include "app/fileops/engine/CancelFlag.h"
#include "app/fileops/engine/OverwriteDecision.h"
#include "app/fileops/engine/PlacedFiles.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QString>
#include <atomic>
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

// The copy step of every engine: a read-only, hidden or system target is
// made normal so that it can be replaced, and gets its attributes back when
// the copy fails; core::copyFile does the rest (temporary name, then
// rename; attributes along; a file onto itself refused). The copy holds the
// target to what the decision saw (seen): nothing replaced where nothing
// was, only the file agreed to where one was; otherwise it fails as
// targetNotAsDecided says, and the target stays. goOn runs after every
// chunk with the bytes done and the total; false cancels
// (FsError::Cancelled). copied receives the source as the copy read it;
// placed, when given, notes the file put at the target.
core::Error copyOverTarget(const core::EntryAt& source, const core::EntryAt& target, const TargetSeen& seen,
                           const std::function<bool(int64_t, int64_t)>& goOn, core::FileIdentity* copied = nullptr,
                           PlacedFiles* placed = nullptr);

// A copy that a move may delete its source for: the target holds what the
// source held when the copy read it, and the source is still that file,
// unchanged (deleteCopiedSource checks that again just before it deletes).
bool copyMatchesSource(const core::FileIdentity& copied, const core::EntryAt& source, const core::EntryAt& target);

// The files of one folder are copied by a few threads at a time: for small
// files the time goes into the file system's own work (create, rename,
// times), which runs side by side; one thread alone was 1.3 to 1.6 times
// slower than cp -r on 10,000 small files. The overwrite decisions, the
// questions and every message stay on the caller's thread, in order.
// The threads look at the operation's cancel flag between chunks and before
// each file: while the user is asked whether to cancel they wait there, so
// that nothing more is written until the answer; after Yes the file in
// hand stops (its temporary file goes) and nothing new begins.
class CopyWorkers {
public:
    struct Job {
        core::EntryAt source, target;
        TargetSeen seen;
        bool check = false;  // a move: compare the copy with the source afterwards
        uint64_t order = 0;  // the caller's list order, for what it tells afterwards
    };
    struct Done {
        Job job;
        core::Error err;
        core::FileIdentity copied;  // the source as the copy read it
        bool checkFailed = false;
    };
    // Copies in the caller's list order (they finish in any).
    static void inListOrder(std::vector<Job>& jobs);
    static void inListOrder(std::vector<Done>& done);

    // The files copied are noted in placed.
    CopyWorkers(int count, CancelFlag& operation, PlacedFiles& placed) : operation_(operation), placed_(placed)
    {
        inHand_.resize(size_t(count));
        for (size_t i = 0; i < size_t(count); ++i)
            threads_.emplace_back([this, i] { run(i); });
    }
    // Whatever is still queued when the tree ends early does not begin.
    ~CopyWorkers()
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
    CopyWorkers(const CopyWorkers&) = delete;
    CopyWorkers& operator=(const CopyWorkers&) = delete;

    // Queues the copies of one folder; while every thread is busy it waits,
    // calling idle (the caller's yield) about every 50 ms.
    void submit(std::vector<Job> batch, const std::function<void()>& idle)
    {
        std::unique_lock lock(mutex_);
        while (busy_ + queue_.size() >= threads_.size()) {
            if (done_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                idle();
                lock.lock();
            }
        }
        queue_.push_back(std::move(batch));
        wake_.notify_one();
    }
    // Waits until nothing is queued or running.
    void drain(const std::function<void()>& idle)
    {
        std::unique_lock lock(mutex_);
        while (busy_ > 0 || !queue_.empty()) {
            if (done_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                idle();
                lock.lock();
            }
        }
    }
    std::vector<Done> takeFinished()
    {
        std::lock_guard lock(mutex_);
        std::vector<Done> out;
        out.swap(finished_);
        return out;
    }
    // The copies a cancel kept from beginning, in their order (a caller that
    // goes on after a failure queues them again).
    std::vector<Job> takeNotBegun()
    {
        std::lock_guard lock(mutex_);
        std::vector<Job> out;
        out.swap(notBegun_);
        return out;
    }
    // The source of the copy begun last of those under way, if any: what the
    // progress shows, so that it never names a file ahead of the copies.
    std::optional<QString> fileInHand()
    {
        std::lock_guard lock(mutex_);
        const InHand* latest = nullptr;
        for (const InHand& slot : inHand_)
            if (slot.begun && (!latest || slot.begun > latest->begun))
                latest = &slot;
        if (!latest)
            return std::nullopt;
        return latest->source;
    }
    // Copies in flight end at their next chunk, unless it was their last.
    std::atomic<bool> cancel{false};

private:
    // Waits while the cancel question is open; then whether to stop.
    bool stopRequested() { return operation_.waitWhileHeld() || cancel.load(); }

    // A copy thread's file under way (begun 0: none), numbered in the order begun.
    struct InHand {
        QString source;
        uint64_t begun = 0;
    };

    void run(size_t thread)
    {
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
                Job& job = batch[k];
                // After a cancel nothing new begins; a copy under way is cut
                // between chunks, and one whose data is all there ends as
                // copied, as it would have a moment earlier.
                if (stopRequested()) {
                    std::lock_guard lock(mutex_);
                    notBegun_.insert(notBegun_.end(), std::make_move_iterator(batch.begin() + k),
                                     std::make_move_iterator(batch.end()));
                    break;
                }
                {
                    std::lock_guard lock(mutex_);
                    inHand_[thread] = {job.source.path, ++begun_};
                }
                Done done;
                done.err = copyOverTarget(
                    job.source, job.target, job.seen,
                    [this](int64_t done, int64_t total) { return !stopRequested() || done >= total; }, &done.copied,
                    &placed_);
                done.checkFailed = !done.err && job.check && !copyMatchesSource(done.copied, job.source, job.target);
                // A copy that does not match keeps its source, and one whose
                // target was not as decided is decided again: the rest goes on.
                const bool failed = bool(done.err) && !targetNotAsDecided(done.err, job.target);
                done.job = std::move(job);
                {
                    std::lock_guard lock(mutex_);
                    finished_.push_back(std::move(done));
                    inHand_[thread] = {};
                }
                if (failed) {
                    cancel = true;  // nothing new begins until the failure is told
                    std::lock_guard lock(mutex_);
                    notBegun_.insert(notBegun_.end(), std::make_move_iterator(batch.begin() + k + 1),
                                     std::make_move_iterator(batch.end()));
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
    PlacedFiles& placed_;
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

constexpr int CopyThreads = 4;

}  // namespace fileops
