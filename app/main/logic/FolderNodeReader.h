#pragma once
// Reads folder nodes of the twin trees from the file system: the lazy
// expansion that replaces a node's placeholder by its sub-folders, and the
// re-read of a node emptied by a refresh. Each child found is probed: it
// gets a placeholder when it has a sub-folder of its own.
//
// Every enumeration is finished or closed before the next one starts, and
// nothing here yields, so no other handler can start one in between.
// Throws FshelpUnavailable when the support library cannot be bound.
#include "app/shared/logic/TwinTrees.h"

#include <QString>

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
    // The node at folderIndex has no children: its sub-folders become its
    // children in both trees.
    Outcome readChildren(int folderIndex);

    // The folder path of the active tree's node at index, ending in "\".
    QString folderPrefixOf(int index) const;
    // After ProbeFailed: the folder of the child whose probe failed, ending in "\".
    const QString& failedFolder() const { return failedFolder_; }

private:
    // Adds a placeholder under the node at index when its folder has a sub-folder.
    bool probe(int index);
    // Probes the nodes numbered after countBefore up to countAfter: the
    // nodes added while the tree grew from the one count to the other.
    bool probeAdded(int countBefore, int countAfter);

    TwinTrees& trees_;
    QString failedFolder_;
};
