// Focus: every place where the window moves the keyboard focus by itself,
// and what the file list shows when a tree takes the focus. (Picking up a
// parked drag focuses the drag's source: Form1DragModel.cpp.)
#include "app/main/form1/Form1.h"

#include <QWidget>

void Form1::wireFocus()
{
    TreeView1.GotFocus.connect([this] { TreeView1_GotFocus(); });
    TreeView2.GotFocus.connect([this] { TreeView2_GotFocus(); });
}

// ---- where the focus goes ----

void Form1::focusTree(int tree) { treeView(tree).SetFocus(); }

// After a command that lists a tree's node (a jump, a tree deletion, a drop
// from the file list), the tree the user last listed from has the focus.
void Form1::focusLastUsedTree() { focusTree(LastUsedTree); }

// After a drop onto a tree that lists the node it changed, that tree.
void Form1::focusDropTree(DropPlace place)
{
    if (place == DropPlace::TreeView1)
        focusTree(1);
    else if (place == DropPlace::TreeView2)
        focusTree(2);
}

// Hidden, the list would hand the keyboard focus on to the next control
// for good: the returned step shows it again and gives the focus back when
// it had it.
std::function<void()> Form1::hideFileListKeepingFocus()
{
    const QWidget* focus = ListView1.widget()->window()->focusWidget();
    const bool focused = focus && ListView1.widget()->isAncestorOf(focus);
    ListView1.setVisible(false);
    return [this, focused] {
        ListView1.setVisible(true);
        if (focused)
            ListView1.SetFocus();
    };
}

// ---- what a tree's focus lists ----

void Form1::TreeView1_GotFocus() { treeGotFocus(1); }
void Form1::TreeView2_GotFocus() { treeGotFocus(2); }

void Form1::treeGotFocus(int tree)
{
    const ui::Node selected = treeView(tree).SelectedItem();
    // Focus from a press comes before the tree has seen the press, so the
    // selection is still the old one. The press decides: a click on a node
    // lists that node at the release, a drag leaves the list as it is, and
    // any other press (an expand button, the space below the nodes) lists
    // this selection at the release.
    if (treeView(tree).awaitsPress()) {
        heldFocusListing_ = {tree, selected};
        return;
    }
    listFocusedSelection(selected);
}

void Form1::listFocusedSelection(const ui::Node& selected)
{
    // A tree without a selection has nothing to list.
    if (!selected || selected.Index() == ListedNode.Index())
        return;
    ListedNode = selected;
    SyncCurrentFolder();
    DrawListView1();
}
