#include "app/fileops/engine/CopyEngine.h"

#include "app/fileops/engine/CopyWorkers.h"
#include "app/fileops/engine/FolderDeletion.h"

#include "platform/core/FileService.h"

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

// The decision, and whether the target was found missing (so that the copy
// need not look for it again). beforeAsking runs before the question is put;
// false ends the decision without asking (Stop).
OverwriteDecision decideOverwrite(OperationContext& ctx, const core::EntryAt& source, const core::EntryAt& target,
                                  bool& targetMissing, const std::function<bool()>& beforeAsking = {});

namespace {

FileFacts factsOf(const QString& path, const std::optional<core::FindData>& info)
{
    FileFacts facts;
    facts.path = path;
    if (info) {
        facts.size = info->size;
        facts.lastWriteTime = info->lastWriteTime;
    }
    return facts;
}

// "C:\dir\" -> "C:\dir"; "C:\" -> "C:".
QString withoutTrailingSlash(const QString& prefix)
{
    return prefix.endsWith(u'\\') ? prefix.left(prefix.size() - 1) : prefix;
}


TreeCopyResult copyTree(OperationContext& ctx, const QString& sourceFolder, const QString& sourceName,
                        const QString& targetPrefix, bool moving)
{
    TreeCopyResult result;
    const QString targetTop = withoutTrailingSlash(targetPrefix) + u'\\' + sourceName;
    if (core::isSameOrInside(sourceFolder, targetTop)) {
        ctx.ask.tellRefused(Refusal::FolderIntoItself, sourceFolder, targetTop, moving);
        result.refused = true;
        return result;
    }

    // Both sides are walked in their open folders: a link that takes a
    // folder's place meanwhile is never passed through.
    core::FolderWalk from(sourceFolder);
    core::FolderWalk into(withoutTrailingSlash(targetPrefix), core::FolderWalk::TopFollowed);
    const int count = ctx.GetSubDirPath(from, sourceName);
    result.sourceFolders = ctx.SubDirFull;
    const QStringList rel = ctx.SubDirRel;
    const QString targetBase = withoutTrailingSlash(targetPrefix) + u'\\';
    auto stopped = [&] {
        ctx.OverwriteAnswer = AnswerCancelAll;
        return result;
    };
    auto cancelled = [&] {
        ctx.CancelRequested = false;
        result.cancelled = true;
        return stopped();
    };

    CopyWorkers workers(CopyThreads, ctx.CancelRequested);
    std::vector<CopyWorkers::Job> batch;   // the folder in hand's copies
    const auto idle = [&] {
        ctx.yield();
        if (ctx.CancelRequested)
            workers.cancel = true;
    };
    // Results of finished copies: false when the tree must stop (told).
    bool wasCancelled = false;
    const auto settle = [&]() -> bool {
        for (const CopyWorkers::Done& done : workers.takeFinished()) {
            if (done.err.code == core::FsError::Cancelled) {
                wasCancelled = true;
                continue;
            }
            if (done.err) {
                workers.drain([&] { ctx.yield(); });
                workers.takeFinished();
                ctx.ask.tellTreeCopyFailed(done.job.source.path, done.job.target.path);
                return false;
            }
            if (done.checkFailed) {
                // Changed while it was copied: the move keeps it (with its folder).
                ctx.ask.tellSourceKept(SourceKept::NotVerified, done.job.source.path, done.job.target.path);
                continue;
            }
            if (moving)
                result.copiedSources.insert(done.job.source.path, {done.job.target.path, done.copied});
        }
        return !wasCancelled;
    };
    // Cuts the copies under way (those whose data is all written end as
    // copied), waits for them, then stops the tree.
    const auto stopAll = [&](bool byCancel) {
        workers.cancel = true;
        workers.drain([&] { ctx.yield(); });
        settle();
        return byCancel ? cancelled() : stopped();
    };
    // A cancel seen while waiting for the threads keeps queued copies from
    // beginning: the tree is then not complete, whatever finished.
    const auto cancelSeen = [&] { return workers.cancel.load() || ctx.CancelRequested; };
    // Before a failure that is not a copy's is told: let the copies under
    // way end and tell their own failure first.
    const auto finishInFlight = [&] {
        workers.drain([&] { ctx.yield(); });
        return settle();
    };

    // One entry: decided, named, then queued for the copy threads; false
    // when the tree ends (its result is in stop).
    TreeCopyResult stop;
    const auto queue = [&](const core::EntryAt& source, const core::EntryAt& target) {
        bool targetMissing = false;
        // A question waits for the copies in flight: a failure among them
        // is told first, and the window is the only thing going on.
        bool settled = true;
        const OverwriteDecision decision = decideOverwrite(ctx, source, target, targetMissing, [&] {
            if (!batch.empty())
                workers.submit(std::exchange(batch, {}), idle);
            workers.drain(idle);
            settled = settle() && !cancelSeen();
            return settled;
        });
        if (!settled) {
            stop = wasCancelled || cancelSeen() ? stopAll(true) : stopped();
            return false;
        }
        if (decision == OverwriteDecision::Stop) {
            stop = stopAll(false);
            return false;
        }
        if (decision == OverwriteDecision::Skip)
            return true;
        ctx.showItem(source.path);
        if (ctx.CancelRequested) {
            stop = stopAll(true);
            return false;
        }
        batch.push_back({source, target, targetMissing, moving});
        return true;
    };

    for (int i = 0; i < count; ++i) {
        const QString folder = result.sourceFolders[i];
        const QString to = targetBase + rel[i];
        core::Error openErr;
        const auto source = from.open(folder, &openErr);
        if (!source && core::isNotAFolder(openErr)) {
            // Listed as a folder, a link now: copied as the link it is, never
            // entered. Below a parent that changed so, nothing is left to copy.
            if (openErr.path != folder)
                continue;
            const auto sourceEntry = from.entryOf(folder);
            const auto targetEntry = into.entryOf(to);
            if (!sourceEntry || !targetEntry) {
                if (!finishInFlight())
                    return wasCancelled ? stopAll(true) : stopped();
                ctx.ask.tellTreeCopyFailed(folder, to);
                return stopped();
            }
            if (!queue(*sourceEntry, *targetEntry))
                return stop;
            if (!batch.empty())
                workers.submit(std::exchange(batch, {}), idle);
            continue;
        }
        // An existing folder of the name is copied into; anything else there
        // (a file, a link) is no folder to copy into.
        bool made = false;
        const auto target = into.make(to, &made);
        if (!target) {
            if (!finishInFlight())
                return wasCancelled ? stopAll(true) : stopped();
            ctx.ask.tellFolderNotMade(to);
            return stopped();
        }
        if (made)
            result.createdFolders << to;

        // The whole folder is read before any of it is copied.
        core::Error listErr = openErr;
        const auto entries = source ? source->list(core::FindEnumeration::NameOnly, &listErr)
                                    : std::vector<core::FindData>{};
        if (entries.empty() && listErr && listErr.code != core::FsError::NotFound) {
            if (!finishInFlight())
                return wasCancelled ? stopAll(true) : stopped();
            ctx.ask.tellTreeCopyFailed(folder, to);
            return stopped();
        }
        for (const core::FindData& entry : entries) {
            if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
                continue;
            if (!queue(core::EntryAt(source, entry.name), core::EntryAt(target, entry.name)))
                return stop;
        }
        // Folders are copied side by side: each has its own directory lock.
        if (!batch.empty())
            workers.submit(std::exchange(batch, {}), idle);
        if (!settle())
            return wasCancelled ? stopAll(true) : stopped();
        ctx.showItem(folder + u'\\');
        if (ctx.CancelRequested)
            return stopAll(true);
    }
    workers.drain(idle);
    if (!settle())
        return wasCancelled ? stopAll(true) : stopped();
    if (cancelSeen())
        return stopAll(true);
    result.folders = count;
    return result;
}

}  // namespace

OverwriteDecision decideOverwrite(OperationContext& ctx, const core::EntryAt& source, const core::EntryAt& target)
{
    bool missing = false;
    return decideOverwrite(ctx, source, target, missing);
}

OverwriteDecision decideOverwrite(OperationContext& ctx, const core::EntryAt& source, const core::EntryAt& target,
                                  bool& targetMissing, const std::function<bool()>& beforeAsking)
{
    targetMissing = false;
    if (!ctx.ConfirmOverwrite) {
        ctx.OverwriteAnswer = AnswerOverwrite;
        return OverwriteDecision::Copy;
    }
    // Existence on its own: a target whose size or date cannot be read is
    // still a target, and is never replaced without the question.
    core::Error err;
    const auto targetInfo = core::fileInfo(target, &err);
    if (!targetInfo && err.code == core::FsError::NotFound) {
        targetMissing = true;
        if (!ctx.allAnswerInForce())
            ctx.OverwriteAnswer = AnswerOverwrite;
        return OverwriteDecision::Copy;
    }
    if (ctx.allAnswerInForce()) {
        if (ctx.SkipAllAnswered || ctx.OverwriteAnswer == AnswerSkipAll)
            return OverwriteDecision::Skip;
        return OverwriteDecision::Copy;
    }

    if (beforeAsking && !beforeAsking())
        return OverwriteDecision::Stop;
    const OverwriteAnswerCode answer =
        ctx.ask.askOverwrite({factsOf(source.path, core::fileInfo(source)), factsOf(target.path, targetInfo)});
    ctx.takeOverwriteAnswer(answer);
    ctx.yield();
    switch (answer) {
    case AnswerOverwrite:
    case AnswerOverwriteAll:
        return OverwriteDecision::Copy;
    case AnswerSkip:
    case AnswerSkipAll:
        return OverwriteDecision::Skip;
    default:
        // Cancel all, or no answer at all: never act on an older one.
        ctx.OverwriteAnswer = AnswerCancelAll;
        return OverwriteDecision::Stop;
    }
}

FileResult CopyMoveFile(OperationContext& ctx, const QString& SourcePath, const QString& TargetPath, bool moving)
{
    if (core::isSameFile(SourcePath, TargetPath)) {
        ctx.ask.tellRefused(Refusal::FileOntoItself, SourcePath, TargetPath, moving);
        return {ItemOutcome::Refused};
    }
    bool targetMissing = false;
    switch (decideOverwrite(ctx, SourcePath, TargetPath, targetMissing)) {
    case OverwriteDecision::Stop: return {ItemOutcome::Cancelled};
    case OverwriteDecision::Skip: return {ItemOutcome::Skipped};
    case OverwriteDecision::Copy: break;
    }

    // Within a drive a move is a rename; it never replaces, so an existing
    // target (the user chose to overwrite it) goes the copy way.
    if (moving && core::moveEntry(SourcePath, TargetPath))
        return {ItemOutcome::Moved};

    core::FileIdentity copied;
    const core::Error err = copyOverTarget(
        SourcePath, TargetPath, targetMissing,
        [&ctx](int64_t, int64_t) {
            ctx.yield();
            return !ctx.CancelRequested;
        },
        &copied);
    if (err.code == core::FsError::Cancelled)
        return {ItemOutcome::Cancelled};
    if (err) {
        if (ctx.ask.askStopAfterFailure(SourcePath, TargetPath, moving))
            ctx.OverwriteAnswer = AnswerCancelAll;
        return {ItemOutcome::Failed};
    }
    if (!moving)
        return {ItemOutcome::Copied};
    core::Error deleteErr;
    if (!copyMatchesSource(copied, SourcePath, TargetPath)
        || (!core::deleteCopiedSource(SourcePath, copied, &deleteErr) && deleteErr.code == core::FsError::Changed)) {
        ctx.ask.tellSourceKept(SourceKept::NotVerified, SourcePath, TargetPath);
        return {ItemOutcome::Failed};
    }
    if (deleteErr) {
        ctx.ask.tellSourceKept(SourceKept::NotDeleted, SourcePath, TargetPath);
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
    const QString targetTop = withoutTrailingSlash(TargetPrefix) + u'\\' + SourceName;
    if (core::isSameOrInside(SourceFolder, targetTop)) {
        ctx.ask.tellRefused(Refusal::FolderIntoItself, SourceFolder, targetTop, true);
        result.copy.refused = true;
        return result;
    }
    if (core::moveEntry(SourceFolder, targetTop)) {
        result.how = FolderMoveResult::Renamed;
        return result;
    }
    // Another drive, another file system, or a folder of the name already
    // there (merged into): copy, then delete only what was copied.
    result.copy = copyTree(ctx, SourceFolder, SourceName, TargetPrefix, true);
    if (!result.copy.complete())
        return result;
    result.how = FolderMoveResult::Copied;
    const DeleteResult removed = DeleteFolderTree(ctx, DeleteForm::MoveSource, SourceFolder, &result.copy);
    result.sourceRemoved = removed.deleted;
    return result;
}

}  // namespace fileops
