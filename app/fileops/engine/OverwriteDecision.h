#pragma once
// The overwrite decision: whether an item is copied over its target,
// skipped, or ends the operation, from the target's existence, the "all"
// answer in force and, failing those, the overwrite question. The copy
// engines and the backup run share it; where their rules part, the
// difference is one of OverwriteRules.
#include "app/fileops/engine/OperationContext.h"

#include "platform/core/FileService.h"

#include <functional>
#include <optional>

namespace fileops {

// Stop: "cancel all" or the question closed unanswered (CancelRequested is
// then set); Ended: beforeAsking said no, for a caller whose
// run has already told its own end. PassOver: the target is a file this run
// placed itself (PlacedFiles), which nothing replaces: the item is passed
// over without a question, whatever answer is in force, and its folder told.
enum class OverwriteDecision { Copy, Skip, Stop, Ended, PassOver };

// What the decision saw at the target, for the copy to hold it to: a copy
// onto a missing target replaces nothing that appears meanwhile, and one
// over an existing target replaces only that file.
struct TargetSeen {
    bool exists = false;
    // The file standing there when it was decided (asked, under an "all"
    // answer or without confirmation); unknown when it could not be read.
    std::optional<core::FileIdentity> identity;
};

struct OverwriteRules {
    // Off, an existing target is replaced without the question.
    bool confirm = true;
    // An "all" answer ends at an item whose target is missing: the next
    // existing target asks again. Otherwise it holds for the operation.
    bool allEndsAtMissingTarget = false;
    // What a beforeAsking that says no returns: Stop or Ended.
    OverwriteDecision notAsked = OverwriteDecision::Stop;
};

// The copy engines' rules: the option in force, "all" answers held for the
// whole operation.
OverwriteRules copyOverwriteRules(const OperationContext& ctx);

// What stands at a target, and what the decision needs of its source when
// one does: looked at off the window's thread (a drive may hold the look),
// decided on it. A look that is stale by the time of the copy is safe: the
// copy holds the target to what the decision saw, and fails as
// targetNotAsDecided says otherwise.
struct TargetLook {
    std::optional<core::FindData> target;  // empty when it cannot be read
    core::Error err;                       // why not: NotFound, no target
    // Only when a target stands there:
    std::optional<core::FileIdentity> targetIdentity;
    std::optional<core::FindData> source;  // for the question
    std::optional<core::FileIdentity> sourceIdentity;
    bool missing() const { return !target && err.code == core::FsError::NotFound; }
};
TargetLook lookAtTarget(const core::EntryAt& source, const core::EntryAt& target);
// The look at a target in a folder this run has just made: nothing stands
// there yet, so nothing is asked of the drive. What another program puts
// there meanwhile is met by the copy, which never replaces it.
TargetLook lookInFolderJustMade();

// Decides for source copied onto target from what look saw there, and
// notes in seen what stands there. A target whose size or date cannot be
// read still exists. beforeAsking runs just before the question is put;
// false ends the decision unasked (rules.notAsked). A question asked also
// lets window events run.
OverwriteDecision decideOverwrite(OperationContext& ctx, const OverwriteRules& rules, const core::EntryAt& source,
                                  const core::EntryAt& target, const TargetLook& look, TargetSeen& seen,
                                  const std::function<bool()>& beforeAsking = {});
// As above, looking at the target first on a thread of the operation's own
// (offWindowThread); Stop when the operation's cancel left the look behind.
OverwriteDecision decideOverwrite(OperationContext& ctx, const OverwriteRules& rules, const core::EntryAt& source,
                                  const core::EntryAt& target, TargetSeen& seen,
                                  const std::function<bool()>& beforeAsking = {});

// What a caller does with PassOver: the source stays, and its folder is
// told once in the run with the passed-over names' message.
void tellTwinPassedOver(OperationContext& ctx, const QString& sourcePath);

// How often one item is decided before a target that keeps changing under
// its copy fails it.
constexpr int DecisionsPerItem = 3;

// Whether a copy failed because its target was not as decided: an entry
// appeared where none was, or the file agreed to be replaced changed. The
// item is then decided again.
bool targetNotAsDecided(const core::Error& err, const core::EntryAt& target);

}  // namespace fileops
