#pragma once
// One drop as a value: what the drop handler takes when the drop begins,
// and what the drop did that the handler applies to the file list when it
// ends. Nothing of a drop lives in the shared state.
#include "app/state/DragRecord.h"

#include "platform/ui/Node.h"

#include <QString>

// The receiving control of a drop.
enum class DropPlace { FileList, TreeView1, TreeView2 };

// What is dropped, where and how. The drop handlers' item loop works on the
// drop's request (its source the drag's: the listed folder of a file-list
// drag, the dragged folder of a tree drag); DropFolder gets one per dragged
// folder, its source that folder.
struct DropRequest {
    DragSource sourceKind = DragSource::None;  // FileList, TreeView1 or TreeView2
    ui::Node sourceNode;
    QString sourcePath;  // a folder's path without the trailing "\" ("c:" for a drive root)
    QString sourceName;
    ui::Node dropNode;  // the folder node the drop landed on
    DropPlace receivingTree = DropPlace::FileList;
    bool moving = false;
    // The free space is checked before anything is copied (Alt held).
    bool capacityCheck = false;
    // Where the file list goes back to after a merging move took the folder
    // it showed: the listed folder when the drop began, or its counterpart
    // after an earlier folder of the drop was merged.
    ui::Node reselectNode;

    bool fromTree() const { return sourceKind == DragSource::TreeView1 || sourceKind == DragSource::TreeView2; }
    // The tree whose nodes the drop adds first: TreeView2 for a drop on it,
    // else TreeView1 (the file list's folder rows name TreeView1's nodes).
    int dropTree() const { return receivingTree == DropPlace::TreeView2 ? 2 : 1; }
};

// What a drop did that the handler applies to the file list when it ends.
struct DropResult {
    // A merging move took the folder the list shows: the list shows
    // reselectNode, the listed folder's counterpart under the target.
    bool viewAffected = false;
    ui::Node reselectNode;
    // A folder was merged into a same-named one by a move.
    bool mergedMove = false;
    // The progress window's cancel stopped the drop: the nodes it touched
    // are read again.
    bool refreshAfterCancel = false;
    // A dragged folder no longer matched its node: the user was told to
    // bring the information up to date, and the drop ends as it stands.
    bool outOfStep = false;

    // Keeps what a later folder of the same drop did as well (its request
    // began from this result's reselectNode).
    void add(const DropResult& later)
    {
        viewAffected = viewAffected || later.viewAffected;
        reselectNode = later.reselectNode;
        mergedMove = mergedMove || later.mergedMove;
        refreshAfterCancel = refreshAfterCancel || later.refreshAfterCancel;
    }
};

// One drop in hand: what the drag carried when it began, the drop as one
// request, what the drop decided on the way and what it did. It lives as
// long as the drop handler runs.
struct DropRun {
    DragRecord drag;         // the snapshot every step works on
    DropRequest request;     // what, where (request.dropNode) and how
    QString targetPrefix;    // the drop node's folder path, ending in "\"
    ui::Node listedAtStart;  // the folder the file list showed
    ui::Node sourceParent;   // a tree's folder: its parent, re-read after a cancelled move
    bool listedFolderChanged = false;
    // The merge question's "all" was answered OK: every later folder of
    // this drop that meets a same-named folder merges without asking.
    bool overwriteAllFolders = false;
    DropResult result;
};
