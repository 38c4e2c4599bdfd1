// The launcher's list view: switching between the views, the rows, the
// preview icon, running on a double click, sorting, deletion, the pop-up
// menu and registration by a drop from the main window's file list.
#include "LauncherFixture.h"

#include "platform/core/CurrentFolder.h"
#include "platform/core/ProgramStarter.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include "tests/testkit/FakeClock.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ScopedEnvironment.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedPopups.h"

#include <sys/stat.h>

namespace {

using gridgeometry::GridSize;

// Checks the launcher's list view and its exchange with the grid: both show the same entries, so a
// sort or deletion in the list must reach the grid and the saved file. Tests write the list file,
// open the launcher and then raise control events or call the handlers directly. Message boxes,
// dialogs and menu choices have to be queued before the action that opens them, since they are
// answered inside that call. Program starts go to a recorder, which also supplies the start
// result. Rows, columns and entries count from 1, but the vectors written to the file count from
// 0.
const QString Missing = QStringLiteral("このファイルは存在しません\rディスクから削除されたか，移動しています！？");

class RancherListTest : public LauncherFixture {
protected:
    // Both folders must exist before a run, which makes the entry's folder current. TAVO_HOME gets
    // the host's own path for C:\tavo.
    RancherListTest()
    {
        drives.build({QStringLiteral("C:\\apps\\"), QStringLiteral("C:\\docs\\")});
        // The program folder on C:, where a run goes back to.
        env.set("TAVO_HOME", drives.native(QStringLiteral("C:\\tavo")));
    }
    // The starter member is only a reference, so its end would not uninstall the recorder. That
    // has to be done here, or later tests would still find it in place.
    ~RancherListTest() override
    {
        testkit::RecordingStarter::uninstall();
        env.restore();
    }

    // The launcher opened in the list view with n entries.
    void openList(int n, LauncherSettings settings = {})
    {
        settings.GridView = false;
        writeList(entriesWithIcons(n), settings);
        launcher.showResident();
    }
    ui::ListItem row(int i) { return launcher.RancherListView1.ListItems(i); }
    // Does both halves of a user's click: the selection, which the delete button and the double
    // click work on, and the click event, which loads the preview icon.
    void select(int i)
    {
        launcher.RancherListView1.setSelectedItem(row(i));
        launcher.RancherListView1.ItemClick(row(i));
    }
    // Titles in the launcher's current order, which shows the effect of a sort or a deletion.
    QStringList titles()
    {
        QStringList all;
        for (const LauncherEntry& e : launcher.entries())
            all.push_back(e.title);
        return all;
    }
    // Position texts as stored. They are strings, and they can differ from the row numbers until a
    // save.
    QStringList positions()
    {
        QStringList all;
        for (const LauncherEntry& e : launcher.entries())
            all.push_back(e.position);
        return all;
    }
    // Pixel 16, 16 is the middle of a 32 by 32 icon. The conversion drops alpha so that the colour
    // compares equal to an opaque one.
    QColor preview() const
    {
        return launcher.MyIconPicture.snapshot().convertToFormat(QImage::Format_RGB32).pixelColor(16, 16);
    }
    // Reads the middle pixel of the cell's icon, using the column count the grid has at the moment
    // of the call.
    QColor gridIcon(int cell) const
    {
        return snapshot().pixelColor(gridgeometry::iconOrigin(cell, launcher.grid.GridColumns) + QPoint(16, 16));
    }

    testkit::ScriptedDialogs dialogs;
    // Installed before the test body runs, so a double click records a start instead of launching
    // a program.
    testkit::RecordingStarter& starter = testkit::RecordingStarter::install();
    testkit::ScopedEnvironment env;
};

// ---- switching ----

TEST_F(RancherListTest, TheSwitchShowsTheListAtItsDesignedSizeAndTheWayBackKeepsTheGrid)
{
    writeList(entriesWithIcons(5));
    launcher.showResident();
    // A grid the user sized: the switch and the way back keep it.
    launcher.grid.setSize(6, 3);
    // Brings the window to the 6 by 3 grid, so the size noted next is the one the way back has to
    // restore.
    launcher.FitWindowToGrid();
    const QSize gridWindow(launcher.Width(), launcher.Height());

    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuIconMain"), QStringLiteral("リスト表示"));
    launcher.PopupMenu(launcher.mnuIconMain);

    EXPECT_FALSE(launcher.GridView);
    EXPECT_FALSE(launcher.FromGrid);
    // The list keeps no grid icons, so the way back has to load them again. The pixel checks at
    // the end rely on that.
    EXPECT_TRUE(launcher.IconHandles.empty());
    for (ui::Control* c : std::initializer_list<ui::Control*>{&launcher.RancherListView1, &launcher.Command2,
                                                               &launcher.Frame1, &launcher.LVType,
                                                               &launcher.MyIconPicture, &launcher.Label1})
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_FALSE(launcher.mnuIconDelete.Visible());
    // The client area holds the designed picture, whatever frame the window has.
    EXPECT_EQ(QSize(launcher.ScaleWidth(), launcher.ScaleHeight()),
              QSize(launcher.DesignGridWidth, launcher.DesignGridHeight));
    const QSize listWindow(launcher.Width(), launcher.Height());
    // The picture control takes the designed size although the grid still remembers 6 by 3.
    // Deriving the grid from the picture here would lose the user's size.
    EXPECT_EQ(QSize(launcher.Picture1.Width(), launcher.Picture1.Height()),
              QSize(launcher.DesignGridWidth, launcher.DesignGridHeight));
    EXPECT_EQ(launcher.LVType.Left(), launcher.DesignLVTypeLeft);
    EXPECT_EQ(launcher.Frame1.Left(), launcher.DesignFrame1Left);
    EXPECT_EQ(launcher.grid.size(), (GridSize{6, 3}));
    EXPECT_EQ(launcher.entryCount(), 5);

    // A resize of the list snaps back.
    launcher.Move(launcher.Left(), launcher.Top(), listWindow.width() + 600, listWindow.height() + 600);
    processEvents();
    EXPECT_EQ(QSize(launcher.Width(), launcher.Height()), listWindow);

    launcher.LVType_MouseUp(ui::vbLeftButton, 0, 3, 3);
    EXPECT_TRUE(launcher.GridView);
    EXPECT_TRUE(launcher.mnuIconDelete.Visible());
    EXPECT_FALSE(launcher.RancherListView1.Visible());
    EXPECT_EQ(launcher.grid.size(), (GridSize{6, 3}));
    // 6 columns by 3 rows. The icon array below has its own size, 20, for only five entries.
    EXPECT_EQ(launcher.grid.CellCount, 18);
    EXPECT_EQ(QSize(launcher.Width(), launcher.Height()), gridWindow);
    EXPECT_EQ(launcher.IconCapacity, 20);
    EXPECT_EQ(gridIcon(1), colourOf(1));
    EXPECT_EQ(gridIcon(5), colourOf(5));
}

TEST_F(RancherListTest, AShrunkLauncherIsRestoredBeforeTheListShowsAndTheListNeverShrinks)
{
    testkit::FakeClock clock;
    LauncherSettings settings;
    settings.AutoShrinkDelay = 5000;
    writeList(entriesWithIcons(3), settings);
    launcher.showResident();
    // Twenty seconds, because the first shrink waits for the designed interval and not for the
    // saved 5000 ms.
    clock.advance(20000);
    ASSERT_TRUE(launcher.isShrunk());

    launcher.mnuListView.raiseClick();
    EXPECT_FALSE(launcher.isShrunk());
    // The flag is set while the launcher is shrunk, so the switch has to clear it as opening the
    // grid does.
    EXPECT_FALSE(launcher.LayoutBusy);
    EXPECT_TRUE(launcher.Picture1.Visible());
    EXPECT_TRUE(launcher.RancherListView1.Visible());
    EXPECT_EQ(launcher.grid.size(), (GridSize{10, 2}));
    // The timer keeps its interval in the list view, so it is not a zero interval that prevents
    // the shrink. The minute below is twelve times that delay.
    EXPECT_EQ(launcher.Timer1.Interval(), 5000);
    clock.advance(60000);
    EXPECT_FALSE(launcher.isShrunk());
    EXPECT_FALSE(launcher.Image1.Visible());
}

TEST_F(RancherListTest, TheViewIsSavedAndTheNextLoadOpensTheList)
{
    LauncherSettings settings;
    // Differs from the 10 by 2 grid of a launcher without saved sizes, so falling back to that
    // would be noticed.
    settings.GridColumns = 7;
    settings.GridRows = 3;
    writeList(entriesWithIcons(2), settings);
    launcher.showResident();
    launcher.mnuListView_Click();
    // Closing asks for confirmation, and the answer must be waiting before the button is released.
    dialogs.expectMsgBox(QStringLiteral("ランチャーを終了してもよろしいですか？"), ui::vbYes);
    launcher.Command3_MouseUp(ui::vbLeftButton, 0, 1, 1);
    // The file is written on the way out, so reading it makes sense only once the launcher has
    // really unloaded.
    ASSERT_FALSE(launcher.IsLoaded());

    const launcherlist::LoadResult saved = launcherlist::read(ListFile);
    EXPECT_FALSE(saved.contents.settings.GridView);
    EXPECT_EQ(saved.contents.settings.GridColumns, 7);
    EXPECT_EQ(saved.contents.settings.GridRows, 3);

    // Loads the file that the close just wrote, this time starting in the list without ever having
    // shown the grid.
    launcher.showResident();
    EXPECT_FALSE(launcher.GridView);
    EXPECT_TRUE(launcher.RancherListView1.Visible());
    EXPECT_FALSE(launcher.mnuIconDelete.Visible());
    EXPECT_TRUE(launcher.IconHandles.empty());
    EXPECT_EQ(launcher.grid.size(), (GridSize{7, 3}));
    // Opened in the list, the window holds every control of the list.
    const QRect client(0, 0, launcher.ScaleWidth(), launcher.ScaleHeight());
    for (ui::Control* c : std::initializer_list<ui::Control*>{&launcher.RancherListView1, &launcher.LVType,
                                                               &launcher.MyIconPicture, &launcher.Label1,
                                                               &launcher.Frame1})
        EXPECT_TRUE(client.contains(QRect(c->Left(), c->Top(), c->Width(), c->Height()))) << c->Name().toStdString();
}

TEST_F(RancherListTest, ThePreviewCaptionIsShownWhole)
{
    openList(1);
    // The text width is in twips and the label's width in pixels, hence the factor.
    EXPECT_LE(launcher.Label1.TextWidth(launcher.Label1.Caption()), launcher.Label1.Width() * ui::TwipsPerPixel);
}

TEST_F(RancherListTest, TheGridsTitleHintDoesNotStayOverTheList)
{
    writeList(entriesWithIcons(3));
    launcher.showResident();
    // The middle of the first entry's icon, where the grid shows its title hint.
    const QPoint icon = gridgeometry::iconOrigin(1, launcher.grid.GridColumns) + QPoint(16, 16);
    launcher.Picture1_MouseMove(0, 0, icon.x(), icon.y());
    // Without a visible hint before the switch, the last check would pass without proving
    // anything.
    ASSERT_TRUE(launcher.TitleLabel.Visible());
    launcher.mnuListView_Click();
    EXPECT_FALSE(launcher.TitleLabel.Visible());
}

// ---- rows, preview, running ----

TEST_F(RancherListTest, TheRowsShowEveryFieldAndAClickShowsTheEntrysIcon)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(3);
    // The comma and the blank must come back from the list file as part of one field, without
    // splitting the row.
    entries[1].category = QStringLiteral("道具, その他");
    icons.colours.erase(programOf(3));
    LauncherSettings settings;
    settings.GridView = false;
    writeList(entries, settings);
    launcher.showResident();

    ASSERT_EQ(launcher.RancherListView1.ListItems.Count(), 3);
    EXPECT_EQ(row(2).Text(), QStringLiteral("e2"));
    // After the title, the columns hold category, folder, program and position, in that order.
    EXPECT_EQ(row(2).SubItems(1), QStringLiteral("道具, その他"));
    EXPECT_EQ(row(2).SubItems(2), QStringLiteral("C:\\apps"));
    EXPECT_EQ(row(2).SubItems(3), QStringLiteral("p2.exe"));
    EXPECT_EQ(row(2).SubItems(4), QStringLiteral("2"));

    // The difference is counted, not the total, so calls made while the launcher opened do not
    // matter.
    const int before = icons.calls;
    select(2);
    EXPECT_EQ(icons.calls, before + 1);
    EXPECT_EQ(preview(), colourOf(2));
    EXPECT_FALSE(launcher.PreviewIcon.isNull());
    // No icon: the box keeps what it showed.
    select(3);
    EXPECT_TRUE(launcher.PreviewIcon.isNull());
    EXPECT_EQ(preview(), colourOf(2));
    // Shows that the box still follows the selection after an entry without an icon left the old
    // picture standing.
    select(1);
    EXPECT_EQ(preview(), colourOf(1));
}

// One double click on the second entry, with what it should start, report and leave as the current
// folder.
struct RunCase {
    const char* name;
    // Meant for single clicks. The cases run with both values because a double click in the list
    // must start the program either way.
    bool singleClick;
    const char* folder;   // the entry's folder
    int startResult;
    const char* message;  // nullptr: none
    // Calls the recorder should see. A refused start still counts as one, while a missing folder
    // stops the run before the starter is reached.
    int starts;
    const char* currentAfter;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RancherListRunTest : public RancherListTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RancherListRunTest, ADoubleClickRunsTheEntryInItsOwnFolder)
{
    const RunCase& c = GetParam();
    std::vector<LauncherEntry> entries = entriesWithIcons(2);
    entries[1].folder = QString::fromUtf8(c.folder);
    LauncherSettings settings;
    settings.GridView = false;
    settings.SingleClickRun = c.singleClick;
    writeList(entries, settings);
    launcher.showResident();
    core::currentFolder().changeDrive(u'C');
    // Neither the program folder nor, in most cases, the entry's folder, so the current folder at
    // the end tells how far the run got.
    core::currentFolder().changeFolder(QStringLiteral("C:\\docs"));
    // Has to be set before the double click, because the recorder returns it from the start
    // itself.
    starter.startResult = c.startResult;
    if (c.message)
        dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);

    select(2);
    launcher.RancherListView1.DblClick();

    // Stops here on a wrong count, because the checks below read the first recorded call.
    ASSERT_EQ(int(starter.calls.size()), c.starts);
    if (c.starts) {
        EXPECT_EQ(starter.calls[0].kind, testkit::RecordingStarter::Kind::Start);
        EXPECT_EQ(starter.calls[0].program, QString::fromUtf8(c.folder) + QStringLiteral("\\p2.exe"));
        EXPECT_TRUE(starter.calls[0].args.isEmpty());
        EXPECT_EQ(starter.calls[0].workingFolder, QString::fromUtf8(c.folder));
        EXPECT_EQ(starter.calls[0].windowState, core::WindowNormalFocus);
    }
    // C:\tavo after a successful start, C:\docs if the entry's folder could not be entered, and
    // the entry's own folder if the start was refused.
    EXPECT_EQ(core::currentFolder().folder(), QString::fromUtf8(c.currentAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RancherListRunTest,
    ::testing::Values(RunCase{"SingleClickMode", true, "C:\\apps", core::StartOk, nullptr, 1, "C:\\tavo"},
                      RunCase{"DoubleClickMode", false, "C:\\apps", core::StartOk, nullptr, 1, "C:\\tavo"},
                      RunCase{"FolderWithABlank", true, "C:\\docs", core::StartOk, nullptr, 1, "C:\\tavo"},
                      RunCase{"FolderGone", true, "C:\\gone", core::StartOk,
                              "このファイルは存在しません\rディスクから削除されたか，移動しています！？", 0, "C:\\docs"},
                      RunCase{"StartRefused", true, "C:\\apps", core::StartAccessDenied,
                              "アプリケーションを実行できません\rファイル管理プログラムから実行してみて下さい", 1,
                              "C:\\apps"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RancherListTest, ADesktopEntryRunsFromItsExecLineAndTheMenuCommandRunsAsTheDoubleClickDoes)
{
    // The %f stands for a file handed to the program. A run from the launcher has none, so only
    // --new is left as an argument.
    drives.write(QStringLiteral("C:\\apps\\notes.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes --new %f\n");
    LauncherSettings settings;
    settings.GridView = false;
    writeList({{QStringLiteral("Notes"), {}, QStringLiteral("C:\\apps"), QStringLiteral("notes.desktop"),
                QStringLiteral("1")}},
              settings);
    launcher.showResident();
    select(1);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アプリケーションの起動"));
    launcher.RancherListView1.MouseUp(ui::vbRightButton, 0, 5, 5);
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("notes"));
    EXPECT_EQ(starter.calls[0].args, QStringList{QStringLiteral("--new")});
    EXPECT_EQ(starter.calls[0].workingFolder, QStringLiteral("C:\\apps"));
    // The same entry a second time, now without the menu, and one more start is recorded.
    launcher.RancherListView1.DblClick();
    EXPECT_EQ(starter.calls.size(), 2u);
}

TEST_F(RancherListTest, ADoubleClickWithoutASelectedRowRunsNothing)
{
    openList(0);
    // With no row to run, the user gets the same message as for a missing file, and the starter is
    // not called.
    dialogs.expectMsgBox(Missing, ui::vbOK).withIcon(ui::vbCritical);
    launcher.RancherListView1_DblClick();
    EXPECT_TRUE(starter.calls.empty());
}

// ---- sorting ----

TEST_F(RancherListTest, SortingByPositionIsByTextAndBecomesTheGridOrderAndTheSavedOrder)
{
    openList(12);
    // Column 5 holds the positions. They compare as text, so "10", "11" and "12" come before "2".
    launcher.RancherListView1.ColumnClick(launcher.RancherListView1.ColumnHeaders(5));
    EXPECT_EQ(positions(), (QStringList{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // The sort is done once and then switched off. Left on, it would move the row added next,
    // whose position "0" sorts before "1".
    EXPECT_FALSE(launcher.RancherListView1.Sorted());
    // Rows added later are appended unsorted.
    launcher.appendEntry({QStringLiteral("a0"), {}, {}, {}, QStringLiteral("0")});
    EXPECT_EQ(titles().back(), QStringLiteral("a0"));
    // Takes the extra row 13 out again so that the grid and the saved file below hold the twelve
    // sorted entries.
    launcher.RancherListView1.ListItems.Remove(launcher.RancherListView1.ListItems(13));

    launcher.LVType_MouseUp(ui::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(gridIcon(1), colourOf(1));
    // The grid follows the sorted rows: entry 10 is now second, and entry 2 comes fifth, after 1,
    // 10, 11 and 12.
    EXPECT_EQ(gridIcon(2), colourOf(10));
    EXPECT_EQ(gridIcon(5), colourOf(2));

    dialogs.expectMsgBox(QStringLiteral("ランチャーを終了してもよろしいですか？"), ui::vbYes);
    launcher.mnuEnd.raiseClick();
    const launcherlist::LoadResult saved = launcherlist::read(ListFile);
    ASSERT_EQ(saved.contents.entries.size(), 12u);
    EXPECT_EQ(saved.contents.entries[1].title, QStringLiteral("e10"));
    // Saving numbers the positions anew from the row order, so e10 gets "2" and e2 gets "5".
    EXPECT_EQ(saved.contents.entries[1].position, QStringLiteral("2"));
    EXPECT_EQ(saved.contents.entries[4].title, QStringLiteral("e2"));
    EXPECT_EQ(saved.contents.entries[4].position, QStringLiteral("5"));
}

TEST_F(RancherListTest, SortingByTitleOrdersTheRowsByTheirText)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(3);
    entries[0].title = QStringLiteral("cc");
    entries[1].title = QStringLiteral("aa");
    entries[2].title = QStringLiteral("bb");
    LauncherSettings settings;
    settings.GridView = false;
    writeList(entries, settings);
    launcher.showResident();
    // Titles are in column 1. The rows were written as cc, aa, bb, so an order left untouched
    // would fail.
    launcher.RancherListView1_ColumnClick(launcher.RancherListView1.ColumnHeaders(1));
    EXPECT_EQ(titles(), (QStringList{"aa", "bb", "cc"}));
}

// ---- deletion ----

TEST_F(RancherListTest, TheDeleteButtonRemovesTheSelectedRowItselfAndAsksNothing)
{
    openList(5);
    select(3);
    // No message box is queued, since the deletion is expected to go through without a question.
    launcher.Command2_MouseUp(ui::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(titles(), (QStringList{"e1", "e2", "e4", "e5"}));
    // The other rows keep their position texts until the next save.
    EXPECT_EQ(positions(), (QStringList{"1", "2", "4", "5"}));
}

TEST_F(RancherListTest, TheSelectionFollowsItsRowWhenTheListChangesBeforeTheDelete)
{
    openList(5);
    select(4);
    // Rows before it go (a change of the list in between): the button
    // still deletes the row that was selected, never "row 4".
    launcher.RancherListView1.ListItems.Remove(row(1));
    launcher.Command2_MouseUp(ui::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(titles(), (QStringList{"e2", "e3", "e5"}));
}

TEST_F(RancherListTest, WithoutASelectionNothingIsDeletedAndTheLastDeletionLeavesAnEmptyList)
{
    openList(1);
    // An empty item clears the selection, so the button has nothing to delete although a row
    // exists.
    launcher.RancherListView1.setSelectedItem(ui::ListItem());
    launcher.Command2_MouseUp(ui::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(launcher.entryCount(), 1);

    select(1);
    launcher.Command2_MouseUp(ui::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(launcher.entryCount(), 0);
    // A press on the list that has just become empty must pass without effect.
    launcher.Command2_MouseUp(ui::vbLeftButton, 0, 1, 1);
    dialogs.expectMsgBox(QStringLiteral("ランチャーを終了してもよろしいですか？"), ui::vbYes);
    launcher.mnuEnd.raiseClick();
    const launcherlist::LoadResult saved = launcherlist::read(ListFile);
    // An empty list is still written as a readable file and is not taken for a missing or broken
    // one.
    EXPECT_EQ(saved.outcome, launcherlist::Outcome::Read);
    EXPECT_TRUE(saved.contents.entries.empty());
}

// ---- mouse ----

TEST_F(RancherListTest, ARightReleaseOnATitledRowOpensTheEntryMenuAndEveryReleaseRestartsTheTimer)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(2);
    // A row without a title stays in the list and can be selected, but it gets no entry menu.
    entries[1].title.clear();
    LauncherSettings settings;
    settings.GridView = false;
    settings.AutoShrinkDelay = 7000;
    writeList(entries, settings);
    launcher.showResident();
    testkit::ScriptedPopups popups;

    select(1);
    // Cleared first, so that finding 7000 afterwards proves the release itself set the interval
    // again.
    launcher.Timer1.setInterval(0);
    popups.expectPopup(QStringLiteral("mnuMain"), QString());
    launcher.RancherListView1.MouseUp(ui::vbRightButton, 0, 5, 5);
    EXPECT_EQ(popups.log().size(), 1u);
    EXPECT_EQ(launcher.Timer1.Interval(), 7000);
    EXPECT_TRUE(launcher.Timer1.Enabled());

    // No title, the left button, or no selection: no menu.
    select(2);
    launcher.RancherListView1.MouseUp(ui::vbRightButton, 0, 5, 5);
    select(1);
    launcher.RancherListView1.MouseUp(ui::vbLeftButton, 0, 5, 5);
    launcher.RancherListView1.setSelectedItem(ui::ListItem());
    launcher.RancherListView1.MouseUp(ui::vbRightButton, 0, 5, 5);
    // Still the one menu from the first release, after three more releases that must not open any.
    EXPECT_EQ(popups.log().size(), 1u);

    launcher.Timer1.setInterval(0);
    launcher.RancherListView1.MouseMove(0, 0, 7, 7);
    EXPECT_EQ(launcher.Timer1.Interval(), 7000);
}

// ---- drops ----

struct DropCase {
    const char* name;
    DragSource source;
    std::vector<std::pair<const char*, bool>> rows;   // name, folder row
    // For rows of the file list it ends in a backslash. Search and trash rows carry no folder.
    const char* folder;                               // the record's folder
    const char* message;                              // nullptr: the registration opens
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class RancherListDropTest : public RancherListTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(RancherListDropTest, AProgramFromTheFileListOpensTheRegistrationAndAnythingElseIsRefused)
{
    const DropCase& c = GetParam();
    // Text after the equals sign becomes the file's content. Both files get the execute bit below,
    // but only tool.sh starts with a #! line, so the bit alone must not be enough.
    drives.build({QStringLiteral("C:\\apps\\tool.sh=#!/bin/sh\n"), QStringLiteral("C:\\apps\\plain=just text")});
    ::chmod(drives.native(QStringLiteral("C:\\apps\\tool.sh")).c_str(), 0755);
    ::chmod(drives.native(QStringLiteral("C:\\apps\\plain")).c_str(), 0755);
    LauncherSettings settings;
    settings.AutoShrinkDelay = 9000;
    openList(1, settings);

    // The record as the drag noted it; the main window may show another folder by now.
    state.CurrentFolderPath = QStringLiteral("C:\\docs");
    // Set to a folder other than the record's above, so a registration that took the main window's
    // present folder would show up.
    DragRecord record;
    record.source = c.source;
    record.folderPath = QString::fromUtf8(c.folder);
    for (const auto& [name, folder] : c.rows)
        record.rows.push_back(DraggedRow{QString::fromUtf8(name), folder, {}, {}});
    // The drop takes its source, folder and rows from this record, so it has to be in place before
    // the drag reaches the list.
    state.Drag.start(record);
    QString folder = QString::fromUtf8(c.folder);
    // Takes off the closing backslash, since the entry stores C:\apps and not C:\apps\. The result
    // is used only in the accepted cases.
    folder.chop(1);
    if (c.message) {
        dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbOK);
    } else {
        // The callback runs while the registration is open. It checks what the drop filled in,
        // then types a title and presses the button that registers.
        dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
            EXPECT_EQ(launcher.RancherDialog.EXELabel.Caption(), QString::fromUtf8(c.rows.front().first));
            EXPECT_EQ(launcher.RancherDialog.AppliText.Text(), folder);
            EXPECT_EQ(launcher.RancherDialog.Command4.Caption(), QStringLiteral("登　　録"));
            launcher.RancherDialog.TitleText.setText(QStringLiteral("New"));
            launcher.RancherDialog.Command4.setValue(true);
        });
    }

    const DragFromAnotherWindow mainWindow(QStringLiteral("Form1"), "ListView1");
    auto& drag = ui::DragManager::instance();
    drag.moveTo(launcher.RancherListView1, 20, 20);
    // Hovering stops the timer, so the launcher cannot shrink in the middle of a drag.
    EXPECT_EQ(launcher.Timer1.Interval(), 0);
    drag.drop();

    if (c.message) {
        EXPECT_EQ(launcher.entryCount(), 1);
    } else {
        // Registered at the end of the list, with the folder the drag recorded.
        ASSERT_EQ(launcher.entryCount(), 2);
        // The category is the dialog's own default, left untouched here, and position "2" follows
        // from the one entry already present.
        EXPECT_EQ(launcher.entry(2), (LauncherEntry{QStringLiteral("New"), QStringLiteral("分類名"), folder,
                                                    QString::fromUtf8(c.rows.front().first), QStringLiteral("2")}));
        EXPECT_FALSE(launcher.RancherDialog.IsLoaded());
    }
    // The timer runs again with the saved delay after a refusal as well as after a registration.
    EXPECT_EQ(launcher.Timer1.Interval(), 9000);
    EXPECT_TRUE(launcher.Timer1.Enabled());
    // The list leaves the main window's drag state alone.
    EXPECT_EQ(state.Drag.record().source, c.source);
}

// The three refusals a drop can meet in these cases: a name or folder the list file cannot hold, a
// file that is not a program, and something that is not a file row.
const char* const UnstorableMsg = "ダブルクォーテーションと改行は使えません．";
const char* const NotAProgramMsg = "実行可能ファイル(EXE,COM,BAT,PIF)\r以外のファイル登録は出来ません！！";
const char* const NotAFileMsg = "フォルダの登録場所ではありません";

// Upper and lower case extensions both pass, but "x.bat " with its closing blank does not. With
// several rows the first decides, so b.txt beside a.com does no harm. A quote in the name or a
// line break in the folder is refused although the file ends in .exe.
INSTANTIATE_TEST_SUITE_P(
    Cases, RancherListDropTest,
    ::testing::Values(
        DropCase{"LowerCaseExe", DragSource::FileList, {{"tool.exe", false}}, "C:\\apps\\", nullptr},
        DropCase{"Pif", DragSource::FileList, {{"old.PIF", false}}, "C:\\apps\\", nullptr},
        DropCase{"FirstOfSeveralRows", DragSource::FileList, {{"a.com", false}, {"b.txt", false}}, "C:\\apps\\",
                 nullptr},
        DropCase{"RunnableScript", DragSource::FileList, {{"tool.sh", false}}, "C:\\apps\\", nullptr},
        DropCase{"DesktopEntry", DragSource::FileList, {{"notes.desktop", false}}, "C:\\apps\\", nullptr},
        DropCase{"BatFollowedByABlank", DragSource::FileList, {{"x.bat ", false}}, "C:\\apps\\", NotAProgramMsg},
        DropCase{"TextFile", DragSource::FileList, {{"my notes.txt", false}}, "C:\\docs\\", NotAProgramMsg},
        DropCase{"ExecuteBitWithoutAProgram", DragSource::FileList, {{"plain", false}}, "C:\\apps\\",
                 NotAProgramMsg},
        DropCase{"FolderRow", DragSource::FileList, {{"apps", true}}, "C:\\", NotAFileMsg},
        DropCase{"NoRows", DragSource::FileList, {}, "C:\\apps\\", NotAFileMsg},
        DropCase{"TreeNode", DragSource::TreeView1, {}, "C:\\apps", NotAFileMsg},
        DropCase{"SearchRow", DragSource::Search, {{"tool.exe", false}}, "", NotAFileMsg},
        DropCase{"TrashRow", DragSource::Trash, {{"tool.exe", false}}, "", NotAFileMsg},
        DropCase{"QuoteInTheName", DragSource::FileList, {{"say\"hi.exe", false}}, "C:\\apps\\",
                 UnstorableMsg},
        DropCase{"LineBreakInTheFolder", DragSource::FileList, {{"tool.exe", false}}, "C:\\two\nlines\\",
                 UnstorableMsg}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RancherListTest, DraggingOverTheListBringsTheLauncherToTheFrontAndStopsTheTimer)
{
    openList(1);
    launcher.Hide();
    // Raises the event directly with no source control, so bringing the window up must not depend
    // on what is being dragged.
    launcher.RancherListView1.DragOver(nullptr, 5, 5, ui::vbEnter);
    EXPECT_TRUE(launcher.isShown());
    // Hovering alone leaves the timer stopped. The drop test above shows it starting again once
    // the drop is done.
    EXPECT_EQ(launcher.Timer1.Interval(), 0);
    EXPECT_FALSE(launcher.Timer1.Enabled());
}

}  // namespace
