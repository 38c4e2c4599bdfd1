#include "app/fileops/engine/CopyEngine.h"

#include "app/fileops/engine/FolderDeletion.h"

#include "platform/core/FileService.h"

#include <optional>

namespace fileops {

namespace {

constexpr uint32_t NoAttributes = 0xFFFFFFFF;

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

// The copy step: a read-only, hidden or system target is made normal so it
// can be replaced, and gets its attributes back when the copy fails. Long
// copies yield between chunks and end on the cancel flag.
core::Error copyStep(OperationContext& ctx, const QString& source, const QString& target)
{
    const uint32_t old = core::getAttributes(target);
    const bool plainFile = old != NoAttributes && !(old & core::AttrDirectory);
    if (plainFile)
        core::setAttributes(target, 0);
    core::CopyOptions options;
    options.failIfExists = false;
    options.progress = [&ctx](int64_t, int64_t) {
        ctx.yield();
        return !ctx.cancelRequested();
    };
    core::Error err;
    if (!core::copyFile(source, target, options, &err) && plainFile)
        core::setAttributes(target, old);
    return err;
}

// A copy that a move may delete its source for: the target is there with
// the source's size, and the source did not change while it was copied.
bool copyChecked(const std::optional<core::FindData>& before, const QString& source, const QString& target)
{
    if (!before)
        return false;
    const auto copied = core::fileInfo(target);
    const auto after = core::fileInfo(source);
    if (!copied || !after || copied->isLink != before->isLink)
        return false;
    if (before->isLink)
        return true;
    return copied->size == before->size && after->size == before->size
           && after->lastWriteTime == before->lastWriteTime;
}

// Deletes a moved file's source; a read-only one is made normal first.
bool deleteSource(const QString& source, bool isLink)
{
    if (!isLink)
        core::setAttributes(source, 0);
    return core::deleteFile(source);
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

    QStringList rel;
    const int count = ctx.listFolderTree(sourceFolder, sourceName, result.sourceFolders, rel);
    const QString targetBase = withoutTrailingSlash(targetPrefix) + u'\\';
    auto stopped = [&] {
        ctx.stop();
        return result;
    };
    auto cancelled = [&] {
        ctx.clearCancel();
        result.cancelled = true;
        return stopped();
    };

    for (int i = 0; i < count; ++i) {
        const QString from = result.sourceFolders[i];
        const QString to = targetBase + rel[i];
        // An existing folder of the name is copied into; anything else there
        // (a file, a link) is no folder to copy into.
        const auto there = core::fileInfo(to);
        if (!there || there->isLink || !(there->attributes & core::AttrDirectory)) {
            if (there || !core::createFolder(to)) {
                ctx.ask.tellFolderNotMade(to);
                return stopped();
            }
            result.createdFolders << to;
        }

        // The whole folder is read before any of it is copied.
        core::Error listErr;
        const auto entries = core::listFolder(from + QStringLiteral("\\*.*"), core::FindEnumeration::NameOnly, &listErr);
        if (entries.empty() && listErr && listErr.code != core::FsError::NotFound) {
            ctx.ask.tellTreeCopyFailed(from, to);
            return stopped();
        }
        for (const core::FindData& entry : entries) {
            if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
                continue;
            const QString name = QString::fromStdString(entry.name);
            const QString source = from + u'\\' + name;
            const QString target = to + u'\\' + name;
            switch (decideOverwrite(ctx, source, target)) {
            case OverwriteDecision::Stop: return stopped();
            case OverwriteDecision::Skip: continue;
            case OverwriteDecision::Copy: break;
            }
            ctx.showItem(source);
            if (ctx.cancelRequested())
                return cancelled();
            const auto before = core::fileInfo(source);
            const core::Error err = copyStep(ctx, source, target);
            if (err.code == core::FsError::Cancelled)
                return cancelled();
            if (err || !copyChecked(before, source, target)) {
                ctx.ask.tellTreeCopyFailed(source, target);
                return stopped();
            }
            result.copiedSources << source;
        }
        ctx.showItem(from + u'\\');
        if (ctx.cancelRequested())
            return cancelled();
    }
    result.folders = count;
    return result;
}

}  // namespace

OverwriteDecision decideOverwrite(OperationContext& ctx, const QString& source, const QString& target)
{
    AppState& state = ctx.state;
    if (!state.ConfirmOverwrite) {
        state.OverwriteAnswer = AnswerOverwrite;
        return OverwriteDecision::Copy;
    }
    // Existence on its own: a target whose size or date cannot be read is
    // still a target, and is never replaced without the question.
    core::Error err;
    const auto targetInfo = core::fileInfo(target, &err);
    if (!targetInfo && err.code == core::FsError::NotFound) {
        if (!ctx.allAnswerInForce())
            state.OverwriteAnswer = AnswerOverwrite;
        return OverwriteDecision::Copy;
    }
    if (ctx.allAnswerInForce()) {
        if (state.SkipAllAnswered || state.OverwriteAnswer == AnswerSkipAll)
            return OverwriteDecision::Skip;
        return OverwriteDecision::Copy;
    }

    const OverwriteAnswerCode answer =
        ctx.ask.askOverwrite({factsOf(source, core::fileInfo(source)), factsOf(target, targetInfo)});
    state.OverwriteAnswer = answer;
    if (answer == AnswerSkipAll)
        state.SkipAllAnswered = true;
    if (answer == AnswerCancelAll)
        state.CancelRequested = true;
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
        state.OverwriteAnswer = AnswerCancelAll;
        return OverwriteDecision::Stop;
    }
}

FileResult CopyMoveFile(OperationContext& ctx, const QString& SourcePath, const QString& TargetPath, bool moving)
{
    if (core::isSameFile(SourcePath, TargetPath)) {
        ctx.ask.tellRefused(Refusal::FileOntoItself, SourcePath, TargetPath, moving);
        return {ItemOutcome::Refused};
    }
    switch (decideOverwrite(ctx, SourcePath, TargetPath)) {
    case OverwriteDecision::Stop: return {ItemOutcome::Cancelled};
    case OverwriteDecision::Skip: return {ItemOutcome::Skipped};
    case OverwriteDecision::Copy: break;
    }

    // Within a drive a move is a rename; it never replaces, so an existing
    // target (the user chose to overwrite it) goes the copy way.
    if (moving && core::moveEntry(SourcePath, TargetPath))
        return {ItemOutcome::Moved};

    const auto before = core::fileInfo(SourcePath);
    const core::Error err = copyStep(ctx, SourcePath, TargetPath);
    if (err.code == core::FsError::Cancelled)
        return {ItemOutcome::Cancelled};
    if (err) {
        if (ctx.ask.askStopAfterFailure(SourcePath, TargetPath, moving))
            ctx.stop();
        return {ItemOutcome::Failed};
    }
    if (!moving)
        return {ItemOutcome::Copied};
    if (!copyChecked(before, SourcePath, TargetPath)) {
        ctx.ask.tellSourceKept(SourceKept::NotVerified, SourcePath, TargetPath);
        return {ItemOutcome::Failed};
    }
    if (!deleteSource(SourcePath, before->isLink)) {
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
