#pragma once
// The window's wait for a drive's answer: the window's events run while a
// query runs on its drive's lane (core::askDrive), as the windows' yields
// let them run, so that painting, resizing and the pointer go on.
//
// Outside a long operation the user's new input ends the wait: a press of
// a mouse button or a key on a window, or a close box. That input is held
// back while the wait lasts and delivered, in its order, once the handler
// that waited has returned to the event loop, so that no handler runs in
// the middle of another. The late answer is dropped.
//
// During a long operation the operation's own rule holds (only its cancel
// and the close box are live): the wait lets events through untouched and
// ends when the operation's cancel is asked for.
#include "platform/core/DriveLanes.h"

#include <functional>

namespace ui {

enum class DriveWaitEnd {
    Answered,     // the query ended: its answer is there
    NotReady,     // no first answer within core::notReadyAfter(), or the lane refused it
    Interrupted,  // new input from the user, or the operation's cancel
};

struct DriveWaitRules {
    // Whether the user's input ends the wait (outside a long operation).
    bool inputEnds = true;
    // During a long operation: the wait ends when this says so.
    std::function<bool()> cancelled;
};

DriveWaitEnd waitForDrive(core::LaneQuery& query, const DriveWaitRules& rules = {});

// Asks the drive and waits as above: the answer, or nullopt when the drive
// is not ready or the wait was interrupted (end says which).
template <class T>
std::optional<T> askDriveAndWait(QChar letter, std::function<T()> query, DriveWaitEnd* end = nullptr,
                                 const DriveWaitRules& rules = {})
{
    auto answer = core::askDrive<T>(letter, std::move(query));
    const DriveWaitEnd how = waitForDrive(*answer, rules);
    if (end)
        *end = how;
    if (how != DriveWaitEnd::Answered)
        return std::nullopt;
    return answer->value();
}

// How many waits are running now, nested; for tests that need to act
// while one runs.
int drivesWaitedFor();

}  // namespace ui
