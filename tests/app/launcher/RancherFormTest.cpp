// The launcher window: loading and saving its list file, the close in all
// its ways, the overlay over the launcher button and LauncherResident.
#include "LauncherFixture.h"

#include "platform/core/FaultInjector.h"

#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedPopups.h"

#include <QFile>

namespace {

// Asked when the launcher closes while the main window is hidden, since nothing of the program
// would then be left on screen. Yes ends the program, No shows the main window.
const QString EndToo = QStringLiteral("ファイル管理システムも終了しますか？");
const QString QuitQuestion = QStringLiteral("ランチャーを終了してもよろしいですか？");
// Builds the whole expected message around the name the broken file was moved to, which varies
// when an earlier broken file is already there.
QString brokenMovedTo(const char* name)
{
    return QStringLiteral("アプリケーション登録用ファイルが壊れています．\r"
                          "登録ファイルを %1 に移しましたので，登録し直して下さい")
        .arg(QLatin1String(name));
}
const QString Broken = brokenMovedTo("tavo.prg.broken");
const QString CannotOpen = QStringLiteral("アプリケーション登録用ファイルが開けません");

// Reads an expected file from the test data folder. If it cannot be opened, the check here fails
// by name and the caller goes on with an empty string.
std::string golden(const char* name)
{
    QFile f(QStringLiteral(LAUNCHER_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
}

class RancherFormTest : public LauncherFixture {};

TEST_F(RancherFormTest, ShowingMarksItResidentAndCoversTheButtonOnce)
{
    launcher.showResident();
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_TRUE(launcher.isShown());
    // The overlay hook records each change, so a list still holding a single true proves that the
    // second call did not cover the button again.
    EXPECT_EQ(overlay, std::vector<bool>{true});
    // A second show only brings it to the front: no second load.
    launcher.showResident();
    EXPECT_TRUE(launcher.isShown());
    EXPECT_EQ(overlay, std::vector<bool>{true});
}

TEST_F(RancherFormTest, WithoutAFileItOpensAsAnEmptyTenByTwoGridAndClosingWritesTheNineLines)
{
    launcher.showResident();
    EXPECT_TRUE(launcher.GridView);
    EXPECT_EQ(launcher.grid.size(), (gridgeometry::GridSize{10, 2}));
    EXPECT_EQ(launcher.entryCount(), 0);
    EXPECT_EQ(state.AutoShrinkDelay, 20000);
    EXPECT_TRUE(state.SingleClickRun);
    EXPECT_EQ(launcher.Caption(), QStringLiteral("( 1 )  TavoRancher"));
    EXPECT_FALSE(launcher.RancherListView1.Visible());

    testkit::ScriptedDialogs dialogs;
    // Expected dialogs are scripted before the click, because the click runs the whole close,
    // question included, before it returns.
    dialogs.expectMsgBox(QuitQuestion, ui::vbYes).withStyle(ui::vbYesNo | ui::vbQuestion).withTitle(QStringLiteral("TavoRancher"));
    launcher.mnuEnd.raiseClick();
    EXPECT_FALSE(launcher.IsLoaded());
    // Compared byte for byte, so the spaces, quotes and line ends of the written header are fixed
    // as well as its values.
    EXPECT_EQ(drives.read(ListFile), golden("empty-launcher.prg"));
}

TEST_F(RancherFormTest, AFileWithItsPositionOnlyMovesTheWindowAndKeepsTheRest)
{
    // A header cut after the position is no broken file: no message appears, and grid and delay
    // keep their defaults.
    drives.write(ListFile, "\" 450\"\r\n\" 900\"\r\n");
    launcher.showResident();
    EXPECT_EQ(launcher.Top(), 450);
    EXPECT_EQ(launcher.Left(), 900);
    EXPECT_EQ(launcher.grid.size(), (gridgeometry::GridSize{10, 2}));
    EXPECT_EQ(state.AutoShrinkDelay, 20000);
}

TEST_F(RancherFormTest, APositionWhollyOffTheScreenIsMovedOntoIt)
{
    // Top lies far above the screen and left far to the right of it, so both coordinates have to
    // be replaced.
    writeList({}, {}, -90000, 90000);
    launcher.showResident();
    EXPECT_EQ(launcher.Top(), 2160);
    EXPECT_EQ(launcher.Left(), 2880);
}

TEST_F(RancherFormTest, EntriesLoadIntoTheListAndSaveRenumberedInListOrder)
{
    std::vector<LauncherEntry> entries = entriesWithIcons(3);
    entries[0].position = QStringLiteral("7");
    entries[1] = LauncherEntry{QString(), QString(), QString(), QString(), QStringLiteral("3")};   // blank
    entries[2].title = QStringLiteral("表, 計算");
    entries[2].position = QStringLiteral("9");
    LauncherSettings settings;
    settings.FirstShown = 2;
    settings.AutoShrinkDelay = 5000;
    settings.SingleClickRun = false;
    // writeList would number the positions 1 to 3 on the way out; the file has to keep 7, 3 and 9
    // for the load to show that it takes them as they are.
    writeListAsIs(entries, settings);

    launcher.showResident();
    ASSERT_EQ(launcher.entryCount(), 3);
    EXPECT_EQ(launcher.entry(1).position, QStringLiteral("7"));
    EXPECT_TRUE(launcher.entry(2).isBlank());
    // Rows and subitems are counted from 1, and the third subitem is the entry's file name. The
    // blank second entry keeps its row, so the third entry stays at 3.
    EXPECT_EQ(launcher.RancherListView1.ListItems(3).SubItems(3), QStringLiteral("p3.exe"));
    EXPECT_EQ(launcher.FirstShown, 2);
    EXPECT_EQ(state.AutoShrinkDelay, 5000);
    EXPECT_FALSE(state.SingleClickRun);

    launcher.window()->close();   // the close box: no question
    const auto saved = launcherlist::read(ListFile);
    ASSERT_EQ(saved.outcome, launcherlist::Outcome::Read);
    EXPECT_EQ(saved.contents.top, 1500);
    EXPECT_EQ(saved.contents.left, 3000);
    EXPECT_EQ(saved.contents.settings, settings);
    ASSERT_EQ(saved.contents.entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Only the positions change on saving, to the place in the list; titles with commas and
        // the blank entry come back as they were.
        entries[size_t(i)].position = QString::number(i + 1);
        EXPECT_EQ(saved.contents.entries[size_t(i)], entries[size_t(i)]);
    }
}

TEST_F(RancherFormTest, ABrokenFileIsMovedAsideAndTheLauncherCloses)
{
    std::string file = launcherlist::bytes(0, 0, {}, entriesWithIcons(2));
    // find stops at the first " 2", which is the entry count in the third line; the default of two
    // grid rows reads the same but comes later. The quotes are part of the search, so the length
    // of the file does not change.
    file.replace(file.find("\" 2\""), 4, "\" 3\"");   // three announced, two there
    drives.write(ListFile, file);
    // The name .broken is already taken, so the new file has to go to .broken.2 and the older one
    // must survive.
    drives.write(ListFile + QStringLiteral(".broken"), "older");
    mainVisible = false;

    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(brokenMovedTo("tavo.prg.broken.2"), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical).withTitle(ui::programTitle());
    // The close that follows a failed load asks about the hidden main window like any other close.
    // Answering No brings that window up.
    dialogs.expectMsgBox(EndToo, ui::vbNo);
    launcher.showResident();

    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(launcher.isShown());
    EXPECT_FALSE(drives.exists(ListFile));
    EXPECT_EQ(drives.read(ListFile + QStringLiteral(".broken")), "older");
    EXPECT_EQ(drives.read(ListFile + QStringLiteral(".broken.2")), file);
    EXPECT_FALSE(state.LauncherResident);
    // The button was covered when the launcher began to show, so the failed load has to uncover it
    // again.
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    EXPECT_EQ(mainShows, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(RancherFormTest, TheQuitQuestionAnsweredNoChangesNothing)
{
    launcher.showResident();
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QuitQuestion, ui::vbNo);
    launcher.mnuEnd.raiseClick();
    EXPECT_TRUE(launcher.IsLoaded());
    EXPECT_TRUE(launcher.isShown());
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_FALSE(launcher.ClosingLauncher);
    // No list file existed before, so its absence shows that nothing is saved until the question
    // has been answered with Yes.
    EXPECT_FALSE(drives.exists(ListFile));
    EXPECT_EQ(overlay, std::vector<bool>{true});
}

TEST_F(RancherFormTest, TheListsQuitButtonAsksAsTheMenuDoes)
{
    launcher.showResident();
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QuitQuestion, ui::vbYes);
    // The first argument is the left mouse button; the quit runs on its release.
    launcher.Command3.MouseUp(1, 0, 5, 5);
    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_TRUE(drives.exists(ListFile));
}

TEST_F(RancherFormTest, AListFileThatCannotBeReadIsMovedAsideNotOverwritten)
{
    writeList(entriesWithIcons(2));
    const std::string before = *drives.read(ListFile);
    // The file is intact and only opening it fails. The launcher still treats it as broken,
    // because opening with an empty list would replace it on the next save.
    core::faults().failOn(core::FsOp::OpenRead, ListFile, core::FsError::Io, 1);
    testkit::ScriptedDialogs dialogs;
    // The main window is visible here, so only the message about the file appears and no question
    // about ending the program.
    dialogs.expectMsgBox(Broken, ui::vbOK);
    launcher.showResident();
    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_EQ(drives.read(ListFile + QStringLiteral(".broken")), before);
}

TEST_F(RancherFormTest, TheMenuShowsTheMainWindowAndKeepsTheLauncher)
{
    mainVisible = false;
    launcher.showResident();
    testkit::ScriptedPopups popups;
    // The script picks the item with this caption when the menu opens, so PopupMenu returns with
    // the choice already carried out.
    popups.expectPopup(QStringLiteral("mnuIconMain"), QStringLiteral("ファイル管理システム"));
    launcher.PopupMenu(launcher.mnuIconMain);
    ASSERT_EQ(popups.log().size(), 1u);
    EXPECT_EQ(popups.log()[0].items,
              (QStringList{QStringLiteral("ファイル管理システム"), QStringLiteral("リスト表示"), QStringLiteral("オプション設定"),
                           QStringLiteral("終了")}));
    EXPECT_EQ(mainShows, 1);
    EXPECT_TRUE(launcher.IsLoaded());
    EXPECT_TRUE(state.LauncherResident);
}

TEST_F(RancherFormTest, TheListButtonBringsTheMainWindowUpInFront)
{
    mainVisible = false;
    launcher.showResident();
    launcher.Command1_MouseUp(1, 0, 0, 0);
    // The main window is hidden once more although it is hidden already, and then shown. The order
    // matters: were the hide to come last, mainVisible would be false at the end.
    EXPECT_EQ(mainHides, 1);
    EXPECT_EQ(mainShows, 1);
    EXPECT_TRUE(mainVisible);
    EXPECT_TRUE(launcher.IsLoaded());
    EXPECT_TRUE(state.LauncherResident);
}

enum class Quit { Menu, CloseBox };

struct QuitCase {
    const char* name;
    Quit how;
    bool mainVisible;
    // Stays 0 in the cases with a visible main window, where nothing is asked.
    int answer;   // to the question asked only with the main window hidden
    int ends, mainShows;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

// The fixture already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RancherQuitTest : public LauncherFixture, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(RancherQuitTest, SavesReleasesTheMainWindowAndAsksOnlyWhenItIsHidden)
{
    const QuitCase& c = GetParam();
    mainVisible = c.mainVisible;
    launcher.showResident();

    testkit::ScriptedDialogs dialogs;
    // The menu asks for confirmation before anything closes and the close box does not. The
    // question about the hidden main window comes after that, whichever way the launcher was
    // closed.
    if (c.how == Quit::Menu)
        dialogs.expectMsgBox(QuitQuestion, ui::vbYes);
    if (!c.mainVisible)
        dialogs.expectMsgBox(EndToo, c.answer).withStyle(ui::vbYesNo | ui::vbQuestion).withTitle(ui::programTitle());
    if (c.how == Quit::Menu)
        launcher.mnuEnd.raiseClick();
    else
        launcher.window()->close();

    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(launcher.isShown());
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_FALSE(launcher.ClosingLauncher);
    EXPECT_TRUE(drives.exists(ListFile));
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(mainShows, c.mainShows);
    // Both values are recorded inside the end hook, so they show the state at that moment and not
    // after the close has finished.
    if (c.ends) {
        // The program ends after the launcher has gone and released the main
        // window, whose own close would otherwise only hide it.
        EXPECT_FALSE(residentAtEnd);
        EXPECT_FALSE(loadedAtEnd);
    }
}

// Ending the program and showing the main window exclude each other: Yes gives one end and no
// show, No the reverse, and a main window already visible gives neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, RancherQuitTest,
    ::testing::Values(QuitCase{"MenuMainShown", Quit::Menu, true, 0, 0, 0},
                      QuitCase{"MenuMainHiddenYes", Quit::Menu, false, ui::vbYes, 1, 0},
                      QuitCase{"MenuMainHiddenNo", Quit::Menu, false, ui::vbNo, 0, 1},
                      QuitCase{"CloseBoxMainShown", Quit::CloseBox, true, 0, 0, 0},
                      QuitCase{"CloseBoxMainHiddenYes", Quit::CloseBox, false, ui::vbYes, 1, 0},
                      QuitCase{"CloseBoxMainHiddenNo", Quit::CloseBox, false, ui::vbNo, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RancherFormTest, AnUnloadFromElsewhereSavesAndClosesItAllTheSame)
{
    mainVisible = false;
    launcher.showResident();
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(EndToo, ui::vbNo);
    // Unload skips the confirmation that the menu asks for, but goes through the same save,
    // release of the button and question as the close box.
    ASSERT_TRUE(launcher.Unload());
    EXPECT_TRUE(drives.exists(ListFile));
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    EXPECT_EQ(mainShows, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(RancherFormTest, AFailedSaveAfterTheQuitCommandKeepsTheLauncherAndTheOldFile)
{
    writeList(entriesWithIcons(3));
    const std::string before = *drives.read(ListFile);
    launcher.showResident();
    core::faults().failOn(core::FsOp::OpenWrite, ListFile, core::FsError::AccessDenied);
    {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QuitQuestion, ui::vbYes);
        dialogs.expectMsgBox(CannotOpen, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        launcher.mnuEnd.raiseClick();
    }
    // After the quit command a failed save calls the close off, so the list is not lost and the
    // user can try again. ClosingLauncher has to be false again, or the launcher would stay marked
    // as closing.
    EXPECT_TRUE(launcher.IsLoaded());
    EXPECT_TRUE(launcher.isShown());
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_FALSE(launcher.ClosingLauncher);
    EXPECT_EQ(drives.read(ListFile), before);
    // Its icons are back, and the grid is drawn from them.
    ASSERT_GE(launcher.IconHandles.size(), 4u);
    EXPECT_FALSE(launcher.IconHandles[3].isNull());
    // Icons are 32 by 32 squares of one colour, and 16 by 16 from the origin is the middle. The
    // list begins at entry 1 in the default ten columns, so cell 3 holds the third entry.
    const QPoint at = gridgeometry::iconOrigin(3, 10) + QPoint(16, 16);
    EXPECT_EQ(snapshot().pixelColor(at), colourOf(3));

    // Once the file can be written, the quit goes through.
    core::faults().clear();
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QuitQuestion, ui::vbYes);
    launcher.mnuEnd.raiseClick();
    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(state.LauncherResident);
}

TEST_F(RancherFormTest, AFailedSaveAfterAnUnloadStillClosesAndOffersTheHiddenMainWindow)
{
    mainVisible = false;
    launcher.showResident();
    core::faults().failOn(core::FsOp::OpenWrite, ListFile, core::FsError::AccessDenied);
    testkit::ScriptedDialogs dialogs;
    // Here the failed save is reported but does not stop the close, unlike after the quit command.
    // The question about the hidden main window still follows, so the user is not left without a
    // window.
    dialogs.expectMsgBox(CannotOpen, ui::vbOK);
    dialogs.expectMsgBox(EndToo, ui::vbNo);
    launcher.window()->close();
    core::faults().clear();
    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_FALSE(launcher.ClosingLauncher);
    EXPECT_EQ(mainShows, 1);
    // There was no list file before, and the failed save must not leave an empty or partial one
    // behind.
    EXPECT_FALSE(drives.exists(ListFile));
}

TEST_F(RancherFormTest, OpensAgainAfterAQuit)
{
    writeList(entriesWithIcons(2));
    launcher.showResident();
    // No dialogs are scripted, because the close box asks nothing while the main window is
    // visible.
    launcher.window()->close();
    ASSERT_FALSE(launcher.IsLoaded());
    launcher.showResident();
    EXPECT_TRUE(launcher.isShown());
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_EQ(launcher.entryCount(), 2);   // loaded afresh, not appended to the old rows
    // Each opening covers the button and each close uncovers it, so the second opening adds a
    // third entry. The final close then shows that a reopened launcher still releases
    // LauncherResident.
    EXPECT_EQ(overlay, (std::vector<bool>{true, false, true}));
    launcher.window()->close();
    EXPECT_FALSE(launcher.IsLoaded());
    EXPECT_FALSE(state.LauncherResident);
}

}  // namespace
