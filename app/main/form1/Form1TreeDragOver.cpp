// The folder trees under a drag: the drop highlight follows the row under
// the pointer, and a pointer resting near the top or bottom edge scrolls the
// tree one row per pause. The pause is a timer, so the window goes on
// painting and taking keys (Shift, Alt, Esc) while the tree scrolls.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/main/logic/TreeAutoScroll.h"

#include "platform/ui/DragManager.h"

#include <exception>

void Form1::wireTreeDragOver()
{
    TreeView1.DragOver.connect(
        [this](ui::Control* source, int x, int y, int st) { TreeView1_DragOver(source, x, y, st); });
    TreeView2.DragOver.connect(
        [this](ui::Control* source, int x, int y, int st) { TreeView2_DragOver(source, x, y, st); });
    AutoScrollTimer.Tick.connect([this] { AutoScrollTimer_Timer(); });
}

void Form1::TreeView1_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)Source, (void)X;
    treeDragOver(1, Y, State);
}

void Form1::TreeView2_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)Source, (void)X;
    treeDragOver(2, Y, State);
}

void Form1::treeDragOver(int tree, int Y, int State)
{
    ui::TreeView& view = treeView(tree);
    ui::TreeView& other = treeView(tree == 1 ? 2 : 1);
    // Selecting scrolls to the node: only when the selection went elsewhere,
    // or the tree could never scroll away from the dragged folder.
    if (state.Drag.treeInHand() && state.CurrentNode && !state.CurrentNode.Selected())
        state.CurrentNode.setSelected(true);
    if (other.DropHighlight())
        other.setDropHighlight({});
    if (State == ui::vbLeave) {
        view.setDropHighlight({});
        stopAutoScroll();
        return;
    }

    try {
        // The row under the pointer, wherever across the row the pointer is.
        ui::Node hit;
        for (int x = 0;; x += RowScanStep) {
            hit = view.HitTest(x, Y);
            if (hit || x + RowScanStep > view.Width())
                break;
        }
        // No node under the pointer, no drop target: a drop there lands nowhere.
        view.setDropHighlight(hit);
        if (!hit) {
            stopAutoScroll();
            return;
        }
        const int hitY = Y;
        const bool atRoot = hit.Text() == view.Nodes(1).Text();
        const ui::Node& mark = tree == 1 ? Tree1BottomMark : Tree2BottomMark;
        const bool up = !atRoot && inTopScrollZone(Y, hitY);
        const bool down = inBottomScrollZone(Y, hitY, view.Height()) && hit.Index() != mark.Index();
        if (!up && !down) {
            stopAutoScroll();
            return;
        }
        if (autoScroll_.tree != tree)
            autoScroll_ = AutoScroll{tree};
        autoScroll_.up = up;
        autoScroll_.down = down;
        if (!up)
            autoScroll_.downDue = false;
        if (AutoScrollTimer.isRunning())
            return;   // the step already waits; a moving pointer does not delay it
        const int pause = autoScrollPauseMs(state.ScrollSpeed);
        if (pause > 0)
            AutoScrollTimer.setInterval(pause);
        else
            AutoScrollTimer_Timer();
    } catch (const std::exception&) {
        // A node taken away meanwhile: the next event starts afresh.
        core::logPassedOver(mainLog(), "tree drag-over");
        stopAutoScroll();
    }
}

void Form1::stopAutoScroll()
{
    AutoScrollTimer.setInterval(0);
    autoScroll_ = AutoScroll{};
}

void Form1::AutoScrollTimer_Timer()
{
    AutoScrollTimer.setInterval(0);
    const AutoScroll scroll = autoScroll_;
    if (scroll.tree == 0)
        return;
    ui::TreeView& view = treeView(scroll.tree);
    ui::DragManager& drag = ui::DragManager::instance();
    // The drag ended, or the pointer left the tree, while the step waited.
    if (!drag.isActive() || drag.target() != &view) {
        stopAutoScroll();
        return;
    }
    const ui::Node highlight = view.DropHighlight();
    if (!highlight) {
        stopAutoScroll();
        return;
    }
    try {
        if (scroll.up && !scroll.downDue) {
            scrollTreeUp(view, highlight);
            if (scroll.down) {
                // Both zones at once (a low tree): the step down after its own pause.
                autoScroll_.downDue = true;
                if (const int pause = autoScrollPauseMs(state.ScrollSpeed); pause > 0)
                    AutoScrollTimer.setInterval(pause);
                else
                    scrollTreeDown(view, view.DropHighlight());
            }
        } else if (scroll.down) {
            autoScroll_.downDue = false;
            scrollTreeDown(view, highlight);
        }
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "tree auto-scroll");
        stopAutoScroll();
    }
}

void Form1::scrollTreeUp(ui::TreeView& view, const ui::Node& highlight)
{
    (void)view;
    if (ui::Node above = rowAbove(highlight))
        above.EnsureVisible();
    NudgeCursor();
}

void Form1::scrollTreeDown(ui::TreeView& view, const ui::Node& highlight)
{
    if (!highlight)
        return;
    ui::Node shown = highlight;
    // A node only partly shown comes fully into view first.
    if (!shown.EnsureVisible()) {
        const RowBelow below = rowBelow(highlight, LastDriveIndex);
        if (below.bottomMark) {
            (&view == &TreeView1 ? Tree1BottomMark : Tree2BottomMark) = below.bottomMark;
            return;
        }
        if (ui::Node next = below.show)
            next.EnsureVisible();
    }
    NudgeCursor();
}
