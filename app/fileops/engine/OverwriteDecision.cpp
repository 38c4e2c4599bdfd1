/*
 * Settles for one item whether its copy goes ahead, from a look at the target and the operation's
 * context. A missing target, a file the run placed, switched-off confirmation and an "all" answer
 * are tried in that order, so the question comes last. One overload takes a finished look, the
 * other first makes its own on another thread. After a failed copy, targetNotAsDecided tells from
 * the error whether the item should be decided again.
 */
#include "app/fileops/engine/OverwriteDecision.h"

#include "app/fileops/engine/OperationThread.h"

#include "platform/core/ProgramPath.h"

#include <optional>

namespace fileops {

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

bool allAnswerInForce(const OperationContext& ctx)
{
    return ctx.OverwriteAnswer == AnswerOverwriteAll || ctx.OverwriteAnswer == AnswerSkipAll;
}

}  // namespace

OverwriteRules copyOverwriteRules(const OperationContext& ctx) { return {.confirm = ctx.ConfirmOverwrite}; }

TargetLook lookAtTarget(const core::EntryAt& source, const core::EntryAt& target)
{
    TargetLook look;
    look.target = core::fileInfo(target, &look.err);
    // Only NotFound ends the look here. After any other failure the target still counts as
    // existing, so its identity and the source are read for the decision.
    if (look.missing())
        return look;
    look.targetIdentity = core::fileIdentity(target);
    look.source = core::fileInfo(source);
    look.sourceIdentity = core::fileIdentity(source);
    return look;
}

TargetLook lookInFolderJustMade()
{
    // An empty target together with NotFound makes missing() true, which leads the decision into
    // its branch for missing targets.
    TargetLook look;
    look.err.code = core::FsError::NotFound;
    return look;
}

OverwriteDecision decideOverwrite(OperationContext& ctx, const OverwriteRules& rules, const core::EntryAt& source,
                                  const core::EntryAt& target, const TargetLook& look, TargetSeen& seen,
                                  const std::function<bool()>& beforeAsking)
{
    seen = {};
    // Existence on its own: a target whose size or date cannot be read is
    // still a target, and is never replaced without the question.
    if (look.missing()) {
        // An "all" answer outlives a missing target only with confirmation on and
        // allEndsAtMissingTarget off: under AnswerSkipAll this item is copied, and the next
        // existing target is still skipped without a question.
        if (!rules.confirm || rules.allEndsAtMissingTarget || !allAnswerInForce(ctx))
            ctx.OverwriteAnswer = AnswerOverwrite;
        return OverwriteDecision::Copy;
    }
    // A file this run placed is never replaced: the same source's copy
    // twice (a row given twice) is there already; another source's (a name
    // that the target's drive takes for the same) is passed over.
    if (const auto placedFrom = ctx.placed.sourceOf(target))
        return placedFrom == look.sourceIdentity ? OverwriteDecision::Skip : OverwriteDecision::PassOver;
    // Set only after the check for placed files, so a Skip or PassOver returned there leaves seen
    // empty.
    seen.exists = true;
    seen.identity = look.targetIdentity;
    if (!rules.confirm) {
        ctx.OverwriteAnswer = AnswerOverwrite;
        return OverwriteDecision::Copy;
    }
    if (allAnswerInForce(ctx))
        return ctx.OverwriteAnswer == AnswerSkipAll ? OverwriteDecision::Skip : OverwriteDecision::Copy;

    if (beforeAsking && !beforeAsking())
        return rules.notAsked;
    const OverwriteAnswerCode answer =
        ctx.ask.askOverwrite({factsOf(source.path, look.source), factsOf(target.path, look.target)});
    ctx.takeOverwriteAnswer(answer);
    ctx.yield();
    switch (answer) {
    case AnswerOverwrite:
    case AnswerOverwriteAll: return OverwriteDecision::Copy;
    case AnswerSkip:
    case AnswerSkipAll: return OverwriteDecision::Skip;
    default: return OverwriteDecision::Stop;  // cancel all, or no answer at all
    }
}

OverwriteDecision decideOverwrite(OperationContext& ctx, const OverwriteRules& rules, const core::EntryAt& source,
                                  const core::EntryAt& target, TargetSeen& seen,
                                  const std::function<bool()>& beforeAsking)
{
    // The entries are captured by value, because a cancel can leave the look behind while this
    // function returns.
    const std::optional<TargetLook> look =
        offWindowThread<TargetLook>(ctx, [source, target] { return lookAtTarget(source, target); });
    if (!look) {
        seen = {};
        return OverwriteDecision::Stop;
    }
    return decideOverwrite(ctx, rules, source, target, *look, seen, beforeAsking);
}

void tellTwinPassedOver(OperationContext& ctx, const QString& sourcePath)
{
    const QString folder = core::parentOf(sourcePath);
    if (ctx.placed.firstTellOf(folder))
        ctx.ask.tellNamesPassedOver(folder);
}

bool targetNotAsDecided(const core::Error& err, const core::EntryAt& target)
{
    // The path must match too: the same error code about another entry says nothing of this
    // target.
    return (err.code == core::FsError::Exists || err.code == core::FsError::TargetChanged) && err.path == target.path;
}

}  // namespace fileops
