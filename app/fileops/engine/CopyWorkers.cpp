#include "app/fileops/engine/CopyWorkers.h"

#include "app/fileops/engine/OperationContext.h"

#include <algorithm>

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

CopyWorkers::CopyWorkers(int count, const OperationContext& operation)
    : FolderWorkers(count, operation.sharedCancel(), stepsOver(operation.sharedPlaced()))
{}

CopyWorkers::Steps CopyWorkers::stepsOver(std::shared_ptr<PlacedFiles> placed)
{
    Steps steps;
    steps.work = [placed](Job& job, const Control& control) {
        Done done;
        // After a cancel a copy under way is cut between chunks, and one
        // whose data is all there ends as copied, as it would have a moment
        // earlier; one left behind never ends as copied: the operation has
        // ended without it.
        done.err = copyOverTarget(
            job.source, job.target, job.seen,
            [&control](int64_t done, int64_t total) {
                return !control.stopRequested() || (done >= total && !control.leftBehind());
            },
            &done.copied, placed.get());
        done.checkFailed = !done.err && job.check && !copyMatchesSource(done.copied, job.source, job.target);
        done.job = std::move(job);
        return done;
    };
    steps.endsAll = [](const Done& done) { return bool(done.err) && !targetNotAsDecided(done.err, done.job.target); };
    steps.shown = [](const Job& job) { return job.source.path; };
    return steps;
}

}  // namespace fileops
