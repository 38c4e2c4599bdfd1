// The trash icon: the button that opens the trash window while the trash is
// on, and the drop target's feedback and refusals.
#include "MainWindowFixture.h"

#include "app/fileops/trashemptying/TrashEmptying.h"
#include "app/fileops/trashwindow/TrashForm.h"
#include "app/shared/logic/NodeFolderPath.h"

#include "platform/core/FaultInjector.h"

#include "platform/ui/KeyCodes.h"

namespace {

// Calls the trash icon's mouse and drag handlers directly and compares the pictures, sounds,
// windows and drag state they leave behind. Tests that need files build the drives before start(),
// because the window reads them from there. The click tests need a press followed by a release,
// and the drag tests set the drag source in the shared state before they call a handler. The last
// suite empties the trash of one drive with a deletion forced to fail, then compares the disk,
// both trees and the listed folder.
class TrashIcon : public MainWindowTest {};

TEST_F(TrashIcon, AClickWithTheTrashOnOpensTheTrashWindowUnderItsOverlay)
{
    drives.build({"C:\\TRASHQVL\\gone.txt=g", "D:\\TRASHQVL\\old\\x.txt=x"});
    start();
    state.SoundOn = true;
    form.TrashBox_MouseDown(ui::vbLeftButton, 0, 0, 0);
    // The press only swaps the icon for Image5. The window opens on the release, which also puts
    // the icon back.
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
    // One row per entry directly in a drive's trash: gone.txt from C: and the folder old from D:,
    // whose x.txt gets no row of its own.
    EXPECT_EQ(window.ListView1.ListItems.Count(), 2);
    EXPECT_EQ(window.Combo1.ListCount(), form.Drive1.ListCount() + 1);

    // A click on the overlay brings the same window up again.
    form.Image18_MouseDown(ui::vbLeftButton, 0, 0, 0);
    form.Image18_MouseUp(ui::vbLeftButton, 0, 0, 0);
    // Comparing addresses shows that the overlay reuses the window object and does not make a
    // second one.
    EXPECT_EQ(&form.trashWindow(), &window);
    EXPECT_TRUE(window.isShown());
    EXPECT_TRUE(form.Image18.Visible());

    // Closing the window must also take the overlay away. Nothing was restored, so the flag for
    // that stays off.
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
    // Asking for the window does not load it, so this check does not disturb what it tests.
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
    // The lower tree sets neither flag: it is the source that remains when the drag state has been
    // cleared.
    const Case cases[] = {
        {"file list", true, false, &form.ListView1},
        {"upper tree", false, true, &form.TreeView2},
        {"lower tree", false, false, &form.TreeView1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // Clears the source left by the previous round, or the lower tree would run with the upper
        // tree's flag still set.
        form.DragStockClear();
        if (c.listArmed)
            state.Drag.take(DragSource::FileList);
        if (c.tree2)
            state.Drag.take(DragSource::TreeView2);
        ui::Control& dragging = *c.control;
        // Starts from the move icon, so that getting the copy icon on leaving cannot be a mere
        // restoring of the earlier picture.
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
    for (const DragSource side : {DragSource::FileList, DragSource::TreeView1}) {
        state.Drag.take(side);
        state.Drag.holdShift();
        // The state claims a drag from the main window, but the control belongs to the trash
        // window. The handler has to go by the control.
        form.TrashBox_DragDrop(&other.ListView1, 0, 0);
        EXPECT_EQ(drives.read("C:\\keep\\a.txt"), "a");
        // Move mode and side must survive, since a refused drop may not use up the drag state.
        EXPECT_TRUE(state.Drag.MoveMode());
        EXPECT_EQ(state.Drag.side(), side);
    }
    EXPECT_TRUE(noMessagesSinceStart());
}

// An emptying that stops on a file that will not go: the trash node shows
// what is left, read without becoming current, and the file list stays on
// its folder unless that folder went, and then shows the nearest one above
// it that stands.
struct ListedDuringEmptying {
    const char* name;
    const char* listed;  // a program path
    // Written with a small drive letter, as the tree paths have it, while the paths for the disk
    // use a capital one.
    const char* after;   // the folder listed after the emptying, ending in "\\"
};
void PrintTo(const ListedDuringEmptying& c, std::ostream* os) { *os << c.listed; }

class TrashEmptyingFailure : public MainWindowTest, public ::testing::WithParamInterface<ListedDuringEmptying> {
protected:
    // The node of a program path below a drive, expanded down to it.
    ui::Node nodeOf(const QString& path)
    {
        const QStringList names = path.split(u'\\');
        // The first part is the drive, of which only the letter is used: "C:\\docs" starts at the
        // node of C and then looks for "docs".
        ui::Node node = driveNode(names[0].at(0));
        // Stops at the first name that is not found and returns the empty node, which the caller's
        // assertion then reports.
        for (qsizetype i = 1; node && i < names.size(); ++i)
            node = child(node, names[i]);
        return node;
    }
};

TEST_P(TrashEmptyingFailure, ReadsTheTrashNodeAgainAndTheListStaysUnlessItsFolderWent)
{
    // From the bottom up: "gone" goes; in "aa" the deepest-listed "in" goes,
    // then x.txt in "deep" will not.
    drives.build({"C:\\docs\\d.txt=d", "C:\\TRASHQVL\\gone\\g\\g.txt=g", "C:\\TRASHQVL\\aa\\deep\\x.txt=x",
                  "C:\\TRASHQVL\\aa\\in\\i.txt=i"});
    start();
    // Opens all three branches first, so both the folders that will go and those that stay have
    // nodes before the emptying.
    for (const char* path : {"C:\\TRASHQVL\\gone\\g", "C:\\TRASHQVL\\aa\\deep", "C:\\TRASHQVL\\aa\\in"})
        ASSERT_TRUE(nodeOf(QString::fromUtf8(path))) << path;
    const ui::Node listed = nodeOf(QString::fromUtf8(GetParam().listed));
    ASSERT_TRUE(listed);
    // The folder has to be listed before the emptying, as the test is about what becomes of a list
    // already on screen.
    list(listed);

    TrashForm& window = form.trashWindow();
    window.Show();
    // The drive is picked by its text because its position depends on the entries before it. The
    // assertion below catches a text that was not found.
    for (int i = 0; i < window.Combo1.ListCount(); ++i)
        if (window.Combo1.List(i) == QStringLiteral("C:ドライブの"))
            window.Combo1.setListIndex(i);
    ASSERT_EQ(window.Combo1.Text(), QStringLiteral("C:ドライブの"));
    // Only this one deletion fails, as if the file were in use. Its folders deep and aa therefore
    // cannot be removed either.
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\TRASHQVL\\aa\\deep\\x.txt", core::FsError::InUse);
    dialogs.expectMsgBox(trash::systemErrorText(), ui::vbOK).withIcon(ui::vbCritical);
    window.Command2_Click();
    core::faults().clear();
    window.Unload();

    // What was deleted before the stop stays deleted: gone with its contents, and in below aa.
    EXPECT_EQ(drives.names("C:\\TRASHQVL"), std::vector<std::string>{"aa"});
    EXPECT_EQ(drives.names("C:\\TRASHQVL\\aa"), std::vector<std::string>{"deep"});
    const ui::Node trashNode = child(driveNode(u'C'), QStringLiteral("TRASHQVL"));
    for (ui::TreeView* tree : {&form.TreeView1, &form.TreeView2}) {
        // A folder has the same index in both trees, so the node found in one gives its
        // counterpart in the other.
        const ui::Node own = tree->Nodes(trashNode.Index());
        ASSERT_EQ(own.Children(), 1);
        EXPECT_EQ(own.Child().Text(), QStringLiteral("aa"));
    }
    // The prefix and the current node are separate pieces of state and must name the same folder.
    EXPECT_EQ(state.CurrentFolderPrefix, QString::fromUtf8(GetParam().after));
    EXPECT_EQ(NodeFolderPath(state.CurrentNode.FullPath()), QString::fromUtf8(GetParam().after));
}

// The last two cases need the search upwards. From gone\\g both g and gone are lost, so the list
// goes up two levels to TRASHQVL; from aa\\in only in is lost, so it stops at aa.
INSTANTIATE_TEST_SUITE_P(
    Listed, TrashEmptyingFailure,
    ::testing::Values(ListedDuringEmptying{"AFolderOutsideTheTrash", "C:\\docs", "c:\\docs\\"},
                      ListedDuringEmptying{"TheTrashFolder", "C:\\TRASHQVL", "c:\\TRASHQVL\\"},
                      ListedDuringEmptying{"AFolderThatStays", "C:\\TRASHQVL\\aa\\deep", "c:\\TRASHQVL\\aa\\deep\\"},
                      ListedDuringEmptying{"AFolderWhoseParentWent", "C:\\TRASHQVL\\gone\\g", "c:\\TRASHQVL\\"},
                      ListedDuringEmptying{"AFolderThatWent", "C:\\TRASHQVL\\aa\\in", "c:\\TRASHQVL\\aa\\"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
