// The drag state of the file list and the trees: arming and resets.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "platform/core/ProgramPath.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Twips.h"

#include <cstdlib>
#include <exception>

namespace {

// A click that ends a pointer movement of more than this many pixels does not arm the list.
constexpr int ArmedClickSlackPixels = 20;

}  // namespace

// Arms the file list as the drag source for the clicked row. A null row or one without text leaves
// the drag state untouched.
void Form1::ListView1_ItemClick(ui::ListItem Item)
{
    if (!Item || Item.Text().isEmpty())
        return;
    // Every step below passes its failure over and the next one runs.
    auto passOver = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
            core::logPassedOver(mainLog(), "ListView1_ItemClick");
        }
    };
    passOver([&] {
        // The icon path below and recordFileListDrag both read CurrentFolderPrefix, so the current
        // folder is synced first when it is not the listed one.
        if (state.CurrentNode.Index() != ListedNode.Index())
            SyncCurrentFolder();
    });
    passOver([&] {
        if (state.Drag.DragStocked())
            DragStockClear();
    });
    passOver([&] { MyIconPicture.Cls(); });
    // Only file rows, whose key is empty, get an icon; any early return leaves the picture blank
    // from the Cls above.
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
    // Must run before take(): a clear afterwards undoes the arming, which is how the last step
    // uses it.
    DragStockClear();
    state.Drag.take(DragSource::FileList);
    passOver([&] {
        // The pointer is divided down to pixels to match ListMouseDownPt. Pressed at x 100, a
        // pointer now at 120 keeps the list armed; at 121 it is disarmed.
        const QPoint pointer = ui::Cursor::position();
        const int x = pointer.x() / ui::TwipsPerPixel;
        const int y = pointer.y() / ui::TwipsPerPixel;
        if (std::abs(x - ListMouseDownPt.X) > ArmedClickSlackPixels
            || std::abs(y - ListMouseDownPt.Y) > ArmedClickSlackPixels)
            DragStockClear();
    });
}

DragRecord Form1::recordFileListDrag() const
{
    DragRecord record;
    record.source = DragSource::FileList;
    record.node = ListedNode;
    record.folderPath = state.CurrentFolderPrefix;
    const int count = ListView1.ListItems.Count();
    // List rows count from 1.
    for (int i = 1; i <= count; ++i) {
        const ui::ListItem row = ListView1.ListItems(i);
        if (!row.Selected())
            continue;
        DraggedRow dragged;
        dragged.name = row.Text();
        dragged.isFolder = !row.Key().isEmpty();
        // The key is one letter and a TreeView1 index: "a12" gives node 12.
        if (dragged.isFolder)
            dragged.node = TreeView1.Nodes(row.Key().mid(1).toInt());
        record.rows.append(dragged);
    }
    return record;
}

// Path and name come from the current folder state, not from node, so both must mean the same
// folder when this is called.
DragRecord Form1::recordTreeDrag(int tree, const ui::Node& node) const
{
    DragRecord record;
    record.source = treeSide(tree);
    record.node = node;
    record.folderPath = state.CurrentFolderPath;
    record.folderName = state.CurrentFolderName;
    return record;
}

DragRecord Form1::recordOfSide(DragSource side) const
{
    if (side == DragSource::FileList)
        return recordFileListDrag();
    if (side == DragSource::TreeView1 || side == DragSource::TreeView2)
        return recordTreeDrag(side == DragSource::TreeView2 ? 2 : 1, state.CurrentNode);
    // Other sides yield an empty record.
    return {};
}

void Form1::DragStockClear()
{
    // The stock shows its empty picture only when clear() returns true; the refresh request is
    // dropped either way.
    if (state.Drag.clear())
        showEmptyDragStock();
    RefreshRequest = false;
}

// Unlike DragStockClear, this leaves the stock's picture and hint alone.
void Form1::DragStockClear2()
{
    state.Drag.letGo();
    RefreshRequest = false;
}
