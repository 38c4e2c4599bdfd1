/*
 * Checks the main window's geometry in three ways: resizing the form, dragging the separator bars,
 * and resetting the layout. Each test starts the window through the fixture and drives it by
 * setters, direct handler calls or real mouse events. It then compares the controls' positions in
 * twips with fixed numbers or with a layout snapshot taken beforehand. The bar tests rely on a
 * press setting a dragging flag, moves shifting only the bars, and the release refitting the
 * panes, so the order of calls matters.
 */
#include "MainWindowFixture.h"

#include "platform/ui/KeyCodes.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

const QString ResetQuestion = QStringLiteral("サイズが初期値に戻ります。\rリフォームしてもよろしいですか？");

// The order left, top, width, height matches the brace lists in the tests, so one comparison
// covers all four values.
TwipsRect rectOf(const ui::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

class LayoutWindow : public MainWindowTest {};

// One form size and the geometry it must give; list holds left, top, width and height in twips.
struct ResizeCase {
    const char* name;
    int width, height;
    int frameTop;
    TwipsRect list;
    int listBarHeight, tree1Height;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages,
// so it must stay in the same namespace as the struct.
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class WindowResize : public LayoutWindow, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowResize, MovesTheFrameAndStretchesTheListAndTheLowerTree)
{
    const ResizeCase& c = GetParam();
    start();
    form.setWidth(c.width);
    form.setHeight(c.height);
    EXPECT_EQ(form.Frame1.Top(), c.frameTop);
    EXPECT_EQ(rectOf(form.ListView1), c.list);
    EXPECT_EQ(form.TreeViewListViewSeparatorLine.Height(), c.listBarHeight);
    EXPECT_EQ(form.TreeView1.Height(), c.tree1Height);
    EXPECT_EQ(form.LastFormHeight, c.height);
    // Neither the upper tree nor the bars' places follow.
    EXPECT_EQ(rectOf(form.TreeView2), (TwipsRect{60, 870, 2835, 675}));
    EXPECT_EQ(rectOf(form.TreeViewSeparatorLine), (TwipsRect{30, 1500, 2835, 165}));
    EXPECT_EQ(form.TreeViewListViewSeparatorLine.Left(), 2850);
}

// The frame's top is the form height less 900, and the list ends at the frame: for Taller, 8690 -
// 900 = 7790 and 7790 - 930 = 6860. The list's width is the form width less 3132 (7635 - 3132 =
// 4503), and the lower tree is 750 shorter than the list bar. In the last case 600 - 930 and 3000
// - 3132 are negative, so the list shrinks to 0 by 0.
INSTANTIATE_TEST_SUITE_P(
    Layout, WindowResize,
    ::testing::Values(ResizeCase{"Taller", 7635, 8690, 7790, {3030, 930, 4503, 6860}, 6860, 6110},
                      ResizeCase{"ShorterAndWider", 9635, 5690, 4790, {3030, 930, 6503, 3860}, 3860, 3110},
                      // The width comes first and fits everything to the design height; the
                      // height then leaves the list bar and the lower tree as they were,
                      // since they refuse the negative heights.
                      ResizeCase{"TooSmallForTheList", 3000, 1500, 600, {3030, 930, 0, 0}, 4860, 4110}),
    [](const auto& info) { return std::string(info.param.name); });

// Button and flag rules of the three bars: only a left press starts a drag,
// only moves with exactly the left button held move a bar, the list bar
// ends on any release, the others only on a left one.
TEST_F(LayoutWindow, OnlyTheLeftButtonDragsAndTheListBarEndsOnAnyRelease)
{
    start();
    form.TreeViewSeparatorLine_MouseDown(ui::vbRightButton, 0, 0, 0);
    EXPECT_FALSE(form.TreeSeparatorDragging);
    form.TreeViewSeparatorLine_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.TreeViewSeparatorLine_MouseMove(ui::vbLeftButton | ui::vbRightButton, 0, 0, 300);
    EXPECT_EQ(form.TreeViewSeparatorLine.Top(), 1500);
    // The move's y counts from the bar's own top, so 1500 + 300 = 1800; the corner piece keeps 30
    // above the bar, at 1770.
    form.TreeViewSeparatorLine_MouseMove(ui::vbLeftButton, 0, 0, 300);
    EXPECT_EQ(form.TreeViewSeparatorLine.Top(), 1800);
    EXPECT_EQ(form.TreeViewListViewSeparatorLine2.Top(), 1770);
    // The trees follow only on release.
    EXPECT_EQ(form.TreeView2.Height(), 675);
    form.TreeViewSeparatorLine_MouseUp(ui::vbRightButton, 0, 0, 0);
    EXPECT_TRUE(form.TreeSeparatorDragging);
    EXPECT_EQ(form.TreeView2.Height(), 675);
    form.TreeViewSeparatorLine_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_FALSE(form.TreeSeparatorDragging);
    // The upper tree now reaches from its top at 870 to the bar: 1800 - 870 = 930.
    EXPECT_EQ(form.TreeView2.Height(), 930);

    form.TreeViewListViewSeparatorLine_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.TreeViewListViewSeparatorLine_MouseMove(ui::vbLeftButton, 0, 500, 0);
    form.TreeViewListViewSeparatorLine_MouseUp(ui::vbRightButton, 0, 0, 0);
    EXPECT_FALSE(form.ListSeparatorDragging);
    // The bar went from 2850 to 3350. The lower tree starts at 60, which leaves it 3290 wide, and
    // the list begins 165 to the right of the bar's left edge, at 3515.
    EXPECT_EQ(form.TreeView1.Width(), 3290);
    EXPECT_EQ(form.ListView1.Left(), 3515);

    form.TreeViewListViewSeparatorLine2_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.TreeViewListViewSeparatorLine2_MouseUp(ui::vbMiddleButton, 0, 0, 0);
    // The corner drag stays armed here, so the stray release below also shows that the tree bar's
    // handler goes by its own flag.
    EXPECT_TRUE(form.CornerSeparatorDragging);
    // A release without a press changes nothing.
    const MainLayout before = form.currentLayout();
    form.TreeViewSeparatorLine_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(form.currentLayout(), before);
}

TEST_F(LayoutWindow, DraggingTheTreeBarWithTheMouse)
{
    start();
    form.Show();
    QWindow* window = form.window()->windowHandle();
    // The mouse events go to the native window, which has to be on screen before they are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const MainLayout before = form.currentLayout();

    QWidget* bar = form.TreeViewSeparatorLine.widget();
    // The point is mapped to window coordinates because the events are sent to the window, not to
    // the bar.
    const QPoint press = bar->mapTo(form.window(), QPoint(20, 5));
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    EXPECT_TRUE(form.TreeSeparatorDragging);
    // The bar's top goes to the pointer's place on it: 45 pixels down.
    QTest::mouseMove(window, press + QPoint(0, 40));
    // The press was 5 pixels below the bar's top and the pointer moved 40 further; at 15 twips a
    // pixel, 45 pixels make 675 twips.
    EXPECT_EQ(form.TreeViewSeparatorLine.Top(), before.treeBar.top + 45 * 15);
    EXPECT_EQ(form.TreeView2.Height(), before.tree2.height);
    QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(0, 40));

    const int barTop = before.treeBar.top + 675;
    EXPECT_FALSE(form.TreeSeparatorDragging);
    EXPECT_EQ(form.TreeViewListViewSeparatorLine2.Top(), before.corner.top + 675);
    EXPECT_EQ(form.TreeView2.Height(), barTop - before.tree2.top);
    EXPECT_EQ(form.TreeView1.Top(), barTop + 165);
    // The lower tree's bottom edge stays where it was.
    EXPECT_EQ(form.TreeView1.Top() + form.TreeView1.Height(), before.tree1.top + before.tree1.height);
    EXPECT_EQ(rectOf(form.ListView1), before.list);
}

struct ResetCase {
    const char* name;
    // The message box button the user picks; any value but vbOK must leave the layout alone.
    int answer;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class LayoutReset : public LayoutWindow, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(LayoutReset, PutsTheDesignBackAtThePresentPlaceOrChangesNothing)
{
    const bool ok = GetParam().answer == ui::vbOK;
    start();
    state.SoundOn = true;
    form.setLeft(400);
    form.setTop(500);
    form.setWidth(10000);
    form.setHeight(9000);
    // The corner drag moves both separators, so the snapshot taken below differs from the design
    // in more than the form's size.
    form.TreeViewListViewSeparatorLine2_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.TreeViewListViewSeparatorLine2_MouseMove(ui::vbLeftButton, 0, 900, 1200);
    form.TreeViewListViewSeparatorLine2_MouseUp(ui::vbLeftButton, 0, 0, 0);
    form.setBackColor(0x123456);
    const MainLayout before = form.currentLayout();

    form.reformicon_Mousedown(0, 0, 0, 0);
    EXPECT_FALSE(form.reformicon.Visible());
    // The expectation has to be set before the release, since it is the release that asks the
    // question.
    dialogs.expectMsgBox(ResetQuestion, GetParam().answer)
        .withStyle(ui::vbOKCancel | ui::vbQuestion)
        .withTitle(QStringLiteral("表示サイズエラーを修復する"));
    form.reformicon_MouseUp(0, 0, 0, 0);

    EXPECT_TRUE(form.reformicon.Visible());
    // The sound plays once whichever answer is given.
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    if (ok) {
        EXPECT_EQ(form.currentLayout(), layout::designed());
        EXPECT_EQ(form.LastFormHeight, 6690);
    } else {
        EXPECT_EQ(form.currentLayout(), before);
    }
    // The form's place and its colour survive both answers, and neither answer writes the settings
    // file.
    EXPECT_EQ(form.Left(), 400);
    EXPECT_EQ(form.Top(), 500);
    EXPECT_EQ(form.BackColor(), 0x123456u);
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\tavo\\tavo.ini")));
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutReset,
                         ::testing::Values(ResetCase{"Ok", ui::vbOK}, ResetCase{"Cancel", ui::vbCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
