#pragma once
// A folder's sub-folders as the folder trees read them, through the support
// library's sub-folder enumeration (DirFind, DirFindN, DirFindKill). The
// library keeps one enumeration open at a time: each function here finishes
// or closes its own before it returns. Each call gets a fresh buffer of 512
// NUL bytes; the name is the buffer's text before its first NUL.
//
// Both throw FshelpUnavailable when the library cannot be bound.
#include <QString>
#include <QStringList>
#include <optional>

class FshelpLibrary;

// The names of the folder's sub-folders, in the library's order, without
// those whose first eight characters are exactly "RECYCLED" (another
// system's recycle bin; "Recycled" is shown). nullopt when the enumeration
// cannot start (drive not ready, folder gone, access refused).
// folderPrefix ends in "\" ("C:\WINDOWS\").
std::optional<QStringList> ReadSubFolderNames(const QString& folderPrefix);
std::optional<QStringList> ReadSubFolderNames(const QString& folderPrefix, FshelpLibrary& library);

// Whether the folder has a sub-folder: stops at the first one (any name
// counts, "RECYCLED" too) and closes the search at once. Unreadable: the
// user may not read the folder (an everyday thing: another user's home,
// "lost+found"); CannotStart: it cannot be enumerated for another reason
// (gone meanwhile, drive not ready).
enum class SubFolderProbe { CannotStart = -1, None = 0, Found = 1, Unreadable = 2 };
SubFolderProbe ProbeSubFolder(const QString& folderPrefix);
SubFolderProbe ProbeSubFolder(const QString& folderPrefix, FshelpLibrary& library);

// Image of a folder node: 22 for the trash folder (trash::showsTrashImage),
// else 1.
int FolderNodeImage(const QString& name);
