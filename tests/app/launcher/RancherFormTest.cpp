// The launcher as the main window meets it: the overlay over the launcher
// button while it is loaded, LauncherResident, and quitting it with the
// main window shown or hidden.
#include "app/launcher/RancherForm.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <vector>

namespace {

const QString kEndToo = QStringLiteral("ファイル管理システムも終了しますか？");

class RancherFormTest : public UiTest {
protected:
    RancherFormTest()
    {
        launcher.setHooks({
            [this](bool visible) { overlay.push_back(visible); },
            [this] { return mainVisible; },
            [this] {
                ++mainShows;
                mainVisible = true;
            },
            [this] {
                ++ends;
                residentAtEnd = state.LauncherResident;
                loadedAtEnd = launcher.IsLoaded();
            },
        });
    }

    AppState state;
    RancherForm launcher{state};
    std::vector<bool> overlay;   // every change of the button's overlay
    bool mainVisible = true;
    int mainShows = 0;
    int ends = 0;
    bool residentAtEnd = true;
    bool loadedAtEnd = true;
};

TEST_F(RancherFormTest, ShowingMarksItResidentAndCoversTheButtonOnce)
{
    launcher.showResident();
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_TRUE(launcher.isShown());
    EXPECT_EQ(overlay, std::vector<bool>{true});
    // A second show only brings it to the front: no second load.
    launcher.showResident();
    EXPECT_TRUE(launcher.isShown());
    EXPECT_EQ(overlay, std::vector<bool>{true});
}

TEST_F(RancherFormTest, TheMenuShowsTheMainWindowAndKeepsTheLauncher)
{
    mainVisible = false;
    launcher.showResident();
    launcher.mnuTavoCall.raiseClick();
    EXPECT_EQ(mainShows, 1);
    EXPECT_TRUE(launcher.IsLoaded());
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_EQ(launcher.mnuTavoCall.Caption(), QStringLiteral("ファイル管理を表示"));
}

enum class Quit { Menu, CloseBox };

struct QuitCase {
    const char* name;
    Quit how;
    bool mainVisible;
    int answer;   // to the question asked only with the main window hidden
    int ends, mainShows;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class RancherQuitTest : public RancherFormTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(RancherQuitTest, ReleasesTheMainWindowAndAsksOnlyWhenItIsHidden)
{
    const QuitCase& c = GetParam();
    mainVisible = c.mainVisible;
    launcher.showResident();

    testkit::ScriptedDialogs dialogs;
    if (!c.mainVisible)
        dialogs.expectMsgBox(kEndToo, c.answer).withStyle(ui::vbYesNo | ui::vbQuestion).withTitle(ui::programTitle());
    if (c.how == Quit::Menu)
        launcher.mnuEnd.raiseClick();
    else
        launcher.window()->close();

    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(launcher.isShown());
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(mainShows, c.mainShows);
    if (c.ends) {
        // The program ends after the launcher has gone and released the main
        // window, whose own close would otherwise only hide it.
        EXPECT_FALSE(residentAtEnd);
        EXPECT_FALSE(loadedAtEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RancherQuitTest,
    ::testing::Values(QuitCase{"MenuMainShown", Quit::Menu, true, 0, 0, 0},
                      QuitCase{"MenuMainHiddenYes", Quit::Menu, false, ui::vbYes, 1, 0},
                      QuitCase{"MenuMainHiddenNo", Quit::Menu, false, ui::vbNo, 0, 1},
                      QuitCase{"CloseBoxMainShown", Quit::CloseBox, true, 0, 0, 0},
                      QuitCase{"CloseBoxMainHiddenYes", Quit::CloseBox, false, ui::vbYes, 1, 0},
                      QuitCase{"CloseBoxMainHiddenNo", Quit::CloseBox, false, ui::vbNo, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RancherFormTest, AnUnloadFromElsewhereClosesItAllTheSame)
{
    mainVisible = false;
    launcher.showResident();
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kEndToo, ui::vbNo);
    ASSERT_TRUE(launcher.Unload());
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    EXPECT_EQ(mainShows, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(RancherFormTest, OpensAgainAfterAQuit)
{
    launcher.showResident();
    launcher.mnuEnd.raiseClick();
    ASSERT_FALSE(launcher.IsLoaded());
    launcher.showResident();
    EXPECT_TRUE(launcher.isShown());
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_EQ(overlay, (std::vector<bool>{true, false, true}));
    // And quits again: no close left half-done from the first time.
    launcher.window()->close();
    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(state.LauncherResident);
}

}  // namespace
