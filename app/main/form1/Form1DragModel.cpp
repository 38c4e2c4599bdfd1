// The drag stock, the drops that only end a drag and the file list's
// drag-over feedback. What Shift and Alt do while a drag runs is with the
// other keys (Form1Keys.cpp).
#include "app/main/form1/Form1.h"
#include "app/main/logic/ToolBarButtons.h"
#include "app/state/Logging.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Twips.h"

#include <exception>

namespace {

// In report view a row is found at this x, so the whole width of a row counts.
constexpr int ReportRowHitX = 285;
constexpr int ReportView = 3;

}  // namespace

void Form1::wireDragModel()
{
    DragStock.DragDrop.connect([this](ui::Control* source, int x, int y) { DragStock_DragDrop(source, x, y); });
    DragStock.DragOver.connect(
        [this](ui::Control* source, int x, int y, int st) { DragStock_DragOver(source, x, y, st); });
    DragDrop.connect([this](ui::Control* source, int x, int y) { Form_DragDrop(source, x, y); });
    DragOver.connect([this](ui::Control* source, int x, int y, int st) { Form_DragOver(source, x, y, st); });
    MyIconPicture.DragDrop.connect([this](ui::Control* source, int x, int y) { MyIconPicture_DragDrop(source, x, y); });
    MyIconPicture.DragOver.connect(
        [this](ui::Control* source, int x, int y, int st) { MyIconPicture_DragOver(source, x, y, st); });
    ListView1.DragOver.connect(
        [this](ui::Control* source, int x, int y, int st) { ListView1_DragOver(source, x, y, st); });
}

void Form1::beginOwnDrag(ui::Control& source)
{
    source.Drag(ui::vbBeginDrag);
    ui::DragManager::instance().whenEnded([this] { clearDropHighlights(); });
}

void Form1::clearDropHighlights()
{
    stopAutoScroll();
    ListView1.setDropHighlight({});
    TreeView1.setDropHighlight({});
    TreeView2.setDropHighlight({});
}

// ---- the drag stock ----

void Form1::DragStock_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    SoundPlay(core::programFolder() + QStringLiteral("\\kinou.wav"));
    if (!state.Drag.park()) {
        ui::MsgBox(QStringLiteral("情報を記録できませんでした。"), ui::vbOKOnly);
        return;
    }
    DragStock.setPicture(Image2.Picture());
}

void Form1::DragStock_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)Source, (void)X, (void)Y;
    if (State == ui::vbEnter)
        ListView1.setDragIcon(DragStock.Picture());
    else if (State == ui::vbLeave)
        ListView1.setDragIcon(PutDrag.DragIcon());
}

void Form1::DragStock_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    showToolHint(DragStock);
    if (Button != ui::vbLeftButton || !state.Drag.DragStocked())
        return;
    if (!pickUpParkedDrag() && state.Drag.DragStocked())
        DragStockClear();
}

// Starts the parked drag again from its side, with the record it carried
// when it was parked; the stock stays full, so it can be parked again.
bool Form1::pickUpParkedDrag()
{
    try {
        const DragSource side = state.Drag.pickUp();
        if (side == DragSource::None)
            return true;
        ui::Control* source = &controlOf(side);
        // The drag runs from here on: no move over the stock or release on
        // it would take the hint away.
        hideDragStockHint();
        const QPoint pointer = ui::Cursor::position();
        source->SetFocus();
        source->setDragIcon(PutDrag.DragIcon());
        beginOwnDrag(*source);
        ui::Cursor::setPosition(QPoint(pointer.x() + ui::TwipsPerPixel, pointer.y()));
        return true;
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "DragStock_MouseMove");
        return false;
    }
}

void Form1::showEmptyDragStock()
{
    DragStock.setPicture(Image1.Picture());
    hideDragStockHint();
}

// "ﾄﾞﾛｯﾌﾟ待" tells of a parked drag: it goes when the drag is picked up or
// the parking ends; another button's hint stays.
void Form1::hideDragStockHint()
{
    const ToolBarButton* stock = toolBarButton(DragStock.Name());
    if (stock && MytxtToolTip.Text() == stock->hint)
        MytxtToolTip.setVisible(false);
}

void Form1::DragStock_MouseUp(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    MytxtToolTip.setVisible(false);
    if (!state.Drag.DragStocked())
        ui::MsgBox(QStringLiteral("ドラッグ情報はありません。"), ui::vbOKOnly | ui::vbCritical);
}

// ---- drops that end a drag without an operation ----

void Form1::Form_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    DragStockClear2();
}

void Form1::Form_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)X, (void)Y;
    if (!Source)
        return;
    if (State == ui::vbEnter)
        Source->setDragIcon(Image1.DragIcon());
    else if (State == ui::vbLeave)
        Source->setDragIcon(PutDrag.DragIcon());
}

void Form1::MyIconPicture_DragDrop(ui::Control* Source, int X, int Y) { Form_DragDrop(Source, X, Y); }

void Form1::MyIconPicture_DragOver(ui::Control* Source, int X, int Y, int State)
{
    Form_DragOver(Source, X, Y, State);
}

// ---- the file list's drag-over ----

// The list's drop highlight is a folder row or nothing: the list drop relies on it.
void Form1::ListView1_DragOver(ui::Control* Source, int X, int Y, int State)
{
    if (TreeView1.DropHighlight() || TreeView2.DropHighlight()) {
        TreeView1.setDropHighlight({});
        TreeView2.setDropHighlight({});
    }
    if (State == ui::vbLeave) {
        ListView1.setDropHighlight({});
        if (Source)
            Source->setDragIcon(PutDrag.DragIcon());
        return;
    }
    const ui::ListItem row = ListView1.HitTest(ListView1.View() == ReportView ? ReportRowHitX : X, Y);
    if (!row)
        return;   // past the last row the highlight stays where it was
    ListView1.setDropHighlight(row);
    if (!row.Key().isEmpty()) {
        if (Source && Source->DragIcon() == Image1.DragIcon())
            Source->setDragIcon(PutDrag.DragIcon());
    } else {
        ListView1.setDropHighlight({});
        if (Source)
            Source->setDragIcon(Image1.DragIcon());
    }
}

// ---- the side in hand ----

ui::Control& Form1::controlOf(DragSource side)
{
    if (side == DragSource::TreeView1)
        return TreeView1;
    if (side == DragSource::TreeView2)
        return TreeView2;
    return ListView1;
}
