// Mouse handling of the folder trees: a left click lists the node, a right
// click opens the tree pop-up menu, a left drag starts the program's own
// drag of the folder, a right drag hands the folder to other programs.
// The tree reports a click as MouseDown, NodeClick, MouseUp.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/shared/logic/NodeFolderPath.h"

#include "platform/core/DriveMap.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ExternalDrag.h"
#include "platform/ui/KeyCodes.h"

#include <utility>

int Form1::driveTypeOfHead(const QString& text) const
{
    // As GetDriveType answers for a text that names no drive root.
    if (text.size() < 2 || text.at(1) != u':')
        return core::DriveNoRootDir;
    return core::driveMap().driveType(text.at(0));
}

void Form1::pickNode(const ui::Node& node, bool setHead)
{
    state.CurrentNode = node;
    if (setHead)
        LastNodeHead = node.Text().left(2);
    state.CurrentFolderPrefix = NodeFolderPath(node.FullPath());
    state.CurrentFolderPath = state.CurrentFolderPrefix.chopped(1);
    state.CurrentFolderName = node.Text();
}

// ---- button down ----

void Form1::TreeView1_MouseDown(int, int, int X, int Y) { state.Drag.press(DragSource::TreeView1, X, Y); }

void Form1::TreeView2_MouseDown(int Button, int Shift, int X, int Y) { TreeView1_MouseDown(Button, Shift, X, Y); }

// ---- mouse move: drag starts ----

void Form1::TreeView1_MouseMove(int Button, int, int X, int Y) { treeMouseMove(1, Button, X, Y); }
void Form1::TreeView2_MouseMove(int Button, int, int X, int Y) { treeMouseMove(2, Button, X, Y); }

void Form1::treeMouseMove(int tree, int Button, int X, int Y)
{
    ui::TreeView& view = treeView(tree);
    MytxtToolTip.setVisible(false);

    const bool moved = state.Drag.movedPastThreshold(X, Y);
    if (moved && state.Drag.TreeDragArmed() && (Button == ui::vbLeftButton || Button == ui::vbRightButton)) {
        // No drag, and none tried again until the next press.
        const auto noDrag = [this] {
            DragStockClear();
            state.Drag.abandonPress();
        };
        try {
            // The node where the button went down: the first move past the
            // threshold may come far from the press (a quick flick, merged
            // motion events), over a neighbour.
            const DragSession::Point pressed = state.Drag.DragStartPt();
            const ui::Node node = view.HitTest(pressed.X, pressed.Y);
            state.CurrentNode = node;
            if (!node) {
                qCInfo(mainLog()) << "no drag in the trees' MouseMove: no node under the press";
                noDrag();
                return;
            }
            heldFocusListing_ = {};  // a drag lists nothing
            if (Button == ui::vbLeftButton)
                startTreeDrag(tree, node);
            else
                startFolderDragOut(tree, node);
        } catch (const std::exception&) {
            core::logPassedOver(mainLog(), "the trees' MouseMove");
            noDrag();
            return;
        }
    }

    keepChosenNodeHighlighted();
}

void Form1::keepChosenNodeHighlighted()
{
    // The node the keys chose, while it is still CurrentNode; otherwise the
    // listed folder.
    const bool keysChoice = keysChosenNode_ && keysChosenNode_ == state.CurrentNode;
    ui::Node chosen = keysChoice ? keysChosenNode_ : ListedNode;
    if (chosen && !chosen.Selected())
        chosen.setSelected(true);
}

void Form1::startTreeDrag(int tree, const ui::Node& node)
{
    ui::TreeView& view = treeView(tree);
    pickNode(node, true);
    DragStockClear();
    view.setDragIcon(PutDrag.DragIcon());
    state.Drag.start(recordTreeDrag(tree, node));  // copies until Shift is pressed
    beginOwnDrag(view);
}

void Form1::startFolderDragOut(int tree, const ui::Node& node)
{
    pickNode(node, false);
    QStringList data;
    int allowedEffects = 0;
    if (tree == 2)
        TreeView2_OLEStartDrag(data, allowedEffects);
    else
        TreeView1_OLEStartDrag(data, allowedEffects);
    // Returns once the other program has taken or refused the folder. The
    // runtime's drag out offers copying only, as allowedEffects says.
    ui::DragFilesOut(treeView(tree), data);
}

// ---- the data handed to other programs ----

void Form1::TreeView1_OLEStartDrag(QStringList& Data, int& AllowedEffects)
{
    AllowedEffects = 1;  // copy only
    Data.clear();
    Data.append(state.CurrentFolderPath);
}

void Form1::TreeView2_OLEStartDrag(QStringList& Data, int& AllowedEffects)
{
    TreeView1_OLEStartDrag(Data, AllowedEffects);
}

// ---- node click ----

void Form1::TreeView1_NodeClick(ui::Node node) { treeNodeClick(1, node); }
void Form1::TreeView2_NodeClick(ui::Node node) { treeNodeClick(2, node); }

void Form1::treeNodeClick(int tree, ui::Node node)
{
    keysChosenNode_ = {};
    if (!node)
        return;
    if (node.Text() == treeView(tree).Nodes(1).Text()) {
        ui::MsgBox(QStringLiteral("この場所での操作は禁止です。"), ui::vbOKOnly);
        return;
    }
    Tree2BottomMark = TreeView2.Nodes(1);
    Tree1BottomMark = TreeView1.Nodes(1);
    if (node.Index() == 1)
        return;
    if (state.Drag.DragStocked())
        DragStockClear();
    if (node.SelectedImage() == 2)
        node.setSelectedImage(1);
    if (node.Text().isEmpty()) {
        state.Drag.putDown(treeSide(tree));
        return;
    }
    pickNode(node, true);
    DragStockClear();
    state.Drag.take(treeSide(tree));
    if (treeView(tree).nodeClickedByKeys())
        keysChosenNode_ = node;
}

// ---- button up: pop-up menu or listing ----

void Form1::TreeView1_MouseUp(int Button, int, int, int) { treeMouseUp(1, Button); }
void Form1::TreeView2_MouseUp(int Button, int, int, int) { treeMouseUp(2, Button); }

void Form1::treeMouseUp(int tree, int Button)
{
    state.Drag.releaseButton();
    const HeldFocusListing focusListing = std::exchange(heldFocusListing_, {});

    // Nodd is the node last added to TreeView1: the trees have been built.
    // When that node has been removed since, the trees still stand.
    const bool treesBuilt = !Nodd.isValid() || !Nodd.Text().isEmpty();
    if (treesBuilt && Button == ui::vbRightButton && treeInHand(tree)) {
        if (focusListing.tree == tree)
            listHeldSelectionBeforeMenu(focusListing.selected);
        const ui::Node current = state.CurrentNode;
        if (!current) {
            // The node clicked went away meanwhile: no menu for it.
        } else if (driveTypeOfHead(current.Text().left(2)) == core::DriveCdRom || current.Index() == 1) {
            ui::MsgBox(QStringLiteral("この場所での操作はできません。"), ui::vbOKOnly);
        } else {
            PopupOrigin = tree;
            mnuNewInfo.setEnabled(true);
            const bool removableDrive =
                !current.Key().isEmpty() && driveTypeOfHead(current.Text().left(2)) == core::DriveRemovable;
            mnuFormat.setVisible(removableDrive);
            mnuDumy5.setVisible(removableDrive);
            // Returns after the chosen item's handler has run, which still
            // sees this tree's flag and PopupOrigin.
            PopupMenu(mnupopup2);
        }
    } else {
        if (LastNodeHead.contains(u':') && state.CurrentNode) {
            const int type = driveTypeOfHead(LastNodeHead);
            if (type == core::DriveRemovable || type == core::DriveRemote || type == core::DriveCdRom) {
                // A click lists the node right after the re-read, which then
                // need not list it too. A wait for the drive that the user's
                // next input ended leaves that input to be handled next.
                if (refreshNode(!treeInHand(tree)) == ui::DriveWaitEnd::Interrupted) {
                    state.Drag.putDown(treeSide(tree));
                    return;
                }
            }
        }
        if (treeInHand(tree)) {
            listOnUserClick();
            LastUsedTree = tree;
        } else if (focusListing.tree == tree) {
            listFocusedSelection(focusListing.selected);
        }
    }
    state.Drag.putDown(treeSide(tree));
}

void Form1::listHeldSelectionBeforeMenu(const ui::Node& selected)
{
    ui::Node clicked = state.CurrentNode;
    // The listing makes the listed node current.
    listFocusedSelection(selected);
    if (clicked && state.CurrentNode.Index() != clicked.Index()) {
        pickNode(clicked, false);
        clicked.setSelected(true);
    }
}
