// Path navigation: opening a warp path in a folder tree, the path box and
// the "ワープ" menus, saving and deleting warp paths, the folder-up image and
// the path label.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/main/logic/SettingsFile.h"

#include "app/main/logic/PathWalk.h"
#include "app/shared/logic/NodeFolderPath.h"

#include "platform/ui/DialogService.h"

#include <exception>

int Form1::SplitPath()
{
    PathComponents = PathWalk::splitPath(state.CurrentFolderPath);
    return int(PathComponents.size());
}

void Form1::jumpFailed(const ui::Node& savedNode, const QString& savedPrefix, const QString& savedPath)
{
    ui::MsgBox(QStringLiteral("パスがみつかりません。フォルダーがなくなっている可能性があります。"), ui::vbOKOnly);
    state.CurrentNode = savedNode;
    state.CurrentFolderPrefix = savedPrefix;
    state.CurrentFolderPath = savedPath;
}

void Form1::JumpToPath(const QString& P)
{
    const ui::Node savedNode = state.CurrentNode;
    const QString savedPrefix = state.CurrentFolderPrefix;
    const QString savedPath = state.CurrentFolderPath;
    const auto restore = [&] {
        state.CurrentNode = savedNode;
        state.CurrentFolderPrefix = savedPrefix;
        state.CurrentFolderPath = savedPath;
    };
    try {
        state.CurrentFolderPrefix = P;
        state.CurrentFolderPath = P.left(P.size() - 1);
        const int a = SplitPath();

        // From a tree's menu the folder opens in that tree; from the file
        // list's menus in the tree not used last, leaving the list alone.
        int tree = 1;
        switch (PopupOrigin) {
        case 1: LastUsedTree = 1; break;
        case 2: tree = 2; LastUsedTree = 2; break;
        case 3: tree = LastUsedTree == 1 ? 2 : 1; break;
        default: LastUsedTree = 1; break;
        }
        const bool fromList = PopupOrigin == 3;
        ui::TreeView& W = treeView(tree);

        ui::Node D = PathWalk::driveNode(W.Nodes, PathComponents.value(0));
        if (!D) {
            jumpFailed(savedNode, savedPrefix, savedPath);
            return;
        }
        if (a == 1) {
            if (!fromList) {
                state.CurrentNode = D;
                D.setSelected(true);
                DrawListView1();
            } else {
                restore();
            }
            W.setSelectedItem(D);
            PathComponents = QStringList{QString()};
            return;
        }

        // A wait for a drive that the user's input ended leaves that input
        // to be handled next: the jump ends without a word.
        bool interrupted = false;
        ui::Node N = PathWalk::walk(W.Nodes, PathComponents, [this, tree, &interrupted](ui::Node n) {
            if (!interrupted)
                interrupted = expandFolderNode(n, tree) == ui::DriveWaitEnd::Interrupted;
        });
        if (interrupted) {
            restore();
            PathComponents = QStringList{QString()};
            return;
        }
        if (N)
            N.Parent().setExpanded(true);
        // Not found, or re-read away by the expansion of its parent.
        if (!N) {
            jumpFailed(savedNode, savedPrefix, savedPath);
            return;
        }
        W.setSelectedItem(N);
        if (!fromList) {
            state.CurrentNode = N;
            DrawListView1();
            N.setSelected(true);
            focusLastUsedTree();
        } else {
            restore();
        }
        PathComponents = QStringList{QString()};
        // With a drag parked the list was not redrawn: the folder in hand
        // stays the one the list shows.
        if (state.Drag.DragStocked())
            restore();
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "JumpToPath");
        jumpFailed(savedNode, savedPrefix, savedPath);
    }
}

// ---- opening a warp path ----

void Form1::Combo1_Click()
{
    const QString text = Combo1.Text();
    if (text.isEmpty() || text == WarpPathList::Heading)
        return;
    PopupOrigin = 1;
    JumpToPath(text);
}

// PopupOrigin is the one the opener of the pop-up menu set.
void Form1::mnuOkiniIris_Click(int Index) { JumpToPath(mnuOkiniIris(Index).Caption()); }
void Form1::mnuokiniiris2_Click(int Index) { JumpToPath(mnuOkiniIris2(Index).Caption()); }

// ---- saving and deleting ----

void Form1::PathKeep_Click()
{
    // The Esc key presses this button too, but only an Esc that nothing
    // else used: one that ends an in-place edit or closes a menu stays there.
    if (state.CurrentNode.Index() != ListedNode.Index())
        SyncCurrentFolder();
    // Without a listed folder there is nothing to keep.
    if (state.CurrentFolderPrefix.isEmpty())
        return;
    // The settings file keeps each path between double quotes: a path that
    // holds one could never be written back, and its save would fail.
    if (!SettingsFile::canHold(state.CurrentFolderPrefix)) {
        ui::MsgBox(state.CurrentFolderPrefix
                       + QStringLiteral("\rこのパスには設定ファイルに書けない文字（\"）があるため，\r"
                                        "ワープパスに保存できません．"),
                   ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    // The reader takes no more than this many: one more would make the
    // next start find the file broken.
    if (warpPaths.count() >= SettingsFile::MaxWarpPaths) {
        ui::MsgBox(QStringLiteral("ワープパスはこれ以上保存できません．\r（%1 個まで）").arg(SettingsFile::MaxWarpPaths),
                   ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    warpPaths.append(state.CurrentFolderPrefix);
}

void Form1::PathDel_Click()
{
    WarpDelPath.Move(PathDel.Left() + Left(), PathDel.Top() + PathDel.Height() + Top());
    WarpDelPath.Show(ui::vbModal);
}

// ---- folder up ----

void Form1::DirUp_MouseDown(int, int, int, int) { DirUp.setVisible(false); }

void Form1::DirUp_MouseMove(int, int, int, int) {}

void Form1::DirUp_MouseUp(int, int, int, int)
{
    DirUp.setVisible(true);
    try {
        if (state.CurrentNode.Index() != ListedNode.Index())
            SyncCurrentFolder();
        // The root node and the drive nodes have keys: nothing above them.
        if (!state.CurrentNode || !state.CurrentNode.Key().isEmpty())
            return;
        ui::Node parent = state.CurrentNode.Parent();
        if (!parent)
            return;
        state.CurrentNode = parent;
        parent.setSelected(true);
        state.CurrentFolderPath = NodeFolderPath(parent.FullPath()).chopped(1);
        state.CurrentFolderName = parent.Text();
        DrawListView1();
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "DirUp_MouseUp");
    }
}

// ---- the path label ----

void Form1::CurrentPath_Click() { CurrentPath.setCaption(state.CurrentFolderPrefix + state.ListPattern); }
