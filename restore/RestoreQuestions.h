#pragma once
// What the restore run asks and tells the user, as typed calls. The run
// never shows a window: the program answers through its message boxes and
// save dialog (MessageBoxRestoreQuestions), tests through scripted answers.
#include <QString>
#include <optional>

namespace joinback {

// What the run only tells.
enum class RestoreNotice {
    InfoUnreadable,   // the set's information file cannot be read or is broken
    Stopped,          // no target was chosen, or the user stopped at the free-space question
    NoRoom,           // the target's drive has no room for the file
    JoinStopped,      // the join stopped (cancelled or failed)
    TargetNotOpened,  // the target cannot be made, or is a file of the set
    NoMemory,         // no copy buffer
    WriteFailed,
    NotTheSplitFile,  // the joined bytes are not the file that was split (checksum)
    SizeNotChecked,   // the joined file's size cannot be read
    Restored,
    NotRestored,  // the joined file's size is not the file's
};

// Where a disk without a fitting piece was found.
enum class DiskCheck { FirstPiece, NextPiece };

class RestoreQuestions {
public:
    virtual ~RestoreQuestions() = default;

    // Where the joined file goes, proposedName offered in folder (a program
    // path with its "\"): nullopt when the user cancelled.
    virtual std::optional<QString> askTarget(const QString& proposedName, const QString& folder) = 0;
    virtual void tell(RestoreNotice what) = 0;
    // The free space of the target's drive cannot be read (the system's
    // error number): true goes on unchecked.
    virtual bool askGoOnUnchecked(int sysErrno) = 0;
    // Piece 1's name ("BIG.1"), before it is looked for.
    virtual void tellFirstPiece(const QString& pieceName) = 0;
    // The disk holding pieceName: true when it is in, false cancels.
    virtual bool askNextDisk(const QString& pieceName) = 0;
    // The disk in holds no fitting piece: true when the right one is in now.
    virtual bool askRightDisk(DiskCheck where) = 0;
    // A file the user did not agree to replace stands at the target (it
    // appeared, or changed, after the save dialog): true replaces it.
    virtual bool askReplace(const QString& target) = 0;
    // The joined file was kept beside that file under this name.
    virtual void tellKeptAs(const QString& path) = 0;
};

}  // namespace joinback
