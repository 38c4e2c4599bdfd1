#pragma once
// The overwrite decision: whether an item is copied over its target,
// skipped, or ends the operation, from the target's existence, the "all"
// answer in force and, failing those, the overwrite question. The copy
// engines and the backup run share it; where their rules part, the
// difference is one of OverwriteRules.
#include "app/fileops/engine/OperationContext.h"

#include "platform/core/FileService.h"

#include <functional>

namespace fileops {

// Stop: "cancel all" or the question closed unanswered (OverwriteAnswer is
// then AnswerCancelAll); Ended: beforeAsking said no, for a caller whose
// run has already told its own end.
enum class OverwriteDecision { Copy, Skip, Stop, Ended };

struct OverwriteRules {
    // Off, an existing target is replaced without the question.
    bool confirm = true;
    // An "all" answer ends at an item whose target is missing: the next
    // existing target asks again. Otherwise it holds for the operation.
    bool allEndsAtMissingTarget = false;
    // SkipAllAnswered keeps "skip all" in force even when OverwriteAnswer
    // no longer says so.
    bool skipAllFlagHolds = true;
    // What a beforeAsking that says no returns: Stop or Ended.
    OverwriteDecision notAsked = OverwriteDecision::Stop;
};

// The copy engines' rules: the option in force, "all" answers held for the
// whole operation.
OverwriteRules copyOverwriteRules(const OperationContext& ctx);

// Decides for source copied onto target, and sets targetMissing when the
// target was found missing (so that the copy need not look for it again).
// A target whose size or date cannot be read still exists. beforeAsking
// runs just before the question is put; false ends the decision unasked
// (rules.notAsked). A question asked also lets window events run.
OverwriteDecision decideOverwrite(OperationContext& ctx, const OverwriteRules& rules, const core::EntryAt& source,
                                  const core::EntryAt& target, bool& targetMissing,
                                  const std::function<bool()>& beforeAsking = {});

}  // namespace fileops
