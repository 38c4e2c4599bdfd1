// The trash icon: a button that opens the trash window while the trash is
// on, and a drop target that deletes what the main window's own controls
// drag onto it, as their Delete key would.
#include "app/main/form1/Form1.h"

#include "app/fileops/trashwindow/TrashForm.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/KeyCodes.h"

namespace {

constexpr int DeleteKey = 46;

}  // namespace

::TrashForm& Form1::trashWindow()
{
    if (!trashForm_)
        trashForm_ = std::make_unique<::TrashForm>(state, *this, Form4);
    return *trashForm_;
}

void Form1::wireTrash()
{
    TrashBox.DragDrop.connect([this](ui::Control* source, int x, int y) { TrashBox_DragDrop(source, x, y); });
    TrashBox.DragOver.connect([this](ui::Control* source, int x, int y, int st) { TrashBox_DragOver(source, x, y, st); });
}

void Form1::TrashBox_MouseDown(int, int, int, int) { pressToolButton(TrashBox); }
void Form1::TrashBox_MouseMove(int, int, int, int) { showToolHint(TrashBox); }

void Form1::TrashBox_MouseUp(int, int, int, int)
{
    // Hides the hint, shows the icon again and plays "\kinou.wav".
    releaseToolButton(TrashBox);
    if (!state.TrashEnabled)
        return;
    ::TrashForm& window = trashWindow();
    window.Show();
    window.ZOrder(0);
    ui::DoEvents();
}

void Form1::TrashBox_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)X, (void)Y;
    // Rows of the search or trash window, or a launcher icon, delete
    // nothing, whatever the main window's flags still hold.
    if (Source != &ListView1 && Source != &TreeView1 && Source != &TreeView2)
        return;
    if (state.Drag.FileListActive())
        ListView1_KeyDown(DeleteKey, 0);
    if (state.Drag.TreeView1Active())
        TreeView1_KeyDown(DeleteKey, 0);
    if (state.Drag.TreeView2Active())
        TreeView2_KeyDown(DeleteKey, 0);
}

void Form1::TrashBox_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)Source, (void)X, (void)Y;
    ui::Control& dragging = state.Drag.FileListItemArmed() ? static_cast<ui::Control&>(ListView1)
                            : state.Drag.TreeView2Active() ? static_cast<ui::Control&>(TreeView2)
                                                           : static_cast<ui::Control&>(TreeView1);
    if (State == ui::vbEnter)
        dragging.setDragIcon(TrashBox.Picture());
    else if (State == ui::vbLeave)
        dragging.setDragIcon(PutDrag.DragIcon());
}
