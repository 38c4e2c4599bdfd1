#pragma once
// The copy and move engines: one file (CopyMoveFile), a folder tree
// (CopyFolderTree), and a whole folder move (MoveFolder). They touch no
// tree node and no list row: they return what they did, and the handler
// applies it to the trees and the file list (a moved file's row is removed
// by its name, never by an index taken before a yield).
//
// What holds for every call:
// - A file is copied through core::copyFile: data to a temporary name in
//   the target folder, then renamed into place. A failed, cancelled or
//   killed copy leaves the source, any old target, and nothing under the
//   final name. A source that changed while it was copied (its identity,
//   below, differs once the data is written) fails the copy: told as any
//   failed copy.
// - The overwrite policy: with ConfirmOverwrite off an existing target is
//   replaced; otherwise a missing target is copied without a question (an
//   "all" answer stays in force), an existing one under an "all" answer
//   without a question, else the overwrite question decides. A target
//   whose size or date cannot be read counts as existing: its existence is
//   tested on its own.
// - A move deletes its source only after the copy is complete and checked:
//   the source is still the file the copy read (device, inode, size and
//   modification time, taken from the open source when the copy began;
//   another hard link made or removed changes none of them), checked
//   after the copy and again just before the source goes, and the target
//   holds as many bytes. A source changed meanwhile stays, told as a copy
//   that does not match. Skipped, refused, failed and cancelled items keep
//   their sources; a source that cannot be deleted after its copy is told.
// - A folder into itself or its own sub-folder, and a file onto itself
//   (device and inode: hard links too), are refused with a message before
//   anything is touched.
// - Links are copied as links and never followed; FIFOs, sockets and
//   devices are never listed, so never copied. A tree is walked, on both
//   sides, without passing through a link (core::FolderWalk): a source
//   folder that has become a link since it was listed is copied as the link
//   it is, and a target folder that is a link is no folder to copy into.
// - ctx.CancelRequested after a call tells the caller to stop its loop:
//   the cancel, "cancel all" and a failure that stops read the same.
#include "app/fileops/engine/OperationContext.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fileops {

enum class ItemOutcome {
    Copied,     // the target holds a copy; the source is where it was
    Moved,      // the target holds the file; the source is gone
    Skipped,    // by the overwrite answer; nothing changed
    Refused,    // onto itself / into itself; nothing changed
    Failed,     // told to the user; the source stays
    Cancelled,  // the cancel button or "cancel all"; the source stays
};

struct FileResult {
    ItemOutcome outcome = ItemOutcome::Skipped;
    bool moved() const { return outcome == ItemOutcome::Moved; }
};

// One file: SourcePath to TargetPath (full paths). moving: the drag's
// MoveMode (a rename where both lie on one file system, whatever their
// letters, and nothing stands at the target; else copy, check, delete). A
// failure asks whether to stop; OK sets CancelRequested.
FileResult CopyMoveFile(OperationContext& ctx, const QString& SourcePath, const QString& TargetPath, bool moving);

// A source whose copy is complete and checked, and the file the copy read.
struct CopiedSource {
    QString target;
    core::FileIdentity identity;
};

struct TreeCopyResult {
    // The number of folders listed (the top included) when the copy ran to
    // its end; -1 when it stopped (cancel, "cancel all", a failure, a refusal).
    int folders = -1;
    bool refused = false;
    bool cancelled = false;
    // The source folders, breadth-first (element 0 the top).
    QStringList sourceFolders;
    // Folders this call made (program paths), parents before children.
    QStringList createdFolders;
    // Sources whose copies are complete and checked, by source path: only
    // these may be deleted by a move, and only while they are unchanged.
    // Filled for the copy of a move (MoveFolder) only; a plain copy does not
    // check, so it lists none and a move-form deletion over it deletes no file.
    QHash<QString, CopiedSource> copiedSources;
    // Sources a move keeps knowingly: skipped on the user's answer, or told
    // as changed while they were copied (a move only).
    QSet<QString> keptSources;
    bool complete() const { return folders >= 0; }
};

// Copies the folder SourceFolder (no trailing "\", named SourceName) with
// everything below it to TargetPrefix + SourceName. An existing folder of
// that name is copied into (each clash under the overwrite policy). Each
// folder's entries are read completely before any of them is copied; a
// folder holding names that a program path cannot hold (never copied) is
// told, and the copy goes on. A copy goes through mount points.
// Decisions, questions, progress and messages run on the caller's thread in
// list order; the copies of each folder then run on a few threads, folders
// side by side. A question or a failure first waits for the copies under
// way. A cancel stops the tree: copies under way are cut (one whose data is
// all written ends as copied), nothing further begins, nothing partial is
// left under any name.
TreeCopyResult CopyFolderTree(OperationContext& ctx, const QString& SourceFolder, const QString& SourceName,
                              const QString& TargetPrefix);

struct FolderMoveResult {
    enum How { Renamed, Copied, NotMoved } how = NotMoved;
    // Copied: the source went completely (false: parts stayed, e.g. skipped
    // files with their folders, or the removal was declined).
    bool sourceRemoved = false;
    // Copied: the deletion of the source stopped on a failure (told), so the
    // source's drive may differ from what was known of it anywhere.
    bool sourceDeletionFailed = false;
    TreeCopyResult copy;
};

// Moves a folder to TargetPrefix + SourceName: on one file system a rename
// whatever the tree's size and whatever the two drive letters; across file
// systems (or onto an existing folder) the tree is copied and then its
// copied sources are deleted in the move form of DeleteFolderTree, which
// asks first.
FolderMoveResult MoveFolder(OperationContext& ctx, const QString& SourceFolder, const QString& SourceName,
                            const QString& TargetPrefix);

}  // namespace fileops
