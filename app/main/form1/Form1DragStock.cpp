// The drag state of the file list and the trees: arming and resets.
#include "app/main/form1/Form1.h"

#include "platform/core/ProgramPath.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Twips.h"

#include <cstdlib>
#include <exception>

namespace {

// A click that ends a pointer movement of more than this many pixels does not arm the list.
constexpr int ArmedClickSlackPixels = 20;

}  // namespace

void Form1::ListView1_ItemClick(ui::ListItem Item)
{
    if (!Item || Item.Text().isEmpty())
        return;
    // Every step below passes its failure over and the next one runs.
    auto passOver = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    passOver([&] {
        if (state.CurrentNode.Index() != ListedNode.Index())
            SyncCurrentFolder();
    });
    passOver([&] {
        if (state.DragStocked)
            DragStockClear();
    });
    passOver([&] { MyIconPicture.Cls(); });
    passOver([&] {
        const ui::ListItem selected = ListView1.SelectedItem();
        if (!Item.Key().isEmpty() || !ShowFileIcons || !selected)
            return;
        const auto native = core::toNative(state.CurrentFolderPrefix + selected.Text());
        if (!native)
            return;
        const ui::Picture icon = ui::Picture::fileIcon(QString::fromStdString(*native));
        if (!icon.isNull())
            MyIconPicture.PaintPicture(icon, 0, 0);
    });
    passOver([&] { ListView1.setDragIcon(PutDrag.DragIcon()); });
    DragStockClear();
    state.FileListItemArmed = true;
    state.FileListActive = true;
    state.MoveMode = false;
    passOver([&] {
        const QPoint pointer = ui::Cursor::position();
        const int x = pointer.x() / ui::TwipsPerPixel;
        const int y = pointer.y() / ui::TwipsPerPixel;
        if (std::abs(x - ListMouseDownPt.X) > ArmedClickSlackPixels
            || std::abs(y - ListMouseDownPt.Y) > ArmedClickSlackPixels)
            DragStockClear();
    });
}

void Form1::DragStockClear()
{
    state.FileListActive = false;
    state.TreeView1Active = false;
    state.TreeView2Active = false;
    state.FileListItemArmed = false;
    if (state.DragStocked)
        DragStock.setPicture(Image1.Picture());
    state.DragStocked = false;
    state.MoveMode = false;
    OverwriteAllFolders = false;
    RefreshRequest = false;
    state.ViewAffected = false;
    state.CancelRequested = false;
    state.RefreshAfterCancel = false;
    state.SkipAllAnswered = false;
}

void Form1::DragStockClear2()
{
    state.FileListActive = false;
    state.TreeView1Active = false;
    state.TreeView2Active = false;
    state.FileListItemArmed = false;
    state.MoveMode = false;
    OverwriteAllFolders = false;
    state.ViewAffected = false;
    RefreshRequest = false;
    state.CancelRequested = false;
    state.RefreshAfterCancel = false;
    state.SkipAllAnswered = false;
}
