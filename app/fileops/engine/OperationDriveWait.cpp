/*
 * Builds drive-wait rules under which input does not end the wait, but a cancel raised after they
 * are built does.
 */
#include "app/fileops/engine/OperationDriveWait.h"

#include "app/fileops/engine/OperationContext.h"

namespace fileops {

ui::DriveWaitRules OperationDriveWaitRules(OperationContext& ctx)
{
    ui::DriveWaitRules rules;
    rules.inputEnds = false;
    // cancelledBefore is taken once, here: if it is true, this answers false for the whole wait.
    rules.cancelled = [&ctx, cancelledBefore = bool(ctx.CancelRequested)] {
        return !cancelledBefore && bool(ctx.CancelRequested);
    };
    return rules;
}

}  // namespace fileops
