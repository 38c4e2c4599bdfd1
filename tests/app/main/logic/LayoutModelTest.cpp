/*
 * Checks the window's layout arithmetic, in twips and without a real window: what a resize, a bar
 * drag, a bar release and a reset do to a MainLayout. The layout tests start from the design or
 * from shown(), apply one or more steps and compare the resulting rectangles. A drag moves only
 * the bars and the corner box, while the trees and the list follow at the release, so the two
 * steps have tables of their own. The last form height travels beside the layout in a variable
 * that resize and reset both update. A second group checks which window places count as usable on
 * given screens and where a centred window goes.
 */
#include "app/main/logic/LayoutModel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// googletest looks PrintTo up through the type of its argument, so this one stands outside the
// unnamed namespace. With it a failed comparison shows left, top, width and height instead of raw
// bytes.
void PrintTo(const TwipsRect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

// The design after one resize at the design size: the state every run
// starts from once the window is shown (the list 102 twips inside the
// right edge, the lower tree, the list bar and the list ending at the frame).
MainLayout shown()
{
    MainLayout m = layout::designed();
    // Starting from the form's own height makes this a resize without a change of height. It still
    // alters the layout: the list shrinks from the design's 4635 by 4905 to 4503 by 4860.
    int last = m.formHeight;
    layout::resize(m, last);
    return m;
}

// The expected values are worked out from the form and the frame. The list's width is 7635 - 3030
// - 102 = 4503, its height 5790 - 930 = 4860, and the lower tree's height 5790 - 1680 = 4110. In
// the design the list and the lower tree both end at 5835, 45 twips below the frame's top, which
// is why their heights drop here.
TEST(LayoutModelTest, FirstResizeFitsTheDesignToTheWindow)
{
    const MainLayout m = shown();
    EXPECT_EQ(m.list, (TwipsRect{3030, 930, 4503, 4860}));
    EXPECT_EQ(m.listBar, (TwipsRect{2850, 930, 165, 4860}));
    EXPECT_EQ(m.tree1, (TwipsRect{60, 1680, 2775, 4110}));
    EXPECT_EQ(m.frame, (TwipsRect{30, 5790, 7605, 885}));
    // Untouched by a resize.
    const MainLayout d = layout::designed();
    EXPECT_EQ(m.tree2, d.tree2);
    EXPECT_EQ(m.treeBar, d.treeBar);
    EXPECT_EQ(m.corner, d.corner);
}

// width and height are the new size of the form, not a change to it. The rectangles are complete
// expected results, so a part that must stay where it is appears with its old numbers.
struct ResizeCase {
    const char* name;
    int width, height;
    TwipsRect frame, list, listBar, tree1;
};
// Without this googletest would print a case as its raw bytes, pointer included, and the text
// could differ from run to run.
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

// The name of a row becomes part of its test's name through the lambda at the end of the table, so
// names must be unique within a table and keep to letters and digits.
class ResizeTable : public ::testing::TestWithParam<ResizeCase> {};

// Follows the order a caller has to keep: the new size is written into the layout first, then
// resize is called with the height from before.
TEST_P(ResizeTable, MovesTheFrameAndStretchesWhatEndsAtIt)
{
    const ResizeCase& c = GetParam();
    MainLayout m = shown();
    const MainLayout before = m;
    // Must be read before formHeight is overwritten below, because resize expects the previous
    // height here.
    int last = m.formHeight;
    m.formWidth = c.width;
    m.formHeight = c.height;
    layout::resize(m, last);

    // resize writes the new height back through its second argument, so the next call starts from
    // the right one.
    EXPECT_EQ(last, c.height);
    EXPECT_EQ(m.frame, c.frame);
    EXPECT_EQ(m.list, c.list);
    EXPECT_EQ(m.listBar, c.listBar);
    EXPECT_EQ(m.tree1, c.tree1);
    // Neither the upper tree nor the bars' places ever follow a resize.
    EXPECT_EQ(m.tree2, before.tree2);
    EXPECT_EQ(m.treeBar, before.treeBar);
    EXPECT_EQ(m.corner, before.corner);
}

// The rows follow from a few sums: the frame's top is the form's height minus 900, the list's
// width is the form's width minus 3030 and 102, and the other heights are the frame's top minus
// the part's own top. For "Taller" that gives 8690 - 900 = 7790, a list height of 7790 - 930 =
// 6860 and a lower tree height of 7790 - 1680 = 6110. The frame keeps its width of 7605 even when
// the form widens to 9635.
INSTANTIATE_TEST_SUITE_P(LayoutModel, ResizeTable,
                         ::testing::Values(ResizeCase{"Taller",
                                                      7635,
                                                      8690,
                                                      {30, 7790, 7605, 885},
                                                      {3030, 930, 4503, 6860},
                                                      {2850, 930, 165, 6860},
                                                      {60, 1680, 2775, 6110}},
                                           ResizeCase{"Shorter",
                                                      7635,
                                                      5690,
                                                      {30, 4790, 7605, 885},
                                                      {3030, 930, 4503, 3860},
                                                      {2850, 930, 165, 3860},
                                                      {60, 1680, 2775, 3110}},
                                           ResizeCase{"Wider",
                                                      9635,
                                                      6690,
                                                      {30, 5790, 7605, 885},
                                                      {3030, 930, 6503, 4860},
                                                      {2850, 930, 165, 4860},
                                                      {60, 1680, 2775, 4110}},
                                           ResizeCase{"Narrower",
                                                      5000,
                                                      6690,
                                                      {30, 5790, 7605, 885},
                                                      {3030, 930, 1868, 4860},
                                                      {2850, 930, 165, 4860},
                                                      {60, 1680, 2775, 4110}},
                                           // The list's width would be -132: it becomes 0 and keeps its place.
                                           ResizeCase{"TooNarrowForTheList",
                                                      3000,
                                                      6690,
                                                      {30, 5790, 7605, 885},
                                                      {3030, 930, 0, 4860},
                                                      {2850, 930, 165, 4860},
                                                      {60, 1680, 2775, 4110}},
                                           // Exactly one twip of list left.
                                           ResizeCase{"OneTwipOfList",
                                                      3133,
                                                      6690,
                                                      {30, 5790, 7605, 885},
                                                      {3030, 930, 1, 4860},
                                                      {2850, 930, 165, 4860},
                                                      {60, 1680, 2775, 4110}},
                                           // The frame rises above the list's top: the list gets height 0, the
                                           // list bar and the lower tree refuse their negative heights.
                                           ResizeCase{"TooLowForAnything",
                                                      7635,
                                                      1500,
                                                      {30, 600, 7605, 885},
                                                      {3030, 930, 4503, 0},
                                                      {2850, 930, 165, 4860},
                                                      {60, 1680, 2775, 4110}},
                                           // Between the two: the list bar still fits, the lower tree does not.
                                           ResizeCase{"TooLowForTheLowerTree",
                                                      7635,
                                                      2500,
                                                      {30, 1600, 7605, 885},
                                                      {3030, 930, 4503, 670},
                                                      {2850, 930, 165, 670},
                                                      {60, 1680, 2775, 4110}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tiny size drives the sums below zero: the list's width would be 2400 - 3132 = -732 and the
// frame's top is 405 - 900 = -495. The list drops to 0 and the other parts keep their old heights,
// and none of that may survive the return to the earlier size.
TEST(LayoutModelTest, MinimizeAndRestoreLeaveTheLayoutAsItWas)
{
    MainLayout m = shown();
    int last = m.formHeight;
    // A height other than the design's, so that a restore which merely fell back to the design
    // values would fail the comparison at the end.
    m.formHeight = 8000;
    layout::resize(m, last);
    const MainLayout before = m;

    // A minimized window reports a tiny height.
    m.formWidth = 2400;
    m.formHeight = 405;
    // The same variable runs through all the calls. After this one it holds 405, and the restoring
    // resize has to work from there.
    layout::resize(m, last);
    m.formWidth = before.formWidth;
    m.formHeight = before.formHeight;
    layout::resize(m, last);
    EXPECT_EQ(m, before);
}

// x and y are distances from the bar's present place, not positions. The tree bar's test reads
// only y and the list bar's only x; the corner's test uses both.
struct DragCase {
    const char* name;
    int x, y;
    bool moves;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Bounds of the shown layout: tree bar 870 < top < 5790 (from 1500),
// list bar 60 < left < 7635 (from 2850).
class TreeBarDragTable : public ::testing::TestWithParam<DragCase> {};

// The return value tells whether the drag was accepted. A refused drag must leave the layout
// exactly as it was; the bar is not moved to the nearest allowed place.
TEST_P(TreeBarDragTable, MovesInsideItsBoundsOnly)
{
    const DragCase& c = GetParam();
    MainLayout m = shown();
    const MainLayout before = m;
    EXPECT_EQ(layout::dragTreeBar(m, c.y), c.moves);
    MainLayout want = before;
    // Only the bar and the corner box move. The trees and the list keep their old rectangles until
    // the release, and comparing whole layouts proves that nothing else changed.
    if (c.moves) {
        want.treeBar.top += c.y;
        want.corner.top += c.y;
    }
    EXPECT_EQ(m, want);
}

// Both bounds are exclusive, so each is tried from its two sides. Starting at 1500, -630 lands on
// 870 and is refused while -629 gives 871; at the other end 4290 lands on 5790 and is refused
// while 4289 gives 5789.
INSTANTIATE_TEST_SUITE_P(LayoutModel, TreeBarDragTable,
                         ::testing::Values(DragCase{"Down", 0, 300, true}, DragCase{"Up", 0, -300, true},
                                           DragCase{"OntoTheUpperTreesTop", 0, -630, false},
                                           DragCase{"JustBelowTheUpperTreesTop", 0, -629, true},
                                           DragCase{"OntoTheFrame", 0, 4290, false},
                                           DragCase{"JustAboveTheFrame", 0, 4289, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class ListBarDragTable : public ::testing::TestWithParam<DragCase> {};

// The same rule as for the tree bar, applied to the left edge: the corner box moves sideways with
// the list bar and keeps its top.
TEST_P(ListBarDragTable, MovesInsideItsBoundsOnly)
{
    const DragCase& c = GetParam();
    MainLayout m = shown();
    const MainLayout before = m;
    EXPECT_EQ(layout::dragListBar(m, c.x), c.moves);
    MainLayout want = before;
    if (c.moves) {
        want.listBar.left += c.x;
        want.corner.left += c.x;
    }
    EXPECT_EQ(m, want);
}

// From 2850, -2790 lands on 60 and is refused while -2789 gives 61; 4785 lands on 7635 and is
// refused while 4784 gives 7634. The right-hand limit is the form's width, not the list's right
// edge at 7533, so a drag may end beyond the list and leave the correction to the release.
INSTANTIATE_TEST_SUITE_P(LayoutModel, ListBarDragTable,
                         ::testing::Values(DragCase{"Right", 1000, 0, true}, DragCase{"Left", -1000, 0, true},
                                           DragCase{"OntoTheTreesLeft", -2790, 0, false},
                                           DragCase{"JustRightOfTheTreesLeft", -2789, 0, true},
                                           DragCase{"OntoTheWindowsWidth", 4785, 0, false},
                                           DragCase{"JustInsideTheWindow", 4784, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CornerDragTable : public ::testing::TestWithParam<DragCase> {};

// Both directions have to be within bounds before anything moves. If one is refused, the other bar
// stays put too, even when its own distance would be allowed.
TEST_P(CornerDragTable, MovesBothBarsOrNothing)
{
    const DragCase& c = GetParam();
    MainLayout m = shown();
    const MainLayout before = m;
    EXPECT_EQ(layout::dragCorner(m, c.x, c.y), c.moves);
    MainLayout want = before;
    if (c.moves) {
        want.listBar.left += c.x;
        want.treeBar.top += c.y;
        want.corner.left += c.x;
        want.corner.top += c.y;
    }
    EXPECT_EQ(m, want);
}

// "Diagonal" takes both bars to their last allowed places at once, 2850 - 2789 = 61 and 1500 +
// 4289 = 5789. "XOutside" and "YOutside" pair one refused distance with a harmless 100 in the
// other direction, which would show up if the bars were moved one by one.
INSTANTIATE_TEST_SUITE_P(LayoutModel, CornerDragTable,
                         ::testing::Values(DragCase{"Both", 1000, 500, true}, DragCase{"Diagonal", -2789, 4289, true},
                                           DragCase{"XOutside", -2790, 100, false},
                                           DragCase{"YOutside", 100, -630, false},
                                           DragCase{"XBeyondTheWindow", 4785, 0, false},
                                           DragCase{"YOntoTheFrame", 0, 4290, false}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Bar { Tree, List, Corner };

// A case sets up a bar by a drag or by direct placement, then lists what the release must leave
// behind. In the rectangles tree1 is the lower tree and tree2 the upper one.
struct ReleaseCase {
    const char* name;
    Bar bar;
    int x, y;          // the drag before the release (through the drag rules)
    int placeTreeBar;  // instead of a drag: put the tree bar's top here (0: no)
    int placeListBar;  // ... the list bar's left
    TwipsRect treeBar, listBar, corner, tree1, tree2, list;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseTable : public ::testing::TestWithParam<ReleaseCase> {};

// A release reads where the bars stand and fits the trees and the list to them, correcting a bar
// that went too far. This test puts the bar in place, calls the matching release and compares
// every rectangle of the layout.
TEST_P(ReleaseTable, TheTreesAndTheListFollowTheBars)
{
    const ReleaseCase& c = GetParam();
    MainLayout m = shown();
    // Writing the place directly goes round the drag bounds, which is the point: 800 lies above
    // the limit of 870 and no drag could reach it. The corner box is not moved along, so the
    // release has to bring it to the bar.
    if (c.placeTreeBar)
        m.treeBar.top = c.placeTreeBar;
    if (c.placeListBar)
        m.listBar.left = c.placeListBar;
    switch (c.bar) {
    case Bar::Tree:
        // The placed rows have a distance of 0 and must skip the drag: from 800 even a drag of 0
        // would end outside the bounds, be refused and fail the assertion.
        if (c.y) {
            ASSERT_TRUE(layout::dragTreeBar(m, c.y));
        }
        layout::releaseTreeBar(m);
        break;
    case Bar::List:
        if (c.x) {
            ASSERT_TRUE(layout::dragListBar(m, c.x));
        }
        layout::releaseListBar(m);
        break;
    case Bar::Corner:
        // No check for 0 is needed, since the corner rows all drag, and a distance of 0 in one
        // direction leaves that bar at its valid starting place.
        ASSERT_TRUE(layout::dragCorner(m, c.x, c.y));
        layout::releaseCorner(m);
        break;
    }
    EXPECT_EQ(m.treeBar, c.treeBar);
    EXPECT_EQ(m.listBar, c.listBar);
    EXPECT_EQ(m.corner, c.corner);
    EXPECT_EQ(m.tree1, c.tree1);
    EXPECT_EQ(m.tree2, c.tree2);
    EXPECT_EQ(m.list, c.list);
    // The frame is the fixed lower limit for the trees and the list; a release fits them to it and
    // leaves it alone.
    EXPECT_EQ(m.frame, shown().frame);
    // Checked apart from the expected rectangles, so that a row written with a negative size fails
    // as well.
    for (const TwipsRect& r : {m.tree1, m.tree2, m.list}) {
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
}

// After a tree bar release the lower tree starts at the bar's bottom and ends at the frame, and
// the upper tree ends at the bar's top. For "TreeBarDown" the bar is at 2000, so the lower tree
// starts at 2000 + 165 = 2165 with height 5790 - 2165 = 3625, and the upper tree gets 2000 - 870 =
// 1130. After a list bar release the trees and the tree bar get the width from 60 to the bar, and
// the list runs from the bar to 7533: for "ListBarRight", 3850 - 60 = 3790 and 7533 - 4015 = 3518.
INSTANTIATE_TEST_SUITE_P(LayoutModel, ReleaseTable,
                         ::testing::Values(ReleaseCase{"TreeBarDown",
                                                       Bar::Tree,
                                                       0,
                                                       500,
                                                       0,
                                                       0,
                                                       {30, 2000, 2835, 165},
                                                       {2850, 930, 165, 4860},
                                                       {2850, 1970, 195, 315},
                                                       {60, 2165, 2775, 3625},
                                                       {60, 870, 2835, 1130},
                                                       {3030, 930, 4503, 4860}},
                                           ReleaseCase{"TreeBarUpToTheTop",
                                                       Bar::Tree,
                                                       0,
                                                       -629,
                                                       0,
                                                       0,
                                                       {30, 871, 2835, 165},
                                                       {2850, 930, 165, 4860},
                                                       {2850, 841, 195, 315},
                                                       {60, 1036, 2775, 4754},
                                                       {60, 870, 2835, 1},
                                                       {3030, 930, 4503, 4860}},
                                           // The bar's bottom edge below the lower tree's bottom: the bar goes
                                           // onto the frame, the lower tree is left with height 0 there, the
                                           // upper tree keeps the height the release point gave it.
                                           ReleaseCase{"TreeBarPastTheLowerTree",
                                                       Bar::Tree,
                                                       0,
                                                       4200,
                                                       0,
                                                       0,
                                                       {30, 5625, 2835, 165},
                                                       {2850, 930, 165, 4860},
                                                       {2850, 5475, 195, 315},
                                                       {60, 5790, 2775, 0},
                                                       {60, 870, 2835, 4830},
                                                       {3030, 930, 4503, 4860}},
                                           // Above the upper tree's top (as a settings file can leave it): the
                                           // bar is put 10 twips below it.
                                           ReleaseCase{"TreeBarAboveTheUpperTree",
                                                       Bar::Tree,
                                                       0,
                                                       0,
                                                       800,
                                                       0,
                                                       {30, 880, 2835, 165},
                                                       {2850, 930, 165, 4860},
                                                       {2850, 880, 195, 315},
                                                       {60, 1045, 2775, 4745},
                                                       {60, 870, 2835, 10},
                                                       {3030, 930, 4503, 4860}},
                                           ReleaseCase{"ListBarRight",
                                                       Bar::List,
                                                       1000,
                                                       0,
                                                       0,
                                                       0,
                                                       {30, 1500, 3790, 165},
                                                       {3850, 930, 165, 4860},
                                                       {3850, 1470, 195, 315},
                                                       {60, 1680, 3790, 4110},
                                                       {60, 870, 3790, 675},
                                                       {4015, 930, 3518, 4860}},
                                           ReleaseCase{"ListBarLeft",
                                                       Bar::List,
                                                       -2000,
                                                       0,
                                                       0,
                                                       0,
                                                       {30, 1500, 790, 165},
                                                       {850, 930, 165, 4860},
                                                       {850, 1470, 195, 315},
                                                       {60, 1680, 790, 4110},
                                                       {60, 870, 790, 675},
                                                       {1015, 930, 6518, 4860}},
                                           // Past the list's right edge: the bar's right edge is put there and
                                           // the list gets width 0.
                                           ReleaseCase{"ListBarPastTheList",
                                                       Bar::List,
                                                       4700,
                                                       0,
                                                       0,
                                                       0,
                                                       {30, 1500, 7308, 165},
                                                       {7368, 930, 165, 4860},
                                                       {7338, 1470, 195, 315},
                                                       {60, 1680, 7308, 4110},
                                                       {60, 870, 7308, 675},
                                                       {7533, 930, 0, 4860}},
                                           ReleaseCase{"ListBarLeftOfTheTrees",
                                                       Bar::List,
                                                       0,
                                                       0,
                                                       0,
                                                       40,
                                                       {30, 1500, 10, 165},
                                                       {70, 930, 165, 4860},
                                                       {70, 1470, 195, 315},
                                                       {60, 1680, 10, 4110},
                                                       {60, 870, 10, 675},
                                                       {235, 930, 7298, 4860}},
                                           ReleaseCase{"CornerBoth",
                                                       Bar::Corner,
                                                       1000,
                                                       500,
                                                       0,
                                                       0,
                                                       {30, 2000, 3790, 165},
                                                       {3850, 930, 165, 4860},
                                                       {3850, 1970, 195, 315},
                                                       {60, 2165, 3790, 3625},
                                                       {60, 870, 3790, 1130},
                                                       {4015, 930, 3518, 4860}},
                                           // The corner box is taller than the bar: its own bottom edge decides,
                                           // so a release that leaves the tree bar's edge 25 twips above the
                                           // lower tree's bottom still puts the bar onto the frame.
                                           // (The list-bar steps run as well and fit the trees to the list bar.)
                                           ReleaseCase{"CornerPastTheLowerTree",
                                                       Bar::Corner,
                                                       0,
                                                       4100,
                                                       0,
                                                       0,
                                                       {30, 5625, 2790, 165},
                                                       {2850, 930, 165, 4860},
                                                       {2850, 5475, 195, 315},
                                                       {60, 5790, 2790, 0},
                                                       {60, 870, 2790, 4730},
                                                       {3015, 930, 4518, 4860}},
                                           ReleaseCase{"TreeBarAtTheSamePlace",
                                                       Bar::Tree,
                                                       0,
                                                       4100,
                                                       0,
                                                       0,
                                                       {30, 5600, 2835, 165},
                                                       {2850, 930, 165, 4860},
                                                       {2850, 5570, 195, 315},
                                                       {60, 5765, 2775, 25},
                                                       {60, 870, 2835, 4730},
                                                       {3030, 930, 4503, 4860}},
                                           // The corner box is wider than the bar: its own right edge decides, so
                                           // a release that leaves the list bar 18 twips inside the list still
                                           // puts the bar at the list's right edge. (The tree-bar steps run as
                                           // well and fit the trees to the tree bar.)
                                           ReleaseCase{"CornerPastTheList",
                                                       Bar::Corner,
                                                       4500,
                                                       0,
                                                       0,
                                                       0,
                                                       {30, 1500, 7308, 165},
                                                       {7368, 930, 165, 4860},
                                                       {7338, 1470, 195, 315},
                                                       {60, 1665, 7308, 4125},
                                                       {60, 870, 7308, 630},
                                                       {7533, 930, 0, 4860}}),
                         [](const auto& info) { return std::string(info.param.name); });

// width and height are the form's size just before the reset. A bar distance of 0 means that this
// bar is not touched.
struct ResetCase {
    const char* name;
    int width, height;  // a resize before the reset
    int treeBarY, listBarX;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ResetTable : public ::testing::TestWithParam<ResetCase> {};

// Whatever the bars and the form went through, a reset must give exactly the design, including the
// form's own size and the last height.
TEST_P(ResetTable, GivesTheDesignBack)
{
    const ResetCase& c = GetParam();
    // Taken from a fresh design rather than from m, so the record holds the values from before any
    // fitting to the window.
    const MainWindowLayout design = layout::record(layout::designed());
    MainLayout m = shown();
    int last = m.formHeight;
    if (c.treeBarY) {
        layout::dragTreeBar(m, c.treeBarY);
        layout::releaseTreeBar(m);
    }
    if (c.listBarX) {
        layout::dragListBar(m, c.listBarX);
        layout::releaseListBar(m);
    }
    m.formWidth = c.width;
    m.formHeight = c.height;
    // Comes after the bar moves so that the reset meets a layout in which both the bars and the
    // form's size have changed.
    layout::resize(m, last);

    layout::reset(m, last, design);
    // The design values themselves, though they do not fit the window (the
    // list reaches past its right edge); the next resize fits them.
    EXPECT_EQ(m, layout::designed());
    // The reset also puts the last height back to the design's. If it kept the old one, the next
    // resize would start from a height the layout no longer has.
    EXPECT_EQ(last, 6690);
    layout::resize(m, last);
    // Fitting the reset layout gives the same state as the first showing, so no trace of the
    // earlier moves is left.
    EXPECT_EQ(m, shown());
}

// "Tiny" brings the frame's top to 900 - 900 = 0, where nothing fits above it. "BarsMoved" uses
// distances that the release has to correct: the tree bar goes to 5700 and is put back to 5625,
// the list bar goes to 7550 and is put back to 7368.
INSTANTIATE_TEST_SUITE_P(LayoutModel, ResetTable,
                         ::testing::Values(ResetCase{"Untouched", 7635, 6690, 0, 0},
                                           ResetCase{"Larger", 12000, 9000, 0, 0}, ResetCase{"Tiny", 2000, 900, 0, 0},
                                           ResetCase{"BarsMoved", 7635, 6690, 4200, 4700},
                                           ResetCase{"BarsMovedAndLarger", 11000, 8000, -600, -2700}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the design numbers themselves. The reset tests compare the design with itself and would not
// notice if one of its values changed.
TEST(LayoutModelTest, DesignRecordHoldsWhatTheResetPutsBack)
{
    const MainWindowLayout d = layout::record(layout::designed());
    // The list's design width of 4635 reaches 3030 + 4635 = 7665, 30 twips beyond the form's 7635,
    // and its height of 4905 ends below the frame's top at 5790. The record must keep these values
    // unfitted.
    const MainWindowLayout want{7635, 6690, 1500, 2835, 2850, 4905, 1470, 2850, 1680, 60,   2775,
                                4155, 870,  60,   2835, 675,  930,  3030, 4635, 4905, 5790, 30};
    EXPECT_EQ(d, want);
}

}  // namespace

namespace {

// Each place is tried against one screen and against two side by side, since a place on the second
// screen stops being usable once that screen is gone.
TEST(WindowPlace, AWindowIsUsableWhenLargeEnoughAndItsTopEdgeIsOnAScreen)
{
    // The second screen starts where the first ends, at 19200, so a window with its left edge at
    // 30000 is visible only when both are present.
    const std::vector<TwipsRect> one = {{0, 0, 19200, 10800}};
    const std::vector<TwipsRect> two = {{0, 0, 19200, 10800}, {19200, 0, 19200, 10800}};
    const struct {
        const char* what;
        TwipsRect window;
        bool onOne;
        bool onTwo;
    } cases[] = {
        {"the design place", {1000, 2000, 7635, 6690}, true, true},
        {"height 0", {1000, 2000, 7635, 0}, false, false},
        {"height 400", {1000, 2000, 7635, 400}, false, false},
        {"width 400", {1000, 2000, 400, 6690}, false, false},
        {"the smallest usable", {1000, 2000, layout::MinUsableWidth, layout::MinUsableHeight}, true, true},
        {"left 30000", {30000, 2000, 7635, 6690}, false, true},
        {"top 30000", {1000, 30000, 7635, 6690}, false, false},
        {"beyond both screens", {40000, 2000, 7635, 6690}, false, false},
        {"top above the screen", {1000, -400, 7635, 6690}, false, false},
        {"top at the bottom edge", {1000, 10700, 7635, 6690}, false, false},
        {"mostly left of the screen", {-6000, 0, 7635, 6690}, true, true},
        {"only a sliver on the screen", {-7000, 0, 7635, 6690}, false, false},
        {"larger than the screen", {0, 0, 30000, 20000}, true, true},
    };
    // The text after each check names the failing row, as all rows share one test.
    for (const auto& c : cases) {
        EXPECT_EQ(layout::isUsablePlace(c.window, one), c.onOne) << c.what;
        EXPECT_EQ(layout::isUsablePlace(c.window, two), c.onTwo) << c.what;
    }
    // With no screens at all, no place is usable, not even one of the design's size.
    EXPECT_FALSE(layout::isUsablePlace({0, 0, 7635, 6690}, {}));
}

TEST(WindowPlace, CentredOnTheScreenAndNeverAboveOrLeftOfIt)
{
    // Half the free space goes on each side, rounded down: (19200 - 7635) / 2 = 5782 and (10800 -
    // 6690) / 2 = 2055.
    EXPECT_EQ(layout::centredOn(7635, 6690, {0, 0, 19200, 10800}), (TwipsRect{5782, 2055, 7635, 6690}));
    // The screen's own origin is added: 19200 + (9600 - 7635) / 2 = 20182 and 300 + (7200 - 6690)
    // / 2 = 555.
    EXPECT_EQ(layout::centredOn(7635, 6690, {19200, 300, 9600, 7200}), (TwipsRect{20182, 555, 7635, 6690}));
    // Centring would give -5400 and -4600 here. The window is held at the screen's left and top
    // edges instead and keeps its full size.
    EXPECT_EQ(layout::centredOn(30000, 20000, {0, 0, 19200, 10800}), (TwipsRect{0, 0, 30000, 20000}));
}

}  // namespace
