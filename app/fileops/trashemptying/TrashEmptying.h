#pragma once
// Emptying the trash for good: the listed entries of one drive's trash or
// of every drive's, files deleted directly, folders through the one folder
// deleter (DeleteFolderTree), deepest first, everything in the open trash
// folder and never through a link. It names the entry in hand and yields
// whenever 50 ms have passed, so the progress window's cancel stays live
// however large the trash is, without a yield per file costing more than
// the file's deletion.
// No widgets: it runs on an operation context, and tells the window which
// rows went through a callback.
#include "app/fileops/trashemptying/TrashRows.h"

#include "app/fileops/engine/OperationContext.h"

#include <QList>
#include <functional>

namespace trash {

// The rows in the order the emptying takes them: every drive from the top
// of the list down; one drive ("C:") from the bottom up, its rows only.
QList<TrashRow> emptyingOrder(const QList<TrashRow>& rows, const QString& drive);

// The message of a file that could not be deleted.
QString systemErrorText();

struct EmptyingOutcome {
    enum Kind {
        Emptied,        // every row given is gone, but those of drives not ready
        Cancelled,      // the progress window's cancel; what is left stays listed
        FolderStopped,  // a folder would not go even after a retry (already told, naming it)
        FileFailed,     // a file, in the trash or in a trashed folder, would not go, or a folder
                        // of a trashed folder could not be opened or listed (for the caller to tell)
        NoTrashFolder,  // a row's trash folder is no real folder now (a link took its name, or
                        // it is a mount point): nothing was removed through it (for the caller to tell)
    };
    Kind kind = Emptied;
    QString failedPath;
    // The drives passed over, as a drive without a disk is: their trash
    // folder's lookup got no answer in time, and their rows stay ("E").
    QString notReady;
    bool complete() const { return kind == Emptied; }
};

// Deletes the entries of items in their order. gone(row) runs for every
// row whose entry is no longer there, as soon as it is gone; a folder that
// a cancel or a failure left half-emptied stays, and so does its row.
// A link in the trash is removed as a link, never followed, and nothing is
// removed from a trash folder whose name a link (or a file) has taken, nor
// from one that is a mount point.
// The window's thread never waits on a drive here: each drive's trash
// folder is looked up on its lane (a drive that gives no answer in time is
// passed over), and its entries are deleted on the operation's own threads,
// so that the progress window's cancel ends the emptying within the grace
// whatever a drive does.
EmptyingOutcome emptyTrash(fileops::OperationContext& ctx, const QList<TrashRow>& items,
                           const std::function<void(const TrashRow&)>& gone);

}  // namespace trash
