// The launcher's icon grid: drawing, snapping to whole cells, and the
// auto-shrink on the runtime's clock.
#include "LauncherFixture.h"

#include "app/launcher/windows/LauncherArt.h"

#include "platform/ui/DragManager.h"
#include "platform/ui/PopupMenus.h"

#include "tests/testkit/FakeClock.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedPopups.h"

namespace {

using gridgeometry::GridSize;

// Checks the launcher's grid view on a live launcher window. The tests write entries and settings
// to the list file first and then call showResident, so every value under test goes through the
// same load as in normal use. Results are read back as pixels of a snapshot, as counts in
// launcher.grid and as window sizes. Window sizes are in twips, 15 to a pixel, while the picture,
// the cells and the frame are in pixels. The shrink tests add a clock that moves only when a test
// advances it, so delays can be checked to the millisecond.
class RancherGridTest : public LauncherFixture {
protected:
    // The column count is read from the launcher at each call, so the cut-out stays right after a
    // resize.
    QImage cellImage(int cell) const
    {
        return snapshot().copy(QRect(gridgeometry::cellOrigin(cell, launcher.grid.GridColumns), QSize(48, 48)));
    }
    QImage iconImage(int cell) const
    {
        return snapshot().copy(QRect(gridgeometry::iconOrigin(cell, launcher.grid.GridColumns), QSize(32, 32)));
    }
    // Pixels the window needs beyond its picture. Add it to the picture size before multiplying by
    // 15 to get the window size in twips.
    QSize frame() const { return gridgeometry::frameSize(launcher.frameMargins()); }
};

// Cell 0 is the scroll cell, so cell n shows entry firstShown + n - 1. From entry 7, cell 11 shows
// entry 17.
struct DrawCase {
    const char* name;
    int entries, firstShown;
    std::vector<std::pair<int, int>> shown;   // cell, entry
    std::vector<int> empty;                   // cells with only their picture
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class RancherGridDrawing : public RancherGridTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RancherGridDrawing, CellsShowTheEntriesFromTheScrollPosition)
{
    const DrawCase& c = GetParam();
    LauncherSettings settings;
    settings.FirstShown = c.firstShown;
    writeList(entriesWithIcons(c.entries), settings);
    launcher.showResident();
    // The cases name cells up to 19, which exist only in a grid of 20 cells. A different grid
    // stops the test here, before pixels are read outside it.
    ASSERT_EQ(launcher.grid.size(), (GridSize{10, 2}));
    EXPECT_EQ(cellImage(0), imageOf(LauncherArt::scrollCellPicture()));
    for (const auto& [cell, entry] : c.shown)
        EXPECT_EQ(iconColour(cell), colourOf(entry)) << "cell " << cell;
    // Compares the whole 48 by 48 cell, not one pixel of it, so anything drawn over the empty
    // cell's picture makes this fail.
    for (int cell : c.empty)
        EXPECT_EQ(cellImage(cell), imageOf(LauncherArt::cellPicture())) << "cell " << cell;
    EXPECT_EQ(launcher.Caption(), QStringLiteral("( %1 )  TavoRancher").arg(c.firstShown));
}

// The second case ends exactly on the last cell: 7 + 19 - 1 = 25. The third runs out early, with
// entries 4 and 5 in cells 1 and 2 and nothing from cell 3 on.
INSTANTIATE_TEST_SUITE_P(
    Cases, RancherGridDrawing,
    ::testing::Values(DrawCase{"TwentyFiveFromTheFirst", 25, 1, {{1, 1}, {10, 10}, {19, 19}}, {}},
                      DrawCase{"TwentyFiveFromTheSeventh", 25, 7, {{1, 7}, {11, 17}, {19, 25}}, {}},
                      DrawCase{"FiveFromTheFourth", 5, 4, {{1, 4}, {2, 5}}, {3, 4, 10, 19}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RancherGridTest, AnEntryWithoutAnIconShowsTheGenericPictureAndABlankEntryItsCellOnly)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(3);
    // The entry keeps its program, but the icon service no longer knows a colour for it.
    icons.colours.erase(programOf(1));
    // The vector counts from 0, so this is entry 2, shown in cell 2. Only its position is filled
    // in.
    entries[1] = LauncherEntry{QString(), QString(), QString(), QString(), QStringLiteral("2")};
    writeList(entries);
    launcher.showResident();
    EXPECT_EQ(iconImage(1), imageOf(LauncherArt::genericProgramPicture()));
    EXPECT_EQ(cellImage(2), imageOf(LauncherArt::cellPicture()));
    EXPECT_EQ(iconColour(3), colourOf(3));
}

TEST_F(RancherGridTest, IconsComeFromTheServiceOncePerEntryAndGrowTheirArray)
{
    writeList(entriesWithIcons(25));
    launcher.showResident();
    // The 10 by 2 grid has room for 19 entries beside the scroll cell, yet all 25 are asked for,
    // each once.
    EXPECT_EQ(icons.calls, 25);
    EXPECT_EQ(launcher.IconCapacity, 30);
    // One element more than the capacity: 30 + 1.
    EXPECT_EQ(launcher.IconHandles.size(), 31u);
}

TEST_F(RancherGridTest, AResizeSnapsTheWindowToWholeCells)
{
    writeList(entriesWithIcons(30));
    launcher.showResident();
    launcher.Move(launcher.Left(), launcher.Top(), 537 * 15, 208 * 15);
    // The expected grid is computed from the same 537 by 208 pixels and the real frame, so the
    // test holds whatever frame the window has.
    const GridSize expected = gridgeometry::gridForWindow({537, 208}, frame());
    EXPECT_EQ(launcher.grid.size(), expected);
    EXPECT_EQ(launcher.grid.CellCount, expected.cells());
    EXPECT_EQ(launcher.grid.LastCell, expected.cells() - 1);
    const QSize picture = gridgeometry::pictureSize(expected);
    EXPECT_EQ(QSize(launcher.Picture1.Width(), launcher.Picture1.Height()), picture);
    EXPECT_EQ(launcher.Width(), (picture.width() + frame().width()) * 15);
    EXPECT_EQ(launcher.Height(), (picture.height() + frame().height()) * 15);
    // Every new cell is drawn at once.
    ASSERT_GT(expected.cells(), 30);
    // Cell 29 does not exist in the 10 by 2 grid the launcher opened with, so this pixel proves
    // that the added cells were drawn.
    EXPECT_EQ(iconColour(29), colourOf(29));

    // Narrower by one column: drawn again at once, the last entries gone.
    launcher.setWidth(launcher.Width() - 48 * 15);
    EXPECT_EQ(launcher.grid.GridColumns, expected.columns - 1);
    EXPECT_EQ(snapshot().width(), picture.width() - 48);
    EXPECT_EQ(iconColour(1), colourOf(1));
}

TEST_F(RancherGridTest, AWindowTooLowForOneRowHasNoCellsAndDrawsNothing)
{
    writeList(entriesWithIcons(5));
    launcher.showResident();
    // Leaves 20 pixels for the picture, less than the 48 a cell needs. The window then closes up
    // to the 4 pixels that remain with no rows.
    launcher.setHeight((frame().height() + 20) * 15);
    EXPECT_EQ(launcher.grid.GridRows, 0);
    EXPECT_EQ(launcher.grid.CellCount, 0);
    EXPECT_EQ(launcher.Picture1.Height(), 4);
    EXPECT_EQ(launcher.Height(), (4 + frame().height()) * 15);
}

TEST_F(RancherGridTest, TheListViewKeepsItsDesignedSize)
{
    LauncherSettings settings;
    settings.GridView = false;
    writeList(entriesWithIcons(2), settings);
    launcher.showResident();
    EXPECT_FALSE(launcher.GridView);
    EXPECT_TRUE(launcher.RancherListView1.Visible());
    EXPECT_TRUE(launcher.IconHandles.empty());
    // Its client area holds the designed picture of 532 by 200 pixels.
    EXPECT_EQ(launcher.ScaleWidth(), 532);
    EXPECT_EQ(launcher.ScaleHeight(), 200);
    const QSize list(launcher.Width(), launcher.Height());
    // 3000 twips are 200 pixels, far below the list's width, and the list must return to its own
    // size.
    launcher.setWidth(3000);
    EXPECT_EQ(QSize(launcher.Width(), launcher.Height()), list);
}

TEST_F(RancherGridTest, DraggingOverTheListFrameBringsTheLauncherUp)
{
    LauncherSettings settings;
    settings.GridView = false;
    writeList({}, settings);
    launcher.showResident();
    launcher.Hide();
    const DragFromAnotherWindow other(QStringLiteral("Other"), "Source");
    auto& drag = ui::DragManager::instance();
    drag.moveTo(launcher.Frame1, 5, 5);
    EXPECT_TRUE(launcher.isShown());
    // The drag manager is a shared instance, so the drag is ended here and does not reach into
    // later tests.
    drag.cancel();
}

// ---- auto-shrink ----

class RancherShrinkTest : public RancherGridTest {
protected:
    // Starting at entry 3 lets expectGrid notice a scroll position lost by shrinking: cell 1 must
    // still show entry 3.
    void open(int delay, bool gridView = true)
    {
        LauncherSettings settings;
        settings.AutoShrinkDelay = delay;
        settings.GridView = gridView;
        settings.FirstShown = 3;
        writeList(entriesWithIcons(12), settings);
        launcher.showResident();
    }
    // Shrunk means a window of 36 by 60 pixels. LayoutBusy stays set all that time, and expectGrid
    // checks that opening the grid clears it.
    void expectShrunk()
    {
        EXPECT_TRUE(launcher.isShrunk());
        EXPECT_TRUE(launcher.Image1.Visible());
        EXPECT_FALSE(launcher.Picture1.Visible());
        EXPECT_TRUE(launcher.LayoutBusy);
        EXPECT_EQ(launcher.Width(), 36 * 15);
        EXPECT_EQ(launcher.Height(), 60 * 15);
    }
    // The window size is in twips and has to be noted by the caller before the shrink.
    void expectGrid(GridSize grid, QSize window)
    {
        EXPECT_FALSE(launcher.isShrunk());
        EXPECT_FALSE(launcher.Image1.Visible());
        EXPECT_TRUE(launcher.Picture1.Visible());
        EXPECT_FALSE(launcher.LayoutBusy);
        EXPECT_EQ(launcher.grid.size(), grid);
        EXPECT_EQ(QSize(launcher.Width(), launcher.Height()), window);
        EXPECT_EQ(launcher.FirstShown, 3);
        EXPECT_EQ(iconColour(1), colourOf(3));
    }
    testkit::FakeClock clock;
};

TEST_F(RancherShrinkTest, TheFirstShrinkComesAfterTheDesignedTwentySecondsThenAfterTheDelay)
{
    open(5000);
    const QSize window(launcher.Width(), launcher.Height());
    // One millisecond short of twenty seconds, then the last one, which pins the exact moment.
    clock.advance(19999);
    EXPECT_FALSE(launcher.isShrunk());
    clock.advance(1);
    expectShrunk();
    const int top = launcher.Top(), left = launcher.Left();

    launcher.Image1_Click();
    expectGrid({10, 2}, window);
    EXPECT_EQ(launcher.Top(), top);
    EXPECT_EQ(launcher.Left(), left);

    launcher.Picture1.MouseMove(0, 0, 10, 10);
    clock.advance(4999);
    EXPECT_FALSE(launcher.isShrunk());
    // By the next check 9998 ms have passed since the move but only 4999 since this release, so a
    // count that was not restarted would have shrunk the launcher.
    launcher.Picture1.MouseUp(1, 0, 10, 10);   // starts the count again
    clock.advance(4999);
    EXPECT_FALSE(launcher.isShrunk());
    clock.advance(1);
    expectShrunk();
}

TEST_F(RancherShrinkTest, TheOptionsTakeEffectAtTheNextMouseActivity)
{
    open(5000);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuIconMain"), QStringLiteral("オプション設定"));
    testkit::ScriptedDialogs dialogs;
    // Queued before the menu opens, because the dialog runs inside the PopupMenu call below.
    dialogs.expectModal(QStringLiteral("Form8"), [&](ui::ModalWindow&) {
        EXPECT_EQ(launcher.Form8.Left(), launcher.Left() + 600);
        EXPECT_EQ(launcher.Form8.Top(), launcher.Top() + 600);
        // The delay of 5000 ms is shown in seconds, with a leading blank.
        EXPECT_EQ(launcher.Form8.Text1.Text(), QStringLiteral(" 5"));
        launcher.Form8.Option1.setValue(true);
        launcher.Form8.Command1.setValue(true);
    });
    launcher.PopupMenu(launcher.mnuIconMain);
    EXPECT_EQ(state.AutoShrinkDelay, 0);
    // The running count still has the old delay. This move is what brings the new delay of 0 into
    // force.
    launcher.Picture1.MouseMove(0, 0, 10, 10);
    clock.advance(200000);
    EXPECT_FALSE(launcher.isShrunk());
}

TEST_F(RancherShrinkTest, AnOpenPopupMenuIsNotShrunkAwayUnderTheUser)
{
    open(5000);
    // Starts as true so that the test also fails if the chooser is never called.
    bool shrunkWhileOpen = true;
    const ui::PopupMenus::Chooser previous = ui::PopupMenus::setChooser([&](ui::Menu&) -> ui::Menu* {
        // The chooser runs while the menu is open, so this is time passing under an open menu.
        clock.advance(200000);
        shrunkWhileOpen = launcher.isShrunk();
        return nullptr;
    });
    launcher.PopupMenu(launcher.mnuIconMain);
    // The chooser refers to local variables of this test and must be taken out before they go.
    ui::PopupMenus::setChooser(previous);
    EXPECT_FALSE(shrunkWhileOpen);
    // Once the menu is gone the launcher shrinks as ever.
    clock.advance(200000);
    EXPECT_TRUE(launcher.isShrunk());
}

TEST_F(RancherShrinkTest, ADelayOfZeroNeverShrinks)
{
    // With a delay of 0 even the first count of twenty seconds must not shrink the launcher.
    open(0);
    clock.advance(200000);
    EXPECT_FALSE(launcher.isShrunk());
    launcher.Form_MouseMove(0, 0, 1, 1);
    clock.advance(200000);
    EXPECT_FALSE(launcher.isShrunk());
}

TEST_F(RancherShrinkTest, TheListViewNeverShrinks)
{
    open(5000, false);
    const int listWidth = launcher.Width();
    clock.advance(200000);
    EXPECT_FALSE(launcher.isShrunk());
    EXPECT_EQ(launcher.Width(), listWidth);
    EXPECT_EQ(launcher.ScaleWidth(), 532);
}

TEST_F(RancherShrinkTest, AResizeWhileShrunkLeavesTheGridAndTheCloseSavesIt)
{
    open(5000);
    launcher.Move(launcher.Left(), launcher.Top(), 537 * 15, 208 * 15);
    const GridSize grid = launcher.grid.size();
    const QSize window(launcher.Width(), launcher.Height());
    clock.advance(20000);
    expectShrunk();
    launcher.setWidth(900 * 15);
    EXPECT_EQ(launcher.grid.size(), grid);
    clock.advance(5000);   // further ticks change nothing
    // The grid's own column count survives the shrink, so the close below can save it instead of
    // one derived from the small window.
    EXPECT_EQ(launcher.grid.SavedColumns, grid.columns);

    launcher.Image1_Click();
    expectGrid(grid, window);

    // No mouse activity comes before this, so opening the grid is enough to start the count, now
    // with the 5000 ms delay.
    clock.advance(5000);
    expectShrunk();
    launcher.window()->close();
    const auto saved = launcherlist::read(ListFile);
    EXPECT_EQ(saved.contents.settings.GridColumns, grid.columns);
    EXPECT_EQ(saved.contents.settings.GridRows, grid.rows);
}

TEST_F(RancherShrinkTest, ADragEnteringThePictureOpensTheGrid)
{
    open(5000);
    const QSize window(launcher.Width(), launcher.Height());
    clock.advance(20000);
    expectShrunk();

    const DragFromAnotherWindow other(QStringLiteral("Other"), "Source");
    auto& drag = ui::DragManager::instance();
    // Entering the small picture has the same result as clicking it: the old grid, window size and
    // scroll position.
    drag.moveTo(launcher.Image1, 5, 5);
    expectGrid({10, 2}, window);
    drag.cancel();
}

}  // namespace
