// The search button and the search window as the main window shows them.
#include "MainWindowFixture.h"

#include "app/tools/search/SarchForm.h"

namespace {

class SearchButton : public MainWindowTest {};

TEST_F(SearchButton, ShowsTheSearchWindowUnderItsOverlayUntilItCloses)
{
    start();
    state.SoundOn = true;
    form.Prece_MouseDown(0, 0, 0, 0);
    form.Prece_MouseUp(0, 0, 0, 0);
    SarchForm& window = form.searchWindow();
    EXPECT_TRUE(window.isShown());
    EXPECT_TRUE(form.Image22.Visible());
    EXPECT_TRUE(form.Prece.Visible());
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    EXPECT_EQ(window.Drive1.ListCount(), form.Drive1.ListCount());

    // A click on the overlay brings the same window up.
    form.Image22_MouseDown(0, 0, 0, 0);
    form.Image22_MouseUp(0, 0, 0, 0);
    EXPECT_EQ(&form.searchWindow(), &window);

    window.Command2_Click();
    EXPECT_FALSE(window.isShown());
    EXPECT_FALSE(form.Image22.Visible());
    EXPECT_FALSE(state.Drag.DragFromSearch());
}

}  // namespace
