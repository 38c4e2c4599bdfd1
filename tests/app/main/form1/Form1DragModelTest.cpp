// The main window's drags driven through the drag manager: parking a drag
// on the drag stock and picking it up, the drops that only end a drag, the
// file list's drag-over feedback, and Shift, Alt and Esc while a drag runs.
#include "ListDragFixture.h"
#include "TreePoint.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/Form7.h"

#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Keyboard.h"

#include <QCoreApplication>
#include <functional>

namespace {

// The notice shown when a drop on the stock parks nothing. It tells the user that the information
// could not be recorded, so a test that expects it expects a refusal and an empty stock.
const QString Parked = QStringLiteral("情報を記録できませんでした。");
// The notice for releasing the button on a stock that holds no drag. It comes with the critical
// icon, unlike the refusal above.
const QString NothingParked = QStringLiteral("ドラッグ情報はありません。");

// Tests work at two levels: drag stands for the pointer and the keys of a running drag, while
// direct calls of form's handlers stand for mouse events outside one. state.Drag is what both
// sides change and what the tests read back.
class DragModel : public ListDragTest {
protected:
    void SetUp() override
    {
        // work has a folder row beside two file rows, so a list drag can pass over both kinds.
        // other has a sub-folder so that its node can be expanded, and no file name in common with
        // work, which tells their listings apart.
        drives.build({QStringLiteral("C:\\work\\a.txt=a"), QStringLiteral("C:\\work\\b.txt=b"),
                      QStringLiteral("C:\\work\\sub\\c.txt=c"), QStringLiteral("C:\\other\\d.txt=d"),
                      QStringLiteral("C:\\other\\deeper\\")});
        start();
        form.Show();
        form.ListView1.setView(ui::lvwReport);
        work = child(driveNode(u'C'), QStringLiteral("work"));
        other = child(driveNode(u'C'), QStringLiteral("other"));
        ASSERT_TRUE(work);
        ASSERT_TRUE(other);
        list(work);
        // Runs the events queued by showing the window and filling the list, so that the tests
        // measure row positions in a settled window.
        QCoreApplication::processEvents();
        // The tests tell copy, move and refusal apart only by comparing icons. If two of these
        // pictures were equal, those comparisons would pass without proving anything.
        ASSERT_NE(copyIcon(), moveIcon());
        ASSERT_NE(copyIcon(), noDropIcon());
        ASSERT_NE(moveIcon(), noDropIcon());
    }

    // The expected icons are taken from controls that carry them as their own DragIcon. Image1
    // serves twice: its DragIcon is the no-drop icon, while its Picture is the look of the empty
    // stock. Image2's Picture is the look of an occupied one.
    ui::Picture copyIcon() const { return form.PutDrag.DragIcon(); }
    ui::Picture moveIcon() const { return form.PutDrag2.DragIcon(); }
    ui::Picture noDropIcon() const { return form.Image1.DragIcon(); }

    void overRow(const QString& name)
    {
        const QPoint p = pointOf(name);
        drag.moveTo(form.ListView1, p.x(), p.y());
    }

    // Needs a drag in hand. The drop ends that drag and the stock's drop handler decides whether
    // it is kept, so callers that depend on the parking check DragStocked() afterwards.
    void park()
    {
        drag.moveTo(form.DragStock, 30, 30);
        drag.drop();
    }

    // Names come in the order of the record, which is the order of the rows in the list and not
    // the order of selection: choosing a.txt and then sub gives sub, a.txt.
    QStringList draggedNames() const
    {
        QStringList names;
        for (const DraggedRow& r : state.Drag.record().rows)
            names << r.name;
        return names;
    }

    void expectNoHighlight() const
    {
        EXPECT_FALSE(form.ListView1.DropHighlight());
        EXPECT_FALSE(form.TreeView1.DropHighlight());
        EXPECT_FALSE(form.TreeView2.DropHighlight());
    }

    // Starts the program's drag of the folder from the tree as the mouse
    // does: the press on its node and a move past the threshold.
    void dragNode(int tree, const ui::Node& node)
    {
        ui::TreeView& view = tree == 1 ? form.TreeView1 : form.TreeView2;
        // Callers pass nodes of TreeView1. The two trees hold the same folders under the same
        // indexes, so the index finds the same folder in whichever tree the drag is to start from.
        ui::Node shown = view.Nodes(node.Index());
        // The row must be scrolled into view and its parents opened before its position is asked
        // for, because the press has to land on it.
        shown.EnsureVisible();
        const QPoint p = treePointOf(view, shown);
        if (tree == 1) {
            form.TreeView1_MouseDown(ui::vbLeftButton, 0, p.x(), p.y());
            form.TreeView1_MouseMove(ui::vbLeftButton, 0, p.x() + 30, p.y());
        } else {
            form.TreeView2_MouseDown(ui::vbLeftButton, 0, p.x(), p.y());
            form.TreeView2_MouseMove(ui::vbLeftButton, 0, p.x() + 30, p.y());
        }
        // A failed ASSERT leaves only this helper, not the test that called it. The checks stand
        // here so that a drag that did not start is reported at its cause.
        ASSERT_TRUE(drag.isActive());
        ASSERT_EQ(drag.source(), &view);
    }

    // Drops the drag in hand on the node of the lower tree, with the pointer over its row.
    void dropOnNode(const ui::Node& node)
    {
        const QPoint p = treePointOf(form.TreeView1, node);
        drag.moveTo(form.TreeView1, p.x(), p.y());
        // The highlight is what the pointer has settled on. Checking it before the drop makes sure
        // that the folder under test is the one that receives the drag.
        ASSERT_EQ(form.TreeView1.DropHighlight(), node);
        drag.drop();
    }

    ui::Node work, other;
};

TEST_F(DragModel, AParkedListDragIsPickedUpAfterNavigatingWithTheSameRows)
{
    // Sound is switched on because the parking is also checked by the one sound it plays.
    state.SoundOn = true;
    dragRows({QStringLiteral("a.txt"), QStringLiteral("sub")});
    drag.moveTo(form.DragStock, 30, 30);
    // Over the stock the source shows the stock's own picture as its drag icon, in place of the
    // copy or move icon.
    EXPECT_EQ(form.ListView1.DragIcon(), form.DragStock.Picture());
    drag.drop();

    // The drag itself is over, but its record and its side stay in state.Drag. The later pick-up
    // is built from these, with no help from the list's current selection.
    EXPECT_FALSE(drag.isActive());
    EXPECT_TRUE(state.Drag.DragStocked());
    EXPECT_EQ(state.Drag.parkedSide(), DragSource::FileList);
    EXPECT_EQ(form.DragStock.Picture(), form.Image2.Picture());
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    EXPECT_TRUE(noMessagesSinceStart());

    // Elsewhere in the trees; the list keeps the rows chosen for the drag.
    form.TreeView1_Expand(other);
    list(other);
    // Only C:\work holds a.txt, while C:\other holds d.txt. Finding a.txt after listing other
    // shows that the list was not refilled while its rows were parked.
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("a.txt")));
    EXPECT_TRUE(row(QStringLiteral("a.txt")).Selected());

    // Moving over the stock with the left button down starts the drag again. It starts from the
    // control it first came from, so the source is the list and not the stock.
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    ASSERT_TRUE(drag.isActive());
    EXPECT_EQ(drag.source(), &form.ListView1);
    EXPECT_EQ(form.ListView1.DragIcon(), copyIcon());
    EXPECT_TRUE(state.Drag.FileListActive());
    EXPECT_TRUE(state.Drag.FileListItemArmed());
    // Picking up does not empty the stock. The drag is in hand and parked at once, which is why it
    // can be parked a second time below.
    EXPECT_TRUE(state.Drag.DragStocked());
    // dragRows named a.txt first, yet the record has sub first: the record follows the list, where
    // folders stand above files.
    EXPECT_EQ(draggedNames(), (QStringList{QStringLiteral("sub"), QStringLiteral("a.txt")}));
    EXPECT_EQ(state.Drag.record().folderPath, QStringLiteral("c:\\work\\"));

    // It can be parked and picked up again as often as the user likes.
    park();
    EXPECT_TRUE(state.Drag.DragStocked());
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    EXPECT_TRUE(drag.isActive());
    EXPECT_EQ(draggedNames(), (QStringList{QStringLiteral("sub"), QStringLiteral("a.txt")}));
}

TEST_F(DragModel, AParkedTreeDragIsPickedUpFromItsOwnTree)
{
    for (const int tree : {1, 2}) {
        SCOPED_TRACE(tree);
        ui::TreeView& view = tree == 1 ? form.TreeView1 : form.TreeView2;
        // The first round leaves its drag parked, so the stock is emptied before the second tree
        // parks its own.
        form.DragStockClear();
        // Does by hand what a press and a move on the tree would lead to: the record is stored
        // first, then the control's drag begins, so that the drop on the stock finds a record to
        // park.
        state.Drag.start(form.recordTreeDrag(tree, other));
        form.beginOwnDrag(view);
        park();
        ASSERT_TRUE(state.Drag.DragStocked());
        EXPECT_EQ(state.Drag.parkedSide(), treeSide(tree));

        form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
        ASSERT_TRUE(drag.isActive());
        EXPECT_EQ(drag.source(), &view);
        EXPECT_EQ(view.DragIcon(), copyIcon());
        EXPECT_EQ(state.Drag.record().node, other);
        EXPECT_FALSE(state.Drag.FileListItemArmed());
        // Ends the picked-up drag so that the next round begins with no drag running.
        drag.cancel();
    }
}

// The stock's hint shows while the pointer rests on it; it goes when the
// parked drag is picked up and when the parking ends, however it ends.
TEST_F(DragModel, TheStockHintGoesWithThePickUpAndWithTheParking)
{
    const QString stockHint = QStringLiteral("ﾄﾞﾛｯﾌﾟ待");
    // Leaves a parked drag with the stock's hint showing. The move with no button is a mere hover:
    // it brings up the hint and picks nothing up.
    auto parkAndHover = [&] {
        dragRows({QStringLiteral("a.txt")});
        park();
        ASSERT_TRUE(state.Drag.DragStocked());
        form.DragStock_MouseMove(0, 0, 30, 30);
        ASSERT_TRUE(form.MytxtToolTip.Visible());
        ASSERT_EQ(form.MytxtToolTip.Text(), stockHint);
    };

    parkAndHover();
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    ASSERT_TRUE(drag.isActive());
    EXPECT_FALSE(form.MytxtToolTip.Visible());
    drag.cancel();

    // Each entry is one way for a parking to end. The loop runs it on a freshly parked drag and
    // expects the same result from all: the empty picture and no hint.
    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"node click", [&] { form.TreeView1_NodeClick(other); }},
        {"row click", [&] { form.ListView1_ItemClick(row(QStringLiteral("b.txt"))); }},
        {"the picked-up drag dropped on a folder", [&] {
             form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
             form.DragStock_MouseMove(0, 0, 30, 30);   // as if it came back over the stock
             dropOnNode(other);
         }},
        {"the backup window's drop", [&] { static_cast<MainWindowPort&>(form).showEmptyDragStock(); }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        parkAndHover();
        e.end();
        EXPECT_EQ(form.DragStock.Picture(), form.Image1.Picture());
        EXPECT_FALSE(form.MytxtToolTip.Visible());
        // Resets the rest of the parking state as well, since an ending is checked only by the
        // picture and the hint. The next parkAndHover then starts from an empty stock.
        form.DragStockClear();
    }

    // Another button's hint is not the stock's to take away.
    parkAndHover();
    // The trash box puts its own text in the shared tooltip while the drag is still parked.
    // Clearing the stock may hide the tooltip only while it shows the stock's text, so it must
    // stay visible here.
    form.TrashBox_MouseMove(0, 0, 30, 30);
    ASSERT_NE(form.MytxtToolTip.Text(), stockHint);
    form.DragStockClear();
    EXPECT_TRUE(form.MytxtToolTip.Visible());
}

TEST_F(DragModel, MovingOverTheStockWithoutTheLeftButtonPicksNothingUp)
{
    dragRows({QStringLiteral("a.txt")});
    park();
    // Button 0 is a plain hover and the right button is a press of the wrong kind. Neither may
    // start the drag, and neither may lose what is parked.
    form.DragStock_MouseMove(0, 0, 30, 30);
    form.DragStock_MouseMove(ui::vbRightButton, 0, 30, 30);
    EXPECT_FALSE(drag.isActive());
    EXPECT_TRUE(state.Drag.DragStocked());
}

// The stock can restart a drag from the list or from one of the trees, so it must know which one
// it came from. None, two at once, or the search window leaves no single answer, and the drop is
// refused.
TEST_F(DragModel, ParkingNeedsExactlyOneSide)
{
    DragRecord foundRows;
    foundRows.source = DragSource::Search;
    // take prepares the state before the drop. tree1 and list are the flags expected after the
    // refusal, and they equal what take has set, because a refused parking must not change the
    // sides in hand.
    const struct {
        const char* name;
        std::function<void()> take;
        bool tree1, list;
    } cases[] = {
        {"nothing in hand", [] {}, false, false},
        {"a tree in hand and the list armed",
         [this] {
             state.Drag.take(DragSource::TreeView1);
             state.Drag.armList();
         },
         true, true},
        {"rows of the search window",
         [&] {
             state.Drag.armRows(DragSource::Search);
             state.Drag.start(foundRows);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.DragStockClear();
        c.take();
        dialogs.expectMsgBox(Parked, ui::vbOK).withStyle(ui::vbOKOnly);
        // The handler is called directly because these states have no running drag to drop. The
        // list is passed as the source in all cases, so the refusal comes from state.Drag and not
        // from the control.
        form.DragStock_DragDrop(&form.ListView1, 30, 30);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_FALSE(state.Drag.DragStocked());
        EXPECT_EQ(form.DragStock.Picture(), form.Image1.Picture());
        EXPECT_EQ(state.Drag.TreeView1Active(), c.tree1);
        EXPECT_EQ(state.Drag.FileListItemArmed(), c.list);
    }
}

TEST_F(DragModel, ReleasingOnAnEmptyStockSaysThereIsNothingParked)
{
    dialogs.expectMsgBox(NothingParked, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    form.DragStock_MouseUp(ui::vbLeftButton, 0, 30, 30);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_FALSE(form.MytxtToolTip.Visible());

    dragRows({QStringLiteral("a.txt")});
    park();
    // The log size is taken after the parking, so an equal size afterwards means that the release
    // on an occupied stock asked and reported nothing.
    const size_t before = dialogs.log().size();
    form.DragStock_MouseUp(ui::vbLeftButton, 0, 30, 30);
    EXPECT_EQ(dialogs.log().size(), before);
}

TEST_F(DragModel, ADropOnTheBackgroundOrTheIconEndsTheDragAndKeepsAParkedOne)
{
    // The casts give both entries the type ui::Control*, which the braced list needs in order to
    // have a single element type.
    for (ui::Control* target : {static_cast<ui::Control*>(&form), static_cast<ui::Control*>(&form.MyIconPicture)}) {
        SCOPED_TRACE(target->Name().toStdString());
        dragRows({QStringLiteral("b.txt")});
        park();
        form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
        ASSERT_TRUE(drag.isActive());
        drag.moveTo(*target, 60, 60);
        EXPECT_EQ(form.ListView1.DragIcon(), noDropIcon());
        drag.drop();

        // The drop clears the sides of the drag in hand but not the parking. The record must stay
        // too, since the stock still offers b.txt to be picked up.
        EXPECT_FALSE(state.Drag.FileListActive());
        EXPECT_FALSE(state.Drag.FileListItemArmed());
        EXPECT_TRUE(state.Drag.DragStocked());
        EXPECT_EQ(form.DragStock.Picture(), form.Image2.Picture());
        EXPECT_EQ(draggedNames(), QStringList{QStringLiteral("b.txt")});
        form.DragStockClear();
    }

    // Leaving gives the copy icon back.
    dragRows({QStringLiteral("a.txt")});
    // Passes over two controls that each set an icon of their own, the no-drop icon and the
    // stock's picture, before reaching the plain label. The copy icon there shows that neither is
    // left behind.
    drag.moveTo(form.MyIconPicture, 60, 60);
    drag.moveTo(form.DragStock, 30, 30);
    drag.moveTo(form.Label1, 10, 10);
    EXPECT_EQ(form.ListView1.DragIcon(), copyIcon());
}

TEST_F(DragModel, OnlyFolderRowsAreHighlightedUnderADrag)
{
    const ui::Node otherNode = other;
    dragRows({QStringLiteral("a.txt")});
    // Set by hand to stand for a highlight left from an earlier pass over the tree. Moving over
    // the list has to clear it, or two targets would be marked at once.
    form.TreeView1.setDropHighlight(otherNode);

    // A file row is no target: it gets the no-drop icon and no highlight. The folder row sub below
    // gets both the highlight and the copy icon.
    overRow(QStringLiteral("b.txt"));
    EXPECT_EQ(form.ListView1.DragIcon(), noDropIcon());
    EXPECT_FALSE(form.ListView1.DropHighlight());
    EXPECT_FALSE(form.TreeView1.DropHighlight());

    overRow(QStringLiteral("sub"));
    EXPECT_EQ(form.ListView1.DropHighlight(), row(QStringLiteral("sub")));
    EXPECT_EQ(form.ListView1.DragIcon(), copyIcon());

    // A move icon stays over a folder row.
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    EXPECT_EQ(form.ListView1.DragIcon(), moveIcon());
    overRow(QStringLiteral("sub"));
    EXPECT_EQ(form.ListView1.DragIcon(), moveIcon());
    EXPECT_EQ(form.ListView1.DropHighlight(), row(QStringLiteral("sub")));

    // Leaving the list clears its highlight and gives the copy icon back.
    drag.moveTo(form.Label1, 10, 10);
    EXPECT_FALSE(form.ListView1.DropHighlight());
    EXPECT_EQ(form.ListView1.DragIcon(), copyIcon());
}

TEST_F(DragModel, ShiftDuringADragSwitchesBetweenMoveAndCopy)
{
    dragRows({QStringLiteral("a.txt")});
    // Both results are checked after each key: MoveMode, which the drop uses, and the icon, which
    // the user sees. They must change together.
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    EXPECT_TRUE(state.Drag.MoveMode());
    EXPECT_EQ(form.ListView1.DragIcon(), moveIcon());
    drag.releaseKey(ui::vbKeyShift, 0);
    EXPECT_FALSE(state.Drag.MoveMode());
    EXPECT_EQ(form.ListView1.DragIcon(), copyIcon());
    drag.cancel();

    // From a tree: Shift moves, another key without Shift copies again.
    form.TreeView1.setDragIcon(copyIcon());
    state.Drag.take(DragSource::TreeView1);
    form.beginOwnDrag(form.TreeView1);
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    EXPECT_TRUE(state.Drag.MoveMode());
    EXPECT_EQ(form.TreeView1.DragIcon(), moveIcon());
    // The Down key stands for any key that arrives without Shift in its mask. The mask of the
    // latest key event decides, so this returns the drag to copying with no release of Shift.
    drag.pressKey(ui::vbKeyDown, 0);
    EXPECT_FALSE(state.Drag.MoveMode());
    EXPECT_EQ(form.TreeView1.DragIcon(), copyIcon());
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    drag.releaseKey(ui::vbKeyShift, 0);
    EXPECT_FALSE(state.Drag.MoveMode());
    EXPECT_EQ(form.TreeView1.DragIcon(), copyIcon());
}

TEST_F(DragModel, AltShowsTheCapacityCheckModeUntilItIsReleased)
{
    for (ui::Control* source : {static_cast<ui::Control*>(&form.ListView1), static_cast<ui::Control*>(&form.TreeView2)}) {
        SCOPED_TRACE(source->Name().toStdString());
        if (source == &form.ListView1) {
            dragRows({QStringLiteral("a.txt")});
        } else {
            form.DragStockClear();
            state.Drag.take(DragSource::TreeView2);
            form.beginOwnDrag(form.TreeView2);
        }
        // The loop covers one list drag and one tree drag, because each control has key handlers
        // of its own that must lead to the same mode and the same label.
        drag.pressKey(ui::vbKeyMenu, ui::vbAltMask);
        EXPECT_TRUE(state.Drag.CapacityCheckMode());
        EXPECT_TRUE(form.Text1.Visible());
        EXPECT_EQ(form.Text1.Text(), QStringLiteral(" 容量チェックモード"));
        drag.releaseKey(ui::vbKeyMenu, 0);
        EXPECT_FALSE(state.Drag.CapacityCheckMode());
        EXPECT_FALSE(form.Text1.Visible());
        drag.cancel();
    }

    // Alt with Shift, or with no side in hand, is no capacity check.
    form.DragStockClear();
    // The handler is called directly here, with no drag running, so that the condition on the side
    // can be tested: first no side, then the list's side but with Shift added to the mask.
    form.ListView1_KeyDown(ui::vbKeyMenu, ui::vbAltMask);
    EXPECT_FALSE(form.Text1.Visible());
    state.Drag.take(DragSource::FileList);
    form.ListView1_KeyDown(ui::vbKeyMenu, ui::vbAltMask | ui::vbShiftMask);
    EXPECT_FALSE(form.Text1.Visible());
}

TEST_F(DragModel, ClosingTheCapacityWindowEndsTheCapacityCheckMode)
{
    state.Drag.take(DragSource::TreeView1);
    form.TreeView1_KeyDown(ui::vbKeyMenu, ui::vbAltMask);
    ASSERT_TRUE(form.Text1.Visible());
    // Form_Unload takes its cancel flag by reference, so a variable is needed even though the test
    // does not look at it afterwards.
    bool cancel = false;
    form.Form7.Form_Unload(cancel);
    EXPECT_FALSE(state.Drag.CapacityCheckMode());
    EXPECT_FALSE(form.Text1.Visible());
}

TEST_F(DragModel, NoDropHighlightOutlivesItsDrag)
{
    // Esc over a folder row.
    dragRows({QStringLiteral("a.txt")});
    overRow(QStringLiteral("sub"));
    ASSERT_TRUE(form.ListView1.DropHighlight());
    // Puts a highlight on a control the pointer is not over. The end of a drag must clear all
    // three controls, not just the one last passed.
    form.TreeView2.setDropHighlight(other);
    drag.pressKey(ui::vbKeyEscape, 0);
    EXPECT_FALSE(drag.isActive());
    expectNoHighlight();

    // A drop that leaves the pointer over a row, and a tree's drag.
    dragRows({QStringLiteral("a.txt")});
    overRow(QStringLiteral("sub"));
    form.TreeView1.setDropHighlight(other);
    drag.drop();
    expectNoHighlight();

    const QPoint p = pointOf(QStringLiteral("sub"));
    // The last case is a drag from a tree that has already left the list. Its cancel has to clear
    // the other tree's highlight although the pointer is over the label.
    form.TreeView1_MouseDown(ui::vbLeftButton, 0, 100, 100);
    state.Drag.take(DragSource::TreeView1);
    form.beginOwnDrag(form.TreeView1);
    drag.moveTo(form.ListView1, p.x(), p.y());
    ASSERT_TRUE(form.ListView1.DropHighlight());
    drag.moveTo(form.Label1, 10, 10);
    form.TreeView2.setDropHighlight(other);
    drag.cancel();
    expectNoHighlight();
}

// ---- Shift and Alt held since before the drag ----

enum class Source { FileList, TreeView1, TreeView2, ParkedFileList, ParkedTreeView1 };

struct HeldCase {
    const char* name;
    Source source;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldBeforeTheDrag : public DragModel, public ::testing::WithParamInterface<HeldCase> {
protected:
    // Starts the case's drag: a.txt from the list, or the folder sub from a
    // tree; a parked one is parked first and picked up again.
    void startDrag()
    {
        const ui::Node sub = child(work, QStringLiteral("sub"));
        switch (GetParam().source) {
        case Source::FileList:
        case Source::ParkedFileList: dragRows({QStringLiteral("a.txt")}); break;
        case Source::TreeView1:
        case Source::ParkedTreeView1: dragNode(1, sub); break;
        case Source::TreeView2: dragNode(2, sub); break;
        }
        if (GetParam().source == Source::ParkedFileList || GetParam().source == Source::ParkedTreeView1) {
            park();
            ASSERT_TRUE(state.Drag.DragStocked());
            // The handler gets the overridden key state as its shift argument, as a real mouse
            // event would carry it. A held key is thus seen at the pick-up, not just at the first
            // start.
            form.DragStock_MouseMove(ui::vbLeftButton, ui::Keyboard::shiftState(), 30, 30);
            ASSERT_TRUE(drag.isActive());
        }
    }

    bool fromList() const
    {
        return GetParam().source == Source::FileList || GetParam().source == Source::ParkedFileList;
    }
    // For a tree the dragged item is the folder sub, but the file in it is what gets checked, so
    // arrived() is true only if the folder's contents came along: C:\other\sub\c.txt.
    QString dragged() const { return fromList() ? QStringLiteral("a.txt") : QStringLiteral("sub\\c.txt"); }
    // True when the source has gone from C:\work, which after a drop means a move. False means it
    // is still there, as after a copy.
    bool sourceLeft() const { return !drives.exists(QStringLiteral("C:\\work\\") + dragged()); }
    bool arrived() const { return drives.exists(QStringLiteral("C:\\other\\") + dragged()); }
    // Only for use while a drag runs, because it reads the icon through drag.source().
    ui::Picture sourceIcon() const { return drag.source()->DragIcon(); }
};

// Most users press Shift first and then drag: the key-down came before the
// drag, and nothing repeats it while the drag runs.
TEST_P(HeldBeforeTheDrag, ShiftPressedFirstMoves)
{
    ui::Keyboard::setOverride(ui::vbShiftMask);
    startDrag();
    EXPECT_TRUE(state.Drag.MoveMode());
    EXPECT_EQ(sourceIcon(), moveIcon());
    dropOnNode(other);
    EXPECT_TRUE(arrived());
    EXPECT_TRUE(sourceLeft());
    EXPECT_TRUE(noMessagesSinceStart());
}

// The drag follows the keys while it runs: the icon at each move, and the
// state at the drop decides.
TEST_P(HeldBeforeTheDrag, ShiftLetGoBeforeTheDropCopies)
{
    ui::Keyboard::setOverride(ui::vbShiftMask);
    startDrag();
    ui::Keyboard::setOverride(0);
    // Changing the override sends no key event. The move is what makes the drag look at the keys
    // again, so the new mode shows only after it.
    drag.moveTo(form.Label1, 10, 10);
    EXPECT_FALSE(state.Drag.MoveMode());
    EXPECT_EQ(sourceIcon(), copyIcon());
    ui::Keyboard::setOverride(ui::vbShiftMask);
    // The point differs from the last one, 20 against 10, so that this is a real movement over the
    // same label.
    drag.moveTo(form.Label1, 20, 10);
    EXPECT_EQ(sourceIcon(), moveIcon());
    ui::Keyboard::setOverride(0);
    dropOnNode(other);
    EXPECT_TRUE(arrived());
    EXPECT_FALSE(sourceLeft());
}

// Alt held since before the drag checks the target's free space at the drop.
TEST_P(HeldBeforeTheDrag, AltPressedFirstChecksTheFreeSpace)
{
    // Gives each drive a geometry with no free space, so that the smallest file is already too
    // large.
    form.diskGeometry = [](QChar) { return fileops::DiskGeometry{1, 512, 0}; };
    ui::Keyboard::setOverride(ui::vbAltMask);
    startDrag();
    EXPECT_TRUE(state.Drag.CapacityCheckMode());
    EXPECT_TRUE(form.Text1.Visible());
    EXPECT_FALSE(state.Drag.MoveMode());
    fileops::ShortageFigures f;
    // Both kinds of source carry a single file of one byte, and one byte still takes a whole
    // 512-byte sector. The expected figures are therefore 1 and 1 in all five cases.
    f.totalBytes = 1;
    f.neededSectors = 1;
    dialogs.expectMsgBox(fileops::shortageText(f), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    dropOnNode(other);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_FALSE(arrived());
    EXPECT_FALSE(sourceLeft());
}

// The last argument turns the case names into test name suffixes. GoogleTest allows only letters,
// digits and underscores there, and no duplicates, so new cases need names of that form.
INSTANTIATE_TEST_SUITE_P(Sources, HeldBeforeTheDrag,
                         ::testing::Values(HeldCase{"FileList", Source::FileList},
                                           HeldCase{"TreeView1", Source::TreeView1},
                                           HeldCase{"TreeView2", Source::TreeView2},
                                           HeldCase{"ParkedFileList", Source::ParkedFileList},
                                           HeldCase{"ParkedTreeView1", Source::ParkedTreeView1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drag parked while Shift was held copies when it is picked up without it.
TEST_F(DragModel, APickUpWithoutShiftCopiesWhatWasParkedAsAMove)
{
    dragRows({QStringLiteral("a.txt")});
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    ASSERT_TRUE(state.Drag.MoveMode());
    park();
    // Makes sure that no key counts as held at the pick-up. The mode must come from the keys at
    // that moment and not from the move mode in which the drag was parked.
    ui::Keyboard::setOverride(0);
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    EXPECT_FALSE(state.Drag.MoveMode());
    EXPECT_EQ(form.ListView1.DragIcon(), copyIcon());
    dropOnNode(other);
    EXPECT_TRUE(drives.exists("C:\\other\\a.txt"));
    EXPECT_TRUE(drives.exists("C:\\work\\a.txt"));
}

}  // namespace
