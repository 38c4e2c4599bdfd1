// The folder drop engine over the twin trees' node stores.
#include "app/main/logic/FolderDropEngine.h"

#include "app/state/AppState.h"

#include "app/main/logic/DropItems.h"
#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/FolderNodeReader.h"
#include "app/fileops/engine/OperationDriveWait.h"
#include "app/main/logic/SubFolderLaneRead.h"
#include "app/shared/logic/FileTypeIcon.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/TwinTrees.h"

#include "app/fileops/engine/CopyEngine.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/DialogService.h"

#include <QHash>

#include <deque>
#include <optional>
#include <utility>

namespace {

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
    const QString targetFolder = core::joinPath(targetPrefix, request.sourceName);
    if (sameFolder || liesBelow(sourcePath, targetPrefix) || isSameFolder(targetFolder, sourcePath)) {
        ctx.ask.tellRefused(fileops::Refusal::FolderIntoItself, sourcePath, targetFolder, request.moving);
        return true;
    }
    return false;
}

}  // namespace

// ---- small steps on both trees ----

void FolderDropEngine::parkTwinNode(int index)
{
    node1(index).setParent(node1(1));
    node2(index).setParent(node2(1));
}

void FolderDropEngine::reparentTwinNode(int index, int parentIndex)
{
    node1(index).setParent(node1(parentIndex));
    node2(index).setParent(node2(parentIndex));
}

void FolderDropEngine::addDroppedFolderNode(const DropRequest& request, int parentIndex, const QString& name,
                                            bool withPlaceholder)
{
    TwinTrees twins(tree1_, tree2_, request.dropTree());
    twins.recordAddsIn(added1_, added2_);
    const TwinTrees::Pair added = twins.addChild(parentIndex, name, FolderImage);
    twins.sort(parentIndex);
    if (withPlaceholder)
        twins.addPlaceholder(added.node1.Index());
}

void FolderDropEngine::rereadFolderNode(fileops::OperationContext& ctx, ui::Node node)
{
    if (!node || isParkedNode(node))
        return;
    const SubFolderAnswer read =
        ReadSubFoldersOnLane(NodeFolderPath(node.FullPath()), fileops::OperationDriveWaitRules(ctx));
    if (!node || read.end == ui::DriveWaitEnd::Interrupted)
        return;
    if (read.end == ui::DriveWaitEnd::Answered) {
        if (!read.reading)
            return;  // a folder that cannot be read keeps what it shows
        // Nodes that still tell the truth stay as they are (and so do the
        // handles on them).
        const QStringList& onDisk = read.reading->names;
        if (holdsPlaceholder(node) ? !onDisk.isEmpty() : sortedNames(childTextsOf(node)) == sortedNames(onDisk))
            return;
    }
    replaceChildren(node, read.reading);
}

void FolderDropEngine::replaceChildren(ui::Node node, const std::optional<SubFolderReading>& reading)
{
    const bool listedInside = isWithinNode(listed_, node);
    const QString listedPrefix = listedInside ? NodeFolderPath(listed_.FullPath()) : QString();
    TwinTrees twins(tree1_, tree2_, 1);
    twins.recordAddsIn(added1_, added2_);
    twins.removeChildren(node);
    const int index = node.Index();
    FolderNodeReader reader(twins);
    reader.readChildren(index, reading);
    twins.sort(index);

    // The listed folder's node went with the old children: list its new
    // node, or the re-read folder when it is gone from the disk.
    if (listedInside && !listed_) {
        ui::Node listed = node;
        for (ui::Node child = node.Child(); child; child = child.Next())
            if (NodeFolderPath(child.FullPath()) == listedPrefix)
                listed = child;
        state_.CurrentNode = listed;
        window_.drawList();
    }
}

// A copy that stopped leaves what it copied so far: the target's node
// shows that, read from the disk.
void FolderDropEngine::showStoppedCopy(fileops::OperationContext& ctx, const DropRequest& request,
                                       const MergeTarget& merge, const QString& targetFolder)
{
    if (merge) {
        rereadFolderNode(ctx, *merge);
        return;
    }
    ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
    const std::optional<bool> madeFolder = ui::askDriveAndWait<bool>(
        targetFolder.at(0), [targetFolder] { return core::isFolder(targetFolder); }, &end,
        fileops::OperationDriveWaitRules(ctx));
    if (end == ui::DriveWaitEnd::NotReady && request.dropNode) {
        replaceChildren(request.dropNode, std::nullopt);
        return;
    }
    if (!madeFolder.value_or(false) || !request.dropNode)
        return;
    addDroppedFolderNode(request, request.dropNode.Index(), request.sourceName, false);
    const ui::Node added = added1_;
    rereadFolderNode(ctx, added);
}

// ---- the engine ----

FolderDropEngine::FolderDropEngine(ui::NodeStore& tree1, ui::NodeStore& tree2, ui::Node& added1, ui::Node& added2,
                                   const ui::Node& listed, AppState& state, Window window)
    : tree1_(tree1),
      tree2_(tree2),
      added1_(added1),
      added2_(added2),
      listed_(listed),
      state_(state),
      window_(std::move(window))
{}

FolderDropEngine::Outcome FolderDropEngine::drop(fileops::OperationContext& ctx, bool& mergeAll,
                                                 const DropRequest& request)
{
    Outcome outcome;
    DropResult& result = outcome.result;
    result.reselectNode = request.reselectNode;
    // A node that went meanwhile (or a parked one, which stands for no
    // folder) ends the drop of this folder quietly.
    if (!foldersToDropStand(request))
        return outcome;
    // The dragged folder is the folder in hand while it is dropped.
    state_.CurrentNode = request.sourceNode;
    state_.CurrentFolderPath = request.sourcePath;
    state_.CurrentFolderName = request.sourceName;
    const QString TargetPrefix = DropFolderPrefix(request.dropNode).value_or(QString());
    if (folderDropRefused(ctx, request, TargetPrefix))
        return outcome;
    MergeTarget merge;
    if (sameNamedFolderIn(ctx, mergeAll, request, merge) == SameNamedFolder::Abandon)
        return outcome;

    outcome.ran = true;
    outcome.sourceParent = request.sourceNode.Parent();
    if (request.moving)
        moveDroppedFolder(ctx, request, TargetPrefix, merge, result);
    else
        copyDroppedFolder(ctx, request, TargetPrefix, merge, result);
    return outcome;
}

// A folder of the same name in the drop folder is merged into, once the
// user agrees (or has agreed for all of this drag).
FolderDropEngine::SameNamedFolder FolderDropEngine::sameNamedFolderIn(fileops::OperationContext& ctx, bool& mergeAll,
                                                                      const DropRequest& request, MergeTarget& merge)
{
    const ui::Node drop = request.dropNode;
    if (drop.Children() == 0)
        return SameNamedFolder::None;
    const int dropIndex = drop.Index();
    window_.expand(1, node1(dropIndex));
    window_.expand(2, node2(dropIndex));
    if (!drop || !request.sourceNode)
        return SameNamedFolder::Abandon;  // a re-read of the drop folder's parent took the nodes away
    const ui::Node same = childNamed(drop, request.sourceName);
    if (!same)
        return SameNamedFolder::None;
    if (!mergeAll) {
        if (!ctx.ask.askMergeFolder(same.Text()))
            return SameNamedFolder::Abandon;
        if (ctx.ask.askMergeAllFolders())
            mergeAll = true;
    }
    merge = same;
    return SameNamedFolder::MergeInto;
}

void FolderDropEngine::moveDroppedFolder(fileops::OperationContext& ctx, const DropRequest& request,
                                         const QString& targetPrefix, const MergeTarget& merge, DropResult& result)
{
    const int sourceIndex = request.sourceNode.Index();
    const fileops::FolderMoveResult moved =
        fileops::MoveFolder(ctx, request.sourcePath, request.sourceName, targetPrefix);
    if (moved.how != fileops::FolderMoveResult::NotMoved)
        showMovedFolder(ctx, request, moved, sourceIndex, merge, result);
    else if (!moved.copy.refused)
        showStoppedCopy(ctx, request, merge, core::joinPath(targetPrefix, request.sourceName));  // the source is whole
    if (result.mergedMove && result.reselectNode.Index() != listed_.Index())
        result.viewAffected = true;
    ctx.progress.close();
}

// The nodes after a folder went by a rename, or by a copy whose source was
// then deleted (or not, or only in part).
void FolderDropEngine::showMovedFolder(fileops::OperationContext& ctx, const DropRequest& request,
                                       const fileops::FolderMoveResult& moved, int sourceIndex,
                                       const MergeTarget& merge, DropResult& result)
{
    const bool sourceGone = moved.how == fileops::FolderMoveResult::Renamed || moved.sourceRemoved;
    if (merge) {
        mergeFolderNodes(request, *merge, result.reselectNode);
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
        rereadFolderNode(ctx, request.sourceNode);
    // A deletion that stopped on a failure said it would bring the
    // information up to date: the listed folder's drive is read again.
    if (moved.sourceDeletionFailed)
        window_.rereadListedDrive(request.sourceNode);
}

void FolderDropEngine::copyDroppedFolder(fileops::OperationContext& ctx, const DropRequest& request,
                                         const QString& targetPrefix, const MergeTarget& merge, DropResult& result)
{
    const fileops::TreeCopyResult copied =
        fileops::CopyFolderTree(ctx, request.sourcePath, request.sourceName, targetPrefix);
    if (copied.complete()) {
        if (merge)
            mergeFolderNodes(request, *merge, result.reselectNode);
        else
            addDroppedFolderNode(request, request.dropNode.Index(), request.sourceName, copied.folders != 1);
    } else if (!copied.refused) {
        showStoppedCopy(ctx, request, merge, core::joinPath(targetPrefix, request.sourceName));
    }
    ctx.progress.close();
    window_.closeOverwriteQuestion();
}

// ---- node merge ----

// Makes the source's children real in the tree the drag came from.
void FolderDropEngine::loadMergeSourceChildren(const DropRequest& request, const ui::Node& source)
{
    const ui::Node saved = state_.CurrentNode;
    state_.CurrentNode = source;
    const int index = source.Index();
    if (request.sourceKind == DragSource::TreeView2)
        window_.expand(1, node1(index));
    else
        window_.expand(2, node2(index));
    state_.CurrentNode = saved;
}

void FolderDropEngine::mergeFolderNodes(const DropRequest& request, const ui::Node& mergeTarget, ui::Node& reselect)
{
    const int dropTree = request.dropTree();
    TwinTrees twins(tree1_, tree2_, dropTree);
    twins.recordAddsIn(added1_, added2_);
    const auto dropTreeNode = [&](int index) { return dropTree == 2 ? node2(index) : node1(index); };

    // The sub-trees still to merge: (source node, target node).
    std::deque<std::pair<ui::Node, ui::Node>> queue;
    queue.emplace_back(request.sourceNode, mergeTarget);

    // A child of source that has no counterpart under target gets a node of
    // its own, unread; one that was open is merged further.
    const auto addCounterpart = [&](const ui::Node& child, const ui::Node& target) {
        const TwinTrees::Pair added = twins.addChild(target.Index(), child.Text(), FolderImage);
        const int addedIndex = added.node1.Index();
        if (child.Text() == ExpandPlaceholderText) {
            window_.expand(1, target);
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
            continue;  // taken away by a re-read meanwhile

        if (source.Children() > 0 && target.Children() > 0 && holdsPlaceholder(target) && !holdsPlaceholder(source))
            loadMergeSourceChildren(request, source);
        if (!source || !target)
            continue;
        if (source.Expanded())
            target.setExpanded(true);  // its expand handler reads it from the disk
        if (!source || !target)
            continue;
        if (listed_ && listed_.Index() == source.Index())
            reselect = target;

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
                    if (added && listed_ && listed_.Index() == child.Index())
                        reselect = added;
                }
            }
            // A target still holding its placeholder reads the disk when opened.
        }
        if (target)
            twins.sort(target.Index());
    }
}

void FolderDropEngine::purgeParkedNodes(ui::NodeStore& tree1, ui::NodeStore& tree2)
{
    while (const ui::Node parked = tree1(1).Child()) {
        const int index = parked.Index();
        tree2.Remove(index);
        tree1.Remove(index);
    }
}
