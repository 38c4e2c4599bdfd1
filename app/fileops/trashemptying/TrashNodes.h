#pragma once
// The trash folders' nodes in the folder trees: a drive node's child named
// exactly "TRASHQVL" (the whole name, one path component). A folder
// "TRASHQVL_OLD", or a "TRASHQVL" deeper down, is an ordinary folder, and so
// is a "TRASHQVL" that is a link on disk.
// No widgets: the trees' node stores suffice.
#include "platform/ui/Node.h"
#include "platform/ui/NodeStore.h"

#include <QList>
#include <QString>

namespace trash {

// The trash nodes of tree, in index order: of the drive ("C:", letters
// without case), or of every drive when drive is empty. What stands under
// each node's name on disk is looked at on its drive's lane, every drive at
// once, while the window's events run: a link, a file or a mount point
// there makes no trash node, and neither does a drive that does not answer
// in time (it is passed over).
QList<ui::Node> trashNodes(const ui::NodeStore& tree, const QString& drive);

// After an emptying: the trash nodes of the drive (or every drive) lose
// their children in both trees.
void pruneTrashNodes(ui::NodeStore& tree1, ui::NodeStore& tree2, const QString& drive);

}  // namespace trash
