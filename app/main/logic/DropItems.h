#pragma once
// The rules of a drop onto the file list or a folder tree that need no
// window: which items a drag record hands over and in what order, their
// source and target paths, and the checks that refuse a drop before
// anything is touched. Nodes are the trees' node handles (plain data), so
// a node that went away meanwhile is seen as gone, never followed.
#include "app/state/DragRecord.h"

#include "platform/ui/Node.h"

#include <QList>
#include <QString>
#include <optional>

// The folder path of a node, ending in "\" ("c:\work\"); nothing for a
// node that is gone, for the root node and for a node parked under the
// root by a merge: their paths ("--\NAME\") name no folder on any drive.
std::optional<QString> DropFolderPrefix(const ui::Node& node);

// A search row's file: its folder ("C:" or "C:\dir", no trailing "\"), a
// "\" and its name.
QString FoundFilePath(const QString& folder, const QString& name);

// A trash row's entry: the drive letter and colon that begin its drive
// text, "\TRASHQVL\" and its name. Nothing when the drive text does not
// begin with a letter and a colon.
std::optional<QString> TrashEntryPath(const QString& driveText, const QString& name);

// A name that stays inside the target folder: not empty, not "." or "..",
// no "\" or "/" and no control character.
bool IsPlainEntryName(const QString& name);

enum class DropItemKind {
    Folder,       // a folder row of the file list, or a tree's folder: the folder engine
    File,         // a file row of the file list: copied, or moved with Shift
    FoundFile,    // a search row: always copied
    TrashEntry,   // a trash row: moved back out of the trash folder, never replacing
};

struct DropItem {
    DropItemKind kind = DropItemKind::File;
    QString name;
    // Files, found files and trash entries: the whole source path. Folders
    // take theirs from their node when their turn comes (an earlier item
    // may have moved or re-read it).
    QString sourcePath;
    QString targetPath;   // the target folder's path followed by the name
    ui::Node node;        // folders: TreeView1's node of the row, or the dragged tree node
    QString driveText;    // trash entries: the row's drive text
};

// What record hands to a drop into targetPrefix (a folder path ending in
// "\"), in the record's order: the file list's rows as the list showed
// them (folder rows first), a tree's one folder, the search or trash rows.
// Rows whose name could reach another folder, and trash rows whose drive
// text names no drive, are left out.
QList<DropItem> DropItems(const DragRecord& record, const QString& targetPrefix);

// Why a folder dragged from a tree is not dropped on dropNode.
enum class TreeSourceCheck {
    Go,
    DriveNode,      // a drive node or the root: refused with a message
    AlreadyThere,   // dropped on its own parent: nothing to do, no message
    Gone,           // the dragged node no longer exists, or no longer carries its name
};
TreeSourceCheck CheckTreeSource(const DragRecord& record, const ui::Node& dropNode);

// Whether a folder row of the file list lies in dropNode already: its
// node's parent is the drop node.
bool FolderRowAlreadyThere(const ui::Node& rowNode, const ui::Node& dropNode);

// The progress window's caption while items go to target.
QString DropProgressCaption(bool moving, const QString& target);
