#include "app/fileops/engine/CopyEngine.h"

#include "app/fileops/engine/CopyWorkers.h"
#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/OperationThread.h"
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

// Whether a folder's entry is copied as a file (a link to a folder too);
// the folders below are copied on their own, "." and ".." never.
bool copiedAsFile(const core::FindData& entry)
{
    return entry.name != "." && entry.name != ".." && (!(entry.attributes & core::AttrDirectory) || entry.isLink);
}

// What the copy of one folder needs of both drives, fetched in one step off
// the window's thread: the source folder opened and read whole, the target
// folder made or opened, and the target of each entry copied looked at.
struct FolderInHand {
    std::shared_ptr<const core::Folder> source;
    core::Error openErr;
    // The source folder is a link now: it and its target as entries.
    std::optional<core::EntryAt> linkSource, linkTarget;
    std::shared_ptr<const core::Folder> target;
    bool made = false;
    std::vector<core::FindData> entries;
    core::Error listErr;
    size_t passedOver = 0, specials = 0;
    // One for each entry copied as a file, in list order.
    std::vector<TargetLook> looks;
    // The operation's cancel stopped the looks before every target was seen.
    bool stopped = false;

    bool nowALink() const { return !source && core::isNotAFolder(openErr); }
};

FolderInHand fetchFolder(WindowLink& link, core::FolderWalk& from, core::FolderWalk& into, const QString& folder,
                         const QString& to)
{
    FolderInHand f;
    f.source = from.open(folder, &f.openErr);
    if (f.nowALink()) {
        // Below a parent that changed so, nothing is left to copy.
        if (f.openErr.path != folder)
            return f;
        f.linkSource = from.entryOf(folder);
        f.linkTarget = into.entryOf(to);
        if (f.linkSource && f.linkTarget)
            f.looks.push_back(lookAtTarget(*f.linkSource, *f.linkTarget));
        return f;
    }
    // Left behind while the source was opened: the tree has ended, and
    // nothing further is made.
    if (link.leftBehind())
        return f;
    // An existing folder of the name is copied into; anything else there
    // (a file, a link) is no folder to copy into.
    f.target = into.make(to, &f.made);
    if (!f.target)
        return f;
    // The whole folder is read before any of it is copied.
    f.listErr = f.openErr;
    if (f.source)
        f.entries = f.source->list(core::FindEnumeration::NameOnly, &f.listErr, &f.passedOver, &f.specials);
    for (const core::FindData& entry : f.entries) {
        if (!copiedAsFile(entry))
            continue;
        if (link.stopRequested()) {
            f.stopped = true;
            break;
        }
        f.looks.push_back(f.made
                              ? lookInFolderJustMade()
                              : lookAtTarget(core::EntryAt(f.source, entry.name), core::EntryAt(f.target, entry.name)));
    }
    return f;
}

// One folder tree being copied: both walks, the copy threads and what the
// copy did so far. Decisions, questions and messages stay on the caller's
// thread, in list order. A step that ends the tree returns false; the
// tree's result is then final.
class TreeCopy {
public:
    TreeCopy(OperationContext& ctx, CopyWorkers& workers, std::shared_ptr<core::FolderWalk> from,
             std::shared_ptr<core::FolderWalk> into, bool moving)
        : ctx(ctx), workers(workers), from(std::move(from)), into(std::move(into)), moving(moving)
    {}

    // The folders listed (ctx.SubDirFull, ctx.SubDirRel) copied below targetBase.
    TreeCopyResult run(int count, const QString& targetBase);

private:
    bool copyFolder(const QString& folder, const QString& to);
    bool copyFolderNowALink(const QString& folder, const QString& to, const FolderInHand& inHand);
    bool queueEntries(const FolderInHand& inHand);
    bool endFolder(const QString& folder);
    bool queue(const core::EntryAt& source, const core::EntryAt& target, const TargetLook& look);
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
    // Shared with the steps that work on them, which the cancel may leave behind.
    const std::shared_ptr<core::FolderWalk> from;
    const std::shared_ptr<core::FolderWalk> into;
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
    auto fetched = std::make_shared<FolderInHand>();
    if (!runOffWindowThread(ctx, [fetched, from = from, into = into, folder, to](WindowLink& link) {
            *fetched = fetchFolder(link, *from, *into, folder, to);
        }))
        return stopAll(true);
    const FolderInHand& inHand = *fetched;
    if (inHand.made)
        result.createdFolders << to;
    if (inHand.stopped)
        return stopAll(true);
    if (inHand.nowALink())
        return copyFolderNowALink(folder, to, inHand);
    if (!inHand.target)
        return failAfterInFlight([&] { ctx.ask.tellFolderNotMade(to); });

    if (inHand.entries.empty() && inHand.listErr && inHand.listErr.code != core::FsError::NotFound)
        return failAfterInFlight([&] { ctx.ask.tellTreeCopyFailed(folder, to); });
    // A move tells it when the folder cannot go; a copy tells it here.
    if (!moving)
        tellPassedOver(ctx.ask, folder, inHand.passedOver, inHand.specials);
    return queueEntries(inHand) && endFolder(folder);
}

// Listed as a folder, a link now: copied as the link it is, never entered.
// Below a parent that changed so, nothing is left to copy.
bool TreeCopy::copyFolderNowALink(const QString& folder, const QString& to, const FolderInHand& inHand)
{
    if (inHand.openErr.path != folder)
        return true;
    if (!inHand.linkSource || !inHand.linkTarget)
        return failAfterInFlight([&] { ctx.ask.tellTreeCopyFailed(folder, to); });
    if (!queue(*inHand.linkSource, *inHand.linkTarget, inHand.looks.front()))
        return false;
    submitBatch();
    return true;
}

bool TreeCopy::queueEntries(const FolderInHand& inHand)
{
    auto look = inHand.looks.begin();
    for (const core::FindData& entry : inHand.entries) {
        if (!copiedAsFile(entry))
            continue;
        if (!queue(core::EntryAt(inHand.source, entry.name), core::EntryAt(inHand.target, entry.name), *look++))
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
bool TreeCopy::queue(const core::EntryAt& source, const core::EntryAt& target, const TargetLook& look)
{
    TargetSeen seen;
    bool settled = true;
    const OverwriteDecision decision = decideOverwrite(ctx, copyOverwriteRules(ctx), source, target, look, seen, [&] {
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
    const std::optional<TargetLook> look = offWindowThread<TargetLook>(
        ctx, [source = job.source, target = job.target] { return lookAtTarget(source, target); });
    if (!look)
        return stopAll(true);
    return queue(job.source, job.target, *look);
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

// A step before the copy (a look at both folders, the source's listing)
// was left behind, held by its drive, at the cancel: nothing was made or
// copied.
TreeCopyResult cancelledBeforeCopying(OperationContext& ctx)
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
    const std::optional<bool> inside =
        offWindowThread<bool>(ctx, [sourceFolder, targetTop] { return core::isSameOrInside(sourceFolder, targetTop); });
    if (!inside)
        return cancelledBeforeCopying(ctx);
    if (*inside) {
        ctx.ask.tellRefused(Refusal::FolderIntoItself, sourceFolder, targetTop, moving);
        TreeCopyResult result;
        result.refused = true;
        return result;
    }

    // Both sides are walked in their open folders: a link that takes a
    // folder's place meanwhile is never passed through.
    auto from = std::make_shared<core::FolderWalk>(sourceFolder);
    auto into = std::make_shared<core::FolderWalk>(targetFolder, core::FolderWalk::TopFollowed);
    const std::optional<int> count = ctx.GetSubDirPath(from, sourceName);
    if (!count)
        return cancelledBeforeCopying(ctx);

    CopyWorkers workers(CopyThreads, ctx);
    TreeCopy tree(ctx, workers, from, into, moving);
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

struct RenameTried {
    bool renamed = false;
    core::Error err;
};

// moveByRename off the window's thread (a rename can wait on its drive);
// empty when the operation's cancel left it behind.
std::optional<RenameTried> tryRename(OperationContext& ctx, const QString& source, const QString& target)
{
    return offWindowThread<RenameTried>(ctx, [source, target] {
        RenameTried tried;
        tried.renamed = moveByRename(source, target, &tried.err);
        return tried;
    });
}

struct FolderRenameTried {
    bool inside = false;  // the target is the folder or inside it: not tried
    bool renamed = false;
};

// A folder's move by rename, refused into itself, in one call off the
// window's thread.
std::optional<FolderRenameTried> tryFolderRename(OperationContext& ctx, const QString& folder, const QString& target)
{
    return offWindowThread<FolderRenameTried>(ctx, [folder, target] {
        FolderRenameTried tried;
        tried.inside = core::isSameOrInside(folder, target);
        if (!tried.inside)
            tried.renamed = moveByRename(folder, target);
        return tried;
    });
}

// What one file's copy looks at first, in one call off the window's
// thread: whether the target is the source itself, and what stands there.
struct FirstLook {
    bool sameFile = false;
    TargetLook target;
};

std::optional<FirstLook> lookAtFileAndTarget(OperationContext& ctx, const QString& source, const QString& target)
{
    return offWindowThread<FirstLook>(ctx, [source, target] {
        FirstLook look;
        look.sameFile = core::isSameFile(source, target);
        if (!look.sameFile)
            look.target = lookAtTarget(source, target);
        return look;
    });
}

// One file copied as decided, decided again while its target is found
// other than decided (a file this run placed there is passed over).
// Returns the decision the copy ended on, and the copy's failure if any.
// The first decision is made on firstLook; Stop when the operation's cancel
// left a call behind.
OverwriteDecision copyAsDecided(OperationContext& ctx, const QString& source, const QString& target, bool moving,
                                const TargetLook& firstLook, core::FileIdentity& copied, core::Error& err,
                                bool& renamed)
{
    for (int decided = 1;; ++decided) {
        TargetSeen seen;
        const OverwriteRules rules = copyOverwriteRules(ctx);
        const OverwriteDecision decision = decided == 1 ? decideOverwrite(ctx, rules, source, target, firstLook, seen)
                                                        : decideOverwrite(ctx, rules, source, target, seen);
        if (decision != OverwriteDecision::Copy)
            return decision;
        // A move is a rename where it can be; it never replaces, so an
        // existing target (the user chose to overwrite it) goes the copy way.
        if (moving) {
            const std::optional<RenameTried> tried = tryRename(ctx, source, target);
            if (!tried)
                return OverwriteDecision::Stop;
            err = tried->err;
            if (tried->renamed) {
                renamed = true;
                return decision;
            }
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

namespace {

// A moved file's copy checked against its source, and the source deleted
// when it matches, in one call off the window's thread.
struct SourceRemoval {
    bool matches = false;
    core::Error err;  // the deletion's
};

std::optional<SourceRemoval> removeCopiedSource(OperationContext& ctx, const core::FileIdentity& copied,
                                                const QString& source, const QString& target)
{
    return offWindowThread<SourceRemoval>(ctx, [copied, source, target] {
        SourceRemoval removal;
        removal.matches = copyMatchesSource(copied, source, target);
        if (removal.matches)
            core::deleteCopiedSource(source, copied, &removal.err);
        return removal;
    });
}

}  // namespace

FileResult CopyMoveFile(OperationContext& ctx, const QString& SourcePath, const QString& TargetPath, bool moving)
{
    const std::optional<FirstLook> first = lookAtFileAndTarget(ctx, SourcePath, TargetPath);
    if (!first)
        return {ItemOutcome::Cancelled};
    if (first->sameFile) {
        ctx.ask.tellRefused(Refusal::FileOntoItself, SourcePath, TargetPath, moving);
        return {ItemOutcome::Refused};
    }
    core::FileIdentity copied;
    core::Error err;
    bool renamed = false;
    switch (copyAsDecided(ctx, SourcePath, TargetPath, moving, first->target, copied, err, renamed)) {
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
    const std::optional<SourceRemoval> removal = removeCopiedSource(ctx, copied, SourcePath, TargetPath);
    if (!removal)
        return {ItemOutcome::Cancelled};
    const core::Error& deleteErr = removal->err;
    if (!removal->matches || deleteErr.code == core::FsError::Changed) {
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
    const std::optional<FolderRenameTried> tried = tryFolderRename(ctx, SourceFolder, targetTop);
    if (!tried) {
        result.copy = cancelledBeforeCopying(ctx);
        return result;
    }
    if (tried->inside) {
        ctx.ask.tellRefused(Refusal::FolderIntoItself, SourceFolder, targetTop, true);
        result.copy.refused = true;
        return result;
    }
    if (tried->renamed) {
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
