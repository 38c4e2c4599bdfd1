#pragma once
// A folder's sub-folders as the folder trees read them: the file service's
// own enumeration of folders only (core::FindEnumeration with FoldersOnly),
// under the rules the support library's sub-folder enumeration (DirFind,
// DirFindN) keeps: folders (links to folders among them) whose names begin
// with no dot and hold at most 259 bytes. The library's enumeration is one
// for the whole process; these run on any thread, side by side, so that a
// drive's lane reads its folders without holding anyone else's.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The names of the folder's sub-folders, in name order, without those
// whose first eight characters are exactly "RECYCLED" (another system's
// recycle bin; "Recycled" is shown). nullopt when the enumeration cannot
// start (drive not ready, folder gone, access refused, a drive root with
// no entry at all). folderPrefix ends in "\" ("C:\WINDOWS\").
std::optional<QStringList> ReadSubFolderNames(const QString& folderPrefix);

// Whether the folder has a sub-folder (any name counts, "RECYCLED" too).
// Unreadable: the user may not read the folder (an everyday thing: another
// user's home, "lost+found"); CannotStart: it cannot be enumerated for
// another reason (gone meanwhile, drive not ready).
enum class SubFolderProbe { CannotStart = -1, None = 0, Found = 1, Unreadable = 2 };
SubFolderProbe ProbeSubFolder(const QString& folderPrefix);

// What a folder node's reading finds, worked out without a node so that it
// can run on the drive's lane: the sub-folder names, then each one's probe
// in name order. The probes stop at the first that cannot start (the rest
// go unprobed), and at a stop asked for.
struct SubFolderReading {
    QStringList names;
    std::vector<SubFolderProbe> probes;  // probes[i] is names[i]'s; fewer when they stopped
};
// namesRead runs once the names are there (the drive has answered);
// stopped is asked before each probe.
std::optional<SubFolderReading> ReadSubFoldersProbed(const QString& folderPrefix,
                                                     const std::function<void()>& namesRead = {},
                                                     const std::function<bool()>& stopped = {});

// Image of a folder node: 22 for the trash folder (trash::showsTrashImage),
// else 1.
int FolderNodeImage(const QString& name);
