#pragma once
// What the split to disks asks and tells the user, as typed calls. The
// split never shows a window: the program answers through message boxes
// (MessageBoxSplitQuestions), tests through scripted answers.
#include <QString>

namespace split {

// Why the support library's split ended without a set.
enum class SplitFailure {
    NoBuffer,          // no transfer buffer
    SourceNotOpened,
    PieceNotCreated,   // piece 1 cannot be created, or would be the source itself
    SourceNotRead,
    PieceNotWritten,
    Cancelled,         // Cancel at a next-disk prompt
    Fault,             // any other result
};

class SplitQuestions {
public:
    virtual ~SplitQuestions() = default;

    // The support library cannot be reached: true tries again.
    virtual bool askRetryDriveNotReady() = 0;
    // The first disk has no room for a piece: true looks again (a new disk is in).
    virtual bool askRetryShortage() = 0;
    // The restore program could not be put on disk 1; the split ends.
    virtual void tellProgramNotMade() = 0;
    // The support library's next-disk prompt, worded by the library: true
    // when the next disk is in, false cancels the split.
    virtual bool askNextDisk(const QString& text, const QString& caption) = 0;
    // The pieces are written: disk 1 goes back in for the information file.
    virtual void tellFirstDiskBack() = 0;
    // The split ended without a set.
    virtual void tellSplitFailed(SplitFailure why) = 0;
    // The disk in is not disk 1 of this set: true when disk 1 is in now.
    virtual bool askForDiskOne() = 0;
    // Disk 1 was not given: true ends without the information file.
    virtual bool askEndWithoutInfoFile() = 0;
    // The information file of basePath ("A:\BIGFILE") was not made.
    virtual void tellInfoFileNotMade(const QString& basePath) = 0;
};

}  // namespace split
