// The folder drop's window side: the engine (FolderDropEngine, beneath the
// window) works on the two trees' node stores; the list and the focus after
// a drag from a tree are the window's.
#include "app/main/form1/Form1.h"

#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/FolderDropEngine.h"

#include "app/fileops/windows/CpMvMsgForm.h"

#include <utility>

FolderDropEngine Form1::folderDropEngine()
{
    FolderDropEngine::Window window;
    window.expand = [this](int tree, const ui::Node& node) {
        if (tree == 2)
            TreeView2_Expand(node);
        else
            TreeView1_Expand(node);
    };
    window.drawList = [this] { DrawListView1(); };
    window.rereadListedDrive = [this](const ui::Node& otherwise) { rereadListedDrive(otherwise); };
    window.closeOverwriteQuestion = [this] { CpMvMsgForm.Unload(); };
    return FolderDropEngine(TreeView1.Nodes, TreeView2.Nodes, Nodd, Nodd2, ListedNode, state, std::move(window));
}

DropResult Form1::DropFolder(fileops::OperationContext& ctx, DropRun& run, const DropRequest& request)
{
    const FolderDropEngine::Outcome done = folderDropEngine().drop(ctx, run.overwriteAllFolders, request);
    if (done.ran && request.fromTree())
        showListAfterTreeDrop(request, done.result, done.sourceParent);
    return done.result;
}

void Form1::PurgeParkedNodes() { FolderDropEngine::purgeParkedNodes(TreeView1.Nodes, TreeView2.Nodes); }

// The file list after a drag from a tree (a drop from the list refreshes it itself).
void Form1::showListAfterTreeDrop(const DropRequest& request, const DropResult& result, const ui::Node& sourceParent)
{
    PurgeParkedNodes();
    if (ui::Node reselect = result.reselectNode; result.viewAffected && reselect) {
        state.CurrentNode = reselect;
        DrawListView1();
        reselect.setSelected(true);
        focusDropTree(request.receivingTree);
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
