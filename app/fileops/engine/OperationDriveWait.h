#pragma once
// How a long operation waits for a drive on the window's thread (a trash
// folder's look-up, a re-read of a node after it changed a folder): other
// input is refused meanwhile, so only the operation's own cancel ends the
// wait.
#include "platform/ui/DriveWait.h"

namespace fileops {

class OperationContext;

// A cancel already in force when the wait starts (the stop that left a
// partial copy) does not end it: such a wait is to show what the stop
// left, and lasts at most until the drive counts as not ready. The rules
// refer to ctx: they are for waits while it lives.
ui::DriveWaitRules OperationDriveWaitRules(OperationContext& ctx);

}  // namespace fileops
