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
#include "platform/core/ProgramPath.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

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
    // For a change of the disk that the user asked for (a rename, a new
    // folder), outside a long operation: presses and keys are refused while
    // the wait lasts, so that the change's outcome is never given up for a
    // click; only a close box ends the wait, and it is delivered once the
    // handler has returned. Takes the place of inputEnds.
    bool onlyCloseEnds = false;
};

DriveWaitEnd waitForDrive(core::LaneQuery& query, const DriveWaitRules& rules = {});

// The rules for a change of the disk that the user asked for, outside a
// long operation (onlyCloseEnds).
inline DriveWaitRules changeWaitRules()
{
    DriveWaitRules rules;
    rules.inputEnds = false;
    rules.onlyCloseEnds = true;
    return rules;
}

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

// askDriveAndWait for a query about one program path ("E:\\dir\\a.txt"):
// on its drive's lane; a path of no drive is asked at once (Answered).
template <class T>
std::optional<T> askPathsDriveAndWait(const QString& path, std::function<T()> query, DriveWaitEnd* end = nullptr,
                                      const DriveWaitRules& rules = {})
{
    const QChar letter = core::driveLetterOf(path);
    if (!letter.isNull())
        return askDriveAndWait<T>(letter, std::move(query), end, rules);
    if (end)
        *end = DriveWaitEnd::Answered;
    return query();
}

// Waits for queries asked together (each on its own drive's lane): they
// run side by side, so the whole wait lasts about as long as the slowest
// drive's first answer, at most the not-ready time for drives that give
// none. The user's input is held over the whole wait, as over one. What each
// query came to, in order; once the user's input (or the operation's
// cancel) has ended the wait, every query that has not ended yet is
// Interrupted and abandoned.
std::vector<DriveWaitEnd> waitForDrives(const std::vector<core::LaneQuery*>& queries, const DriveWaitRules& rules = {});

// Asks each of `drives` (texts that begin with their drive letter: "c: [HOME]")
// at once, each on its own drive's lane, and waits for them together. The
// answers in the order of `drives`; nullopt for a drive that was not ready,
// whose query failed, that had not answered when the wait was interrupted,
// or whose text is empty. The query gets its drive's text, and its own
// LaneQuery for a first part of its answer (notePartAnswer) and for
// abandoned().
template <class T>
std::vector<std::optional<T>> askDrivesAndWait(const QStringList& drives,
                                               const std::function<T(const QString&, core::LaneQuery&)>& query,
                                               const DriveWaitRules& rules = {})
{
    std::vector<std::shared_ptr<core::DriveAnswer<T>>> answers;
    std::vector<core::LaneQuery*> asked;
    for (const QString& drive : drives) {
        if (drive.isEmpty()) {
            answers.push_back(nullptr);
            continue;
        }
        answers.push_back(core::askDrive<T>(
            drive.at(0), std::function<T(core::DriveAnswer<T>&)>(
                             [query, drive](core::DriveAnswer<T>& self) { return query(drive, self); })));
        asked.push_back(answers.back().get());
    }
    const std::vector<DriveWaitEnd> ends = waitForDrives(asked, rules);
    std::vector<std::optional<T>> values;
    size_t next = 0;
    for (const auto& answer : answers) {
        const bool answered = answer && ends[next++] == DriveWaitEnd::Answered;
        values.push_back(answered ? answer->value() : std::nullopt);
    }
    return values;
}

// The roots ("C:\\") of the mapped drives that say they are ready, asked
// all at once on their lanes, in the drive map's order; only drives of type
// when one is given. What it offers is asked for: input does not end the
// wait, which lasts at most the not-ready time.
QStringList readyRootsOnLanes(std::optional<int> type = std::nullopt);

// How many waits are running now, nested; for tests that need to act
// while one runs.
int drivesWaitedFor();

}  // namespace ui
