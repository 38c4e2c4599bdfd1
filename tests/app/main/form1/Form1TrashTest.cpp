// The trash icon: the button that opens the trash window while the trash is
// on, and the drop target's feedback and refusals.
#include "MainWindowFixture.h"

#include "app/fileops/trashwindow/TrashForm.h"

#include "platform/ui/KeyCodes.h"

namespace {

class TrashIcon : public MainWindowTest {};

TEST_F(TrashIcon, AClickWithTheTrashOnOpensTheTrashWindowUnderItsOverlay)
{
    drives.build({"C:\\TRASHQVL\\gone.txt=g", "D:\\TRASHQVL\\old\\x.txt=x"});
    start();
    state.SoundOn = true;
    form.TrashBox_MouseDown(ui::vbLeftButton, 0, 0, 0);
    EXPECT_FALSE(form.TrashBox.Visible());
    EXPECT_TRUE(form.Image5.Visible());
    form.TrashBox_MouseMove(ui::vbLeftButton, 0, 0, 0);
    EXPECT_TRUE(form.MytxtToolTip.Visible());
    EXPECT_EQ(form.MytxtToolTip.Text(), QStringLiteral("削除"));
    form.TrashBox_MouseUp(ui::vbLeftButton, 0, 0, 0);

    EXPECT_TRUE(form.TrashBox.Visible());
    EXPECT_FALSE(form.MytxtToolTip.Visible());
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    TrashForm& window = form.trashWindow();
    EXPECT_TRUE(window.isShown());
    EXPECT_TRUE(form.Image18.Visible());
    EXPECT_EQ(window.ListView1.ListItems.Count(), 2);
    EXPECT_EQ(window.Combo1.ListCount(), form.Drive1.ListCount() + 1);

    // A click on the overlay brings the same window up again.
    form.Image18_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.Image18_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(&form.trashWindow(), &window);
    EXPECT_TRUE(window.isShown());
    EXPECT_TRUE(form.Image18.Visible());

    window.Command1_Click();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_FALSE(form.Image18.Visible());
    EXPECT_FALSE(state.TrashRowRestored);
}

TEST_F(TrashIcon, WithTheTrashOffAClickOnlyPlaysTheSound)
{
    start();
    state.SoundOn = true;
    state.TrashEnabled = false;
    form.TrashBox_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.TrashBox_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_TRUE(form.TrashBox.Visible());
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    EXPECT_FALSE(form.trashWindow().IsLoaded());
    EXPECT_FALSE(form.Image18.Visible());
}

TEST_F(TrashIcon, ADragOverItShowsTheTrashPictureAndLeavingGivesTheCopyIconBack)
{
    start();
    struct Case {
        const char* side;
        bool listArmed, tree2;
        ui::Control* control;
    };
    const Case cases[] = {
        {"file list", true, false, &form.ListView1},
        {"upper tree", false, true, &form.TreeView2},
        {"lower tree", false, false, &form.TreeView1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        state.FileListItemArmed = c.listArmed;
        state.TreeView2Active = c.tree2;
        ui::Control& dragging = *c.control;
        dragging.setDragIcon(form.PutDrag2.DragIcon());
        form.TrashBox_DragOver(&dragging, 0, 0, ui::vbEnter);
        EXPECT_EQ(dragging.DragIcon(), form.TrashBox.Picture());
        form.TrashBox_DragOver(&dragging, 0, 0, ui::vbOver);
        EXPECT_EQ(dragging.DragIcon(), form.TrashBox.Picture());
        // The copy icon even after Shift had made it the move icon.
        form.TrashBox_DragOver(&dragging, 0, 0, ui::vbLeave);
        EXPECT_EQ(dragging.DragIcon(), form.PutDrag.DragIcon());
    }
}

TEST_F(TrashIcon, ADropFromAnotherWindowDeletesNothingWhateverTheFlagsHold)
{
    drives.build({"C:\\keep\\a.txt=a"});
    start();
    TrashForm& other = form.trashWindow();
    state.FileListActive = true;
    state.TreeView1Active = true;
    state.MoveMode = true;
    form.TrashBox_DragDrop(&other.ListView1, 0, 0);
    EXPECT_EQ(drives.read("C:\\keep\\a.txt"), "a");
    EXPECT_TRUE(state.MoveMode);
    EXPECT_TRUE(state.FileListActive && state.TreeView1Active);
    EXPECT_TRUE(noMessagesSinceStart());
}

}  // namespace
