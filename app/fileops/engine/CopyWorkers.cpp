#include "app/fileops/engine/CopyWorkers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>

namespace fileops {

namespace {
constexpr uint32_t NoAttributes = 0xFFFFFFFF;
}  // namespace

core::Error copyOverTarget(const core::EntryAt& source, const core::EntryAt& target, const TargetSeen& seen,
                           const std::function<bool(int64_t, int64_t)>& goOn, core::FileIdentity* copied,
                           PlacedFiles* placed)
{
    // A link standing at the target is replaced as it is: what it points at
    // keeps its attributes. Only the file agreed to is made normal: another
    // put in its place since (a hard link to a read-only file elsewhere)
    // keeps its flag, and the copy is refused.
    const auto there = seen.exists ? core::fileInfo(target) : std::nullopt;
    const uint32_t old = there && !there->isLink ? there->attributes : NoAttributes;
    const bool agreed =
        there
        && (!seen.identity || (there->id.device == seen.identity->device && there->id.inode == seen.identity->inode));
    const bool plainFile = agreed && old != NoAttributes && !(old & core::AttrDirectory);
    if (plainFile)
        core::setAttributes(target, 0, there->id);
    core::FileIdentity madeThere, read;
    core::CopyOptions options;
    options.replaceAgreed = seen.exists;
    options.agreed = seen.identity;
    options.progress = goOn;
    options.copied = &read;
    options.placed = &madeThere;
    core::Error err;
    if (!core::copyFile(source, target, options, &err)) {
        if (plainFile)
            core::setAttributes(target, old, there->id);
    } else if (placed) {
        placed->note(madeThere, read);
    }
    if (copied)
        *copied = read;
    return err;
}

core::Error copyOffWindowThread(OperationContext& ctx, const core::EntryAt& source, const core::EntryAt& target,
                                const TargetSeen& seen, const std::function<void()>& afterChunk,
                                core::FileIdentity* copied)
{
    struct Outcome {
        core::Error err;
        core::FileIdentity copied;
    };
    auto outcome = std::make_shared<Outcome>();
    // afterChunk is copied: it runs only on the window, but goes with the
    // thread should the thread be left behind.
    const bool ended = runOffWindowThread(ctx, [=, placed = ctx.sharedPlaced()](WindowLink& window) {
        outcome->err = copyOverTarget(
            source, target, seen,
            [&](int64_t, int64_t) {
                window.onWindow(afterChunk);
                return !window.stopRequested();
            },
            &outcome->copied, placed.get());
    });
    if (!ended)
        return core::Error{core::FsError::Cancelled, target.path};
    if (copied)
        *copied = outcome->copied;
    return outcome->err;
}

bool copyMatchesSource(const core::FileIdentity& copied, const core::EntryAt& source, const core::EntryAt& target)
{
    const auto made = core::fileInfo(target);
    const auto now = core::fileIdentity(source);
    if (!made || !now || *now != copied)
        return false;
    // A link's copy is a link; a file's holds every byte the source had.
    return made->isLink || made->size == copied.size;
}

void CopyWorkers::inListOrder(std::vector<Job>& jobs)
{
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.order < b.order; });
}

void CopyWorkers::inListOrder(std::vector<Done>& done)
{
    std::stable_sort(done.begin(), done.end(), [](const Done& a, const Done& b) { return a.job.order < b.job.order; });
}

struct CopyWorkers::Shared {
    Shared(std::shared_ptr<CancelFlag> operation, std::shared_ptr<PlacedFiles> placed, size_t threads)
        : operation(std::move(operation)), placed(std::move(placed)), inHand(threads)
    {}

    // Waits while the cancel question is open; then whether to stop.
    bool stopRequested() { return operation->waitWhileHeld() || cancel.load(); }

    // A copy thread's file under way (begun 0: none), numbered in the order begun.
    struct InHand {
        QString source;
        uint64_t begun = 0;
    };

    const std::shared_ptr<CancelFlag> operation;
    const std::shared_ptr<PlacedFiles> placed;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<std::vector<Job>> queue;
    std::vector<Done> finished;
    std::vector<Job> notBegun;
    std::vector<InHand> inHand;
    uint64_t begun = 0;
    size_t busy = 0;
    // The workers are gone: a copy still under way was left behind.
    std::atomic<bool> quit{false};
};

CopyWorkers::CopyWorkers(int count, const OperationContext& operation)
    : shared_(std::make_shared<Shared>(operation.sharedCancel(), operation.sharedPlaced(), size_t(count))),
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

CopyWorkers::~CopyWorkers()
{
    std::vector<bool> copying(threads_.size());
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancel = true;
        shared_->quit = true;
        shared_->queue.clear();
        shared_->finished.clear();
        shared_->notBegun.clear();
        // A thread not in a copy now begins none: it ends at once.
        for (size_t i = 0; i < threads_.size(); ++i)
            copying[i] = shared_->inHand[i].begun != 0;
    }
    shared_->wake.notify_all();
    for (size_t i = 0; i < threads_.size(); ++i) {
        if (copying[i])
            threads_[i].detach();
        else
            threads_[i].join();
    }
}

bool CopyWorkers::waitUntil(const std::function<bool()>& ready, const std::function<void()>& idle)
{
    constexpr auto IdleEvery = std::chrono::milliseconds(50);
    std::unique_lock lock(shared_->mutex);
    while (!ready()) {
        if (!*shared_->operation) {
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

void CopyWorkers::submit(std::vector<Job> batch, const std::function<void()>& idle)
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

bool CopyWorkers::drain(const std::function<void()>& idle)
{
    Shared& s = *shared_;
    return waitUntil([&] { return s.busy == 0 && s.queue.empty(); }, idle);
}

std::vector<CopyWorkers::Done> CopyWorkers::takeFinished()
{
    std::lock_guard lock(shared_->mutex);
    std::vector<Done> out;
    out.swap(shared_->finished);
    return out;
}

std::vector<CopyWorkers::Job> CopyWorkers::takeNotBegun()
{
    std::lock_guard lock(shared_->mutex);
    std::vector<Job> out;
    out.swap(shared_->notBegun);
    return out;
}

std::optional<QString> CopyWorkers::fileInHand()
{
    std::lock_guard lock(shared_->mutex);
    const Shared::InHand* latest = nullptr;
    for (const Shared::InHand& slot : shared_->inHand)
        if (slot.begun && (!latest || slot.begun > latest->begun))
            latest = &slot;
    if (!latest)
        return std::nullopt;
    return latest->source;
}

void CopyWorkers::run(const std::shared_ptr<Shared>& shared, size_t thread)
{
    Shared& s = *shared;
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
            Job& job = batch[k];
            // After a cancel nothing new begins; a copy under way is cut
            // between chunks, and one whose data is all there ends as
            // copied, as it would have a moment earlier. Once the workers
            // are gone, none begins, and one left behind never ends as
            // copied: the operation has ended without it.
            bool stop = s.stopRequested();
            {
                std::lock_guard lock(s.mutex);
                stop = stop || s.quit;
                if (stop)
                    s.notBegun.insert(s.notBegun.end(), std::make_move_iterator(batch.begin() + k),
                                      std::make_move_iterator(batch.end()));
                else
                    s.inHand[thread] = {job.source.path, ++s.begun};
            }
            if (stop)
                break;
            Done done;
            done.err = copyOverTarget(
                job.source, job.target, job.seen,
                [&s](int64_t done, int64_t total) { return !s.stopRequested() || (done >= total && !s.quit); },
                &done.copied, s.placed.get());
            done.checkFailed = !done.err && job.check && !copyMatchesSource(done.copied, job.source, job.target);
            // A copy that does not match keeps its source, and one whose
            // target was not as decided is decided again: the rest goes on.
            const bool failed = bool(done.err) && !targetNotAsDecided(done.err, job.target);
            done.job = std::move(job);
            {
                std::lock_guard lock(s.mutex);
                s.finished.push_back(std::move(done));
                s.inHand[thread] = {};
            }
            if (failed) {
                s.cancel = true;  // nothing new begins until the failure is told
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

}  // namespace fileops
