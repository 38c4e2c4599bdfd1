// The folder trees under a drag, driven through the drag manager: the drop
// highlight follows the row under the pointer, and a pointer resting near
// an edge scrolls the tree one row per pause of a timer on the fake clock.
#include "TreeFormFixture.h"

#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "tests/testkit/FakeClock.h"

#include <QScrollBar>

namespace {

class TreeDragOver : public TreeFormFixture {
protected:
    ~TreeDragOver() override
    {
        if (drag.isActive())
            drag.cancel();
    }

    // Thirty folders on C:, opened in both trees, in trees lower than that.
    void SetUp() override
    {
        QStringList folders;
        for (int i = 0; i < 30; ++i)
            folders << QStringLiteral("C:\\f%1\\").arg(i, 2, 10, QChar(u'0'));
        drives.build(folders);
        loadShown();
        for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i)
            if (form->TreeView1.Nodes(i).Text().startsWith(QStringLiteral("c:")))
                c = form->TreeView1.Nodes(i);
        ASSERT_TRUE(c);
        open(c);
        open(form->TreeView2.Nodes(c.Index()));
        form->TreeView1.setHeight(2400);
        form->TreeView2.setHeight(2400);
        QCoreApplication::processEvents();
        dragged = c.Child();
    }

    // A drag of a folder of TreeView1, as its drag start leaves it.
    void dragFromTree1()
    {
        state.Drag.take(DragSource::TreeView1);
        state.CurrentNode = dragged;
        form->beginOwnDrag(form->TreeView1);
        ASSERT_TRUE(drag.isActive());
    }

    int scrolled(const ui::TreeView& tree) const { return tree.view()->verticalScrollBar()->value(); }
    int scrollEnd(const ui::TreeView& tree) const { return tree.view()->verticalScrollBar()->maximum(); }

    // Lets the pauses run out one after another, as long as the tree keeps
    // asking for more; returns the number of steps.
    int runPauses(int limit = 200)
    {
        int steps = 0;
        while (form->AutoScrollTimer.isRunning() && steps < limit) {
            clock.advance(form->AutoScrollTimer.Interval());
            QCoreApplication::processEvents();
            ++steps;
        }
        return steps;
    }

    testkit::FakeClock clock;
    ui::DragManager& drag = ui::DragManager::instance();
    ui::Node c, dragged;
};

}  // namespace

TEST_F(TreeDragOver, HighlightFollowsThePointerAcrossTreesAndRowsAndNeverOutlivesIt)
{
    dragFromTree1();
    const ui::Node target2 = form->TreeView2.Nodes(c.Child().Next().Index());
    const QPoint p2 = pointOf(form->TreeView2, target2);
    drag.moveTo(form->TreeView2, p2.x(), p2.y());
    EXPECT_EQ(form->TreeView2.DropHighlight(), target2);
    EXPECT_FALSE(form->TreeView1.DropHighlight());
    EXPECT_TRUE(dragged.Selected());   // the dragged folder stays selected in its tree

    // Into the other tree: only that one keeps a highlight.
    const ui::Node target1 = c.Child().Next().Next();
    const QPoint p1 = pointOf(form->TreeView1, target1);
    drag.moveTo(form->TreeView1, p1.x(), p1.y());
    EXPECT_EQ(form->TreeView1.DropHighlight(), target1);
    EXPECT_FALSE(form->TreeView2.DropHighlight());

    // Far to the right of the node's text: the row's node all the same.
    drag.moveTo(form->TreeView1, form->TreeView1.Width() - 400, p1.y());
    EXPECT_EQ(form->TreeView1.DropHighlight(), target1);

    // Leaving the tree clears its highlight.
    drag.moveTo(form->Label1, 10, 10);
    EXPECT_FALSE(form->TreeView1.DropHighlight());
    drag.cancel();
}

TEST_F(TreeDragOver, NoNodeUnderThePointerLeavesNoDropTarget)
{
    // Collapsed, the drives leave empty space below the last row.
    c.setExpanded(false);
    QCoreApplication::processEvents();
    dragFromTree1();
    const QPoint p = pointOf(form->TreeView1, c);
    drag.moveTo(form->TreeView1, p.x(), p.y());
    ASSERT_EQ(form->TreeView1.DropHighlight(), c);
    drag.moveTo(form->TreeView1, p.x(), form->TreeView1.Height() - 100);
    EXPECT_FALSE(form->TreeView1.DropHighlight());
    EXPECT_FALSE(form->AutoScrollTimer.isRunning());
}

TEST_F(TreeDragOver, RestingAtTheBottomScrollsOneRowPerPauseUntilTheLastDriveIsMarked)
{
    ASSERT_GT(scrollEnd(form->TreeView1), 0);
    dragFromTree1();
    const int y = form->TreeView1.Height() - 300;
    drag.moveTo(form->TreeView1, 600, y);
    ASSERT_TRUE(form->TreeView1.DropHighlight());
    EXPECT_TRUE(form->AutoScrollTimer.isRunning());
    EXPECT_EQ(form->AutoScrollTimer.Interval(), 100);

    // The pause is time, not work: events go on and nothing moves before it ends.
    QCoreApplication::processEvents();
    clock.advance(99);
    QCoreApplication::processEvents();
    EXPECT_EQ(scrolled(form->TreeView1), 0);
    EXPECT_TRUE(drag.isActive());

    clock.advance(1);
    QCoreApplication::processEvents();
    // A partly shown row comes fully into view first, then the rows below.
    runPauses(1);
    EXPECT_GT(scrolled(form->TreeView1), 0);

    const int steps = runPauses();
    EXPECT_LT(steps, 200);
    EXPECT_EQ(scrolled(form->TreeView1), scrollEnd(form->TreeView1));
    EXPECT_EQ(form->Tree1BottomMark.Index(), form->LastDriveIndex);
    EXPECT_FALSE(form->AutoScrollTimer.isRunning());
    EXPECT_EQ(form->Tree2BottomMark.Index(), 1);   // the other tree's mark is its own
}

TEST_F(TreeDragOver, RestingAtTheTopScrollsUpUntilTheRootNodeIsUnderThePointer)
{
    form->TreeView2.view()->verticalScrollBar()->setValue(scrollEnd(form->TreeView2));
    QCoreApplication::processEvents();
    ASSERT_GT(scrolled(form->TreeView2), 0);
    dragFromTree1();
    drag.moveTo(form->TreeView2, 600, 100);
    ASSERT_TRUE(form->TreeView2.DropHighlight());

    runPauses();

    EXPECT_EQ(scrolled(form->TreeView2), 0);
    EXPECT_EQ(form->TreeView2.DropHighlight().Index(), 1);
    EXPECT_FALSE(form->AutoScrollTimer.isRunning());
}

TEST_F(TreeDragOver, EscDuringAPauseEndsTheDragAndItsScroll)
{
    dragFromTree1();
    drag.moveTo(form->TreeView1, 600, form->TreeView1.Height() - 300);
    ASSERT_TRUE(form->AutoScrollTimer.isRunning());

    drag.pressKey(ui::vbKeyEscape, 0);
    clock.advance(1000);
    QCoreApplication::processEvents();

    EXPECT_FALSE(drag.isActive());
    EXPECT_FALSE(form->AutoScrollTimer.isRunning());
    EXPECT_EQ(scrolled(form->TreeView1), 0);
    EXPECT_FALSE(form->TreeView1.DropHighlight());
}

TEST_F(TreeDragOver, TheFastestSpeedsScrollWithoutAPause)
{
    state.ScrollSpeed = 12;
    dragFromTree1();
    drag.moveTo(form->TreeView1, 600, form->TreeView1.Height() - 300);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(form->AutoScrollTimer.isRunning());
    EXPECT_GT(scrolled(form->TreeView1), 0);
}

TEST_F(TreeDragOver, InALowTreeBothZonesMeetAndEachStepWaitsItsOwnPause)
{
    form->TreeView2.setHeight(675);
    QCoreApplication::processEvents();
    QScrollBar* bar = form->TreeView2.view()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const int start = scrolled(form->TreeView2);
    ASSERT_GT(start, 0);
    dragFromTree1();
    drag.moveTo(form->TreeView2, 600, 180);
    ASSERT_TRUE(form->TreeView2.DropHighlight());
    ASSERT_TRUE(form->AutoScrollTimer.isRunning());

    clock.advance(form->AutoScrollTimer.Interval());
    QCoreApplication::processEvents();
    EXPECT_EQ(scrolled(form->TreeView2), start - 1);   // up one row first
    EXPECT_TRUE(form->AutoScrollTimer.isRunning());    // the step down waits its own pause

    clock.advance(form->AutoScrollTimer.Interval());
    QCoreApplication::processEvents();
    EXPECT_EQ(scrolled(form->TreeView2), start);        // then down one row
    EXPECT_TRUE(drag.isActive());
}
