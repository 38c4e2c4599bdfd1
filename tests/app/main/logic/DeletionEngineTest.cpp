// The deletion's rules beneath the main window, without a window: plain
// node stores and list rows over a drive in a temporary folder, the
// questions answered by script, the window's hooks recorded.
#include "app/main/logic/DeletionEngine.h"

#include "app/main/logic/DriveNode.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/shared/logic/TwinTrees.h"
#include "app/state/AppState.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/ListItemStore.h"
#include "platform/ui/NodeStore.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/SwappedLink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Asked once at the start of a list deletion, however many rows are selected; a question about a
// single folder comes after it.
const QString DeleteQuestion = QStringLiteral("選択されたファイルを削除します．\rよろしいですね？");
const QString CompleteQuestion = QStringLiteral("完全削除です．\rごみ箱には移動しません．");
const QString DriveRefused = QStringLiteral(
    "ドライブの削除は認めていません\rリスト内から要らないフォルダ　,　ファイルを\r選択して削除して下さい！！");
const QString WindowsRefused = QStringLiteral("ウインドウズディレクトリ　及び\rシステムディレクトリの削除は出来ません");
const QString CannotDelete =
    QStringLiteral("           ファイルを削除できません．\r           作業を強制的に中断します．\r"
                   "（ディスクが書き込み禁止になっていませんか？）");
// Shown once for the whole selection: two rows inside the trash folder bring one box, not two.
const QString InsideTrash = QStringLiteral("ゴミ箱フォルダとその中のファイル，フォルダはゴミ箱へ移動できません．\r"
                                           "ゴミ箱を空にするか，完全削除を使ってください．");
// Expected when a folder row no longer fits the node its key was made from, here because the node
// was renamed after the listing.
const QString FolderNotFound =
    QStringLiteral("削除するﾌｫﾙﾀﾞｰが見つかりません。作業を中断します。情報の更新を行ってください。");
// The common ending of the messages for a trash folder that cannot be made and for a refused move
// into the trash; the cases put the reason in front of it.
const QString Stays = QStringLiteral("ファイル，フォルダは元の場所に残っています．");

// Takes the wording from the file operations themselves, so a case fixes when the question comes
// and for which path, not its text. The path has the small drive letter of the node's text, as in
// "d:\docs\sub".
QString folderQuestion(const QString& path) { return fileops::deleteQuestionText(fileops::DeleteForm::Delete, path); }

// The selection of a list that has no view.
class Selection : public ui::ListHost {
public:
    void touchHost() const override {}
    bool isRowSelected(const ui::ListRowData* row) const override { return selected_.count(row) > 0; }
    void setRowSelected(ui::ListRowData* row, bool selected) override
    {
        if (selected)
            selected_.insert(row);
        else
            selected_.erase(row);
    }
    void ensureRowVisible(ui::ListRowData*) override {}
    // The list has no sort order. Rows stay in the order in which they are added, which rowsAfter
    // counts on: "sub" ahead of "B.TXT".
    int sortedInsertPosition(const QString&) const override { return -1; }

private:
    std::set<const ui::ListRowData*> selected_;
};

// A message box the script expects, and the button it presses.
struct Box {
    QString text;
    int pressed;
};

// Drive D: in both trees with a node for every folder on it, a list of one
// folder's rows, and the window's hooks noted in the order they are called.
class DeletionScene {
public:
    testkit::DriveFixture drives{QStringLiteral("D")};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    AppState state;
    ui::NodeStore tree1, tree2;
    ui::ListItemStore rows;
    // added1 and added2 receive the nodes, one in each tree, of a folder that went into the trash;
    // listed is the node whose folder the rows show.
    ui::Node added1, added2, listed;
    QStringList hooks;
    int operations = 0;
    // Read at the start of a step, because after the deletion the guard is gone and the state no
    // longer tells.
    bool busyWhileRunning = false;

    // selection_ is declared last, yet it exists by now: a constructor's body runs after all
    // members are built.
    DeletionScene() { rows.setHost(&selection_); }
    // The faults are shared by the whole program, so one left armed could strike in a later test.
    ~DeletionScene() { core::faults().clear(); }

    // The files on D:, then the nodes: the root node and D:'s, and one for every folder.
    void build(const QStringList& lines)
    {
        // The files must be there first, because the folder nodes are made from what the disk
        // holds.
        drives.build(lines);
        TwinTrees twins(tree1, tree2);
        // The root node goes in first and so has index 1, which node("--") depends on; D: follows
        // with index 2.
        twins.addTop(RootNodeKey, RootNodeText, RootNodeImage);
        // The node's text has a small d, the disk path a capital D. That is why expected messages
        // read "d:\a" while faults and disk checks name "D:\a".
        addFolderNodes(twins, twins.addTop(DriveNodeKey(2), QStringLiteral("d:"), 0).node1, QStringLiteral("D:"));
    }

    // The node of a folder below D: ("a\b"); D:'s node for "", the root node for "--".
    ui::Node node(const QString& folder) const
    {
        if (folder == u"--")
            return tree1(1);
        ui::Node n = driveNodeOf(tree1, u'D');
        // An empty name must not be split: Qt gives back a list with one empty string, and the
        // search for a child of that name would lose D:'s node. "a\b" goes to child a, then to its
        // child b.
        if (!folder.isEmpty())
            for (const QString& name : folder.split(u'\\'))
                n = childNamed(n, name);
        return n;
    }

    // Lists the folder as the window does: its node listed and current,
    // a row for each entry, folders first (a folder's row keyed by its node).
    void list(const QString& folder)
    {
        listed = node(folder);
        state.CurrentNode = listed;
        // For "docs" the path is "d:\docs" and the prefix "d:\docs\"; for "" they are "d:" and
        // "d:\".
        state.CurrentFolderPath = folder.isEmpty() ? QStringLiteral("d:") : QStringLiteral("d:\\") + folder;
        state.CurrentFolderPrefix = state.CurrentFolderPath + u'\\';
        rows.Clear();
        QStringList files;
        for (const std::string& name : drives.names(QStringLiteral("D:\\") + folder)) {
            const QString text = QString::fromStdString(name);
            // An entry counts as a folder when the listed node has a child of that name, so the
            // nodes must be built before. With the root at 1, d: at 2, docs at 3 and sub at 4, the
            // row of sub gets the key "d4".
            if (const ui::Node folderNode = childNamed(listed, text))
                rows.Add(0, QStringLiteral("d%1").arg(folderNode.Index()), text);
            else
                files << text;
        }
        for (const QString& file : files)
            rows.Add(0, QString(), file);
    }

    void select(const QStringList& names)
    {
        for (const QString& name : names)
            for (int i = 1; i <= rows.Count(); ++i)
                if (rows(i).Text() == name)
                    rows(i).setSelected(true);
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 1; i <= rows.Count(); ++i)
            texts << rows(i).Text();
        return texts;
    }

    // Follows Next(), so the texts come in display order, which can differ from the order of the
    // indexes.
    static QStringList childTexts(const ui::Node& node)
    {
        QStringList texts;
        for (ui::Node c = node.Child(); c; c = c.Next())
            texts << c.Text();
        return texts;
    }

    void expect(const std::vector<Box>& boxes)
    {
        for (const Box& box : boxes)
            dialogs.expectMsgBox(box.text, box.pressed);
    }

    // The disk and its nodes, the trash on or off, the folder listed.
    void stage(const QStringList& disk, bool trashOn, const QString& folder)
    {
        build(disk);
        state.TrashEnabled = trashOn;
        list(folder);
    }

    // What a case sets up besides (faults, a changed node), and the boxes it expects.
    void arrange(const std::function<void(DeletionScene&)>& step, const std::vector<Box>& boxes)
    {
        // Cases with nothing to set up pass an empty function, and calling an empty std::function
        // throws.
        if (step)
            step(*this);
        expect(boxes);
    }

    // The engine works on this scene's nodes, rows and state, and the hooks hold a pointer to the
    // scene, so it must not outlive the scene. The tests use it as a temporary and then read the
    // results from the scene.
    DeletionEngine engine()
    {
        DeletionEngine::Window window;
        // Runs the step before returning. The context lives just for that step, while the
        // questions and the progress stay in the scene and can be checked afterwards.
        window.operation = [this](const std::function<void(fileops::OperationContext&)>& step) {
            ++operations;
            busyWhileRunning = OperationGuard::busy(state);
            fileops::OperationContext ctx(questions, progress);
            step(ctx);
        };
        window.playSound = [this](const QString&) { hooks << QStringLiteral("sound"); };
        // Besides the note it makes the listed node current, so that the refresh after it can name
        // docs instead of D:.
        window.syncCurrentFolder = [this] {
            hooks << QStringLiteral("sync");
            state.CurrentNode = listed;
        };
        // Notes the node that is current at the moment of the call, so "draw b" also shows that
        // the engine had moved on to b before it asked for the drawing.
        window.drawList = [this] { hooks << QStringLiteral("draw ") + state.CurrentNode.Text(); };
        window.refresh = [this](const ui::Node& n) { hooks << QStringLiteral("refresh ") + n.Text(); };
        window.rereadListedDrive = [this](const ui::Node& n) { hooks << QStringLiteral("reread ") + n.Text(); };
        window.driveWaitRules = [] { return ui::DriveWaitRules{}; };
        // Notes the call and leaves the state alone: a change of TrashEnabled seen by a test is
        // the engine's own doing.
        window.showTrash = [this](bool on) {
            hooks << (on ? QStringLiteral("trash on") : QStringLiteral("trash off"));
        };
        window.focusLastTree = [this] { hooks << QStringLiteral("focus"); };
        return DeletionEngine(tree1, tree2, rows, added1, added2, listed, state, std::move(window));
    }

    void expectTreesAlike() const
    {
        // Unequal counts end the check here, before the loop could ask tree2 for a node it does
        // not have.
        ASSERT_EQ(tree1.Count(), tree2.Count());
        // The full path takes in the node's text and its parents', so equal paths at equal indexes
        // mean that the nodes hang in the same place.
        for (int i = 1; i <= tree1.Count(); ++i)
            EXPECT_EQ(tree1(i).FullPath(), tree2(i).FullPath()) << i;
    }

private:
    void addFolderNodes(TwinTrees& twins, const ui::Node& parent, const QString& path)
    {
        // Depth first: a folder's node is added before the call for what lies in it, which needs
        // the parent's index. Files get no node. One index serves both trees because they grow
        // together.
        for (const std::string& name : drives.names(path)) {
            const QString child = path + u'\\' + QString::fromStdString(name);
            if (std::filesystem::is_directory(drives.native(child)))
                addFolderNodes(twins, twins.addChild(parent.Index(), QString::fromStdString(name), 0).node1, child);
        }
    }

    // The comparison minds upper and lower case; without a match the node returned is empty and
    // tests as false.
    static ui::Node childNamed(const ui::Node& parent, const QString& name)
    {
        for (ui::Node c = parent.Child(); c; c = c.Next())
            if (c.Text() == name)
                return c;
        return {};
    }

    Selection selection_;
};

// ---- the file list ----

struct ListCase {
    // Becomes part of the test's name, for which GoogleTest accepts letters, digits and
    // underscores, without duplicates.
    const char* name;
    bool trashOn;
    QStringList disk;
    QString listed;  // the listed folder below D:
    QStringList selected;
    std::vector<Box> boxes;
    // Runs after the listing and the selection, so it can put the disk, the nodes or the state out
    // of step with rows already made.
    std::function<void(DeletionScene&)> arrange;
    Names listedAfter;  // what the listed folder holds afterwards
    Names trashAfter;   // what D:'s trash folder holds afterwards (none: no trash folder)
    // In row order, folders first, unlike listedAfter, which follows the byte order of the names:
    // {"sub", "B.TXT"} here, {"B.TXT", "sub"} there.
    QStringList rowsAfter;
    QStringList hooks;
};

// GoogleTest finds this by the argument's type and prints the case's name; otherwise it would dump
// the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

const Box Asked{DeleteQuestion, ui::vbOK};
// A line gives a path and, after "=", the file's content; a path ending in a backslash makes an
// empty folder.
const QStringList TwoFiles{"D:\\docs\\A.TXT=a", "D:\\docs\\B.TXT=b"};
// The hooks of a deletion that ran with docs listed. They are the same when it stopped halfway:
// once the question is accepted, the list is refreshed whatever happens.
const QStringList Listed{"sound", "refresh docs"};

// Entries are filled in by position, so a new field in the middle of ListCase shifts the meaning
// of what comes after it. The constants used here must stay above the table, as such globals are
// initialized from top to bottom.
const ListCase listCases[] = {
    {"AFileGoesIntoTheTrash", true, TwoFiles, "docs", {"A.TXT"}, {Asked}, {}, {"B.TXT"}, {"A.TXT"}, {"B.TXT"}, Listed},
    {"CancelAtTheQuestionTouchesNothing",
     true,
     TwoFiles,
     "docs",
     {"A.TXT"},
     {{DeleteQuestion, ui::vbCancel}},
     {},
     {"A.TXT", "B.TXT"},
     {},
     {"A.TXT", "B.TXT"},
     {}},
    {"AFileGoesForGoodWithTheTrashOff",
     false,
     TwoFiles,
     "docs",
     {"A.TXT"},
     {Asked},
     {},
     {"B.TXT"},
     {},
     {"B.TXT"},
     Listed},
    {"AReadOnlyFileGoesForGoodToo",
     false,
     TwoFiles,
     "docs",
     {"A.TXT", "B.TXT"},
     {Asked},
     [](DeletionScene& s) {
         // Mode 0444 takes away the write permission; the file is still expected to go without a
         // further question.
         testkit::setMarks(s.drives.native("D:\\docs\\A.TXT"), {0444, "1"});
     },
     {},
     {},
     {},
     Listed},
    {"AFileThatWillNotGoStopsTheRest",
     false,
     TwoFiles,
     "docs",
     {"A.TXT", "B.TXT"},
     {Asked, {CannotDelete, ui::vbOK}},
     [](DeletionScene&) {
         // The fault is set for A.TXT alone. B.TXT could be deleted, so finding it afterwards
         // shows that the run stopped at the first failure.
         core::faults().failOn(core::FsOp::DeleteFile, QStringLiteral("D:\\docs\\A.TXT"), core::FsError::AccessDenied);
     },
     {"A.TXT", "B.TXT"},
     {},
     {"A.TXT", "B.TXT"},
     Listed},
    {"AFolderGoesIntoTheTrash",
     true,
     {"D:\\docs\\sub\\in.txt=1", "D:\\docs\\B.TXT=b"},
     "docs",
     {"sub"},
     {Asked},
     {},
     {"B.TXT"},
     {"sub"},
     {"B.TXT"},
     Listed},
    {"AFolderGoesForGoodAfterItsQuestion",
     false,
     {"D:\\docs\\sub\\in.txt=1", "D:\\docs\\B.TXT=b"},
     "docs",
     {"sub", "B.TXT"},
     {Asked, {folderQuestion("d:\\docs\\sub"), ui::vbOK}},
     {},
     {},
     {},
     {},
     Listed},
    {"AFolderQuestionDeclinedStopsTheRest",
     false,
     {"D:\\docs\\sub\\in.txt=1", "D:\\docs\\B.TXT=b"},
     "docs",
     {"sub", "B.TXT"},
     {Asked, {folderQuestion("d:\\docs\\sub"), ui::vbCancel}},
     {},
     {"B.TXT", "sub"},
     {},
     {"sub", "B.TXT"},
     Listed},
    {"AClashPushesTheOlderEntryAside",
     true,
     {"D:\\docs\\A.TXT=new", "D:\\TRASHQVL\\A.TXT=old"},
     "docs",
     {"A.TXT"},
     {Asked},
     {},
     {},
     {"( 2)A.TXT", "A.TXT"},
     {},
     Listed},
    {"RowsInsideTheTrashStayWithOneMessage",
     true,
     {"D:\\TRASHQVL\\old.txt=o", "D:\\TRASHQVL\\dir\\"},
     "TRASHQVL",
     {"dir", "old.txt"},
     {Asked, {InsideTrash, ui::vbOK}},
     {},
     {"dir", "old.txt"},
     {"dir", "old.txt"},
     {"dir", "old.txt"},
     {"sound", "refresh TRASHQVL"}},
    {"ADriveWhoseTrashFolderCannotBeMadeKeepsEverything",
     true,
     TwoFiles,
     "docs",
     {"A.TXT", "B.TXT"},
     {Asked,
      {QStringLiteral("d:\\TRASHQVL　ゴミ箱フォルダが作れません．\r"
                      "ディスクが書き込み禁止になっているか，書き込む権限がありません．\r")
           + Stays,
       ui::vbOK}},
     [](DeletionScene&) {
         // With no trash folder there is nowhere to move to, so both files stay and one box
         // answers for both. EACCES is the system's code for a missing permission, which the
         // expected text gives as a possible reason.
         core::faults().failOn(core::FsOp::CreateFolder, QStringLiteral("D:\\TRASHQVL"), core::FsError::AccessDenied,
                               -1, EACCES);
     },
     {"A.TXT", "B.TXT"},
     {},
     {"A.TXT", "B.TXT"},
     Listed},
    {"AFileUnderTheTrashFoldersNameLeavesTheDriveWithoutATrash",
     true,
     {"D:\\docs\\A.TXT=a", "D:\\TRASHQVL=not a folder"},
     "docs",
     {"A.TXT"},
     {Asked,
      {QStringLiteral("d:\\TRASHQVL　ゴミ箱フォルダが作れません．\r同じ名前のファイルがあります．\r") + Stays,
       ui::vbOK}},
     {},
     {"A.TXT"},
     {},
     {"A.TXT"},
     Listed},
    {"AFolderRowWhoseNodeWentStops",
     true,
     {"D:\\docs\\sub\\", "D:\\docs\\B.TXT=b"},
     "docs",
     {"sub", "B.TXT"},
     {Asked, {FolderNotFound, ui::vbOK}},
     [](DeletionScene& s) { TwinTrees(s.tree1, s.tree2).setText(s.node("docs\\sub").Index(), "renamed"); },
     {"B.TXT", "sub"},
     {},
     {"sub", "B.TXT"},
     Listed},
    {"TheWindowsDirectoryIsRefused",
     true,
     {"D:\\docs\\WIN\\x=1", "D:\\docs\\B.TXT=b"},
     "docs",
     {"WIN", "B.TXT"},
     {Asked, {WindowsRefused, ui::vbOK}},
     [](DeletionScene& s) { s.state.WindowsDir = "D:\\docs\\WIN"; },
     {"B.TXT", "WIN"},
     {},
     {"WIN", "B.TXT"},
     Listed},
    {"ACurrentNodeOtherThanTheListedOneIsBroughtInStepFirst",
     true,
     TwoFiles,
     "docs",
     {"A.TXT"},
     {Asked},
     [](DeletionScene& s) { s.state.CurrentNode = s.node(""); },
     {"B.TXT"},
     {"A.TXT"},
     {"B.TXT"},
     {"sound", "sync", "refresh docs"}},
};

class ListDeletion : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListDeletion, GoesAsTheAnswersAndTheDiskAllow)
{
    const ListCase& c = GetParam();
    DeletionScene s;
    // The order matters: a selection needs the rows that stage() makes, and the case's own changes
    // come last so that the rows do not reflect them.
    s.stage(c.disk, c.trashOn, c.listed);
    s.select(c.selected);
    s.arrange(c.arrange, c.boxes);

    s.engine().deleteListSelection();

    EXPECT_EQ(s.drives.names(QStringLiteral("D:\\") + c.listed), c.listedAfter);
    // With the trash folder itself listed, listedAfter has just checked the same folder.
    if (c.listed != u"TRASHQVL") {
        EXPECT_EQ(s.drives.names("D:\\TRASHQVL"), c.trashAfter);
    }
    EXPECT_EQ(s.rowTexts(), c.rowsAfter);
    EXPECT_EQ(s.hooks, c.hooks);
    // Each case starts with the delete question, so front() exists and its button tells whether
    // anything was to run. A case without boxes would break this.
    const bool ran = c.boxes.front().pressed == ui::vbOK;
    EXPECT_EQ(s.operations, ran ? 1 : 0);
    EXPECT_EQ(s.busyWhileRunning, ran) << "other commands are refused while it runs";
    EXPECT_FALSE(OperationGuard::busy(s.state));
    EXPECT_EQ(s.progress.closes > 0, ran) << "the progress window is closed when the deletion ends";
    s.expectTreesAlike();
}

INSTANTIATE_TEST_SUITE_P(Cases, ListDeletion, ::testing::ValuesIn(listCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The folder in hand is the deleted folder only while it goes.
TEST(ListDeletionSteps, TheFolderInHandIsTheListedOneAgainAfterAFolderWent)
{
    DeletionScene s;
    s.build({"D:\\docs\\sub\\"});
    s.list("docs");
    s.select({"sub"});
    // The scene leaves TrashEnabled at its default, and the folder found in TRASHQVL below shows
    // that this means on.
    s.dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    s.engine().deleteListSelection();
    EXPECT_EQ(s.drives.names("D:\\TRASHQVL"), Names{"sub"});
    EXPECT_EQ(s.state.CurrentFolderPath, QStringLiteral("d:\\docs"));
    // The drive node had been read: the trash folder's node shows what went in.
    const ui::Node trashNode = s.node("TRASHQVL");
    ASSERT_TRUE(trashNode);
    EXPECT_EQ(DeletionScene::childTexts(trashNode), QStringList{"sub"});
    EXPECT_EQ(s.added1.Text(), QStringLiteral("sub"));
    EXPECT_EQ(s.added2.Text(), QStringLiteral("sub"));
}

// While another operation runs the Delete key does nothing, and asks nothing.
TEST(ListDeletionSteps, NothingHappensWhileAnotherOperationRuns)
{
    DeletionScene s;
    s.build(TwoFiles);
    s.list("docs");
    s.select({"A.TXT"});
    // Held to the end of the test. Being declared after the scene, it is released before the state
    // it refers to is destroyed.
    const OperationGuard running(s.state);
    s.engine().deleteListSelection();
    EXPECT_EQ(s.drives.names("D:\\docs"), (Names{"A.TXT", "B.TXT"}));
    EXPECT_TRUE(s.dialogs.log().empty());
    EXPECT_TRUE(s.hooks.isEmpty());
}

// ---- the trees ----

struct TreeCase {
    const char* name;
    bool trashOn;
    QStringList disk;
    QString listed;   // below D:, "" for D:'s node
    QString current;  // the folder whose node is current; "" D:'s node, "--" the root node
    std::vector<Box> boxes;
    std::function<void(DeletionScene&)> arrange;
    // Names from the disk are in byte order, while the nodes are sorted without regard to case:
    // after a\in went, the disk gives {"TRASHQVL", "b"} and the nodes {"b", "TRASHQVL"}.
    Names driveAfter;        // what D: holds afterwards
    QStringList nodesAfter;  // the children of D:'s node afterwards
    // After a deletion, even a failed or declined one, this is the listed node, or the next
    // sibling if the listed folder went too. When a drive, the root node, the Windows directory or
    // the trash folder is turned away, the current node stays.
    QString currentAfter;    // the current node's text afterwards
    QStringList hooks;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

const QStringList TwoFolders{"D:\\a\\b\\c.txt=c", "D:\\z\\"};
// No "draw" here: with z listed and a deleted, the list's contents are not affected.
const QStringList Shown{"sound", "focus"};

// A refusal ends after the sound, without the focus hook; a deletion that was declined or failed
// still reaches it.
const TreeCase treeCases[] = {
    {"AFolderGoesIntoTheTrashAndLeavesBothTrees",
     true,
     TwoFolders,
     "z",
     "a",
     {},
     {},
     {"TRASHQVL", "z"},
     {"TRASHQVL", "z"},
     "z",
     Shown},
    {"AFolderGoesForGoodAfterItsQuestion",
     false,
     TwoFolders,
     "z",
     "a",
     {{folderQuestion("d:\\a"), ui::vbOK}},
     {},
     {"z"},
     {"z"},
     "z",
     Shown},
    {"AFolderQuestionDeclinedKeepsTheFolderAndItsNode",
     false,
     TwoFolders,
     "z",
     "a",
     {{folderQuestion("d:\\a"), ui::vbCancel}},
     {},
     {"a", "z"},
     {"a", "z"},
     "z",
     Shown},
    {"ADriveNodeIsRefused",
     true,
     TwoFolders,
     "z",
     "",
     {{DriveRefused, ui::vbOK}},
     {},
     {"a", "z"},
     {"a", "z"},
     "d:",
     {"sound"}},
    {"TheRootNodeIsRefused",
     true,
     TwoFolders,
     "z",
     "--",
     {{DriveRefused, ui::vbOK}},
     {},
     {"a", "z"},
     {"a", "z"},
     RootNodeText,
     {"sound"}},
    {"TheTrashFolderStaysWithoutAWord",
     true,
     {"D:\\TRASHQVL\\x\\y=1"},
     "",
     "TRASHQVL",
     {},
     {},
     {"TRASHQVL"},
     {"TRASHQVL"},
     "TRASHQVL",
     {"sound"}},
    {"TheWindowsDirectoryIsRefused",
     true,
     {"D:\\WINDOWS\\x=1"},
     "",
     "WINDOWS",
     {{WindowsRefused, ui::vbOK}},
     [](DeletionScene& s) { s.state.WindowsDir = "D:\\WINDOWS"; },
     {"WINDOWS"},
     {"WINDOWS"},
     "WINDOWS",
     {"sound"}},
    {"TheListedFolderGoesWithItAndItsNextSiblingIsListed",
     true,
     {"D:\\a\\in\\", "D:\\b\\"},
     "a\\in",
     "a",
     {},
     {},
     {"TRASHQVL", "b"},
     {"b", "TRASHQVL"},
     "b",
     {"sound", "draw b", "focus"}},
    {"TheListedParentIsDrawnAgain",
     true,
     TwoFolders,
     "",
     "a",
     {},
     {},
     {"TRASHQVL", "z"},
     {"TRASHQVL", "z"},
     "d:",
     {"sound", "draw d:", "focus"}},
    {"AFailedDeletionReadsTheDriveAgain",
     false,
     TwoFolders,
     "z",
     "a",
     {{folderQuestion("d:\\a"), ui::vbOK}, {fileops::deleteFailedText("d:\\a"), ui::vbOK}},
     [](DeletionScene&) {
         // The removal of a itself is made to fail, not that of its contents. The engine then
         // leaves the node and asks for the drive to be read again; the hook does no more than
         // note this, so a is still in the tree.
         core::faults().failOn(core::FsOp::RemoveFolder, QStringLiteral("D:\\a"), core::FsError::InUse);
     },
     {"a", "z"},
     {"a", "z"},
     "z",
     {"sound", "reread a", "focus"}},
    {"ARefusedMoveKeepsTheFolderWithItsNodeAndSaysWhy",
     true,
     TwoFolders,
     "z",
     "a",
     {{QStringLiteral("d:\\a　ゴミ箱へ移動できません．\r"
                      "ゴミ箱とは別のファイルシステム（別のディスク）にあります．\r"
                      "ゴミ箱へは移動できませんので，完全削除を使ってください．\r")
           + Stays,
       ui::vbOK}},
     [](DeletionScene&) {
         // EXDEV is what the system gives for a rename across file systems, the reason that the
         // expected box names. The trash folder had been made by then, hence TRASHQVL on the disk,
         // but it has no node as nothing went in.
         core::faults().failOn(core::FsOp::Move, QStringLiteral("D:\\a"), core::FsError::Io, -1, EXDEV);
     },
     {"TRASHQVL", "a", "z"},
     {"a", "z"},
     "z",
     Shown},
};

class TreeDeletion : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeDeletion, GoesAsTheAnswersAndTheDiskAllow)
{
    const TreeCase& c = GetParam();
    DeletionScene s;
    s.stage(c.disk, c.trashOn, c.listed);
    // stage() made the listed folder current. The deletion takes the current node, so the two are
    // set apart here, for instance a to delete with z listed.
    s.state.CurrentNode = s.node(c.current);
    ASSERT_TRUE(s.state.CurrentNode) << c.current.toStdString();
    s.arrange(c.arrange, c.boxes);

    s.engine().deleteCurrentFolder();

    EXPECT_EQ(s.drives.names("D:\\"), c.driveAfter);
    EXPECT_EQ(DeletionScene::childTexts(s.node("")), c.nodesAfter);
    ASSERT_TRUE(s.state.CurrentNode);
    EXPECT_EQ(s.state.CurrentNode.Text(), c.currentAfter);
    EXPECT_EQ(s.hooks, c.hooks);
    // The number of steps is left open; the check is that a step, if there was one, ran under the
    // guard.
    EXPECT_EQ(s.busyWhileRunning, s.operations > 0);
    EXPECT_FALSE(OperationGuard::busy(s.state));
    s.expectTreesAlike();
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeDeletion, ::testing::ValuesIn(treeCases),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// ---- the complete delete ----

struct CompleteCase {
    const char* name;
    bool trashOn;
    bool busy;
    std::vector<Box> boxes;
    QStringList hooks;  // "run" when the deletion runs (with the trash as it stands then)
};

void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

const CompleteCase completeCases[] = {
    {"WithTheTrashOffItRunsWithoutAQuestion", false, false, {}, {"run, trash off"}},
    {"CancelRunsNothing", true, false, {{CompleteQuestion, ui::vbCancel}}, {}},
    {"OkRunsWithTheTrashOffAndTurnsItOnAgain",
     true,
     false,
     {{CompleteQuestion, ui::vbOK}},
     {"trash off", "run, trash off", "trash on"}},
    {"NothingWhileAnotherOperationRuns", true, true, {}, {}},
};

class CompleteDelete : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteDelete, RunsTheDeletionWithTheTrashOff)
{
    const CompleteCase& c = GetParam();
    DeletionScene s;
    s.state.TrashEnabled = c.trashOn;
    // An optional, so that the guard is taken in the busy case alone and then lasts until the
    // checks are done.
    std::optional<OperationGuard> running;
    if (c.busy)
        running.emplace(s.state);
    s.expect(c.boxes);
    // deleteCompletely() is handed the deletion to run, so no drive or node is needed: the
    // function here notes whether the trash was on when it was called.
    s.engine().deleteCompletely([&] {
        s.hooks << (s.state.TrashEnabled ? QStringLiteral("run, trash on") : QStringLiteral("run, trash off"));
    });
    EXPECT_EQ(s.hooks, c.hooks);
    EXPECT_EQ(s.state.TrashEnabled, c.trashOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompleteDelete, ::testing::ValuesIn(completeCases),
                         [](const ::testing::TestParamInfo<CompleteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CompleteDeleteSteps, TheTrashIsOnAgainWhenTheDeletionThrows)
{
    DeletionScene s;
    s.dialogs.expectMsgBox(CompleteQuestion, ui::vbOK);
    // The exception has to pass through to the caller, and the trash has to be on again by then,
    // in the state as well as on the window.
    EXPECT_THROW(s.engine().deleteCompletely([] { throw std::runtime_error("failed while deleting"); }),
                 std::runtime_error);
    EXPECT_TRUE(s.state.TrashEnabled);
    EXPECT_EQ(s.hooks, (QStringList{"trash off", "trash on"}));
}

// ---- the drive read again ----

TEST(DriveNodeAbove, IsTheTopLevelNodeAboveAndNoneForTheRootNode)
{
    DeletionScene s;
    s.build({"D:\\a\\b\\"});
    EXPECT_EQ(driveNodeAbove(s.node("a\\b")), s.node(""));
    // A drive's node counts as its own drive node, so a caller need not treat it separately.
    EXPECT_EQ(driveNodeAbove(s.node("")), s.node(""));
    EXPECT_FALSE(driveNodeAbove(s.node("--")));
    EXPECT_FALSE(driveNodeAbove(ui::Node()));
}

}  // namespace
