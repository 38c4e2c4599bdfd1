/*
 * Builds drive-wait rules that report a cancel only if none was pending when they were made; ctx
 * must outlive them.
 */
#include "app/main/logic/OperationDriveWait.h"

#include "app/fileops/engine/OperationContext.h"

ui::DriveWaitRules OperationDriveWaitRules(fileops::OperationContext& ctx)
{
    ui::DriveWaitRules rules;
    rules.inputEnds = false;
    rules.cancelled = [&ctx, cancelledBefore = bool(ctx.CancelRequested)] {
        return !cancelledBefore && bool(ctx.CancelRequested);
    };
    return rules;
}
