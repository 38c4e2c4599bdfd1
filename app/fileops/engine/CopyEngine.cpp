#include "app/fileops/engine/CopyEngine.h"

#include "app/fileops/engine/CopyWorkers.h"
#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/OverwriteDecision.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace fileops {

namespace {

// One folder tree being copied: both walks, the copy threads and what the
// copy did so far. Decisions, questions and messages stay on the caller's
// thread, in list order. A step that ends the tree returns false; the
// tree's result is then final.
class TreeCopy {
public:
    TreeCopy(OperationContext& ctx, CopyWorkers& workers, core::FolderWalk& from, core::FolderWalk& into, bool moving)
        : ctx(ctx), workers(workers), from(from), into(into), moving(moving)
    {}

    // The folders listed (ctx.SubDirFull, ctx.SubDirRel) copied below targetBase.
    TreeCopyResult run(int count, const QString& targetBase);

private:
    bool copyFolder(const QString& folder, const QString& to);
    bool copyFolderNowALink(const QString& folder, const QString& to, const core::Error& openErr);
    bool queueEntries(const std::shared_ptr<const core::Folder>& source,
                      const std::shared_ptr<const core::Folder>& target, const std::vector<core::FindData>& entries);
    bool endFolder(const QString& folder);
    bool queue(const core::EntryAt& source, const core::EntryAt& target);
    bool settleBeforeAsking();
    bool settle();
    bool takeResults(std::vector<CopyWorkers::Job>& again);
    bool decideAgain(const CopyWorkers::Job& job);
    void passOver(const core::EntryAt& source);
    bool finishTree();
    bool failAfterInFlight(const std::function<void()>& tell);
    bool stopAll(bool byCancel);
    bool stopUnsettled() { return wasCancelled ? stopAll(true) : stopped(); }
    bool cancelled();
    bool stopped();
    void submitBatch();
    void showFileInHand();
    void idle();
    void yieldOnly() { ctx.yield(); }
    // A cancel seen while waiting for the threads keeps queued copies from
    // beginning: the tree is then not complete, whatever finished.
    bool cancelSeen() const { return workers.cancel.load() || ctx.CancelRequested; }

    OperationContext& ctx;
    CopyWorkers& workers;
    core::FolderWalk& from;
    core::FolderWalk& into;
    const bool moving;
    TreeCopyResult result;
    std::vector<CopyWorkers::Job> batch;  // the folder in hand's copies
    QString shownFile;                    // the file the progress names
    bool wasCancelled = false;
    bool requeued = false;          // copies decided again were queued
    uint64_t queued = 0;            // copies queued so far, in list order
    QHash<QString, int> decisions;  // by target: how often decided again
};

TreeCopyResult TreeCopy::run(int count, const QString& targetBase)
{
    result.sourceFolders = ctx.SubDirFull;
    const QStringList rel = ctx.SubDirRel;
    for (int i = 0; i < count; ++i)
        if (!copyFolder(result.sourceFolders[i], targetBase + rel[i]))
            return result;
    if (finishTree())
        result.folders = count;
    return result;
}

bool TreeCopy::copyFolder(const QString& folder, const QString& to)
{
    core::Error openErr;
    const auto source = from.open(folder, &openErr);
    if (!source && core::isNotAFolder(openErr))
        return copyFolderNowALink(folder, to, openErr);
    // An existing folder of the name is copied into; anything else there
    // (a file, a link) is no folder to copy into.
    bool made = false;
    const auto target = into.make(to, &made);
    if (!target)
        return failAfterInFlight([&] { ctx.ask.tellFolderNotMade(to); });
    if (made)
        result.createdFolders << to;

    // The whole folder is read before any of it is copied.
    core::Error listErr = openErr;
    size_t passedOver = 0, specials = 0;
    const auto entries = source ? source->list(core::FindEnumeration::NameOnly, &listErr, &passedOver, &specials)
                                : std::vector<core::FindData>{};
    if (entries.empty() && listErr && listErr.code != core::FsError::NotFound)
        return failAfterInFlight([&] { ctx.ask.tellTreeCopyFailed(folder, to); });
    // A move tells it when the folder cannot go; a copy tells it here.
    if (!moving)
        tellPassedOver(ctx.ask, folder, passedOver, specials);
    return queueEntries(source, target, entries) && endFolder(folder);
}

// Listed as a folder, a link now: copied as the link it is, never entered.
// Below a parent that changed so, nothing is left to copy.
bool TreeCopy::copyFolderNowALink(const QString& folder, const QString& to, const core::Error& openErr)
{
    if (openErr.path != folder)
        return true;
    const auto sourceEntry = from.entryOf(folder);
    const auto targetEntry = into.entryOf(to);
    if (!sourceEntry || !targetEntry)
        return failAfterInFlight([&] { ctx.ask.tellTreeCopyFailed(folder, to); });
    if (!queue(*sourceEntry, *targetEntry))
        return false;
    submitBatch();
    return true;
}

bool TreeCopy::queueEntries(const std::shared_ptr<const core::Folder>& source,
                            const std::shared_ptr<const core::Folder>& target,
                            const std::vector<core::FindData>& entries)
{
    for (const core::FindData& entry : entries) {
        if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
            continue;
        if (!queue(core::EntryAt(source, entry.name), core::EntryAt(target, entry.name)))
            return false;
    }
    return true;
}

bool TreeCopy::endFolder(const QString& folder)
{
    // Folders are copied side by side: each has its own directory lock.
    submitBatch();
    if (!settle())
        return stopUnsettled();
    ctx.showItem(folder + u'\\');
    shownFile.clear();
    if (ctx.CancelRequested)
        return stopAll(true);
    return true;
}

// One entry: decided, then queued for the copy threads; the yield between
// entries shows the file a copy thread has in hand.
bool TreeCopy::queue(const core::EntryAt& source, const core::EntryAt& target)
{
    TargetSeen seen;
    bool settled = true;
    const OverwriteDecision decision = decideOverwrite(ctx, copyOverwriteRules(ctx), source, target, seen, [&] {
        settled = settleBeforeAsking();
        return settled;
    });
    if (!settled)
        return wasCancelled || cancelSeen() ? stopAll(true) : stopped();
    if (decision == OverwriteDecision::Stop)
        return stopAll(false);
    if (decision == OverwriteDecision::Skip) {
        if (moving)
            result.keptSources.insert(source.path);
        return true;
    }
    if (decision == OverwriteDecision::PassOver) {
        passOver(source);
        return true;
    }
    showFileInHand();
    ctx.yield();
    if (ctx.CancelRequested)
        return stopAll(true);
    batch.push_back({source, target, seen, moving, ++queued});
    return true;
}

// A question waits for the copies in flight: a failure among them is told
// first, and the window is the only thing going on.
bool TreeCopy::settleBeforeAsking()
{
    submitBatch();
    workers.drain([this] { idle(); });
    return settle() && !cancelSeen();
}

// Results of finished copies: false when the tree must stop (told). Copies
// whose target was not as decided are decided again once the copies under
// way have ended, and queued again.
bool TreeCopy::settle()
{
    std::vector<CopyWorkers::Job> again;
    if (!takeResults(again))
        return false;
    if (again.empty())
        return !wasCancelled;
    workers.drain([this] { yieldOnly(); });
    if (!takeResults(again))
        return false;
    requeued = true;
    CopyWorkers::inListOrder(again);
    for (const CopyWorkers::Job& job : again)
        if (!decideAgain(job))
            return false;
    submitBatch();
    return !wasCancelled;
}

bool TreeCopy::takeResults(std::vector<CopyWorkers::Job>& again)
{
    for (const CopyWorkers::Done& done : workers.takeFinished()) {
        if (done.err.code == core::FsError::Cancelled) {
            wasCancelled = true;
            continue;
        }
        if (targetNotAsDecided(done.err, done.job.target)) {
            again.push_back(done.job);
            continue;
        }
        if (done.err) {
            workers.drain([this] { yieldOnly(); });
            workers.takeFinished();
            ctx.progress.showItem(done.job.source.path);
            ctx.ask.tellTreeCopyFailed(done.job.source.path, done.job.target.path);
            return false;
        }
        if (done.checkFailed) {
            // Changed while it was copied: the move keeps it (with its folder).
            ctx.ask.tellSourceKept(SourceKept::NotVerified, done.job.source.path, done.job.target.path, {});
            result.keptSources.insert(done.job.source.path);
            continue;
        }
        if (moving)
            result.copiedSources.insert(done.job.source.path, {done.job.target.path, done.copied});
    }
    return true;
}

// A copy whose commit found its target other than decided: a file this run
// placed there (a twin of another case) is passed over; anything else is
// asked about as any existing target is, and one that keeps changing under
// its copies fails the tree in the end.
bool TreeCopy::decideAgain(const CopyWorkers::Job& job)
{
    if (++decisions[job.target.path] >= DecisionsPerItem) {
        ctx.progress.showItem(job.source.path);
        ctx.ask.tellTreeCopyFailed(job.source.path, job.target.path);
        return false;
    }
    return queue(job.source, job.target);
}

void TreeCopy::passOver(const core::EntryAt& source)
{
    if (moving)
        result.keptSources.insert(source.path);
    tellTwinPassedOver(ctx, source.path);
}

// Every copy has ended; false when the tree did not complete.
bool TreeCopy::finishTree()
{
    do {
        requeued = false;
        workers.drain([this] { idle(); });
        if (!settle())
            return stopUnsettled();
    } while (requeued);
    if (cancelSeen())
        return stopAll(true);
    return true;
}

// Before a failure that is not a copy's is told: let the copies under way
// end and tell their own failure first.
bool TreeCopy::failAfterInFlight(const std::function<void()>& tell)
{
    workers.drain([this] { yieldOnly(); });
    if (!settle())
        return stopUnsettled();
    tell();
    return stopped();
}

// Cuts the copies under way (those whose data is all written end as
// copied), waits for them, then stops the tree.
bool TreeCopy::stopAll(bool byCancel)
{
    workers.cancel = true;
    workers.drain([this] { yieldOnly(); });
    settle();
    return byCancel ? cancelled() : stopped();
}

bool TreeCopy::cancelled()
{
    result.cancelled = true;
    return stopped();
}

// The operation stops: the caller's loop sees it.
bool TreeCopy::stopped()
{
    ctx.CancelRequested = true;
    return false;
}

void TreeCopy::submitBatch()
{
    if (!batch.empty())
        workers.submit(std::exchange(batch, {}), [this] { idle(); });
}

// The progress names a file that a copy thread has begun and not finished,
// never one the walk has only queued; while no copy is under way it keeps
// what it showed.
void TreeCopy::showFileInHand()
{
    const std::optional<QString> file = workers.fileInHand();
    if (file && *file != shownFile)
        ctx.progress.showItem(shownFile = *file);
}

void TreeCopy::idle()
{
    showFileInHand();
    ctx.yield();
    if (ctx.CancelRequested)
        workers.cancel = true;
}

// The source's listing was left behind, held by its drive, at the cancel:
// nothing was made or copied.
TreeCopyResult cancelledWhileListing(OperationContext& ctx)
{
    TreeCopyResult result;
    result.cancelled = true;
    ctx.CancelRequested = true;
    return result;
}

TreeCopyResult copyTree(OperationContext& ctx, const QString& sourceFolder, const QString& sourceName,
                        const QString& targetPrefix, bool moving)
{
    const QString targetFolder = core::withoutTrailingBackslash(targetPrefix);
    const QString targetTop = core::joinPath(targetFolder, sourceName);
    if (core::isSameOrInside(sourceFolder, targetTop)) {
        ctx.ask.tellRefused(Refusal::FolderIntoItself, sourceFolder, targetTop, moving);
        TreeCopyResult result;
        result.refused = true;
        return result;
    }

    // Both sides are walked in their open folders: a link that takes a
    // folder's place meanwhile is never passed through.
    auto from = std::make_shared<core::FolderWalk>(sourceFolder);
    core::FolderWalk into(targetFolder, core::FolderWalk::TopFollowed);
    const std::optional<int> count = ctx.GetSubDirPath(from, sourceName);
    if (!count)
        return cancelledWhileListing(ctx);

    CopyWorkers workers(CopyThreads, ctx);
    TreeCopy tree(ctx, workers, *from, into, moving);
    return tree.run(*count, targetFolder + u'\\');
}

}  // namespace

namespace {

// A move tries the rename first, whatever the letters: two drives whose
// folders lie on one file system move as one drive does, without a copy.
// The rename never replaces. Within a drive moveEntry copies a file to
// another file system of it itself; between drives the caller copies, with
// its progress and cancel.
bool moveByRename(const QString& source, const QString& target, core::Error* err = nullptr)
{
    if (core::driveLetterOf(source) == core::driveLetterOf(target))
        return core::moveEntry(source, target, err);
    return core::renameAcrossDrives(source, target, err);
}

// One file copied as decided, decided again while its target is found
// other than decided (a file this run placed there is passed over).
// Returns the decision the copy ended on, and the copy's failure if any.
OverwriteDecision copyAsDecided(OperationContext& ctx, const QString& source, const QString& target, bool moving,
                                core::FileIdentity& copied, core::Error& err, bool& renamed)
{
    for (int decided = 1;; ++decided) {
        TargetSeen seen;
        const OverwriteDecision decision = decideOverwrite(ctx, copyOverwriteRules(ctx), source, target, seen);
        if (decision != OverwriteDecision::Copy)
            return decision;
        // A move is a rename where it can be; it never replaces, so an
        // existing target (the user chose to overwrite it) goes the copy way.
        if (moving && moveByRename(source, target, &err)) {
            renamed = true;
            return decision;
        }
        // A move to another file system of the drive kept a source that it
        // took by mistake under another name: its own name holds another file now.
        if (err.code == core::FsError::Changed && !core::keptUnder(err, source).isEmpty())
            return decision;
        // On a thread of the operation's own: a drive that stops answering
        // mid-copy holds that thread, and the cancel stays live. The window
        // yields after every chunk.
        err = copyOffWindowThread(
            ctx, source, target, seen, [&ctx] { ctx.yield(); }, &copied);
        if (!targetNotAsDecided(err, target) || decided >= DecisionsPerItem)
            return decision;
    }
}

}  // namespace

FileResult CopyMoveFile(OperationContext& ctx, const QString& SourcePath, const QString& TargetPath, bool moving)
{
    if (core::isSameFile(SourcePath, TargetPath)) {
        ctx.ask.tellRefused(Refusal::FileOntoItself, SourcePath, TargetPath, moving);
        return {ItemOutcome::Refused};
    }
    core::FileIdentity copied;
    core::Error err;
    bool renamed = false;
    switch (copyAsDecided(ctx, SourcePath, TargetPath, moving, copied, err, renamed)) {
    case OverwriteDecision::Stop:
    case OverwriteDecision::Ended: return {ItemOutcome::Cancelled};
    case OverwriteDecision::Skip: return {ItemOutcome::Skipped};
    case OverwriteDecision::PassOver: tellTwinPassedOver(ctx, SourcePath); return {ItemOutcome::Skipped};
    case OverwriteDecision::Copy: break;
    }
    if (renamed)
        return {ItemOutcome::Moved};
    if (const QString keptAs = core::keptUnder(err, SourcePath);
        err.code == core::FsError::Changed && !keptAs.isEmpty()) {
        ctx.ask.tellSourceKept(SourceKept::NotVerified, SourcePath, TargetPath, keptAs);
        return {ItemOutcome::Failed};
    }
    if (err.code == core::FsError::Cancelled)
        return {ItemOutcome::Cancelled};
    if (err) {
        if (ctx.ask.askStopAfterFailure(SourcePath, TargetPath, moving))
            ctx.CancelRequested = true;
        return {ItemOutcome::Failed};
    }
    if (!moving)
        return {ItemOutcome::Copied};
    core::Error deleteErr;
    if (!copyMatchesSource(copied, SourcePath, TargetPath)
        || (!core::deleteCopiedSource(SourcePath, copied, &deleteErr) && deleteErr.code == core::FsError::Changed)) {
        ctx.ask.tellSourceKept(SourceKept::NotVerified, SourcePath, TargetPath, core::keptUnder(deleteErr, SourcePath));
        return {ItemOutcome::Failed};
    }
    if (deleteErr) {
        ctx.ask.tellSourceKept(SourceKept::NotDeleted, SourcePath, TargetPath, core::keptUnder(deleteErr, SourcePath));
        return {ItemOutcome::Copied};
    }
    return {ItemOutcome::Moved};
}

TreeCopyResult CopyFolderTree(OperationContext& ctx, const QString& SourceFolder, const QString& SourceName,
                              const QString& TargetPrefix)
{
    return copyTree(ctx, SourceFolder, SourceName, TargetPrefix, false);
}

FolderMoveResult MoveFolder(OperationContext& ctx, const QString& SourceFolder, const QString& SourceName,
                            const QString& TargetPrefix)
{
    FolderMoveResult result;
    const QString targetTop = core::joinPath(TargetPrefix, SourceName);
    if (core::isSameOrInside(SourceFolder, targetTop)) {
        ctx.ask.tellRefused(Refusal::FolderIntoItself, SourceFolder, targetTop, true);
        result.copy.refused = true;
        return result;
    }
    if (moveByRename(SourceFolder, targetTop)) {
        result.how = FolderMoveResult::Renamed;
        return result;
    }
    // Another file system, or a folder of the name already there (merged
    // into): copy, then delete only what was copied.
    result.copy = copyTree(ctx, SourceFolder, SourceName, TargetPrefix, true);
    if (!result.copy.complete())
        return result;
    result.how = FolderMoveResult::Copied;
    const DeleteResult removed = DeleteFolderTree(ctx, DeleteForm::MoveSource, SourceFolder, &result.copy);
    result.sourceRemoved = removed.deleted;
    result.sourceDeletionFailed = !removed.failedFolder.isEmpty();
    return result;
}

}  // namespace fileops
