// The trash window over drive letters in temporary folders, with scripted
// dialogs and a stand-in for the main window: listing, sorting, the row
// drag, the restore hook, emptying at once, cancel and failures.
#include "app/fileops/trashwindow/TrashForm.h"
#include "app/fileops/trashemptying/TrashEmptying.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/Form4.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/Application.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/StuckCall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace std::chrono_literals;

namespace {

class TrashWindow : public ::testing::Test {
protected:
    TrashWindow() : app(ui::testApp()), drives(QStringLiteral("CDE"))
    {
        drives.build({"C:\\TRASHQVL\\zeta\\in.txt=z", "C:\\TRASHQVL\\alpha\\sub\\deep.txt=a", "C:\\TRASHQVL\\b.txt=bb",
                      "C:\\TRASHQVL\\a.txt=a", "D:\\TRASHQVL\\a.txt=da", "D:\\TRASHQVL\\mid\\m.txt=m",
                      "C:\\TRASHQVL_OLD\\kept.txt=k", "E:\\data.txt=e"});
        main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]"), QStringLiteral("e: [DATA]")};
        for (ui::TreeView* tree : {&main.TreeView1, &main.TreeView2}) {
            ui::NodeStore& nodes = tree->Nodes;
            nodes.Add(ui::NodeRef(), ui::tvwLast, "dd1", QStringLiteral("--ＴＡＶＯファイル管理--"));
            nodes.Add(ui::NodeRef(), ui::tvwLast, "dd2", main.drives[0]);
            nodes.Add(ui::NodeRef(), ui::tvwLast, "dd3", main.drives[1]);
            const ui::Node c = nodes.Add(QStringLiteral("dd2"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
            nodes.Add(c, ui::tvwChild, QString(), QStringLiteral("zeta"));
            const ui::Node old = nodes.Add(QStringLiteral("dd2"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL_OLD"));
            nodes.Add(old, ui::tvwChild, QString(), QStringLiteral("kept"));
            const ui::Node d = nodes.Add(QStringLiteral("dd3"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
            nodes.Add(d, ui::tvwChild, QString(), QStringLiteral("mid"));
        }
        main.onNewInfo = [this] { reread.append(state.CurrentNode.FullPath()); };
        window.Show();
    }
    ~TrashWindow() override
    {
        if (ui::DragManager::instance().isActive())
            ui::DragManager::instance().cancel();
        window.Unload();
        core::faults().clear();
    }

    // "name|drive letter" of every row, top to bottom.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 1; i <= window.ListView1.ListItems.Count(); ++i) {
            const ui::ListItem row = window.ListView1.ListItems(i);
            out.append(row.Text() + u'|' + row.SubItems(1).left(2));
        }
        return out;
    }
    ui::ListItem rowNamed(const QString& name, const QString& drive) const
    {
        for (int i = 1; i <= window.ListView1.ListItems.Count(); ++i) {
            const ui::ListItem row = window.ListView1.ListItems(i);
            if (row.Text() == name && row.SubItems(1).startsWith(drive))
                return row;
        }
        return {};
    }
    int trashChildren(int tree, const QString& drive) const
    {
        ui::NodeStore& nodes = main.folderTree(tree).Nodes;
        for (int i = 1; i <= nodes.Count(); ++i)
            if (nodes(i).FullPath().startsWith(drive) && nodes(i).Text() == u"TRASHQVL")
                return nodes(i).Children();
        return -1;
    }
    void choose(const QString& item)
    {
        for (int i = 0; i < window.Combo1.ListCount(); ++i)
            if (window.Combo1.List(i) == item)
                window.Combo1.setListIndex(i);
        ASSERT_EQ(window.Combo1.Text(), item);
    }

    QApplication& app;
    testkit::DriveFixture drives;
    testkit::ScriptedDialogs dialogs;
    AppState state;
    mutable testkit::MainWindowStandIn main;
    Form4 progress;
    TrashForm window{state, main, progress};
    QStringList reread;   // the node current at each re-read the window asked for
};

TEST_F(TrashWindow, ListsEveryDrivesTrashFoldersFirstEachBlockByName)
{
    EXPECT_TRUE(main.overlayShown(ToolOverlay::Trash));
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "a.txt|d:", "b.txt|c:"}));
    const ui::ListItem folder = rowNamed("alpha", "c:");
    EXPECT_FALSE(folder.Key().isEmpty());
    EXPECT_EQ(folder.SubItems(1), QStringLiteral("c: [HOME]"));
    EXPECT_EQ(folder.SubItems(2), QStringLiteral("ﾌｫﾙﾀﾞｰ"));
    EXPECT_EQ(folder.SmallIcon(), 1);
    const ui::ListItem file = rowNamed("b.txt", "c:");
    EXPECT_TRUE(file.Key().isEmpty());
    EXPECT_EQ(file.SubItems(2), QStringLiteral("2"));
    EXPECT_EQ(file.SmallIcon(), 2);
    EXPECT_FALSE(file.SubItems(3).isEmpty());
    // One item per drive, whether its trash exists or not, and "every drive".
    QStringList items;
    for (int i = 0; i < window.Combo1.ListCount(); ++i)
        items.append(window.Combo1.List(i));
    EXPECT_EQ(items, (QStringList{"C:ドライブの", "D:ドライブの", "E:ドライブの", "全てのドライブの"}));
    EXPECT_EQ(window.Combo1.Text(), QString());
}

TEST_F(TrashWindow, SortsByTheClickedColumnAndTheNameColumnBringsFoldersBackOnTop)
{
    // Dates by their text, which orders them in time: b.txt, then alpha, then the rest.
    const auto at = [](int year) {
        return std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * (2026 - year));
    };
    std::filesystem::last_write_time(drives.native("C:\\TRASHQVL\\b.txt"), at(2001));
    std::filesystem::last_write_time(drives.native("C:\\TRASHQVL\\alpha"), at(2005));
    window.Unload();
    window.Show();

    window.ListView1_ColumnClick(window.ListView1.ColumnHeaders(4));
    EXPECT_EQ(listed().mid(0, 2), (QStringList{"b.txt|c:", "alpha|c:"}));
    window.ListView1_ColumnClick(window.ListView1.ColumnHeaders(2));
    const QStringList byDrive = listed();
    EXPECT_EQ(byDrive.filter("|c:").size(), 4);
    EXPECT_TRUE(byDrive.indexOf("mid|d:") > byDrive.indexOf("zeta|c:") && byDrive.indexOf("a.txt|d:") > 3);
    EXPECT_EQ(byDrive[0], QStringLiteral("b.txt|c:"));   // files and folders mixed
    window.ListView1_ColumnClick(window.ListView1.ColumnHeaders(3));
    EXPECT_EQ(listed(), byDrive);
    window.ListView1_ColumnClick(window.ListView1.ColumnHeaders(1));
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "a.txt|d:", "b.txt|c:"}));
}

TEST_F(TrashWindow, UnloadHidesTheOverlayAndDropsTheRestoreHook)
{
    ASSERT_TRUE(state.TrashRowRestored);
    window.Command1_Click();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_FALSE(main.overlayShown(ToolOverlay::Trash));
    EXPECT_FALSE(state.TrashRowRestored);
}

TEST_F(TrashWindow, TheRestoreHookRemovesTheRowOfThatDriveAndName)
{
    ui::ListItem selected = rowNamed("b.txt", "c:");
    selected.setSelected(true);
    state.TrashRowRestored(QStringLiteral("d: [ROOT]"), QStringLiteral("a.txt"));
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "b.txt|c:"}));
    EXPECT_TRUE(selected.Selected());
    state.TrashRowRestored(QStringLiteral("C: [HOME]"), QStringLiteral("zeta"));
    EXPECT_FALSE(rowNamed("zeta", "c:"));
    state.TrashRowRestored(QStringLiteral("c: [HOME]"), QStringLiteral("none"));
    EXPECT_EQ(listed().size(), 4);
}

TEST_F(TrashWindow, ADraggedRowCarriesItsNameAndDriveAndTheFlagEndsWithTheDrag)
{
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"Esc", [] { ui::DragManager::instance().pressKey(27, 0); }},
        {"dropped on the main window's list",
         [&] {
             ui::DragManager::instance().moveTo(main.ListView1, 30, 30);
             ui::DragManager::instance().drop();
         }},
        {"dropped on nothing",
         [] {
             ui::DragManager::instance().moveToNothing();
             ui::DragManager::instance().drop();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ui::ListItem row = rowNamed("mid", "d:");
        row.setSelected(true);
        const int clears = main.stockClears2;
        window.ListView1_MouseDown(ui::vbLeftButton, 0, 200, 200);
        window.ListView1_ItemClick(row);
        EXPECT_TRUE(state.Drag.DragFromTrash());
        EXPECT_EQ(main.stockClears2, clears + 1);
        window.ListView1_MouseMove(ui::vbLeftButton, 0, 215, 185);   // 15 twips: still a click
        EXPECT_FALSE(ui::DragManager::instance().isActive());
        window.ListView1_MouseMove(ui::vbLeftButton, 0, 216, 200);
        ASSERT_TRUE(ui::DragManager::instance().isActive());
        EXPECT_EQ(state.Drag.record().source, DragSource::Trash);
        ASSERT_EQ(state.Drag.record().rows.size(), 1);
        EXPECT_EQ(state.Drag.record().rows[0].name, QStringLiteral("mid"));
        EXPECT_EQ(state.Drag.record().rows[0].folder, QStringLiteral("d: [ROOT]"));
        EXPECT_TRUE(state.Drag.record().rows[0].isFolder);
        c.end();
        EXPECT_FALSE(ui::DragManager::instance().isActive());
        EXPECT_FALSE(state.Drag.DragFromTrash());
    }
}

TEST_F(TrashWindow, AMoveWithoutTheLeftButtonDisarmsAndAnEmptyRowArmsNothing)
{
    window.ListView1_ItemClick(rowNamed("mid", "d:"));
    window.ListView1_MouseMove(0, 0, 900, 900);
    EXPECT_FALSE(state.Drag.DragFromTrash());
    EXPECT_FALSE(ui::DragManager::instance().isActive());
    window.ListView1_ItemClick(ui::ListItem());
    EXPECT_FALSE(state.Drag.DragFromTrash());
    EXPECT_EQ(main.stockClears2, 1);
}

TEST_F(TrashWindow, EmptyingNeedsADriveChosenAndDoesNothingOnAnEmptyList)
{
    dialogs.expectMsgBox(QStringLiteral("ごみ箱を空にするドライブを選択して下さい．"), ui::vbOK).withIcon(ui::vbCritical);
    window.Command2_Click();
    EXPECT_EQ(listed().size(), 6);

    // An empty list: nothing is asked even with no drive chosen.
    window.ListView1.ListItems.Clear();
    window.Command2_Click();
    EXPECT_EQ(dialogs.pending(), 0);
}

// ---- a drive that stops answering ----

// E:'s trash folder does not answer (a share that went away): the window
// opens all the same, lists the other drives' trash and passes E: over.
TEST_F(TrashWindow, ADriveThatDoesNotAnswerIsPassedOverAndTheOthersAreListed)
{
    drives.build({"E:\\TRASHQVL\\lost.txt=l"});
    window.Unload();
    const testkit::NotReadyAfter shortly(500ms);
    testkit::StuckCall stuck(core::FsOp::OpenFolder, QStringLiteral("E:\\TRASHQVL"));
    window.Show();
    EXPECT_TRUE(stuck.waitUntilHeld());
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "a.txt|d:", "b.txt|c:"}));
    EXPECT_EQ(window.Combo1.ListCount(), 4);
    stuck.release();
    testkit::waitUntilLaneIdle(u'E');
}

// After an emptying the trees' trash nodes are looked at on disk: a drive
// that does not answer is never asked on the window's thread, and its
// trash node keeps what it shows.
class TrashWindowWithAHungDrive : public TrashWindow {
protected:
    TrashWindowWithAHungDrive()
    {
        for (ui::TreeView* tree : {&main.TreeView1, &main.TreeView2}) {
            tree->Nodes.Add(ui::NodeRef(), ui::tvwLast, "dd4", main.drives[2]);
            const ui::Node e =
                tree->Nodes.Add(QStringLiteral("dd4"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
            tree->Nodes.Add(e, ui::tvwChild, QString(), QStringLiteral("lost"));
        }
        // Made after the window listed the trash: E:'s rows are not listed.
        drives.build({"E:\\TRASHQVL\\lost\\in.txt=l"});
    }
    void expectEPassedOver()
    {
        for (int tree : {1, 2}) {
            EXPECT_EQ(trashChildren(tree, "c:"), 0);
            EXPECT_EQ(trashChildren(tree, "e:"), 1);
        }
        EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
        EXPECT_EQ(drives.read("E:\\TRASHQVL\\lost\\in.txt"), "l");
    }
    const testkit::NotReadyAfter shortly{500ms};
};

TEST_F(TrashWindowWithAHungDrive, EmptyingOneDriveNeverAsksAnother)
{
    testkit::StuckCall stuck(core::FsOp::OpenFolder, QStringLiteral("E:\\TRASHQVL"));
    choose(QStringLiteral("C:ドライブの"));
    window.Command2_Click();
    expectEPassedOver();
    EXPECT_FALSE(stuck.held());
}

TEST_F(TrashWindowWithAHungDrive, EmptyingEveryDrivePassesOverTheTrashNodeOfADriveThatDoesNotAnswer)
{
    testkit::StuckCall stuck(core::FsOp::OpenFolder, QStringLiteral("E:\\TRASHQVL"));
    choose(trash::AllDrivesItem);
    window.Command2_Click();
    expectEPassedOver();
    EXPECT_EQ(trashChildren(1, "d:"), 0);
    EXPECT_TRUE(stuck.waitUntilHeld());
    stuck.release();
    testkit::waitUntilLaneIdle(u'E');
}

// The button is the user's say: no question comes before the emptying.
TEST_F(TrashWindow, EmptyingOneDriveStartsAtOnceAndTakesOnlyThatDrive)
{
    choose(QStringLiteral("C:ドライブの"));
    window.Command2_Click();
    EXPECT_TRUE(dialogs.log().empty());
    EXPECT_EQ(listed(), (QStringList{"mid|d:", "a.txt|d:"}));
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
    EXPECT_EQ(drives.names("D:\\TRASHQVL").size(), size_t(2));
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL_OLD\\kept.txt"));
    for (int tree : {1, 2}) {
        EXPECT_EQ(trashChildren(tree, "c:"), 0);
        EXPECT_EQ(trashChildren(tree, "d:"), 1);
    }
    EXPECT_GE(main.listRedraws, 1);
    EXPECT_FALSE(progress.IsLoaded());
    EXPECT_EQ(state.OperationDepth, 0);
}

TEST_F(TrashWindow, EmptyingEveryDriveEmptiesTheListTheFoldersAndEveryTrashNode)
{
    choose(trash::AllDrivesItem);
    window.Command2_Click();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
    EXPECT_TRUE(drives.names("D:\\TRASHQVL").empty());
    EXPECT_EQ(drives.read("E:\\data.txt"), "e");
    for (int tree : {1, 2}) {
        EXPECT_EQ(trashChildren(tree, "c:"), 0);
        EXPECT_EQ(trashChildren(tree, "d:"), 0);
    }
}

TEST_F(TrashWindow, ACancelFromTheProgressWindowKeepsTheRestListedAndReadsTheTrashNodesAgain)
{
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many.append(QStringLiteral("C:\\TRASHQVL\\alpha\\f%1.txt=x").arg(i, 2, 10, QChar(u'0')));
    drives.build(many);
    choose(trash::AllDrivesItem);
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    dialogs.atYield(dialogs.yieldCount() + 20, [&] {
        EXPECT_TRUE(OperationGuard::busy(state)) << "other commands are refused meanwhile";
        progress.DedEnd_Click();
    });
    window.Command2_Click();

    // Alpha was being emptied: it and every later row stay, on disk and listed.
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "a.txt|d:", "b.txt|c:"}));
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\alpha"));
    EXPECT_LT(drives.names("C:\\TRASHQVL\\alpha").size(), size_t(61));
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\mid\\m.txt"), "m");
    EXPECT_FALSE(progress.IsLoaded());
    // Both drives' trash nodes were read again, each made current; the last one stays so.
    EXPECT_EQ(reread, (QStringList{"c: [HOME]\\TRASHQVL", "d: [ROOT]\\TRASHQVL"}));
    EXPECT_EQ(state.CurrentNode.FullPath(), QStringLiteral("d: [ROOT]\\TRASHQVL"));

    // The cancel was that emptying's: the next one runs to its end.
    choose(trash::AllDrivesItem);
    window.Command2_Click();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
}

TEST_F(TrashWindow, ACancelAmongManyFileRowsLeavesExactlyTheEntriesStillOnDiskListed)
{
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many.append(QStringLiteral("C:\\TRASHQVL\\n%1.txt=x").arg(i, 3, 10, QChar(u'0')));
    drives.build(many);
    window.Unload();
    window.Show();
    choose(QStringLiteral("C:ドライブの"));
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    dialogs.atYield(dialogs.yieldCount() + 120, [&] { progress.DedEnd_Click(); });
    window.Command2_Click();

    QStringList onDisk;
    for (const QChar letter : {u'C', u'D'})
        for (const std::string& name : drives.names(QString(letter) + QStringLiteral(":\\TRASHQVL")))
            onDisk.append(QString::fromStdString(name) + u'|' + QString(letter).toLower() + u':');
    QStringList rows = listed();
    EXPECT_GT(rows.size(), 10);
    EXPECT_LT(rows.size(), 206);
    EXPECT_EQ(rows.size(), onDisk.size());
    rows.sort();
    onDisk.sort();
    EXPECT_EQ(rows, onDisk);
    // Folder rows that stay keep their keys, so they still sort to the top.
    window.ListView1_ColumnClick(window.ListView1.ColumnHeaders(1));
    EXPECT_FALSE(window.ListView1.ListItems(1).Key().isEmpty());
}

TEST_F(TrashWindow, AFolderThatCannotBeRemovedEndsTheEmptyingWithAMessageNamingIt)
{
    core::faults().failOn(core::FsOp::RemoveFolder, "C:\\TRASHQVL\\alpha\\sub", core::FsError::InUse);
    choose(QStringLiteral("C:ドライブの"));
    dialogs.expectMsgBox(fileops::deleteFailedText("c:\\TRASHQVL\\alpha\\sub"), ui::vbOK);
    window.Command2_Click();
    // From the bottom up: b.txt, a.txt and zeta went; alpha stopped it.
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "a.txt|d:"}));
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\alpha\\sub"));
    // Not pruned (the trash is not empty): read again where they stand.
    EXPECT_EQ(main.rereadInPlace, QStringList{"c: [HOME]\\TRASHQVL"});
    EXPECT_TRUE(reread.isEmpty());
    EXPECT_EQ(trashChildren(1, "c:"), 1);
}

// A file in the trash, or in a trashed folder, and a folder in a trashed
// folder that cannot be opened or listed: the system error, and the row in
// hand stays listed. The trash nodes are read again without becoming
// current: the file list stays where the user had it.
TEST_F(TrashWindow, AFileThatCannotBeDeletedGivesTheSystemErrorAndStaysListed)
{
    const struct {
        core::FsOp op;
        const char* failing;
        const char* file;
        const char* content;
        const char* rowInHand;
        const char* rowBefore;   // went before it, from the bottom up
    } cases[] = {
        // Each emptying goes on where the one before stopped.
        {core::FsOp::DeleteFile, "C:\\TRASHQVL\\a.txt", "C:\\TRASHQVL\\a.txt", "a", "a.txt", "b.txt"},
        {core::FsOp::DeleteFile, "C:\\TRASHQVL\\zeta\\in.txt", "C:\\TRASHQVL\\zeta\\in.txt", "z", "zeta", "a.txt"},
        {core::FsOp::OpenFolder, "C:\\TRASHQVL\\alpha\\sub", "C:\\TRASHQVL\\alpha\\sub\\deep.txt", "a", "alpha", "zeta"},
    };
    const ui::Node listed = main.TreeView1.Nodes(QStringLiteral("dd3"));
    state.CurrentNode = listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        core::faults().failOn(c.op, QString::fromUtf8(c.failing), core::FsError::AccessDenied);
        choose(QStringLiteral("C:ドライブの"));
        dialogs.expectMsgBox(trash::systemErrorText(), ui::vbOK).withIcon(ui::vbCritical);
        main.rereadInPlace.clear();
        window.Command2_Click();
        core::faults().clear();
        EXPECT_TRUE(rowNamed(QString::fromUtf8(c.rowInHand), "c:"));
        EXPECT_FALSE(rowNamed(QString::fromUtf8(c.rowBefore), "c:"));
        EXPECT_EQ(drives.read(QString::fromUtf8(c.file)), c.content);
        EXPECT_FALSE(progress.IsLoaded());
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(main.rereadInPlace, QStringList{"c: [HOME]\\TRASHQVL"});
        EXPECT_TRUE(reread.isEmpty());
        EXPECT_EQ(state.CurrentNode, listed);
    }
}

// A cancel reads every drive's trash nodes again, whichever drive was
// being emptied; the last becomes current.
TEST_F(TrashWindow, ACancelWhileOneDriveIsEmptiedReadsEveryTrashNodeAgain)
{
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many.append(QStringLiteral("C:\\TRASHQVL\\b%1.txt=x").arg(i, 2, 10, QChar(u'0')));
    drives.build(many);
    window.Unload();
    window.Show();
    choose(QStringLiteral("C:ドライブの"));
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    dialogs.atYield(dialogs.yieldCount() + 20, [&] { progress.DedEnd_Click(); });
    window.Command2_Click();
    EXPECT_TRUE(rowNamed(QStringLiteral("alpha"), "c:"));
    EXPECT_EQ(reread, (QStringList{"c: [HOME]\\TRASHQVL", "d: [ROOT]\\TRASHQVL"}));
    EXPECT_EQ(state.CurrentNode.FullPath(), QStringLiteral("d: [ROOT]\\TRASHQVL"));
    EXPECT_TRUE(main.rereadInPlace.isEmpty());
}

// A link that took the trash folder's name after the window listed it:
// nothing behind it is removed, the rows stay and the window says so.
TEST_F(TrashWindow, ATrashFolderSwappedForALinkIsNotEmptiedThroughIt)
{
    drives.build({"C:\\theirs\\b.txt=theirs", "C:\\theirs\\a.txt=theirs", "C:\\theirs\\zeta\\in.txt=theirs"});
    const std::string trashC = drives.native("C:\\TRASHQVL");
    std::filesystem::rename(trashC, trashC + ".moved");
    std::filesystem::create_directory_symlink(drives.native("C:\\theirs"), trashC);
    choose(QStringLiteral("C:ドライブの"));
    dialogs.expectMsgBox(trash::systemErrorText(), ui::vbOK).withIcon(ui::vbCritical);
    window.Command2_Click();
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "a.txt|d:", "b.txt|c:"}));
    EXPECT_EQ(drives.names("C:\\theirs"), (std::vector<std::string>{"a.txt", "b.txt", "zeta"}));
    EXPECT_EQ(drives.read("C:\\theirs\\zeta\\in.txt"), "theirs");
    EXPECT_FALSE(progress.IsLoaded());

    // Opened again, the window lists nothing of that drive.
    window.Unload();
    window.Show();
    EXPECT_EQ(listed(), (QStringList{"mid|d:", "a.txt|d:"}));
}

// A folder mounted at the trash folder's name after the window listed it
// (here another mount of the drive's own file system) holds no trash:
// nothing it holds is removed, not even under the names the trash held.
TEST_F(TrashWindow, ATrashFolderThatBecameAMountPointIsNotEmptied)
{
    if (drives.mountAt("C:\\TRASHQVL", testkit::DriveFixture::Mount::SameFileSystem).empty())
        GTEST_SKIP() << "this machine refuses to mount";
    drives.build({"C:\\TRASHQVL\\b.txt=theirs", "C:\\TRASHQVL\\a.txt=theirs", "C:\\TRASHQVL\\zeta\\in.txt=theirs"});
    choose(QStringLiteral("C:ドライブの"));
    dialogs.expectMsgBox(trash::systemErrorText(), ui::vbOK).withIcon(ui::vbCritical);
    window.Command2_Click();
    EXPECT_EQ(listed(), (QStringList{"alpha|c:", "mid|d:", "zeta|c:", "a.txt|c:", "a.txt|d:", "b.txt|c:"}));
    EXPECT_EQ(drives.names("C:\\TRASHQVL"), (std::vector<std::string>{"a.txt", "b.txt", "zeta"}));
    EXPECT_EQ(drives.read("C:\\TRASHQVL\\zeta\\in.txt"), "theirs");

    window.Unload();
    window.Show();
    EXPECT_EQ(listed(), (QStringList{"mid|d:", "a.txt|d:"}));
}

}  // namespace
