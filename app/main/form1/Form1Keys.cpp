// The keys of the file list and the folder trees: what each key does, and
// nothing more. Enter opens the focused row; Delete deletes the selection
// or the current folder (the deletion is in Form1Delete.cpp); Shift held
// makes a drag a move and Alt held makes its drop check the free space
// first, both ended by their release; F1's release shows the launcher
// again.
#include "app/main/form1/Form1.h"

#include "app/launcher/windows/RancherForm.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Keyboard.h"

void Form1::wireKeys()
{
    ListView1.KeyDown.connect([this](int k, int s) { fileListKeyDown(k, s); });
    ListView1.KeyUp.connect([this](int k, int s) { ListView1_KeyUp(k, s); });
    TreeView1.KeyDown.connect([this](int k, int s) { TreeView1_KeyDown(k, s); });
    TreeView2.KeyDown.connect([this](int k, int s) { TreeView2_KeyDown(k, s); });
    TreeView1.KeyUp.connect([this](int k, int s) { TreeView1_KeyUp(k, s); });
    TreeView2.KeyUp.connect([this](int k, int s) { TreeView2_KeyUp(k, s); });
}

// ---- file list ----

// Enter opens the focused row as a double click does.
void Form1::fileListKeyDown(int KeyCode, int Shift)
{
    if (KeyCode == ui::vbKeyReturn)
        ListView1_DblClick();
    else
        ListView1_KeyDown(KeyCode, Shift);
}

ui::Control& Form1::sideInHand() { return controlOf(state.Drag.side()); }

void Form1::ListView1_KeyDown(int KeyCode, int Shift)
{
    if (KeyCode == ui::vbKeyDelete)
        deleteListSelection();
    if (KeyCode == ui::vbKeyShift) {
        state.Drag.holdShift();
        sideInHand().setDragIcon(PutDrag2.DragIcon());
        NudgeCursor();
    }
    capacityCheckKeyDown(Shift);
}

void Form1::ListView1_KeyUp(int KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == ui::vbKeyShift) {
        state.Drag.releaseShift();
        ListView1.setDragIcon(PutDrag.DragIcon());
        NudgeCursor();
    }
    if (KeyCode == ui::vbKeyF1) {
        if (RancherForm.IsLoaded() && RancherForm.isShown())
            RancherForm.Show();
    }
    if (KeyCode == ui::vbKeyMenu)
        endCapacityCheckMode();
}

void Form1::NudgeCursor() { ui::Cursor::NudgeCursor(); }

// ---- trees ----

void Form1::TreeView1_KeyDown(int KeyCode, int Shift) { treeKeyDown(KeyCode, Shift); }
void Form1::TreeView2_KeyDown(int KeyCode, int Shift) { treeKeyDown(KeyCode, Shift); }

void Form1::treeKeyDown(int KeyCode, int Shift)
{
    if (KeyCode == ui::vbKeyDelete) {
        deleteCurrentFolder();
    } else {
        const bool shiftHeld = (Shift & ui::vbShiftMask) != 0 || ui::Keyboard::isKeyDown(ui::vbKeyShift);
        if (shiftHeld) {
            state.Drag.holdShift();
            sideInHand().setDragIcon(PutDrag2.DragIcon());
            NudgeCursor();
        } else {
            sideInHand().setDragIcon(PutDrag.DragIcon());
            NudgeCursor();
            state.Drag.releaseShift();
        }
    }
    capacityCheckKeyDown(Shift);
}

void Form1::capacityCheckKeyDown(int Shift)
{
    if (Shift == ui::vbAltMask && state.Drag.holdAlt())
        Text1.setVisible(true);
}

void Form1::TreeView1_KeyUp(int KeyCode, int Shift)
{
    (void)Shift;
    treeKeyUp(TreeView1, KeyCode);
}

void Form1::TreeView2_KeyUp(int KeyCode, int Shift)
{
    (void)Shift;
    treeKeyUp(TreeView2, KeyCode);
}

void Form1::treeKeyUp(ui::TreeView& view, int KeyCode)
{
    if (KeyCode == ui::vbKeyShift) {
        state.Drag.releaseShift();
        view.setDragIcon(PutDrag.DragIcon());
        NudgeCursor();
    }
    if (KeyCode == ui::vbKeyMenu)
        endCapacityCheckMode();
}

void Form1::endCapacityCheckMode()
{
    state.Drag.releaseAlt();
    Text1.setVisible(false);
}
