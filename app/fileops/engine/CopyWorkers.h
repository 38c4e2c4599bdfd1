#pragma once
// What the copy engines share beneath their loops: the copy step of one
// file, the check a move makes before it deletes a source, and the few
// threads that copy the files of a folder tree side by side.
#include "app/fileops/engine/CancelFlag.h"
#include "app/fileops/engine/FolderWorkers.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/engine/OverwriteDecision.h"
#include "app/fileops/engine/PlacedFiles.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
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

struct CopyJob {
    core::EntryAt source, target;
    TargetSeen seen;
    bool check = false;  // a move: compare the copy with the source afterwards
    uint64_t order = 0;  // the caller's list order, for what it tells afterwards
};
struct CopyDone {
    CopyJob job;
    core::Error err;
    core::FileIdentity copied;  // the source as the copy read it
    bool checkFailed = false;
};

// The files of one folder are copied by a few threads at a time: for small
// files the time goes into the file system's own work (create, rename,
// times), which runs side by side; one thread alone was 1.3 to 1.6 times
// slower than cp -r on 10,000 small files. The overwrite decisions, the
// questions and every message stay on the caller's thread, in order.
// The threads look at the operation's cancel flag between chunks and before
// each file: while the user is asked whether to cancel they wait there, so
// that nothing more is written until the answer; after Yes the file in
// hand stops (its temporary file goes) and nothing new begins. A failed
// copy keeps what is not begun from beginning until it is told; a copy
// that does not match keeps its source, and one whose target was not as
// decided is decided again: the rest goes on.
// A copy that a drive holds in a request is left behind as FolderWorkers
// says: it ends when the drive answers, removing its own temporary file,
// and notes what it placed in the operation's placed files, which it holds
// shared.
class CopyWorkers : public FolderWorkers<CopyJob, CopyDone> {
public:
    using Job = CopyJob;
    using Done = CopyDone;
    // Copies in the caller's list order (they finish in any).
    static void inListOrder(std::vector<Job>& jobs);
    static void inListOrder(std::vector<Done>& done);

    // The files copied are noted in the operation's placed files.
    CopyWorkers(int count, const OperationContext& operation);

private:
    static Steps stepsOver(std::shared_ptr<PlacedFiles> placed);
};

constexpr int CopyThreads = 4;

}  // namespace fileops
