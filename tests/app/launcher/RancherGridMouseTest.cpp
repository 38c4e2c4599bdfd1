// The launcher grid under the mouse: pressed look, scrolling, the title
// hint, running entries by one or two clicks, drags, the entry menu and
// its deletions.
#include "LauncherFixture.h"

#include "app/launcher/windows/LauncherArt.h"

#include "platform/core/CurrentFolder.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"

#include "tests/testkit/RecordingSoundPlayer.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedPopups.h"

#include <sys/stat.h>

namespace {

// The first text answers an entry whose folder is gone, the second a start that was tried and
// failed.
const QString NotThere = QStringLiteral("このファイルは存在しません\rディスクから削除されたか，移動しています！？");
const QString CannotRun = QStringLiteral("アプリケーションを実行できません\rファイル管理プログラムから実行してみて下さい");
const QString SureToDelete = QStringLiteral("本当に削除してもよろしいのですね?!");

// Works on the grid through its own mouse handlers, with starts, beeps, boxes and popups recorded
// or scripted. A click is a press followed by a release at the same point, and the release is what
// runs or marks an entry.
class RancherMouseTest : public LauncherFixture {
protected:
    RancherMouseTest()
    {
        drives.build({QStringLiteral("C:\\apps\\")});
        core::setUpProgramFolder();
    }
    // The drag manager and the starter are shared by the whole test program, so an unfinished drag
    // and the recording starter must not reach the next test.
    ~RancherMouseTest() override
    {
        if (ui::DragManager::instance().isActive())
            ui::DragManager::instance().cancel();
        testkit::RecordingStarter::uninstall();
    }

    void open(int entries, bool singleClick = true)
    {
        // The click mode is part of the stored settings, so it is written with the list before the
        // launcher is shown.
        LauncherSettings settings;
        settings.SingleClickRun = singleClick;
        writeList(entriesWithIcons(entries), settings);
        launcher.showResident();
    }
    void press(QPoint p, int button = ui::vbLeftButton) { launcher.Picture1_MouseDown(button, 0, p.x(), p.y()); }
    void release(QPoint p, int button = ui::vbLeftButton) { launcher.Picture1_MouseUp(button, 0, p.x(), p.y()); }
    void click(QPoint p, int button = ui::vbLeftButton)
    {
        press(p, button);
        release(p, button);
    }
    int starts() const { return int(starter.calls.size()); }

    testkit::ScriptedDialogs dialogs;
    testkit::RecordingSoundPlayer sound;
    testkit::RecordingStarter& starter = testkit::RecordingStarter::install();
};

// ---- running by clicks ----

struct ClickCase {
    const char* name;
    bool singleClick;
    std::vector<std::pair<int, int>> clicks;   // cell, pixels moved between press and release
    std::vector<int> startedEntries;
};
// Found by GoogleTest through the type's namespace; it names the case in a failure message.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class RancherClicks : public RancherMouseTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(RancherClicks, EntriesRunAfterOneOrTwoReleases)
{
    const ClickCase& c = GetParam();
    open(5, c.singleClick);
    for (const auto& [cell, moved] : c.clicks) {
        press(centre(cell));
        // The release is moved sideways by the case's number of pixels, since a click that
        // wandered may be treated differently from one on the same pixel.
        release(centre(cell) + QPoint(moved, 0));
    }
    std::vector<int> started;
    for (const auto& call : starter.calls) {
        EXPECT_EQ(call.workingFolder, QStringLiteral("C:\\apps"));
        EXPECT_TRUE(call.args.isEmpty());
        EXPECT_EQ(call.windowState, core::WindowNormalFocus);
        // Position 9 is the digit after "C:\apps\p", and one character is read, so this works for
        // entries 1 to 9 and the five opened here fit.
        started.push_back(call.program.mid(9, 1).toInt());   // "C:\apps\pN.exe"
    }
    EXPECT_EQ(started, c.startedEntries);
}

// In single mode a release on the pressed pixel runs at once, while three pixels of movement just
// mark the cell; once marked, the next click runs it even if it moves again. In double mode the
// first click marks and the second runs. A mark left on another cell costs one click more: after
// A, the entry B runs at its third click, not its second.
INSTANTIATE_TEST_SUITE_P(
    Table, RancherClicks,
    ::testing::Values(ClickCase{"SingleModeSamePixelRunsAtOnce", true, {{2, 0}}, {2}},
                      ClickCase{"SingleModeAMoveOfThreePixelsOnlyMarks", true, {{2, 3}}, {}},
                      ClickCase{"SingleModeAMarkedCellRunsAtTheNextClick", true, {{2, 3}, {2, 3}}, {2}},
                      ClickCase{"DoubleModeOneClickMarks", false, {{1, 0}}, {}},
                      ClickCase{"DoubleModeTwoClicksRun", false, {{1, 0}, {1, 0}}, {1}},
                      ClickCase{"DoubleModeAThenBTwiceRunsNothing", false, {{1, 0}, {2, 0}, {2, 0}}, {}},
                      ClickCase{"DoubleModeAThenBThriceRunsB", false, {{1, 0}, {2, 0}, {2, 0}, {2, 0}}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RancherMouseTest, ADoubleClickInSingleClickModeStartsTheEntryOnce)
{
    open(3);
    // The desktop reports a double click's second press as the double click alone.
    click(centre(2));
    // A release with no press before it. It must not run the entry a second time, but it does
    // leave it marked.
    release(centre(2));
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(launcher.RunArmed, 1);
    click(centre(2));
    EXPECT_EQ(starts(), 2);
}

TEST_F(RancherMouseTest, ThePicturesOwnMouseEventsReachTheHandlers)
{
    open(3);
    const QPoint p = centre(1);
    // Raises the picture's own events instead of calling the handlers, so a connection that was
    // never made shows up here.
    launcher.Picture1.MouseDown(ui::vbLeftButton, 0, p.x(), p.y());
    EXPECT_EQ(launcher.PressedCell, 1);
    launcher.Picture1.MouseMove(0, 0, p.x(), p.y());
    EXPECT_TRUE(launcher.TitleLabel.Visible());
    launcher.Picture1.MouseDown(ui::vbLeftButton, 0, p.x(), p.y());
    launcher.Picture1.MouseUp(ui::vbLeftButton, 0, p.x(), p.y());
    EXPECT_EQ(starts(), 1);
}

TEST_F(RancherMouseTest, APressShowsThePressedLookUntilTheRelease)
{
    // Double-click mode, so the release marks the entry and no start interferes with the look.
    open(3, false);
    press(centre(2));
    EXPECT_EQ(launcher.PressedCell, 2);
    EXPECT_EQ(launcher.PressedEntry, 2);
    // The crop begins two pixels in from the cell's corner, so its first pixel is compared with
    // pixel (2, 2) of the pressed picture. That spot shows the cell's background and not the icon,
    // which is sampled separately at its pressed place.
    const QImage pressed = snapshot().copy(QRect(gridgeometry::cellOrigin(2, 10) + QPoint(2, 2), QSize(4, 4)));
    EXPECT_EQ(pressed.pixelColor(0, 0), imageOf(LauncherArt::pressedCellPicture()).pixelColor(2, 2));
    EXPECT_EQ(snapshot().pixelColor(gridgeometry::pressedIconOrigin(2, 10) + QPoint(16, 16)), colourOf(2));
    release(centre(2));
    EXPECT_EQ(launcher.PressedCell, 0);
    EXPECT_EQ(snapshot().pixelColor(gridgeometry::iconOrigin(2, 10) + QPoint(16, 16)), colourOf(2));
}

TEST_F(RancherMouseTest, AQuickReleaseInsideThePresssYieldStillRunsAndRestoresTheLook)
{
    open(3);
    // The press lets waiting events run while it draws, so the release can arrive before the press
    // has returned. Here it is fired at the next yield, and the rest of the press must not bring
    // the pressed look back afterwards.
    dialogs.atYield(dialogs.yieldCount() + 1, [&] { release(centre(3)); });
    press(centre(3));
    EXPECT_EQ(launcher.PressedCell, 0);
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(snapshot().pixelColor(gridgeometry::iconOrigin(3, 10) + QPoint(16, 16)), colourOf(3));
}

TEST_F(RancherMouseTest, AnEntryWhoseFolderIsGoneSaysSoAndStaysMarked)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(2);
    entries[0].folder = QStringLiteral("C:\\gone");
    writeList(entries);
    launcher.showResident();
    dialogs.expectMsgBox(NotThere, ui::vbOK).withIcon(ui::vbCritical);
    click(centre(1));
    EXPECT_EQ(starts(), 0);
    // A failed run keeps its mark, so RunArmed and ArmedCell still point at cell 1.
    EXPECT_EQ(launcher.RunArmed, 1);
    EXPECT_EQ(launcher.ArmedCell, 1);

    starter.startResult = core::StartAccessDenied;
    dialogs.expectMsgBox(CannotRun, ui::vbOK).withIcon(ui::vbCritical);
    click(centre(2));
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(launcher.RunArmed, 1);
    // The current folder was changed to the entry's folder for the attempt and stays there
    // although the start failed.
    EXPECT_EQ(core::currentFolder().folder(), QStringLiteral("C:\\apps"));
}

// Two clicks would run a real entry. On a blank they give no start and no message, just the mark.
TEST_F(RancherMouseTest, ABlankEntryIsMarkedButNeverRuns)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(2);
    entries[0] = {};
    writeList(entries);
    launcher.showResident();
    click(centre(1));
    click(centre(1));
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(launcher.RunArmed, 1);
}

TEST_F(RancherMouseTest, ADesktopEntryStartsFromItsExecLineInItsFolder)
{
    drives.write(QStringLiteral("C:\\apps\\notes.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes --new %f\n");
    writeList({{QStringLiteral("Notes"), {}, QStringLiteral("C:\\apps"), QStringLiteral("notes.desktop"), QStringLiteral("1")}});
    launcher.showResident();
    click(centre(1));
    ASSERT_EQ(starts(), 1);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("notes"));
    // Nothing was dropped, so %f has to vanish altogether and not leave an empty argument behind
    // "--new".
    EXPECT_EQ(starter.calls[0].args, QStringList{QStringLiteral("--new")});
    EXPECT_EQ(starter.calls[0].workingFolder, QStringLiteral("C:\\apps"));
}

// ---- the margins ----

TEST_F(RancherMouseTest, TheRightAndBottomMarginsAreNoCell)
{
    // With twelve entries there is a real entry 10, which a wrong hit test in the right margin
    // would run.
    open(12);
    testkit::ScriptedPopups popups;   // no menu may open
    // Right of cell 9 (the first row's last): plain arithmetic calls it cell 10.
    const QPoint right(10 * 48 + 2, 30);
    press(right, ui::vbRightButton);
    release(right, ui::vbRightButton);
    click(right);
    // Two rows of 48 pixels end at 96, so y = 98 is just below the grid.
    const QPoint below(60, 2 * 48 + 2);
    click(below);
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(launcher.PressedCell, 0);
    EXPECT_EQ(titles().size(), 12);
}

TEST_F(RancherMouseTest, AGridWithoutCellsTakesNoClick)
{
    open(3);
    // Each dimension is zero in turn, so neither press nor release has a cell to find.
    launcher.grid.setSize(0, 2);
    click(QPoint(30, 30));
    launcher.grid.setSize(10, 0);
    click(QPoint(30, 30));
    EXPECT_EQ(starts(), 0);
}

// ---- scrolling and the main menu ----

TEST_F(RancherMouseTest, TheBackArrowAtTheFirstEntryOnlyBeeps)
{
    open(30);
    click(QPoint(10, 10));
    EXPECT_EQ(sound.beeps(), 1);
    EXPECT_EQ(launcher.FirstShown, 1);
    EXPECT_EQ(launcher.Caption(), QStringLiteral("( 1 )  TavoRancher"));
}

// A right click pages by the 19 entry cells, 1 to 20; a left click steps by one to 21; the middle
// click goes back a page, 21 - 19 = 2.
TEST_F(RancherMouseTest, TheForwardArrowScrollsByOneOrAPage)
{
    open(30);
    click(QPoint(40, 10), ui::vbRightButton);
    EXPECT_EQ(launcher.FirstShown, 20);
    click(QPoint(40, 10));
    EXPECT_EQ(launcher.FirstShown, 21);
    click(QPoint(26, 26), ui::vbMiddleButton);
    EXPECT_EQ(launcher.FirstShown, 2);
    EXPECT_EQ(launcher.Caption(), QStringLiteral("( 2 )  TavoRancher"));
    // Cell 1 shows the entry FirstShown names, so it must now carry the icon of entry 2.
    EXPECT_EQ(iconColour(1), colourOf(2));
    // One beep for each of the three clicks, although all of them scrolled.
    EXPECT_EQ(sound.beeps(), 3);
}

TEST_F(RancherMouseTest, TheScrollCellsLowerHalfOpensTheMainMenuForAnyButton)
{
    open(3);
    testkit::ScriptedPopups popups;
    for (int button : {ui::vbLeftButton, ui::vbRightButton, ui::vbMiddleButton}) {
        popups.expectPopup(QStringLiteral("mnuIconMain"), QString());
        click(QPoint(20, 40), button);
    }
    EXPECT_EQ(popups.log().size(), 3u);
}

// ---- dragging ----

TEST_F(RancherMouseTest, ADragStartsPastFifteenPixelsFromAnEntryOnly)
{
    open(3);
    auto& drag = ui::DragManager::instance();
    press(centre(1));
    // Exactly 15 pixels is not yet a drag, and 16 is. The second move goes straight up, so the
    // distance counts in any direction and not just to the right.
    launcher.Picture1_MouseMove(ui::vbLeftButton, 0, centre(1).x() + 15, centre(1).y());
    EXPECT_FALSE(drag.isActive());
    launcher.Picture1_MouseMove(ui::vbLeftButton, 0, centre(1).x(), centre(1).y() - 16);
    ASSERT_TRUE(drag.isActive());
    EXPECT_EQ(drag.source(), &launcher.Picture1);
    EXPECT_EQ(launcher.SourceIndex, 1);
    EXPECT_EQ(launcher.Picture1.DragIcon(), launcher.Image2.Picture());
    EXPECT_FALSE(launcher.Timer1.Enabled());
    // Ended here so that the checks below start with no drag active.
    drag.cancel();

    // Three places with nothing to drag: a cell past the last entry, the back arrow and the menu
    // half of the scroll cell. A move of 40 pixels both ways is far over the limit, yet no drag
    // may start.
    for (const QPoint from : {centre(5), QPoint(10, 10), QPoint(10, 40)}) {
        testkit::ScriptedPopups popups;
        if (from == QPoint(10, 40))
            popups.expectPopup(QStringLiteral("mnuIconMain"), QString());
        press(from);
        launcher.Picture1_MouseMove(ui::vbLeftButton, 0, from.x() + 40, from.y() + 40);
        EXPECT_FALSE(drag.isActive());
    }
}

// ---- the title hint ----

TEST_F(RancherMouseTest, TheTitleShowsOnlyInsideAnIcon)
{
    open(3);
    const QPoint edge = gridgeometry::iconOrigin(2, 10);
    launcher.Picture1_MouseMove(0, 0, edge.x() + 1, edge.y() + 5);
    EXPECT_TRUE(launcher.TitleLabel.Visible());
    EXPECT_EQ(launcher.TitleLabel.Caption(), QStringLiteral("e2"));
    EXPECT_EQ(launcher.TitleLabel.Left(), edge.x() + 9);
    launcher.Picture1_MouseMove(0, 0, edge.x(), edge.y() + 5);
    EXPECT_FALSE(launcher.TitleLabel.Visible());
}

// ---- the entry menu ----

TEST_F(RancherMouseTest, ARightClickOpensTheEntryMenuOnlyOnAnEntry)
{
    open(3);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QString());
    click(centre(2), ui::vbRightButton);
    // Cell 4 lies past the last of three entries, so no menu opens and the log stays at one.
    click(centre(4), ui::vbRightButton);
    EXPECT_EQ(popups.log().size(), 1u);
    EXPECT_TRUE(launcher.FromGrid);
}

TEST_F(RancherMouseTest, TheMenusRunCommandStartsThePressedEntry)
{
    open(3, false);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アプリケーションの起動"));
    // The command runs inside the press, before any release. It starts the entry at once even in
    // double-click mode, with no mark needed first.
    press(centre(3), ui::vbRightButton);
    ASSERT_EQ(starts(), 1);
    EXPECT_EQ(starter.calls[0].program, programOf(3));
}

// Entries and icons are held separately and must shift together: after e3 is packed away, cells 3
// and 4 show the icons of e4 and e5. The slot behind the last entry is emptied, or a later entry
// there could show the old icon.
TEST_F(RancherMouseTest, PackingDeletionClosesTheGapAndRenumbers)
{
    open(5);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アイコンを詰める"));
    dialogs.expectMsgBox(SureToDelete, ui::vbOK).withButtons(ui::vbOKCancel).withIcon(ui::vbCritical);
    press(centre(3), ui::vbRightButton);
    EXPECT_EQ(titles(), (QStringList{"e1", "e2", "e4", "e5"}));
    EXPECT_EQ(positions(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(iconColour(3), colourOf(4));
    EXPECT_EQ(iconColour(4), colourOf(5));
    EXPECT_EQ(launcher.IconHandles[5], ui::Picture());
}

TEST_F(RancherMouseTest, BlankDeletionKeepsTheCellAndCancelKeepsAll)
{
    open(3);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("ブランク挿入"));
    dialogs.expectMsgBox(SureToDelete, ui::vbOK);
    press(centre(2), ui::vbRightButton);
    EXPECT_EQ(titles(), (QStringList{"e1", "", "e3"}));
    EXPECT_TRUE(launcher.entry(2).isBlank());
    // A blank left by a deletion keeps its place number, so the entries after it do not move.
    EXPECT_EQ(launcher.entry(2).position, QStringLiteral("2"));

    // A blank entry: no question for a blank, a question and removal for packing.
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("ブランク挿入"));
    press(centre(2), ui::vbRightButton);
    EXPECT_EQ(titles().size(), 3);
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アイコンを詰める"));
    // Cancel must leave the blank in place, so the count stays at three until the second try is
    // confirmed.
    dialogs.expectMsgBox(SureToDelete, ui::vbCancel);
    press(centre(2), ui::vbRightButton);
    EXPECT_EQ(titles().size(), 3);
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アイコンを詰める"));
    dialogs.expectMsgBox(SureToDelete, ui::vbOK);
    press(centre(2), ui::vbRightButton);
    EXPECT_EQ(titles(), (QStringList{"e1", "e3"}));
}

// The handlers can still be called while the list is shown instead of the grid. The press must
// then be ignored, but the release clears a mark left from the grid, so that it cannot run an
// entry later.
TEST_F(RancherMouseTest, TheListViewTakesNoPressAndItsReleaseClearsTheMark)
{
    open(3, false);
    click(centre(1));
    EXPECT_EQ(launcher.RunArmed, 1);
    launcher.GridView = false;
    press(centre(1));
    EXPECT_EQ(launcher.PressedCell, 0);
    release(centre(1));
    EXPECT_EQ(launcher.RunArmed, 0);
    EXPECT_EQ(starts(), 0);
}

}  // namespace
