#pragma once
// What the copy engines share beneath their loops: the copy step of one
// file, the check a move makes before it deletes a source, and the few
// threads that copy the files of a folder tree side by side.
#include "app/fileops/engine/CancelFlag.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/engine/OverwriteDecision.h"
#include "app/fileops/engine/PlacedFiles.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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

// copyOverTarget on a thread of the operation's own (runOffWindowThread),
// for one file that no copy thread takes: the window waits with its events
// running, and runs afterChunk (the caller's yield) after every chunk, as
// it would if it copied the file itself. The operation's cancel cuts the
// copy at its next chunk, or leaves it behind while its drive holds it;
// either way the copy fails as FsError::Cancelled. The file put at the
// target is noted in the operation's placed files.
core::Error copyOffWindowThread(OperationContext& ctx, const core::EntryAt& source, const core::EntryAt& target,
                                const TargetSeen& seen, const std::function<void()>& afterChunk,
                                core::FileIdentity* copied = nullptr);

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
// A copy that a drive holds in a request (a share that stopped answering)
// never holds the operation: once the operation is cancelled, the waits
// below last at most CancelGrace more, and the copy is left behind. Its
// thread is never joined; it ends when the drive answers, removing its own
// temporary file, and touches nothing of the operation but what it holds
// shared (the cancel flag, the placed files).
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

    // The files copied are noted in the operation's placed files.
    CopyWorkers(int count, const OperationContext& operation);
    // Whatever is still queued when the tree ends early does not begin; a
    // copy still under way is left behind.
    ~CopyWorkers();
    CopyWorkers(const CopyWorkers&) = delete;
    CopyWorkers& operator=(const CopyWorkers&) = delete;

    // Queues the copies of one folder; while every thread is busy it waits,
    // calling idle (the caller's yield) about every 50 ms. Once the
    // operation is cancelled the batch is not begun (takeNotBegun).
    void submit(std::vector<Job> batch, const std::function<void()>& idle);
    // Waits until nothing is queued or running; once the operation is
    // cancelled, no longer than CancelGrace. False when copies were left
    // behind.
    bool drain(const std::function<void()>& idle);
    std::vector<Done> takeFinished();
    // The copies a cancel kept from beginning, in their order (a caller that
    // goes on after a failure queues them again).
    std::vector<Job> takeNotBegun();
    // The source of the copy begun last of those under way, if any: what the
    // progress shows, so that it never names a file ahead of the copies.
    std::optional<QString> fileInHand();

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared, size_t thread);
    // Waits, calling idle, until ready holds or the operation's cancel has
    // lasted CancelGrace; whether ready held.
    bool waitUntil(const std::function<bool()>& ready, const std::function<void()>& idle);

    using Clock = std::chrono::steady_clock;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> threads_;
    // When the waits first saw the operation cancelled.
    std::optional<Clock::time_point> cancelSeen_;

public:
    // Copies in flight end at their next chunk, unless it was their last.
    std::atomic<bool>& cancel;
};

constexpr int CopyThreads = 4;

}  // namespace fileops
