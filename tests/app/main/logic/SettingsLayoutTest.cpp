/*
 * Checks two steps between the settings file and the main window. One takes a resized and dragged
 * layout model through the layout records and back, and expects an equal model. The other hands
 * refusedSettingsRecord() settings with a few odd values and expects the number of the first
 * record the window refuses, or 0 when it takes them all.
 */
#include "app/main/logic/LayoutModel.h"
#include "app/main/logic/SettingsLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(SettingsLayoutTest, TheLayoutRecordsRoundTripThroughTheModel)
{
    MainLayout m = layout::designed();
    // The old height is read before formHeight is overwritten, because resize() takes it beside
    // the new size held in m.
    int last = m.formHeight;
    m.formWidth = 9000;
    m.formHeight = 8000;
    layout::resize(m, last);
    layout::dragCorner(m, 700, 900);
    layout::releaseCorner(m);

    Settings s;
    s.Layout = layout::record(m);
    EXPECT_EQ(s.Layout.FormWidth, 9000);
    EXPECT_EQ(s.Layout.FormHeight, 8000);
    EXPECT_EQ(s.Layout.TreeViewSeparatorLineTop, m.treeBar.top);
    EXPECT_EQ(s.Layout.ListView1Width, m.list.width);
    EXPECT_EQ(s.Layout.Frame1Top, m.frame.top);

    // What the file does not keep stays as the window has it: the bars'
    // other sides, the frame's size.
    MainLayout back = layout::designed();
    // Apart from the outer size, back is still as designed, so the places moved by the drag can
    // reach it only through the records.
    back.formWidth = 9000;
    back.formHeight = 8000;
    layout::apply(back, s.Layout);
    EXPECT_EQ(back, m);
}

struct RefusalCase {
    const char* name;
    std::function<void(Settings&)> change;
    int record;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise a failure
// shows the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, NamesTheFirstRecordTheWindowRefuses)
{
    Settings s;
    s.Layout.FormWidth = 7635;
    s.Layout.FormHeight = 6690;
    GetParam().change(s);
    EXPECT_EQ(refusedSettingsRecord(s), GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsLayout, RefusalTable,
    ::testing::Values(
        RefusalCase{"Nothing", [](Settings&) {}, 0},
        RefusalCase{"NegativePlacesAreTaken",
                    [](Settings& s) {
                        s.Form1Top = -300;
                        s.Form1Left = -15;
                        s.Layout.Frame1Left = -1;
                    },
                    0},
        RefusalCase{"ZeroSizesAreTaken",
                    [](Settings& s) {
                        s.Layout.TreeView1Height = 0;
                        s.Layout.ListView1Width = 0;
                    },
                    0},
        RefusalCase{"ScrollSpeedOutOfTheSlider", [](Settings& s) { s.ScrollSpeed = 99; }, 0},
        RefusalCase{"WhiteAndBlack",
                    [](Settings& s) {
                        // Both ends of the plain RGB range are taken. One more, 0x1000000, is
                        // refused below, as is a system colour, although the file can hold one.
                        s.Form1BackColor = 0xFFFFFF;
                        s.Combo1BackColor = 0;
                    },
                    0},
        RefusalCase{"PatternWithAFolder", [](Settings& s) { s.ListPattern = QStringLiteral("..\\*.*"); }, 2},
        RefusalCase{"PatternWithASlash", [](Settings& s) { s.ListPattern = QStringLiteral("/etc/*"); }, 2},
        RefusalCase{"NegativeWindowWidth", [](Settings& s) { s.Layout.FormWidth = -1; }, 6},
        RefusalCase{"NegativeListHeight", [](Settings& s) { s.Layout.ListView1Height = -20; }, 23},
        RefusalCase{"FirstOfTwo",
                    [](Settings& s) {
                        // Record 19 is changed before record 15, yet 15 is the answer: the file's
                        // order counts, not the order of the changes.
                        s.Layout.TreeView2Height = -5;
                        s.Layout.TreeView1Width = -5;
                    },
                    15},
        RefusalCase{"SystemColour", [](Settings& s) { s.ListView1BackColor = -2147483643; }, 32},
        RefusalCase{"BeyondRgb", [](Settings& s) { s.MytxtToolTipBackColor = 0x1000000; }, 35}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
