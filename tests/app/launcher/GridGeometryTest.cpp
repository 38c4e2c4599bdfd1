// The grid's pixel geometry, its size and the shrink's kept size.
#include "app/launcher/logic/GridGeometry.h"
#include "app/launcher/logic/GridModel.h"

#include <gtest/gtest.h>

namespace {

using namespace gridgeometry;

// Checks the arithmetic between window sizes, cells and pixels, then the model that maps cells to
// list entries. Cells are 48 pixels wide and high and start 2 pixels into the picture, so a
// picture is 48 times the cells plus 4 each way. Resizing goes from window to grid and back to a
// window size, and that round trip has to settle at once. Cell 0 holds no entry; entries start in
// cell 1, at the scroll position.
TEST(GridGeometry, AWindowSnapsToWholeCells)
{
    const GridSize grid = gridForWindow({537, 208}, DesignFrame);
    EXPECT_EQ(grid, (GridSize{11, 4}));
    EXPECT_EQ(windowSize(grid, DesignFrame), QSize(540, 226));
    EXPECT_EQ(pictureSize(grid), QSize(532, 196));
    // A fitted window gives the same grid again: no resize loop.
    EXPECT_EQ(gridForWindow({540, 226}, DesignFrame), grid);
}

// Both steps are tried with several frames, none included: the fitted window must leave exactly
// the picture inside its frame, and measuring it again must not change the grid.
TEST(GridGeometry, AnyFrameFitsThePictureAndGivesTheSameGridAgain)
{
    for (const QSize frame : {QSize(8, 30), QSize(2, 24), QSize(12, 41), QSize(0, 0)}) {
        for (int w = 40; w < 700; w += 7) {
            const GridSize grid = gridForWindow({w, w / 2}, frame);
            const QSize window = windowSize(grid, frame);
            EXPECT_EQ(window - frame, pictureSize(grid));
            EXPECT_EQ(gridForWindow(window, frame), grid) << w << " " << frame.width();
        }
    }
}

TEST(GridGeometry, AWindowTooLowForARowHasNoCells)
{
    const GridSize grid = gridForWindow({300, 51}, DesignFrame);
    // One row first appears at a height of 52, which is one cell of 48 plus the margins of 4.
    EXPECT_EQ(gridForWindow({300, 52}, DesignFrame).rows, 1);
    EXPECT_EQ(grid.rows, 0);
    EXPECT_EQ(grid.cells(), 0);
    EXPECT_EQ(pictureSize(grid).height(), 4);
    // A window smaller than the margins must give zero cells, not negative ones.
    EXPECT_EQ(gridForWindow({3, 2}, DesignFrame), (GridSize{0, 0}));
}

TEST(GridGeometry, CellsAreRowMajorWithTheirIconsInside)
{
    EXPECT_EQ(cellOrigin(0, 10), QPoint(2, 2));
    // Cell 13 with 10 columns is column 3 of row 1. The icon lies 4 pixels inside the cell and 8
    // while pressed, which makes the pressed icon move down and right.
    EXPECT_EQ(cellOrigin(13, 10), QPoint(3 * 48 + 2, 48 + 2));
    EXPECT_EQ(iconOrigin(13, 10), QPoint(3 * 48 + 6, 48 + 6));
    EXPECT_EQ(pressedIconOrigin(13, 10), QPoint(3 * 48 + 10, 48 + 10));
}

struct HitCase {
    const char* name;
    QPoint at;
    int cell;          // cellAt on a 10 x 2 grid
    bool frame, icon;  // strictly inside that cell's frame and icon (when a cell)
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class GridHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(GridHits, APointFindsItsCellFrameAndIcon)
{
    const HitCase& c = GetParam();
    EXPECT_EQ(cellAt(c.at, {10, 2}), c.cell);
    // With no cell there is no frame or icon to test against, so the table's last two values are
    // not looked at for -1.
    if (c.cell >= 0) {
        EXPECT_EQ(inFrame(c.at, c.cell, 10), c.frame);
        EXPECT_EQ(inIcon(c.at, c.cell, 10), c.icon);
    }
}

// Cell 1 covers x from 50 to 97. Its frame counts from 51, and its icon strictly between 54 and
// 86, so the edge pixels hit nothing. The left and top margins count as the first column and row,
// while the right margin, from 482, and the bottom one, from 98, belong to no cell.
INSTANTIATE_TEST_SUITE_P(
    Table, GridHits,
    ::testing::Values(HitCase{"LeftMarginBelongsToTheFirstColumn", {0, 20}, 0, false, false},
                      HitCase{"TopMarginBelongsToTheFirstRow", {60, 1}, 1, false, false},
                      HitCase{"FrameLeftEdgeHitsNoFrame", {50, 20}, 1, false, false},
                      HitCase{"JustInsideTheFrame", {51, 20}, 1, true, false},
                      HitCase{"IconLeftEdgeIsNoIcon", {54, 20}, 1, true, false},
                      HitCase{"JustInsideTheIcon", {55, 20}, 1, true, true},
                      HitCase{"IconRightEdgeIsNoIcon", {86, 20}, 1, true, false},
                      HitCase{"LastPixelOfTheFrame", {97, 97}, 11, true, false},
                      HitCase{"FrameRightEdgeStartsTheNextCell", {98, 20}, 2, false, false},
                      HitCase{"RightMarginIsNoCell", {482, 20}, -1, false, false},
                      HitCase{"RightMarginOfTheLastRowIsNoCell", {483, 60}, -1, false, false},
                      HitCase{"BottomMarginIsNoCell", {30, 98}, -1, false, false},
                      HitCase{"LeftOfThePictureIsNoCell", {-5, 20}, -1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridGeometry, TheRightMarginWouldOtherwiseBeTheNextRowsFirstCell)
{
    // Plain truncating arithmetic puts this point in cell 10, whose entry a
    // right click there would then delete.
    const QPoint margin(10 * 48 + 2, 20);
    // The point is 482, 20: 480 / 48 is 10 and 18 / 48 is 0, which makes 10, the first cell of the
    // second row.
    EXPECT_EQ((margin.x() - 2) / 48 + (margin.y() - 2) / 48 * 10, 10);
    EXPECT_EQ(cellAt(margin, {10, 2}), -1);
    EXPECT_EQ(cellAt({30, 2 * 48 + 2}, {10, 2}), -1);
}

TEST(GridGeometry, AGridWithoutColumnsOrRowsHasNoCells)
{
    EXPECT_EQ(cellAt({20, 20}, {0, 2}), -1);
    EXPECT_EQ(cellAt({20, 20}, {10, 0}), -1);
    EXPECT_EQ(cellAt({0, 0}, {0, 0}), -1);
    // With no columns a cell has no row or column, and working them out would divide by zero, so
    // the answer has to come first.
    EXPECT_FALSE(inFrame({20, 20}, 0, 0));
    EXPECT_FALSE(inIcon({20, 20}, 0, 0));
}

TEST(GridGeometry, TheScrollCellsHalvesMeetAt26)
{
    // The cell starts at 2, so its middle is 26. That pixel still belongs to the left half and to
    // the upper one; below it both sides are the menu.
    EXPECT_EQ(scrollZone({26, 26}), ScrollZone::Back);
    EXPECT_EQ(scrollZone({27, 26}), ScrollZone::Forward);
    EXPECT_EQ(scrollZone({3, 27}), ScrollZone::Menu);
    EXPECT_EQ(scrollZone({40, 40}), ScrollZone::Menu);
}

TEST(GridGeometry, SixteenBitPictures)
{
    // 682 columns make a picture 32740 pixels wide, under the signed 16-bit limit of 32767; 683
    // make 32788. A grid of 300 by 300 has sides of only 14404, so it is refused for both sides
    // together.
    EXPECT_TRUE(fits({682, 1}));
    EXPECT_FALSE(fits({683, 1}));
    EXPECT_FALSE(fits({300, 300}));
}

TEST(GridGeometry, AWindowWhollyOffTheScreenComesBack)
{
    const QRect screen(0, 0, 19200, 14400);
    // The right edge is at -8000 + 8055 = 55, so a strip still shows and the place is kept. At
    // -9000 it is at -945, and the window goes to the fallback place.
    EXPECT_EQ(placeOnScreen({-8000, 300, 8055, 3120}, screen, {2880, 2160}), QPoint(-8000, 300));
    EXPECT_EQ(placeOnScreen({-9000, 300, 8055, 3120}, screen, {2880, 2160}), QPoint(2880, 2160));
    EXPECT_EQ(placeOnScreen({100, 90000, 8055, 3120}, screen, {2880, 2160}), QPoint(2880, 2160));
}

TEST(GridModel, CellsShowEntriesFromTheScrollPosition)
{
    GridModel grid;
    // The model starts with 20 cells, 19 of them for entries. Scrolled to 7 they would reach entry
    // 25, which is also the last one.
    EXPECT_EQ(grid.lastShownEntry(1, 25), 19);
    EXPECT_EQ(grid.lastShownEntry(7, 25), 25);
    EXPECT_EQ(grid.entryInCell(1, 7, 25), 7);
    EXPECT_EQ(grid.entryInCell(0, 7, 25), 0);
    // Cell 3 from position 4 would be entry 6 of 5, so it is empty and gives 0, as cell 0 does.
    EXPECT_EQ(grid.entryInCell(3, 4, 5), 0);
    EXPECT_EQ(grid.entryInCell(2, 4, 5), 5);
    grid.setSize(3, 0);
    EXPECT_EQ(grid.CellCount, 0);
    EXPECT_EQ(grid.LastCell, -1);
    // The last entry lies before the first, so a loop from 1 to it runs no times.
    EXPECT_LT(grid.lastShownEntry(1, 25), 1);
}

TEST(GridModel, AKeptSizeComesBack)
{
    GridModel grid;
    grid.setSize(11, 4);
    grid.keep();
    grid.setSize(2, 1);
    grid.backToKept();
    EXPECT_EQ(grid.size(), (GridSize{11, 4}));
    // The cell count and last cell come back with the size, so they cannot stay at the shrunken
    // grid's values.
    EXPECT_EQ(grid.CellCount, 44);
    EXPECT_EQ(grid.LastCell, 43);
}

}  // namespace
