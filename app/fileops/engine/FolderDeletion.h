#pragma once
// Deleting a folder tree for good (not into the trash).
//
// Delete form: asks, then deletes every file of every folder and the
// folders themselves, deepest first. Move form (the source of a folder move
// whose tree was copied): asks, then deletes only the sources that copy
// checked (TreeCopyResult::copiedSources), each only while it is still the
// file that was copied (one changed since stays, told as a copy that does
// not match), and removes a source folder only when it is empty, so
// skipped and changed files survive with their folders.
//
// The tree is walked without passing through a link (core::FolderWalk): a
// folder that has become a link since it was listed is removed as a link
// (by a move only when its copy copied it so), never entered. Nor does the
// walk go below a mount point (a disk or share mounted inside the tree): that
// folder stays with all it holds, the rest of the tree is deleted, and the
// folder is then told as one that cannot be deleted.
//
// A file or folder that will not go is tried once more, then the deletion
// stops with a message naming the folder; what was deleted stays deleted.
// A move's source folder that stays because it holds what the move did not
// copy is told the same way once the rest is deleted, unless all it holds
// stayed on the user's answer or was told already.
// The progress window ("削除中") is opened after the question and closed on
// every way out; it names the item in hand whenever 50 ms have passed (with
// a yield), and the cancel flag ends the deletion after the item in hand.
// The walk and every removal run off the window's thread; after a cancel
// the window waits for them at most CancelGrace (OperationThread.h).
// The move form removes its copied sources on a few threads, folders side
// by side (each source still taken away, checked and only then removed);
// its messages and the folders' removal stay with the walk, in its order.
// A stop lets the sources in hand end, tells what became of them and
// removes the folders they emptied; what was not begun stays, and so does
// a source that its drive holds past the cancel's grace (left behind, it
// goes when the drive answers, as a removal in hand would have).
#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/OperationContext.h"

namespace fileops {

struct DeleteResult {
    bool deleted = false;   // the folder and everything below it are gone
    bool declined = false;  // the question was answered Cancel
    bool cancelled = false;
    // Set when the deletion stopped on a failure: the folder it was working
    // in (the handler re-reads the drive's nodes).
    QString failedFolder;
    // Set with it when what would not go was a file (or link) in that folder.
    QString failedFile;
    // Set with it when that folder could not be opened or listed.
    bool unreadable = false;
    int result() const { return deleted ? 1 : 0; }
};

// folder: no trailing "\". moveCopy: the tree copy of the move form (its
// folder list and checked sources); nullptr for the delete form. within:
// the open folder that holds it (a trash folder), so that the folder is
// reached in it rather than by its path.
DeleteResult DeleteFolderTree(OperationContext& ctx, DeleteForm form, const QString& folder,
                              const TreeCopyResult* moveCopy = nullptr,
                              std::shared_ptr<const core::Folder> within = nullptr);

}  // namespace fileops
