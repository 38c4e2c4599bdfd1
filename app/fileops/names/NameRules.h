#pragma once
// The rules beneath the rename, new-folder and copy-under-a-new-name
// commands: which typed names are taken, and the file-system steps, none of
// which ever replaces an existing entry. Paths are program paths.
#include "platform/ui/DriveWait.h"

#include <QString>

#include <functional>

namespace names {

// The text a new folder's node and row carry while the user types over it.
inline const QString NewFolderPlaceholder = QStringLiteral("新規フォルダ－");
// The trash folder's name, which no folder may be given (letter case counts).
inline const QString ReservedFolderName = QStringLiteral("TRASHQVL");

enum class FolderNameCheck {
    Usable,
    Silent,     // empty (also an abandoned edit) or the placeholder left as it was
    Reserved,   // the trash folder's name
    Unusable,   // a separator or control character, "." or ".."
};
FolderNameCheck checkFolderName(const QString& name);

enum class FolderCommit {
    Refused,        // silently
    Reserved,
    CreateFailed,   // also an unusable name for a new folder
    RenameFailed,   // also an unusable name, the same name or a taken one
    Created,
    Renamed,
    NotReady,       // the drive gave no answer in time; the change may still land
    Interrupted,    // the wait was ended (a close box, an operation's cancel)
};
// creating: makes parentPrefix + name. Otherwise renames the folder
// folderPath to parentPrefix + name (parentPrefix ends in "\"). The change
// runs on its drive's lane while the window waits by `rules`.
FolderCommit commitFolderName(const QString& name, bool creating, const QString& parentPrefix,
                              const QString& folderPath, const ui::DriveWaitRules& rules = ui::changeWaitRules());

// A change of the disk under `path`, made on its drive's lane while the
// window waits by `rules` (a path of no drive is changed here).
enum class DiskChange {
    Done,
    Failed,    // the change's own refusal
    NotReady,  // no answer in time; the change may still land
    Interrupted,
};
DiskChange changeOnLane(const QString& path, std::function<bool()> change,
                        const ui::DriveWaitRules& rules = ui::changeWaitRules());

// Renames an entry within its folder (folderPrefix ends in "\"). False for
// an unusable name, the same name, a taken name or any refusal of the file
// system; nothing is changed then.
bool renameInFolder(const QString& folderPrefix, const QString& oldName, const QString& newName);

// Copies a file within its folder under a new name, never over an existing
// entry: a failed copy leaves no file under the new name.
bool copyUnderNewName(const QString& folderPrefix, const QString& name, const QString& newName);

// How a folder relates to the Windows directory, for the rename command.
enum class WindowsDirGuard {
    Free,      // outside it
    Refused,   // the Windows directory itself or its SYSTEM folder
    Ask,       // its path contains the Windows directory's
};
// Compared through upper-cased copies; an empty windowsDir guards nothing.
WindowsDirGuard windowsDirGuard(const QString& folderPath, const QString& windowsDir);

}  // namespace names
