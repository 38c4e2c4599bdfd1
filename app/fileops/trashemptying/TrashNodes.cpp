#include "app/fileops/trashemptying/TrashNodes.h"

#include "app/fileops/trash/TrashFolder.h"
#include "app/shared/logic/TwinTrees.h"

namespace trash {

bool isTrashNode(const ui::Node& node)
{
    if (!node || !isFolderName(node.Text()))
        return false;
    // Drive nodes are the top-level nodes with a key ("dd2", "dd3"...); the
    // root node "dd1" holds no folders.
    const ui::Node parent = node.Parent();
    // A link (or a file) under the name is no trash: the node shows what
    // lies behind it and keeps it.
    return parent && !parent.Parent() && !parent.Key().isEmpty() && parent.Text().size() >= 2
           && parent.Text().at(1) == u':' && folderKind(parent.Text().at(0)) != FolderKind::NoTrash;
}

QList<ui::Node> trashNodes(const ui::NodeStore& tree, const QString& drive)
{
    QList<ui::Node> found;
    for (int i = 1; i <= tree.Count(); ++i) {
        const ui::Node node = tree(i);
        if (!isTrashNode(node))
            continue;
        if (drive.isEmpty() || node.Parent().Text().left(2).compare(drive.left(2), Qt::CaseInsensitive) == 0)
            found.append(node);
    }
    return found;
}

void pruneTrashNodes(ui::NodeStore& tree1, ui::NodeStore& tree2, const QString& drive)
{
    TwinTrees trees(tree1, tree2);
    // Handles: removing one node's children renumbers the nodes after it.
    for (const ui::Node& node : trashNodes(tree1, drive))
        trees.removeChildren(node);
}

}  // namespace trash
