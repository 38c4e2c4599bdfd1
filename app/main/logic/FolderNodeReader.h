#pragma once
// Reads folder nodes of the twin trees from the file system: the lazy
// expansion that replaces a node's placeholder by its sub-folders, and the
// re-read of a node emptied by a refresh. Each child found is probed: it
// gets a placeholder when it has a sub-folder of its own.
//
// The reading (ReadSubFoldersProbed) needs no node: a window reads on the
// drive's lane and hands the reading in here once it has come; the forms
// without a reading read on the calling thread. Nothing here yields.
#include "app/main/logic/SubFolderNames.h"
#include "app/shared/logic/TwinTrees.h"

#include <QString>
#include <optional>
#include <vector>

class FolderNodeReader {
public:
    enum class Outcome {
        Read,          // children added (maybe none), each probed
        CannotStart,   // the node's own folder cannot be enumerated: nothing changed
        ProbeFailed,   // a child's folder cannot be enumerated: the rest go unprobed
    };
    // A child that the user may not read is no failure: it is shown
    // without children, and the probes go on.

    explicit FolderNodeReader(TwinTrees& trees) : trees_(trees) {}

    // The node at folderIndex (of the active tree) has the placeholder as
    // its first child: the first sub-folder name goes onto the placeholder
    // in both trees, the others become new last children.
    Outcome replacePlaceholder(int folderIndex);
    Outcome replacePlaceholder(int folderIndex, const std::optional<SubFolderReading>& reading);
    // The node at folderIndex has no children: its sub-folders become its
    // children in both trees.
    Outcome readChildren(int folderIndex);
    Outcome readChildren(int folderIndex, const std::optional<SubFolderReading>& reading);

    // The folder path of the active tree's node at index, ending in "\".
    QString folderPrefixOf(int index) const;
    // After ProbeFailed: the folder of the child whose probe failed, ending in "\".
    const QString& failedFolder() const { return failedFolder_; }

private:
    // Gives the nodes of the names found (their numbers in name order)
    // their probes; false at a probe that could not start.
    bool applyProbes(const std::vector<int>& nodes, const SubFolderReading& reading);

    TwinTrees& trees_;
    QString failedFolder_;
};
