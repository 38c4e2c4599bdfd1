#include "app/main/logic/SettingsLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(SettingsLayoutTest, TheLayoutRecordsRoundTripThroughTheModel)
{
    MainLayout m = layout::designed();
    int last = m.formHeight;
    m.formWidth = 9000;
    m.formHeight = 8000;
    layout::resize(m, last);
    layout::dragCorner(m, 700, 900);
    layout::releaseCorner(m);

    Settings s;
    putLayout(s, m);
    EXPECT_EQ(s.Form1Width, 9000);
    EXPECT_EQ(s.Form1Height, 8000);
    EXPECT_EQ(s.TreeViewSeparatorLineTop, m.treeBar.top);
    EXPECT_EQ(s.ListView1Width, m.list.width);
    EXPECT_EQ(s.Frame1Top, m.frame.top);

    // What the file does not keep stays as the window has it: the trees'
    // left edges, the bars' other sides, the frame's size.
    MainLayout back = layout::designed();
    back.formWidth = 9000;
    back.formHeight = 8000;
    takeLayout(s, back);
    EXPECT_EQ(back, m);
}

struct RefusalCase {
    const char* name;
    std::function<void(Settings&)> change;
    int record;
};

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, NamesTheFirstRecordTheWindowRefuses)
{
    Settings s;
    s.Form1Width = 7635;
    s.Form1Height = 6690;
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
                        s.Frame1Left = -1;
                    },
                    0},
        RefusalCase{"ZeroSizesAreTaken",
                    [](Settings& s) {
                        s.TreeView1Height = 0;
                        s.ListView1Width = 0;
                    },
                    0},
        RefusalCase{"ScrollSpeedOutOfTheSlider", [](Settings& s) { s.ScrollSpeed = 99; }, 0},
        RefusalCase{"WhiteAndBlack",
                    [](Settings& s) {
                        s.Form1BackColor = 0xFFFFFF;
                        s.Combo1BackColor = 0;
                    },
                    0},
        RefusalCase{"PatternWithAFolder", [](Settings& s) { s.ListPattern = QStringLiteral("..\\*.*"); }, 2},
        RefusalCase{"PatternWithASlash", [](Settings& s) { s.ListPattern = QStringLiteral("/etc/*"); }, 2},
        RefusalCase{"NegativeWindowWidth", [](Settings& s) { s.Form1Width = -1; }, 6},
        RefusalCase{"NegativeListHeight", [](Settings& s) { s.ListView1Height = -20; }, 23},
        RefusalCase{"FirstOfTwo",
                    [](Settings& s) {
                        s.TreeView2Height = -5;
                        s.TreeView1Width = -5;
                    },
                    15},
        RefusalCase{"SystemColour", [](Settings& s) { s.ListView1BackColor = -2147483643; }, 32},
        RefusalCase{"BeyondRgb", [](Settings& s) { s.MytxtToolTipBackColor = 0x1000000; }, 35}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
