#include "app/fileops/trashemptying/TrashNodes.h"

#include "app/fileops/trash/TrashFolder.h"
#include "app/shared/logic/TwinTrees.h"

#include "platform/ui/DriveWait.h"

namespace trash {

namespace {

// A drive node's child named exactly "TRASHQVL", told by the trees alone.
bool namesTrashFolder(const ui::Node& node)
{
    if (!node || !isFolderName(node.Text()))
        return false;
    // Drive nodes are the top-level nodes with a key ("dd2", "dd3"...); the
    // root node "dd1" holds no folders.
    const ui::Node parent = node.Parent();
    return parent && !parent.Parent() && !parent.Key().isEmpty() && parent.Text().size() >= 2
           && parent.Text().at(1) == u':';
}

}  // namespace

QList<ui::Node> trashNodes(const ui::NodeStore& tree, const QString& drive)
{
    QList<ui::Node> named;
    QStringList drives;
    for (int i = 1; i <= tree.Count(); ++i) {
        const ui::Node node = tree(i);
        if (!namesTrashFolder(node))
            continue;
        const QString driveText = node.Parent().Text();
        if (drive.isEmpty() || driveText.left(2).compare(drive.left(2), Qt::CaseInsensitive) == 0) {
            named.append(node);
            drives.append(driveText);
        }
    }
    // A link (or a file) under the name is no trash: the node shows what
    // lies behind it and keeps it. Each drive is asked on its own lane, all
    // at once; a drive that does not answer is passed over.
    const std::vector<std::optional<FolderKind>> kinds = ui::askDrivesAndWait<FolderKind>(
        drives, [](const QString& driveText, core::LaneQuery&) { return folderKind(driveText.at(0)); });
    QList<ui::Node> found;
    for (qsizetype i = 0; i < named.size(); ++i)
        if (kinds[size_t(i)] && *kinds[size_t(i)] != FolderKind::NoTrash)
            found.append(named[i]);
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
