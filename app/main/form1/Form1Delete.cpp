// Deleting: the Delete key of the file list and of the folder trees, and
// the delete commands of both pop-up menus. The rules are DeletionEngine's
// (beneath the window); the window lends it its views, its progress window
// and its overwrite question.
#include "app/main/form1/Form1.h"

#include "app/main/logic/DeletionEngine.h"
#include "app/main/logic/DriveNode.h"

#include "app/fileops/engine/OperationContext.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/OperationAsker.h"

#include "platform/ui/KeyCodes.h"

#include <utility>

DeletionEngine Form1::deletionEngine()
{
    DeletionEngine::Window window;
    window.operation = [this](const std::function<void(fileops::OperationContext&)>& step) {
        OperationAsker asker(CpMvMsgForm);
        Form4Progress progress(Form4);
        fileops::OperationContext ctx(asker, progress);
        step(ctx);
    };
    window.playSound = [this](const QString& wav) { SoundPlay(wav); };
    window.syncCurrentFolder = [this] { SyncCurrentFolder(); };
    window.drawList = [this] { DrawListView1(); };
    window.refresh = [this](const ui::Node& node) {
        RefreshNode = node;
        RefreshRequest = static_cast<bool>(node);
        mnuNewInfo_Click();
    };
    window.rereadListedDrive = [this](const ui::Node& otherwise) { rereadListedDrive(otherwise); };
    window.driveWaitRules = [this] { return driveWaitRules(); };
    window.showTrash = [this](bool on) { TrashBox.setPicture(on ? Image15.Picture() : Image14.Picture()); };
    window.focusLastTree = [this] { focusLastUsedTree(); };
    return DeletionEngine(TreeView1.Nodes, TreeView2.Nodes, ListView1.ListItems, Nodd, Nodd2, ListedNode, state,
                          std::move(window));
}

void Form1::wireDelete()
{
    mnuDelete.Click.connect([this] { mnuDelete_Click(); });
    mnuDeleteComplete.Click.connect([this] { mnuDeleteComplete_Click(); });
    mnuRMDir.Click.connect([this] { mnuRMDir_Click(); });
    mnuRMDirComplete.Click.connect([this] { mnuRMDirComplete_Click(); });
}

// ---- the commands ----

void Form1::mnuDelete_Click() { ListView1_KeyDown(ui::vbKeyDelete, 0); }

void Form1::mnuDeleteComplete_Click()
{
    deletionEngine().deleteCompletely([this] { ListView1_KeyDown(ui::vbKeyDelete, 0); });
}

void Form1::mnuRMDir_Click()
{
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    if (state.Drag.FileListActive())
        ListView1_KeyDown(ui::vbKeyDelete, ui::vbShiftMask);
    else
        TreeView1_KeyDown(ui::vbKeyDelete, ui::vbShiftMask);
}

void Form1::mnuRMDirComplete_Click()
{
    if (OperationGuard::busy(state))
        return;
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    deletionEngine().deleteCompletely([this] { mnuRMDir_Click(); });
}

// ---- the Delete keys ----

void Form1::deleteListSelection() { deletionEngine().deleteListSelection(); }

void Form1::deleteCurrentFolder() { deletionEngine().deleteCurrentFolder(); }

// The drive node of the listed folder, read again (after a deletion that
// stopped half-way, the disk and the trees may differ anywhere on it); the
// drive of otherwise while the list shows the root node.
void Form1::rereadListedDrive(const ui::Node& otherwise)
{
    ui::Node top = driveNodeAbove(ListedNode);
    if (!top)
        top = driveNodeAbove(otherwise);
    if (!top)
        return;
    state.CurrentNode = top;
    top.setSelected(true);
    RefreshRequest = false;
    mnuNewInfo_Click();
}
