// The capacity window: its design, and the end of capacity-check mode
// whichever way it closes.
#include "app/fileops/windows/Form7.h"

#include "tests/platform/ui/UiTest.h"

namespace {

// Counts how often the capacity window reports the end of its mode, so a test can tell a showing,
// which reports nothing, from a closing. The counter is declared before the window, so it outlives
// the callback that writes to it.
class Form7Test : public UiTest {
protected:
    int modeEnds = 0;
    Form7 window{[this] { ++modeEnds; }};
};

TEST_F(Form7Test, ShowsItsOneLabelAtItsDesignPlace)
{
    window.Show();
    EXPECT_EQ(window.Label1.Caption(), QStringLiteral("＊＊＊　容量確認中　＊＊＊"));
    EXPECT_EQ(window.ScaleWidth(), 5580);
    EXPECT_EQ(window.ScaleHeight(), 1500);
    EXPECT_FALSE(window.ShowInTaskbar());
    EXPECT_FALSE(window.MaxButton());
    EXPECT_EQ(modeEnds, 0);
    window.Unload();
}

TEST_F(Form7Test, ClosingByCodeOrByTheCloseBoxEndsCapacityCheckMode)
{
    window.Show();
    window.Unload();
    EXPECT_EQ(modeEnds, 1);
    // The window is used again after its unload and the count runs on, so 2 below means one report
    // for each closing.
    window.Show();
    window.Unload(ui::vbFormControlMenu);
    EXPECT_EQ(modeEnds, 2);
    EXPECT_FALSE(window.IsLoaded());
}

}  // namespace
