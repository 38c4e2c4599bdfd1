// The folder drop engine: one dragged folder moved or copied onto a folder
// node, with the twin trees kept in step with the disk. Nodes that a merge
// makes redundant are parked under node 1, so that no other node's index
// changes while the drop runs, and purged when it ends.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/fshelpbind/FshelpUnavailable.h"
#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/FolderNodeReader.h"
#include "app/main/logic/SubFolderNames.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/TwinTrees.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/windows/CpMvMsgForm.h"

#include "platform/core/FileService.h"
#include "platform/ui/DialogService.h"

#include <QHash>

#include <deque>
#include <optional>
#include <utility>

namespace {

constexpr int FolderImage = 1;

QStringList childTextsOf(const ui::Node& node)
{
    QStringList texts;
    for (ui::Node child = node.Child(); child; child = child.Next())
        texts << child.Text();
    return texts;
}

QStringList sortedNames(QStringList names)
{
    names.sort();
    return names;
}

QString targetFolderOf(const QString& targetPrefix, const QString& name)
{
    return (targetPrefix.endsWith(u'\\') ? targetPrefix : targetPrefix + u'\\') + name;
}

bool foldersToDropStand(const DropRequest& request)
{
    return request.sourceNode && request.dropNode && !isParkedNode(request.sourceNode)
           && !isParkedNode(request.dropNode);
}

// True when the drop of this folder ends here: told, or declined.
bool folderDropRefused(fileops::OperationContext& ctx, const DropRequest& request, const QString& targetPrefix)
{
    const QString& sourcePath = request.sourcePath;
    // Into its own sub-folder, by whole path components.
    if (request.moving && liesBelow(sourcePath, targetPrefix)) {
        ui::MsgBox(QStringLiteral("配下ホルダーへの移動は出来ません"), ui::vbOKOnly | ui::vbCritical);
        return true;
    }
    const bool sameFolder = isSameFolder(targetPrefix, sourcePath);
    if (sameFolder
        && ui::MsgBox(QStringLiteral("送りと受け側のフォルダーが同じです。このまま作業を続けますか？"), ui::vbOKCancel)
               != ui::vbOK)
        return true;
    // Going on would put the folder into itself, or onto itself (dropped on
    // its own parent): refused before anything is touched.
    const QString targetFolder = targetFolderOf(targetPrefix, request.sourceName);
    if (sameFolder || liesBelow(sourcePath, targetPrefix) || isSameFolder(targetFolder, sourcePath)) {
        ctx.ask.tellRefused(fileops::Refusal::FolderIntoItself, sourcePath, targetFolder, request.moving);
        return true;
    }
    return false;
}

}  // namespace

// ---- small steps on both trees ----

void Form1::parkTwinNode(int index)
{
    TreeView1.Nodes(index).setParent(TreeView1.Nodes(1));
    TreeView2.Nodes(index).setParent(TreeView2.Nodes(1));
}

void Form1::reparentTwinNode(int index, int parentIndex)
{
    TreeView1.Nodes(index).setParent(TreeView1.Nodes(parentIndex));
    TreeView2.Nodes(index).setParent(TreeView2.Nodes(parentIndex));
}

void Form1::addDroppedFolderNode(const DropRequest& request, int parentIndex, const QString& name, bool withPlaceholder)
{
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, request.dropTree());
    twins.recordAddsIn(Nodd, Nodd2);
    const TwinTrees::Pair added = twins.addChild(parentIndex, name, FolderImage);
    twins.sort(parentIndex);
    if (withPlaceholder)
        twins.addPlaceholder(added.node1.Index());
}

void Form1::rereadFolderNode(ui::Node node)
{
    if (!node || isParkedNode(node))
        return;
    const QString prefix = NodeFolderPath(node.FullPath());
    try {
        // Nodes that still tell the truth stay as they are (and so do the
        // handles on them).
        const std::optional<QStringList> onDisk = ReadSubFolderNames(prefix);
        if (!onDisk)
            return;   // a folder that cannot be read keeps what it shows
        if (holdsPlaceholder(node) ? !onDisk->isEmpty() : sortedNames(childTextsOf(node)) == sortedNames(*onDisk))
            return;
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), "re-reading a dropped folder");
        return;
    }

    const bool listedInside = isWithinNode(ListedNode, node);
    const QString listedPrefix = listedInside ? NodeFolderPath(ListedNode.FullPath()) : QString();
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
    twins.recordAddsIn(Nodd, Nodd2);
    twins.removeChildren(node);
    const int index = node.Index();
    FolderNodeReader reader(twins);
    try {
        reader.readChildren(index);
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), "re-reading a dropped folder");
    }
    twins.sort(index);

    // The listed folder's node went with the old children: list its new
    // node, or the re-read folder when it is gone from the disk.
    if (listedInside && !ListedNode) {
        ui::Node listed = node;
        for (ui::Node child = node.Child(); child; child = child.Next())
            if (NodeFolderPath(child.FullPath()) == listedPrefix)
                listed = child;
        state.CurrentNode = listed;
        DrawListView1();
    }
}

// A copy that stopped leaves what it copied so far: the target's node
// shows that, read from the disk.
void Form1::showStoppedCopy(const DropRequest& request, const MergeTarget& merge, const QString& targetFolder)
{
    if (merge) {
        rereadFolderNode(*merge);
        return;
    }
    if (!core::isFolder(targetFolder))
        return;
    addDroppedFolderNode(request, request.dropNode.Index(), request.sourceName, false);
    const ui::Node added = Nodd;
    rereadFolderNode(added);
}

// ---- the engine ----

DropResult Form1::DropFolder(fileops::OperationContext& ctx, DropRun& run, const DropRequest& request)
{
    DropResult result;
    result.reselectNode = request.reselectNode;
    // A node that went meanwhile (or a parked one, which stands for no
    // folder) ends the drop of this folder quietly.
    if (!foldersToDropStand(request))
        return result;
    // The dragged folder is the folder in hand while it is dropped.
    state.CurrentNode = request.sourceNode;
    state.CurrentFolderPath = request.sourcePath;
    state.CurrentFolderName = request.sourceName;
    const QString TargetPrefix = DropFolderPrefix(request.dropNode).value_or(QString());
    if (folderDropRefused(ctx, request, TargetPrefix))
        return result;
    MergeTarget merge;
    if (sameNamedFolderIn(ctx, run, request, merge) == SameNamedFolder::Abandon)
        return result;

    const ui::Node sourceParent = request.sourceNode.Parent();
    if (request.moving)
        moveDroppedFolder(ctx, request, TargetPrefix, merge, result);
    else
        copyDroppedFolder(ctx, request, TargetPrefix, merge, result);
    if (request.fromTree())
        showListAfterTreeDrop(request, result, sourceParent);
    return result;
}

// A folder of the same name in the drop folder is merged into, once the
// user agrees (or has agreed for all of this drag).
Form1::SameNamedFolder Form1::sameNamedFolderIn(fileops::OperationContext& ctx, DropRun& run,
                                                const DropRequest& request, MergeTarget& merge)
{
    const ui::Node drop = request.dropNode;
    if (drop.Children() == 0)
        return SameNamedFolder::None;
    const int dropIndex = drop.Index();
    TreeView1_Expand(TreeView1.Nodes(dropIndex));
    TreeView2_Expand(TreeView2.Nodes(dropIndex));
    if (!drop || !request.sourceNode)
        return SameNamedFolder::Abandon;   // a re-read of the drop folder's parent took the nodes away
    const ui::Node same = childNamed(drop, request.sourceName);
    if (!same)
        return SameNamedFolder::None;
    if (!run.overwriteAllFolders) {
        if (!ctx.ask.askMergeFolder(same.Text()))
            return SameNamedFolder::Abandon;
        if (ctx.ask.askMergeAllFolders())
            run.overwriteAllFolders = true;
    }
    merge = same;
    return SameNamedFolder::MergeInto;
}

void Form1::moveDroppedFolder(fileops::OperationContext& ctx, const DropRequest& request, const QString& targetPrefix,
                              const MergeTarget& merge, DropResult& result)
{
    const int sourceIndex = request.sourceNode.Index();
    const fileops::FolderMoveResult moved =
        fileops::MoveFolder(ctx, request.sourcePath, request.sourceName, targetPrefix);
    if (moved.how != fileops::FolderMoveResult::NotMoved)
        showMovedFolder(request, moved, sourceIndex, merge, result);
    else if (!moved.copy.refused)
        showStoppedCopy(request, merge, targetFolderOf(targetPrefix, request.sourceName));   // the source is whole
    if (result.mergedMove && result.reselectNode.Index() != ListedNode.Index())
        result.viewAffected = true;
    ctx.progress.close();
}

// The nodes after a folder went by a rename, or by a copy whose source was
// then deleted (or not, or only in part).
void Form1::showMovedFolder(const DropRequest& request, const fileops::FolderMoveResult& moved, int sourceIndex,
                            const MergeTarget& merge, DropResult& result)
{
    const bool sourceGone = moved.how == fileops::FolderMoveResult::Renamed || moved.sourceRemoved;
    if (merge) {
        MergeFolderNodes(request, *merge, result.reselectNode);
        result.mergedMove = true;
        if (sourceGone)
            parkTwinNode(sourceIndex);
    } else if (sourceGone) {
        reparentTwinNode(sourceIndex, request.dropNode.Index());
    } else {
        addDroppedFolderNode(request, request.dropNode.Index(), request.sourceName, moved.copy.folders > 1);
    }
    // What stayed of the source (skipped files with their folders, or all
    // of it when its deletion was declined) is shown as it is now.
    if (!sourceGone)
        rereadFolderNode(request.sourceNode);
    // A deletion that stopped on a failure said it would bring the
    // information up to date: the listed folder's drive is read again.
    if (moved.sourceDeletionFailed)
        rereadListedDrive(request.sourceNode);
}

void Form1::copyDroppedFolder(fileops::OperationContext& ctx, const DropRequest& request, const QString& targetPrefix,
                              const MergeTarget& merge, DropResult& result)
{
    const fileops::TreeCopyResult copied =
        fileops::CopyFolderTree(ctx, request.sourcePath, request.sourceName, targetPrefix);
    if (copied.complete()) {
        if (merge)
            MergeFolderNodes(request, *merge, result.reselectNode);
        else
            addDroppedFolderNode(request, request.dropNode.Index(), request.sourceName, copied.folders != 1);
    } else if (!copied.refused) {
        showStoppedCopy(request, merge, targetFolderOf(targetPrefix, request.sourceName));
    }
    ctx.progress.close();
    CpMvMsgForm.Unload();
}

// The file list after a drag from a tree (a drop from the list refreshes it itself).
void Form1::showListAfterTreeDrop(const DropRequest& request, const DropResult& result, const ui::Node& sourceParent)
{
    PurgeParkedNodes();
    if (ui::Node reselect = result.reselectNode; result.viewAffected && reselect) {
        state.CurrentNode = reselect;
        DrawListView1();
        reselect.setSelected(true);
        if (request.receivingTree == DropPlace::TreeView1)
            TreeView1.SetFocus();
        else if (request.receivingTree == DropPlace::TreeView2)
            TreeView2.SetFocus();
        return;
    }
    const ui::Node drop = request.dropNode;
    if (!sourceParent || !ListedNode)
        return;
    const int listed = ListedNode.Index();
    if (listed == sourceParent.Index()) {
        state.CurrentNode = sourceParent;
        DrawListView1();
    } else if (drop && listed == drop.Index()) {
        state.CurrentNode = drop;
        DrawListView1();
    } else if (result.mergedMove || (request.moving && isWithinNode(ListedNode, request.sourceNode))) {
        // The listed folder was merged away or moved with the dragged folder:
        // its rows now belong under a new path.
        state.CurrentNode = ListedNode;
        DrawListView1();
    }
    ListedNode.setSelected(true);
}

// ---- node merge ----

// Makes the source's children real in the tree the drag came from.
void Form1::loadMergeSourceChildren(const DropRequest& request, const ui::Node& source)
{
    const ui::Node saved = state.CurrentNode;
    state.CurrentNode = source;
    const int index = source.Index();
    if (request.sourceKind == DragSource::TreeView2)
        TreeView1_Expand(TreeView1.Nodes(index));
    else
        TreeView2_Expand(TreeView2.Nodes(index));
    state.CurrentNode = saved;
}

void Form1::MergeFolderNodes(const DropRequest& request, const ui::Node& mergeTarget, ui::Node& ReselectNode)
{
    const int dropTree = request.dropTree();
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, dropTree);
    twins.recordAddsIn(Nodd, Nodd2);
    const auto dropTreeNode = [&](int index) { return dropTree == 2 ? TreeView2.Nodes(index) : TreeView1.Nodes(index); };

    // The sub-trees still to merge: (source node, target node).
    std::deque<std::pair<ui::Node, ui::Node>> queue;
    queue.emplace_back(request.sourceNode, mergeTarget);

    // A child of source that has no counterpart under target gets a node of
    // its own, unread; one that was open is merged further.
    const auto addCounterpart = [&](const ui::Node& child, const ui::Node& target) {
        const TwinTrees::Pair added = twins.addChild(target.Index(), child.Text(), FolderImage);
        const int addedIndex = added.node1.Index();
        if (child.Text() == ExpandPlaceholderText) {
            TreeView1_Expand(target);
            return ui::Node();
        }
        if (child.Children() > 0) {
            twins.addPlaceholder(addedIndex);
            if (child.Expanded())
                queue.emplace_back(child, dropTreeNode(addedIndex));
        }
        return dropTreeNode(addedIndex);
    };

    while (!queue.empty()) {
        auto [source, target] = queue.front();
        queue.pop_front();
        if (!source || !target)
            continue;   // taken away by a re-read meanwhile

        if (source.Children() > 0 && target.Children() > 0 && holdsPlaceholder(target) && !holdsPlaceholder(source))
            loadMergeSourceChildren(request, source);
        if (!source || !target)
            continue;
        if (source.Expanded())
            target.setExpanded(true);   // its expand handler reads it from the disk
        if (!source || !target)
            continue;
        if (ListedNode && ListedNode.Index() == source.Index())
            ReselectNode = target;

        if (source.Children() > 0) {
            if (target.Children() == 0) {
                for (ui::Node child = source.Child(); child; child = child.Next())
                    addCounterpart(child, target);
            } else if (!holdsPlaceholder(target)) {
                if (holdsPlaceholder(source))
                    loadMergeSourceChildren(request, source);
                // Names as the disk has them: letter case counts.
                QHash<QString, ui::Node> targetChildren;
                for (ui::Node t = target.Child(); t; t = t.Next())
                    targetChildren.insert(t.Text(), t);
                for (ui::Node child = source ? source.Child() : ui::Node(); child; child = child.Next()) {
                    if (const ui::Node same = targetChildren.value(child.Text())) {
                        queue.emplace_back(child, same);
                        continue;
                    }
                    const ui::Node added = addCounterpart(child, target);
                    if (added && ListedNode && ListedNode.Index() == child.Index())
                        ReselectNode = added;
                }
            }
            // A target still holding its placeholder reads the disk when opened.
        }
        if (target)
            twins.sort(target.Index());
    }
}

void Form1::PurgeParkedNodes()
{
    while (const ui::Node parked = TreeView1.Nodes(1).Child()) {
        const int index = parked.Index();
        TreeView2.Nodes.Remove(index);
        TreeView1.Nodes.Remove(index);
    }
}
