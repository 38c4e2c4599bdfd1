// The drops onto the file list and the two folder trees: the file list's
// own rows, a folder dragged from a tree, rows of the search window and
// rows of the trash window. The three handlers share one item loop and one
// end; they differ in where the target comes from.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/main/logic/DriveNode.h"
#include "app/main/logic/FolderDrop.h"
#include "app/fileops/engine/OperationDriveWait.h"
#include "app/main/logic/SubFolderNames.h"
#include "app/shared/logic/TwinTrees.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/trash/TrashFolder.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/OperationAsker.h"

#include "platform/core/FileService.h"
#include "platform/ui/DialogService.h"

#include <QHash>

#include <exception>
#include <optional>

namespace {

const QString ListInfoError = QStringLiteral("ファイルリスト情報エラーです！　最新の情報を取ってください");
const QString FolderMismatch = QStringLiteral("フォルダの整合性がなくなりました。情報の更新を行ってください。");
const QString NoDropHere = QStringLiteral("この場所には、ｺﾋﾟｰ、移動はできません");
const QString DriveRefused = QStringLiteral("ﾄﾞﾗｲﾌﾞの移動、ｺﾋﾟｰはできません。");
const QString RestoreFailed = QStringLiteral("同一ドライブではあいりません\rまたは，同一のファイルが存在しています．");

// The node a folder row's key names ("a" and TreeView1's index); none
// for a key that names no node.
ui::Node nodeOfRowKey(const ui::TreeView& tree, const QString& key)
{
    bool ok = false;
    const int index = key.mid(1).toInt(&ok);
    if (!key.startsWith(u'a') || !ok || index < 1)
        return {};
    return tree.Nodes(index);
}

// A folder node's path without its trailing "\"; empty for no folder.
QString folderPathOf(const ui::Node& node)
{
    const auto prefix = DropFolderPrefix(node);
    return prefix ? prefix->chopped(1) : QString();
}

// What a trash entry's move back out found and did.
struct RestoredEntry {
    bool folder = false;
    bool moved = false;
};

}  // namespace

// The listed file rows by name, made at the first moved file, so that a
// moved file's row leaves the list as itself.
using FileRowsByName = std::optional<QHash<QString, ui::ListItem>>;

void Form1::wireDrops()
{
    ListView1.DragDrop.connect([this](ui::Control* source, int x, int y) { ListView1_DragDrop(source, x, y); });
    TreeView1.DragDrop.connect([this](ui::Control* source, int x, int y) { TreeView1_DragDrop(source, x, y); });
    TreeView2.DragDrop.connect([this](ui::Control* source, int x, int y) { TreeView2_DragDrop(source, x, y); });
}

// ---- the three handlers: where the target is ----

namespace {

// Whatever becomes of a drop, a search or trash drag has ended with it.
class ForeignDragEnds {
public:
    explicit ForeignDragEnds(AppState& state) : state(state) {}
    ~ForeignDragEnds() { state.Drag.endRowDrags(); }
    ForeignDragEnds(const ForeignDragEnds&) = delete;
    ForeignDragEnds& operator=(const ForeignDragEnds&) = delete;

private:
    AppState& state;
};

}  // namespace

void Form1::ListView1_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    const ForeignDragEnds ends(state);
    if (OperationGuard::busy(state))
        return;
    DropRun run = startDrop(DropPlace::FileList);
    const ui::ListItem highlighted = ListView1.DropHighlight();
    if (highlighted && highlighted.Key().isEmpty()) {
        // A file row takes no drop.
        closeDrop();
        return;
    }
    if (highlighted) {
        const ui::Node node = nodeOfRowKey(TreeView1, highlighted.Key());
        if (!node || node.Text() != highlighted.Text() || !DropFolderPrefix(node)) {
            ui::MsgBox(ListInfoError, ui::vbOKOnly | ui::vbCritical);
            closeDrop();
            return;
        }
        run.request.dropNode = node;
    } else if (state.Drag.DragFromSearch() || state.Drag.DragFromTrash()) {
        // Found files and trash entries may land on the empty area: the
        // listed folder itself.
        run.request.dropNode = ListedNode;
    }
    runDrop(run);
}

void Form1::TreeView1_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    treeDrop(1);
}

void Form1::TreeView2_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    treeDrop(2);
}

void Form1::treeDrop(int tree)
{
    const ForeignDragEnds ends(state);
    if (OperationGuard::busy(state))
        return;
    const ui::Node target = treeView(tree).DropHighlight();
    if (!target)
        return;
    DropRun run = startDrop(tree == 2 ? DropPlace::TreeView2 : DropPlace::TreeView1);
    // The root node, and a node parked under it, name no folder.
    if (!DropFolderPrefix(target)) {
        ui::MsgBox(NoDropHere, ui::vbOKOnly);
        closeDrop();
        return;
    }
    run.request.dropNode = target;
    runDrop(run);
}

DropRun Form1::startDrop(DropPlace place)
{
    DropRun run;
    run.request.receivingTree = place;
    run.request.reselectNode = ListedNode;
    run.drag = state.Drag.record();
    run.listedAtStart = ListedNode;
    return run;
}

// Once the target is known: rows of another window, the list's own rows
// or a tree's folder, or a drag of no side at all.
void Form1::runDrop(DropRun& run)
{
    if (state.Drag.DragFromSearch() || state.Drag.DragFromTrash()) {
        foreignDrop(run);
        return;
    }
    if (!state.Drag.anyInHand()) {
        clearDropHighlights();
        return;
    }
    if (!run.request.dropNode) {
        closeDrop();
        return;
    }
    internalDrop(run);
}

// ---- the file list's rows and a tree's folder ----

void Form1::internalDrop(DropRun& run)
{
    // A drag the session saw no start of carries what its side holds now.
    if (const DragSource unrecorded = state.Drag.sideToRecord(); unrecorded != DragSource::None)
        run.drag = recordOfSide(unrecorded);
    run.targetPrefix = DropFolderPrefix(run.request.dropNode).value_or(QString());
    run.request.sourceKind = run.drag.source;
    run.request.sourceNode = run.drag.node;
    run.request.sourcePath = run.drag.folderPath;
    run.request.sourceName = run.drag.folderName;
    run.request.moving = state.Drag.MoveMode();
    run.request.capacityCheck = state.Drag.CapacityCheckMode();
    if (!checkInternalSources(run))
        return;

    try {
        OperationAsker asker(CpMvMsgForm);
        Form4Progress progress(Form4);
        {
            const OperationGuard running(state);
            fileops::OperationContext ctx(asker, progress);
            ctx.ConfirmOverwrite = state.ConfirmOverwrite;
            if (run.request.capacityCheck) {
                const int64_t total = SumSelectionSize(ctx, run.drag);
                if (total < 0 || CheckDropCapacity(ctx, run.drag, total, run.targetPrefix.left(2) + u'\\') == 1) {
                    // Shift and the armed list stay for another try.
                    state.Drag.refuse();
                    clearDropHighlights();
                    Form4.Unload();
                    return;
                }
            }
            endParkingOf(run);
            if (run.drag.source == DragSource::FileList) {
                progress.open(DropProgressCaption(run.request.moving, run.targetPrefix), true);
                ctx.yield();
            }
            run.result = runDropItems(run, DropItems(run.drag, run.targetPrefix), ctx);
        }
        if (run.result.outOfStep) {
            // Nothing is sorted, read or listed anew: the user was told to
            // refresh. Nodes a merge parked stand for no folder, though.
            PurgeParkedNodes();
            closeDrop();
            return;
        }
        endInternalDrop(run);
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "a drop");
        closeDrop();
    }
}

// The refusals before anything is touched; false when the drop ends here.
bool Form1::checkInternalSources(DropRun& run)
{
    auto refuse = [this](bool listArmedToo) {
        if (listArmedToo)
            state.Drag.endOnTool();
        else
            state.Drag.refuse();
        clearDropHighlights();
    };
    if (run.drag.fromTree()) {
        run.sourceParent = run.drag.node.Parent();
        switch (CheckTreeSource(run.drag, run.request.dropNode)) {
        case TreeSourceCheck::DriveNode:
            ui::MsgBox(DriveRefused, ui::vbOKOnly);
            refuse(false);
            return false;
        case TreeSourceCheck::AlreadyThere: refuse(run.request.receivingTree == DropPlace::FileList); return false;
        case TreeSourceCheck::Gone:
        case TreeSourceCheck::Go: return true;  // a gone folder is told when its turn comes
        }
    }
    // Folder rows dropped on the folder that lists them: nothing at all is
    // dropped, files selected with them neither.
    for (const DraggedRow& row : run.drag.rows)
        if (row.isFolder && FolderRowAlreadyThere(row.node, run.request.dropNode)) {
            refuse(true);
            Form4.Unload();
            CpMvMsgForm.Unload();
            return false;
        }
    return true;
}

DropResult Form1::runDropItems(DropRun& run, const QList<DropItem>& items, fileops::OperationContext& ctx)
{
    const DropRequest& request = run.request;
    DropResult result;
    result.reselectNode = request.reselectNode;
    const QString targetPrefix = DropFolderPrefix(request.dropNode).value_or(QString());
    FileRowsByName fileRows;
    for (const DropItem& item : items) {
        const bool folder = item.kind == DropItemKind::Folder;
        Form4.setCaption(DropProgressCaption(request.moving, folder ? targetPrefix : item.targetPath));
        ctx.showItem(folder ? folderPathOf(item.node) : item.sourcePath);
        if (ctx.CancelRequested) {
            ctx.CancelRequested = false;
            break;
        }
        if (folder) {
            const std::optional<DropRequest> folderRequest = folderDropRequest(request, item, result.reselectNode);
            if (!folderRequest) {
                ui::MsgBox(FolderMismatch, ui::vbOKOnly);
                result.outOfStep = true;
                break;
            }
            result.add(DropFolder(ctx, run, *folderRequest));
        } else {
            const fileops::FileResult moved =
                fileops::CopyMoveFile(ctx, item.sourcePath, item.targetPath, request.moving);
            if (moved.moved())
                removeMovedFileRow(request, fileRows, item.name);
            // Dropped on their own folder: told once, not once per file.
            if (moved.outcome == fileops::ItemOutcome::Refused && isSameFolder(request.sourcePath, targetPrefix))
                break;
        }
        if (ctx.CancelRequested)
            break;
    }
    result.refreshAfterCancel = ctx.RefreshAfterCancel;
    return result;
}

// One folder of the drop as the folder engine takes it: its node in the
// receiving tree (TreeView1's for the list); none when the node went away
// or no longer carries the folder's name.
std::optional<DropRequest> Form1::folderDropRequest(const DropRequest& drop, const DropItem& item,
                                                    const ui::Node& reselectNode)
{
    const ui::Node node = drop.receivingTree == DropPlace::TreeView2 ? TreeView2.Nodes(item.node.Index())
                                                                     : TreeView1.Nodes(item.node.Index());
    const auto prefix = DropFolderPrefix(node);
    if (!item.node || !node || !prefix || node.Text() != item.name)
        return std::nullopt;
    DropRequest folder = drop;
    folder.sourceNode = node;
    folder.sourcePath = prefix->chopped(1);
    folder.sourceName = node.Text();
    folder.reselectNode = reselectNode;
    return folder;
}

// A moved file's row leaves the list: the row of that name, and only while
// the list still shows the folder it came from.
void Form1::removeMovedFileRow(const DropRequest& request, FileRowsByName& fileRows, const QString& name)
{
    if (!ListedNode || ListedNode.Index() != request.sourceNode.Index())
        return;
    const auto listed = DropFolderPrefix(ListedNode);
    if (!listed || !isSameFolder(*listed, request.sourcePath))
        return;
    if (!fileRows) {
        fileRows.emplace();
        for (int i = 1; i <= ListView1.ListItems.Count(); ++i) {
            const ui::ListItem row = ListView1.ListItems(i);
            if (row.Key().isEmpty())
                fileRows->insert(row.Text(), row);
        }
    }
    // A refill meanwhile leaves the handle gone: nothing to remove then.
    if (const ui::ListItem row = fileRows->take(name))
        ListView1.ListItems.Remove(row);
}

void Form1::endInternalDrop(DropRun& run)
{
    Form4.Unload();
    CpMvMsgForm.Unload();
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, run.request.receivingTree == DropPlace::TreeView2 ? 1 : 2);
    if (run.request.dropNode)
        twins.sort(run.request.dropNode.Index());

    // After a cancel the list is drawn once, after the re-reads: a drive
    // that does not answer is told once.
    const bool rereads = run.result.refreshAfterCancel;
    // A drag from a tree has had the list brought up to date by the folder engine.
    if (run.drag.source == DragSource::FileList) {
        if (run.result.viewAffected && run.result.reselectNode) {
            state.CurrentNode = run.result.reselectNode;
            if (!rereads)
                DrawListView1();
            run.result.reselectNode.setSelected(true);
        } else {
            PurgeParkedNodes();
            if (run.listedAtStart)
                state.CurrentNode = run.listedAtStart;
            if (!rereads)
                DrawListView1();
            focusLastUsedTree();
        }
    } else if (rereads && ListedNode) {
        state.CurrentNode = ListedNode;
    }

    if (rereads) {
        if (run.request.moving)
            rereadAfterCancel(run.drag.fromTree() ? run.sourceParent : run.listedAtStart);
        rereadAfterCancel(run.request.dropNode);
        DrawListView1();
        RefreshRequest = false;
    }
    closeDrop();
}

// Re-reads a node's sub-folders from the disk; a node that went away, the
// root and the parked nodes are left alone. The caller lists afterwards.
void Form1::rereadAfterCancel(const ui::Node& node)
{
    if (!node || node.Key() == RootNodeKey || isParkedNode(node))
        return;
    RefreshNode = node;
    RefreshRequest = true;
    refreshNode(false);
}

// Every way out of a drop: no highlight, no side, copies again.
void Form1::closeDrop()
{
    clearDropHighlights();
    state.Drag.drop();
    Form4.Unload();
    CpMvMsgForm.Unload();
}

// The parked drag, picked up and dropped, is no longer parked: its items
// have gone where they were dropped.
void Form1::endParkingOf(const DropRun& run)
{
    if (run.drag.source != DragSource::FileList && !run.drag.fromTree())
        return;
    if (state.Drag.unpark())
        showEmptyDragStock();
}

// Redraws the listed folder even while another drag is parked (which
// otherwise keeps the list as it is); the parked drag keeps its own record.
void Form1::redrawListedFolder()
{
    if (ListedNode)
        state.CurrentNode = ListedNode;
    fillListView1();
}

// ---- rows of the search and the trash window ----

void Form1::foreignDrop(DropRun& run)
{
    const bool search = state.Drag.DragFromSearch();
    const auto prefix = DropFolderPrefix(run.request.dropNode);
    if (!prefix) {
        ui::MsgBox(NoDropHere, ui::vbOKOnly);
        clearDropHighlights();
        return;
    }
    run.targetPrefix = *prefix;
    if (run.drag.source != (search ? DragSource::Search : DragSource::Trash)) {
        clearDropHighlights();
        return;
    }
    try {
        const OperationGuard running(state);
        OperationAsker asker(CpMvMsgForm);
        Form4Progress progress(Form4);
        fileops::OperationContext ctx(asker, progress);
        ctx.ConfirmOverwrite = state.ConfirmOverwrite;
        // Found files may be large: their copy shows the progress window,
        // whose cancel ends the drop. Restores are renames.
        if (search) {
            progress.open(DropProgressCaption(false, run.targetPrefix), true);
            ctx.yield();
        }
        const auto listed = DropFolderPrefix(ListedNode);
        const bool intoListed = listed && isSameFolder(*listed, run.targetPrefix);
        for (const DropItem& item : DropItems(run.drag, run.targetPrefix)) {
            ctx.showItem(item.sourcePath);
            if (ctx.CancelRequested)
                break;
            if (item.kind == DropItemKind::FoundFile) {
                // Never moved, whatever Shift says.
                const fileops::FileResult result = fileops::CopyMoveFile(ctx, item.sourcePath, item.targetPath, false);
                if (result.outcome == fileops::ItemOutcome::Copied && intoListed)
                    run.listedFolderChanged = true;
            } else {
                restoreTrashEntry(ctx, run, item);
            }
            if (ctx.CancelRequested)
                break;
        }
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "a drop of search or trash rows");
    }
    // Nothing to re-read after a cancel: no folder was copied.
    Form4.Unload();
    CpMvMsgForm.Unload();
    if (run.request.dropNode)
        TwinTrees(TreeView1.Nodes, TreeView2.Nodes, 1).sort(run.request.dropNode.Index());
    if (run.listedFolderChanged)
        redrawListedFolder();
    clearDropHighlights();
}

// Moves a trash entry back out of its trash folder; it never replaces what
// the target holds. The trash window is told which row went.
void Form1::restoreTrashEntry(fileops::OperationContext& ctx, DropRun& run, const DropItem& item)
{
    // On the operation's own thread: a drive that stops answering holds
    // that thread, and the cancel ends the drop (the move may still end).
    const std::optional<RestoredEntry> restored =
        fileops::offWindowThread<RestoredEntry>(ctx, [source = item.sourcePath, target = item.targetPath] {
            return RestoredEntry{core::isFolder(source), core::moveEntry(source, target)};
        });
    if (!restored)
        return;
    if (!restored->moved) {
        ui::MsgBox(RestoreFailed, ui::vbOKOnly | ui::vbCritical);
        return;
    }
    const bool folder = restored->folder;
    // The trash folder's node, where the trees show it, no longer has the entry.
    const auto listed = DropFolderPrefix(ListedNode);
    const QString trashPrefix = trash::folderOf(item.driveText.at(0)) + u'\\';
    if (listed && isSameFolder(*listed, trashPrefix))
        run.listedFolderChanged = true;
    if (folder) {
        const ui::Node trashNode = childNamed(driveNodeOf(TreeView1.Nodes, item.driveText.at(0)), trash::FolderName);
        if (const ui::Node gone = childNamed(trashNode, item.name)) {
            TwinTrees(TreeView1.Nodes, TreeView2.Nodes, 1).remove(gone.Index());
            // Later nodes were renumbered: the folder rows' keys are redrawn.
            run.listedFolderChanged = true;
        }
        showRestoredFolder(ctx, run, item.name);
    }
    if (listed && isSameFolder(*listed, run.targetPrefix))
        run.listedFolderChanged = true;
    if (state.TrashRowRestored)
        state.TrashRowRestored(item.driveText, item.name);
}

// A restored folder shows exactly once under the drop node in both trees.
void Form1::showRestoredFolder(fileops::OperationContext& ctx, DropRun& run, const QString& name)
{
    const ui::Node target = run.request.dropNode;
    if (!target)
        return;
    const int receiving = run.request.dropTree();
    if (holdsPlaceholder(target)) {
        // Reading the node's folder brings the restored one with its siblings.
        if (receiving == 2)
            TreeView2_Expand(TreeView2.Nodes(target.Index()));
        else
            TreeView1_Expand(TreeView1.Nodes(target.Index()));
        return;
    }
    // The other tree first, then the receiving one.
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, receiving == 2 ? 1 : 2);
    twins.recordAddsIn(Nodd, Nodd2);
    const TwinTrees::Pair added = twins.addChild(target.Index(), name, FolderNodeImage(name));
    // Probed on the drive's lane: a drive that does not answer leaves the
    // node without an expand mark, as a folder node that did not answer.
    const QString prefix = run.targetPrefix + name + u'\\';
    const std::optional<SubFolderProbe> probe = ui::askDriveAndWait<SubFolderProbe>(
        prefix.at(0), [prefix] { return ProbeSubFolder(prefix); }, nullptr, fileops::OperationDriveWaitRules(ctx));
    if (probe == SubFolderProbe::Found)
        twins.addPlaceholder(added.node1.Index());
    twins.sort(target.Index());
}
