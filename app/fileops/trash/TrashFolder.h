#pragma once
// The trash folder: "\TRASHQVL" at the root of each drive, created on
// demand, holding deleted items under their own names. The one place that
// knows its name and how a path is told to lie inside it.
#include "platform/core/FsError.h"
#include "platform/ui/DriveWait.h"

#include <QChar>
#include <QString>
#include <optional>

namespace trash {

inline const QString FolderName = QStringLiteral("TRASHQVL");

// The drive's trash folder: "X:\TRASHQVL" (the letter as given).
QString folderOf(QChar driveLetter);

// Whether a name is the trash folder's own: the whole name, exactly (names
// are case-sensitive here; the program creates it in capitals).
bool isFolderName(const QString& name);

// Whether a program path is a drive's trash folder or lies inside one,
// compared component by component after "." and ".." are resolved:
// "C:\TRASHQVL\a" is inside, "C:\TRASHQVL2\a" and "C:\x\TRASHQVL" are not.
bool isInside(const QString& programPath);

// Whether a folder row or node shows the trash picture: any name whose
// first eight characters are "TRASHQVL", as the trees and the file list
// have always drawn it (a "TRASHQVL2" too).
bool showsTrashImage(const QString& name);

// What stands under a drive's trash folder name, told by the open the
// moves in make (the name not followed). Only a real folder of the drive is
// a trash folder: a link (also one to a folder), a file or a special file is
// none, nor is a folder that is a mount point, and nothing is moved in,
// listed or removed through it.
enum class FolderKind { Missing, Real, NoTrash };
FolderKind folderKind(QChar driveLetter);

// ---- moving an item into the trash ----

// The trash folder of the drive a program path lies on ("X:\TRASHQVL");
// empty for a path without a drive letter.
QString folderFor(const QString& programPath);

// On a clash the entry already in the trash takes the clash name of the
// lowest number free at the time, from 2 to 20: "( k)name".
inline constexpr int FirstClashNumber = 2;
inline constexpr int LastClashNumber = 20;
QString clashName(const QString& name, int k);

// Why an item did not go into the trash.
enum class Refusal {
    None,
    InsideTrash,      // the trash folder itself, or something inside it
    FolderNotMade,    // the drive's trash folder is missing and cannot be made
    TooManyClashes,   // the clash names from 2 to 20 are all taken
    NameTooLong,      // the clash name would be longer than the disk allows
    CrossFileSystem,  // the item lies on another file system than the trash
    WriteProtected,   // a read-only disk, or no permission to write
    DiskFull,
    NotReady,  // the drive holds no disk
    InUse,
    NotFound,  // the item (or its folder) is gone
    Other,
};

struct MoveResult {
    Refusal refusal = Refusal::None;
    QString trashPath;     // where the item went
    QString renamedEntry;  // the older entry's new path, when one took a clash name
    core::Error error;     // the failure behind a refusal
    bool moved() const { return refusal == Refusal::None; }
};

// The refusal a failure of the file service stands for.
Refusal refusalOf(const core::Error& error);

// Makes the drive's trash folder when it is missing; an existing real
// folder is fine. FolderNotMade (with the error) when it cannot be made or
// anything but a real folder holds its name: a link (error sysErrno
// ELOOP), a file (ENOTDIR); a mount point (core::isMountPoint) too.
MoveResult makeFolder(QChar driveLetter);

// Moves a file or folder (no trailing "\") into its drive's trash folder
// under its own name, as one rename: nothing is copied, nothing replaced.
// Only when a same-named entry is in the trash does that entry take its
// clash name, and the move is tried again; any other failure refuses the
// item, which stays where it was. The trash folder is opened as checked
// and every rename goes through that handle, so a link that takes its
// name meanwhile is never gone through.
MoveResult moveIn(const QString& itemPath);

// moveIn for the windows: it runs on the drive's lane while the window's
// events run (ui::waitForDrive with rules). The trash folder's lookup and
// creation is the drive's first answer: a drive that gives none in time
// refuses the item with notReadyResult, and nothing is renamed after that.
// nullopt when the wait was interrupted (the user's input, or the
// operation's cancel): the item stays, unless its rename had already begun.
std::optional<MoveResult> moveInWaiting(const QString& itemPath, const ui::DriveWaitRules& rules = {});

// The refusal of an item whose drive did not answer: the trash folder
// cannot be made, the drive not ready.
MoveResult notReadyResult(const QString& itemPath);

// ---- what the user is told ----

// The message for a refusal other than InsideTrash and TooManyClashes
// (whose texts the callers choose), lines joined by CR: the item or the
// trash folder, why, and that the item stayed where it was.
QString refusalText(const MoveResult& result, const QString& itemPath);

// Selected rows that are the trash folder or lie inside it stay; told once.
QString insideTrashText();

}  // namespace trash
