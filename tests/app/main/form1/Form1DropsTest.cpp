// Drops onto the file list and both folder trees, on real folders: the file
// list's rows (through the drag manager), a tree's folder, search rows and
// trash rows (stand-in records, as their windows record them), with the
// overwrite question, cancel, the refusals, and the trees and the list in
// step with the disk afterwards.
#include "ListDragFixture.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/main/logic/DropItems.h"
#include "app/shared/logic/TwinTrees.h"
#include "app/state/OperationGuard.h"
#include "app/tools/search/SarchForm.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/TreeModel.h"
#include "tests/testkit/HandPointer.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/StuckCall.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <unistd.h>

namespace {

// The constants down to MergeAll are message texts that the tests hand to dialogs.expectMsgBox.
// Their half-width kana, full-width marks and carriage returns are part of the expected text, so
// copy them unchanged when a message moves.
const QString DriveRefused = QStringLiteral("ﾄﾞﾗｲﾌﾞの移動、ｺﾋﾟｰはできません。");
const QString FolderMismatch = QStringLiteral("フォルダの整合性がなくなりました。情報の更新を行ってください。");
const QString ListInfoError = QStringLiteral("ファイルリスト情報エラーです！　最新の情報を取ってください");
const QString NoDropHere = QStringLiteral("この場所には、ｺﾋﾟｰ、移動はできません");
// One text covers two causes, a target on another drive and a name already taken, which is why the
// trash test expects the same constant in both of its cases.
const QString RestoreFailed = QStringLiteral("同一ドライブではあいりません\rまたは，同一のファイルが存在しています．");
const QString CancelQuestion = QStringLiteral("処理を中断してもよろしいのですね！？");
// Asked right after mergeQuestion was answered with OK. vbCancel here does not give up the merge:
// the tests that answer it still expect the folder's files at the target and the source folder
// gone.
const QString MergeAll = QStringLiteral("全て上書きしてもいいですか？");

// Takes the bare folder name, not its path, so merging C:\work\sub into C:\other is expected with
// "sub".
QString mergeQuestion(const QString& name)
{
    return QStringLiteral("[ﾌｫﾙﾀﾞｰ名  ") + name + QStringLiteral(" ]\r 同じ名前のﾌｫﾙﾀﾞｰがあります。上書きしますか？");
}

// Where a drop lands: a folder row of the list, or a node of either tree.
enum class Place { ListRow, Tree1, Tree2 };
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as Place. Without it a failing parameter would be shown as raw bytes. The last branch takes
// whatever is neither ListRow nor Tree1.
void PrintTo(Place place, std::ostream* os)
{
    *os << (place == Place::ListRow ? "a folder row" : place == Place::Tree1 ? "TreeView1" : "TreeView2");
}

// Common ground of the tests here. A test may add files, calls startIn, puts a drag in hand,
// queues the answers it expects, and then drops: dropOn goes through the drag manager, dropForeign
// calls the form's handler directly. The expect helpers then compare the trees, the list and the
// drag state with the disk.
class Drops : public ListDragTest {
protected:
    // Runs before the form starts, so what is built here, or by a test ahead of startIn, is on the
    // disk when the trees are first read. What a test builds after startIn is unknown to nodes
    // that were already read.
    void SetUp() override
    {
        // An entry is a path, then "=" and the file's content; a path ending in a backslash is an
        // empty folder. The one-letter contents let a test tell which file arrived where.
        drives.build({QStringLiteral("C:\\work\\a.txt=a"), QStringLiteral("C:\\work\\b.txt=b"),
                      QStringLiteral("C:\\work\\c.txt=c"), QStringLiteral("C:\\work\\sub\\s.txt=s"),
                      QStringLiteral("C:\\work\\box\\"), QStringLiteral("C:\\other\\deeper\\"),
                      QStringLiteral("C:\\found\\f.txt=found"), QStringLiteral("C:\\found\\g.txt=g")});
    }

    // Starts the program, shows the form, fetches the nodes the tests use and lists a folder below
    // C:. Call it once the disk is ready and before work, other or sub is used.
    void startIn(const QString& listed = QStringLiteral("work"))
    {
        start();
        form.Show();
        form.ListView1.setView(ui::lvwReport);
        work = child(driveNode(u'C'), QStringLiteral("work"));
        other = child(driveNode(u'C'), QStringLiteral("other"));
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // test goes on with empty nodes and later failures may only be consequences of this one.
        ASSERT_TRUE(work && other);
        sub = child(work, QStringLiteral("sub"));
        ASSERT_TRUE(sub);
        list(child(driveNode(u'C'), listed));
        // Lets the events queued by showing the form and filling the list run, so that positions
        // asked for afterwards belong to the finished layout.
        QCoreApplication::processEvents();
    }

    // Drops the drag in hand on the folder row, or on that folder's node
    // of a tree (the node under the pointer is its drop highlight).
    void dropOn(Place place, const QString& rowName, const ui::Node& node)
    {
        // Callers pass both a row name and a node, so that one parameterised test can serve three
        // places. A drop on the list uses rowName and ignores node; a drop on a tree does the
        // opposite.
        if (place == Place::ListRow) {
            const QPoint p = pointOf(rowName);
            drag.moveTo(form.ListView1, p.x(), p.y());
            // On the list the move itself has to highlight the row under the pointer. If it did
            // not, the helper returns here, without dropping, and the drag stays in hand.
            ASSERT_TRUE(form.ListView1.DropHighlight());
        } else {
            // The nodes handed in belong to TreeView1. Both trees number their nodes alike, so the
            // index finds the counterpart when the drop goes to TreeView2.
            ui::TreeView& view = place == Place::Tree1 ? form.TreeView1 : form.TreeView2;
            drag.moveTo(view, 30, 30);
            // Set after the move, because moving over a tree can highlight the node under the
            // pointer. The point 30, 30 merely lies somewhere in the tree; the highlight decides
            // the target.
            view.setDropHighlight(view.Nodes(node.Index()));
        }
        drag.drop();
    }

    // Ends a drop of a search or trash record on the place: the handler
    // runs as the drag manager runs it.
    void dropForeign(Place place, const ui::Node& node, const QString& rowName = QString())
    {
        if (place == Place::ListRow) {
            // With an empty rowName no row is highlighted, which stands for a drop on the list's
            // empty area.
            if (!rowName.isEmpty())
                form.ListView1.setDropHighlight(row(rowName));
            // The handler gets no source control and a zero point, so the outcome rests on the
            // highlight and on the record the test put into state.Drag beforehand.
            form.ListView1_DragDrop(nullptr, 0, 0);
        } else if (place == Place::Tree1) {
            form.TreeView1.setDropHighlight(node);
            form.TreeView1_DragDrop(nullptr, 0, 0);
        } else {
            // The highlight has to be TreeView2's own node, hence the lookup by index; for
            // TreeView1 the node can be used as it is.
            form.TreeView2.setDropHighlight(form.TreeView2.Nodes(node.Index()));
            form.TreeView2_DragDrop(nullptr, 0, 0);
        }
    }

    // What a drag of the node from the tree records, as the tree's drag start picks it.
    DragRecord treeDrag(int tree, const ui::Node& node)
    {
        // The caller may hand in a TreeView1 node for either tree; the index gives the node of the
        // tree that is dragged from.
        const ui::Node picked = tree == 2 ? form.TreeView2.Nodes(node.Index()) : form.TreeView1.Nodes(node.Index());
        state.CurrentNode = picked;
        // The prefix ends in a backslash and the current folder path does not, so the last
        // character is cut: "c:\work\sub\" becomes "c:\work\sub". A node without a prefix falls
        // back to "c:\", which is cut to "c:".
        state.CurrentFolderPath = DropFolderPrefix(picked).value_or(QStringLiteral("c:\\")).chopped(1);
        state.CurrentFolderName = picked.Text();
        // The current node, path and name are set before this call, as they would be at a real
        // drag start. They also outlast it, which lets one test throw the record away and drop by
        // that state alone.
        return form.recordTreeDrag(tree, picked);
    }

    static DragRecord foundRows(const QStringList& names, const QString& folder)
    {
        // Search rows are recorded as files, with the folder they were found in as the last field.
        // The names are bare, so that folder is what leads the drop to the source.
        DragRecord r;
        r.source = DragSource::Search;
        for (const QString& n : names)
            r.rows.append({n, false, {}, folder});
        return r;
    }

    static DragRecord trashRows(const QStringList& names, bool folders = false)
    {
        DragRecord r;
        r.source = DragSource::Trash;
        // For trash rows the last field holds the drive's text instead of a folder. It comes back
        // unchanged as the first argument of TrashRowRestored, where a test checks it.
        for (const QString& n : names)
            r.rows.append({n, folders, {}, QStringLiteral("c: [HOME]")});
        return r;
    }

    // "name" per child in display order; "name(...)" with a placeholder.
    static QStringList children(const ui::Node& node)
    {
        // The placeholder is looked for one level below each child, so an unread folder "sub" that
        // has sub-folders reads "sub(...)". If the node passed in is itself unread, the result is
        // the single text "...".
        QStringList texts;
        for (ui::Node c = node.Child(); c; c = c.Next())
            texts << (c.Child().Text() == QStringLiteral("...") ? c.Text() + QStringLiteral("(...)") : c.Text());
        return texts;
    }

    // Both trees hold the same nodes at the same indexes.
    void expectTwinTrees() const
    {
        // Has to be an ASSERT: with different counts the loop below would ask TreeView2 for
        // indexes it does not have. Node indexes start at 1.
        ASSERT_EQ(form.TreeView1.Nodes.Count(), form.TreeView2.Nodes.Count());
        for (int i = 1; i <= form.TreeView1.Nodes.Count(); ++i) {
            EXPECT_EQ(form.TreeView1.Nodes(i).Text(), form.TreeView2.Nodes(i).Text()) << i;
            // The two trees own separate nodes, so parents are compared by index. Equal texts
            // alone would miss a folder that hangs under different parents in the two trees.
            EXPECT_EQ(form.TreeView1.Nodes(i).Parent().Index(), form.TreeView2.Nodes(i).Parent().Index()) << i;
        }
    }

    // The list shows exactly the files and folders of the listed folder.
    void expectListAgreesWithDisk() const
    {
        // The folder is taken from ListedNode, not from a fixed path, so the check follows the
        // list wherever a drop or a refresh has left it.
        const auto prefix = DropFolderPrefix(form.ListedNode);
        ASSERT_TRUE(prefix);
        QStringList onDisk;
        for (const std::string& n : drives.names(prefix->chopped(1)))
            onDisk << QString::fromStdString(n);
        QStringList listed = rowTexts();
        // The list puts folders before files, so both sides are sorted first: the rows box, sub,
        // a.txt become a.txt, box, sub, as do the names from the disk.
        onDisk.sort();
        listed.sort();
        EXPECT_EQ(listed, onDisk);
    }

    // The state after a drop that has run to its end, whether finished, cancelled or refused. A
    // drop refused for lack of capacity keeps the move mode and the armed list, so its test checks
    // the flags one by one.
    void expectDragEnded() const
    {
        EXPECT_FALSE(state.Drag.FileListActive());
        EXPECT_FALSE(state.Drag.FileListItemArmed());
        EXPECT_FALSE(state.Drag.TreeView1Active());
        EXPECT_FALSE(state.Drag.TreeView2Active());
        EXPECT_FALSE(state.Drag.MoveMode());
        EXPECT_FALSE(state.Drag.DragFromSearch());
        EXPECT_FALSE(state.Drag.DragFromTrash());
        // The drop's operation, with its answers and its cancel, has ended.
        EXPECT_FALSE(OperationGuard::busy(state));
        EXPECT_FALSE(form.ListView1.DropHighlight());
        EXPECT_FALSE(form.TreeView1.DropHighlight());
        EXPECT_FALSE(form.TreeView2.DropHighlight());
        // The progress window has to be unloaded and not merely hidden, so that its cancel button
        // cannot carry over into the next drop.
        EXPECT_FALSE(form.Form4.IsLoaded());
    }

    // TreeView1's nodes, filled by startIn and empty until then. A node tests false once it has
    // been removed from its tree, which some tests rely on.
    ui::Node work, other, sub;
};

// ---- the file list's rows ----

struct FileDropCase {
    // Also the suffix of the generated test's name, so it has to be unique within its suite and
    // made of letters, digits and underscores.
    const char* name;
    Place place;
    // True presses Shift during the drag and turns the copy into a move.
    bool shift;
};
void PrintTo(const FileDropCase& c, std::ostream* os) { *os << c.name; }

class FileRowDrops : public Drops, public ::testing::WithParamInterface<FileDropCase> {};

// The two dragged files have to arrive in sub whichever place takes the drop. The sources stay for
// a copy and go for a move, and c.txt, which was not dragged, stays in either case.
TEST_P(FileRowDrops, FilesAreCopiedOrWithShiftMovedAndTheListFollows)
{
    const FileDropCase& c = GetParam();
    startIn();
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    // Pressed once the drag is running, so the key reaches the program through the drag and not
    // through the list's own key handling.
    if (c.shift)
        drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(c.place, QStringLiteral("sub"), sub);

    EXPECT_EQ(drives.read("C:\\work\\sub\\a.txt"), "a");
    EXPECT_EQ(drives.read("C:\\work\\sub\\b.txt"), "b");
    EXPECT_EQ(drives.exists("C:\\work\\a.txt"), !c.shift);
    EXPECT_EQ(drives.exists("C:\\work\\b.txt"), !c.shift);
    EXPECT_TRUE(drives.exists("C:\\work\\c.txt"));
    // A drop onto another folder's node must not change which folder is listed; the list is
    // brought up to date in place.
    EXPECT_EQ(form.ListedNode, work);
    expectListAgreesWithDisk();
    expectTwinTrees();
    expectDragEnded();
    EXPECT_TRUE(noMessagesSinceStart());
}

INSTANTIATE_TEST_SUITE_P(Places, FileRowDrops,
                         ::testing::Values(FileDropCase{"CopyOntoAFolderRow", Place::ListRow, false},
                                           FileDropCase{"MoveOntoAFolderRow", Place::ListRow, true},
                                           FileDropCase{"CopyOntoTreeView1", Place::Tree1, false},
                                           FileDropCase{"MoveOntoTreeView1", Place::Tree1, true},
                                           FileDropCase{"CopyOntoTreeView2", Place::Tree2, false},
                                           FileDropCase{"MoveOntoTreeView2", Place::Tree2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows chosen with Ctrl clicks, or with a click and a Shift click, then
// dragged as a hand drags them: a press on one of them, a pixel, another,
// then on to a node of the tree. Every selected row is copied.
TEST_F(Drops, AHandDragCarriesEverySelectedRow)
{
    // Several rows can only be chosen by Ctrl and Shift clicks once multi-selection is on, so it
    // is set before the first click.
    startIn();
    form.ListView1.setMultiSelect(true);
    QWidget* rows = form.ListView1.currentView()->viewport();
    auto centerOf = [&](const QString& name) {
        // List items are numbered from 1 and model rows from 0. With the rows box, sub, a.txt,
        // b.txt, c.txt, the item c.txt has index 5 and model row 4.
        return form.ListView1.currentView()
            ->visualRect(form.ListView1.model()->index(row(name).Index() - 1, 0))
            .center();
    };
    QTreeView* tree = form.TreeView1.view();
    // A node scrolled out of view or under a closed parent has no rectangle. It is made visible
    // and the events are run before its centre is taken as the target.
    form.TreeView1.Nodes(other.Index()).EnsureVisible();
    QCoreApplication::processEvents();
    const QPoint target = tree->visualRect(form.TreeView1.model()->indexOf(other.data())).center();
    const QStringList names{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")};

    // The first click of a round is made without a modifier key, so it replaces the selection left
    // from the round before.
    for (const bool byShift : {false, true}) {
        SCOPED_TRACE(byShift ? "a click and a Shift click" : "Ctrl clicks");
        testkit::HandPointer hand;
        hand.click(rows, centerOf(names[0]));
        if (byShift) {
            hand.click(rows, centerOf(names[2]), Qt::ShiftModifier);
        } else {
            hand.click(rows, centerOf(names[1]), Qt::ControlModifier);
            hand.click(rows, centerOf(names[2]), Qt::ControlModifier);
        }
        // The press lands on b.txt, in the middle of the selection. If a press on a selected row
        // reduced the selection to that row, a.txt and c.txt would be missing at the target.
        hand.press(rows, centerOf(names[1]));
        hand.moveTo(tree->viewport(), target);
        ASSERT_TRUE(drag.isActive());
        // Here no helper sets the highlight: the pointer's way over the tree has to produce it, so
        // this checks the hit test as well.
        ASSERT_EQ(form.TreeView1.DropHighlight(), other);
        hand.release();

        for (const QString& name : names) {
            EXPECT_TRUE(drives.exists(QStringLiteral("C:\\other\\") + name)) << name.toStdString();
            // The copies are taken away again, or the second round would meet existing targets and
            // bring up the overwrite question.
            std::filesystem::remove(drives.native(QStringLiteral("C:\\other\\") + name));
        }
        EXPECT_TRUE(drives.exists(QStringLiteral("C:\\work\\b.txt")));
        expectDragEnded();
        EXPECT_TRUE(noMessagesSinceStart());
    }
}

// Each moved file's row has to go as soon as that file is done, not at the end with the others.
// The rows are sampled while the drop runs, because afterwards they are gone in either case.
TEST_F(Drops, MovedFilesLeaveTheListOneAfterAnother)
{
    startIn();
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    // Seen at the yields while the drop runs: which rows the list still has.
    QList<QStringList> seen;
    // One callback is set for each of the next 30 yields, counted from the yields so far. They are
    // set before the drop because dropOn returns only when the drop is over.
    for (int k = 1; k <= 30; ++k)
        dialogs.atYield(dialogs.yieldCount() + k, [&] {
            // Only changes are recorded, so several yields within one file's move add a single
            // entry and the entries can be compared by position.
            if (seen.isEmpty() || seen.last() != rowTexts())
                seen << rowTexts();
        });
    dropOn(Place::ListRow, QStringLiteral("sub"), sub);

    // Guards the indexing below. Three states are demanded, not four, since the list without c.txt
    // may first be reached after the last yield.
    ASSERT_GE(seen.size(), 3);
    const QString folders = QStringLiteral("box,sub");
    EXPECT_EQ(seen[0].join(u','), folders + QStringLiteral(",a.txt,b.txt,c.txt"));
    EXPECT_EQ(seen[1].join(u','), folders + QStringLiteral(",b.txt,c.txt"));
    EXPECT_EQ(seen[2].join(u','), folders + QStringLiteral(",c.txt"));
    EXPECT_EQ(drives.names("C:\\work\\sub"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "s.txt"}));
}

// Move or copy is settled by the state of Shift at the drop: pressing it during the drag and
// letting it go again must leave a plain copy.
TEST_F(Drops, ShiftReleasedBeforeTheDropCopies)
{
    startIn();
    dragRows({QStringLiteral("a.txt")});
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    drag.releaseKey(ui::vbKeyShift, 0);
    dropOn(Place::ListRow, QStringLiteral("sub"), sub);
    EXPECT_TRUE(drives.exists("C:\\work\\a.txt"));
    EXPECT_TRUE(drives.exists("C:\\work\\sub\\a.txt"));
}

struct OverwriteCase {
    const char* name;
    const char* button;  // the overwrite window's button pressed at the first question
    // Whether the target's a.txt holds "a" afterwards instead of "old a". It is false for a
    // skipped file and for a cancelled drop alike.
    bool firstReplaced;
    bool secondAsked;  // the second existing target gets its own question
    bool thirdCopied;  // c.txt, no target yet
};
void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class OverwriteAnswers : public Drops, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteAnswers, EachAnswerOfTheOverwriteQuestionHoldsForTheRestOfTheDrop)
{
    const OverwriteCase& c = GetParam();
    // Built before startIn and added to what SetUp made. The target contents differ from the
    // sources, so reading a file back shows whether it was replaced.
    drives.build({QStringLiteral("C:\\work\\sub\\a.txt=old a"), QStringLiteral("C:\\work\\sub\\b.txt=old b")});
    startIn();
    // Builds the handler that answers one overwrite window. The button's name is captured by value
    // because the handler runs later, when this call's argument no longer exists.
    auto press = [this](const QString& button) {
        return [this, button](ui::ModalWindow&) {
            // The names, "objNotOverWirte" included, are spelled as the controls are and have to
            // match the strings in the case table. A name that matches none of the four falls
            // through to the cancel button.
            if (button == "objOverWrite")
                form.CpMvMsgForm.objOverWrite.setValue(true);
            else if (button == "objNotOverWirte")
                form.CpMvMsgForm.objNotOverWirte.setValue(true);
            else if (button == "objAllOverWrite")
                form.CpMvMsgForm.objAllOverWrite.setValue(true);
            else if (button == "objAllNotOverWrite")
                form.CpMvMsgForm.objAllNotOverWrite.setValue(true);
            else
                form.CpMvMsgForm.objCancel.setValue(true);
        };
    };
    dialogs.expectModal("CpMvMsgForm", press(QString::fromUtf8(c.button)));
    // A second window is expected only when the first answer was meant for one file. It is
    // answered with skip, so b.txt does not touch the checks on a.txt and c.txt.
    if (c.secondAsked)
        dialogs.expectModal("CpMvMsgForm", press(QStringLiteral("objNotOverWirte")));
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    dropOn(Place::ListRow, QStringLiteral("sub"), sub);

    EXPECT_EQ(drives.read("C:\\work\\sub\\a.txt"), c.firstReplaced ? "a" : "old a");
    EXPECT_EQ(drives.exists("C:\\work\\sub\\c.txt"), c.thirdCopied);
    // Shows that the expected windows did open. If an answer for one file were taken for the whole
    // drop, the second expectation would be left over here.
    EXPECT_EQ(dialogs.pending(), 0);
    expectDragEnded();
    expectListAgreesWithDisk();
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteAnswers,
                         ::testing::Values(OverwriteCase{"Overwrite", "objOverWrite", true, true, true},
                                           OverwriteCase{"Skip", "objNotOverWirte", false, true, true},
                                           OverwriteCase{"OverwriteAll", "objAllOverWrite", true, false, true},
                                           OverwriteCase{"SkipAll", "objAllNotOverWrite", false, false, true},
                                           // Cancel all ends the drop: nothing after the first file.
                                           OverwriteCase{"CancelAll", "objCancel", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The setting has to hold on both paths, for rows dragged from the list and for search rows, so
// one file of each kind lands on an existing target.
TEST_F(Drops, WithoutTheOverwriteConfirmationAnExistingTargetIsReplacedUnasked)
{
    drives.build({QStringLiteral("C:\\work\\sub\\a.txt=old a"), QStringLiteral("C:\\other\\f.txt=mine")});
    startIn();
    state.ConfirmOverwrite = false;
    dragRows({QStringLiteral("a.txt")});
    dropOn(Place::ListRow, QStringLiteral("sub"), sub);
    EXPECT_EQ(drives.read("C:\\work\\sub\\a.txt"), "a");

    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("f.txt")}, QStringLiteral("C:\\found")));
    dropForeign(Place::Tree1, other);
    EXPECT_EQ(drives.read("C:\\other\\f.txt"), "found");
    EXPECT_TRUE(noMessagesSinceStart());
}

// An "all" answer belongs to the drop in which it was given. Were it kept, the second drop would
// silently replace C:\other\a.txt.
TEST_F(Drops, AnAllAnswerLastsForOneDropOnly)
{
    drives.build({QStringLiteral("C:\\work\\sub\\a.txt=old a"), QStringLiteral("C:\\other\\a.txt=old a")});
    startIn();
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { form.CpMvMsgForm.objAllOverWrite.setValue(true); });
    dragRows({QStringLiteral("a.txt")});
    dropOn(Place::ListRow, QStringLiteral("sub"), sub);
    EXPECT_EQ(drives.read("C:\\work\\sub\\a.txt"), "a");

    // The next drop asks again about its first existing file.
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { form.CpMvMsgForm.objNotOverWirte.setValue(true); });
    dragRows({QStringLiteral("a.txt")});
    dropOn(Place::Tree1, QString(), other);
    // The second answer is the opposite of the first, so the old content proves that the question
    // was asked again and that its answer was followed.
    EXPECT_EQ(drives.read("C:\\other\\a.txt"), "old a");
    EXPECT_EQ(dialogs.pending(), 0);
}

// The parameter is whether Shift is held: false copies, true moves.
class CancelledDrops : public Drops, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelledDrops, CancelAfterTheFirstFileStopsTheDropAndRereadsTheNodes)
{
    const bool shift = GetParam();
    startIn();
    // A folder made behind the trees' back shows after the re-read.
    drives.build({QStringLiteral("C:\\other\\made\\")});
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    if (shift)
        drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    // The user presses the progress window's cancel once the first file is there.
    bool pressed = false;
    // The cancel is tied to the first file's arrival and not to a certain yield, so the test does
    // not depend on how often the drop yields. The pressed flag keeps later yields from cancelling
    // a second time.
    for (int k = 1; k <= 60; ++k)
        dialogs.atYield(dialogs.yieldCount() + k, [&] {
            if (!pressed && drives.exists("C:\\other\\a.txt")) {
                pressed = true;
                EXPECT_TRUE(OperationGuard::busy(state)) << "other commands are refused meanwhile";
                form.Form4.DedEnd.setValue(true);
            }
        });
    // Queued before the drop, since the question comes up while dropOn is still running.
    dialogs.expectMsgBox(CancelQuestion, ui::vbYes);
    dropOn(Place::Tree1, QString(), other);

    EXPECT_TRUE(drives.exists("C:\\other\\a.txt"));
    EXPECT_FALSE(drives.exists("C:\\other\\b.txt"));
    EXPECT_FALSE(drives.exists("C:\\other\\c.txt"));
    // Cancelling undoes nothing: a.txt was finished before the cancel, so with Shift its source is
    // gone although the drop was stopped.
    EXPECT_EQ(drives.exists("C:\\work\\a.txt"), !shift);
    EXPECT_TRUE(drives.exists("C:\\work\\b.txt"));
    // The folder was made after the trees were read and nothing else announces it, so its node can
    // only come from the re-read that follows a cancel.
    EXPECT_TRUE(children(other).contains(QStringLiteral("made")));
    // The re-read has to be done within the drop, with no request left open for a later refresh.
    EXPECT_FALSE(form.RefreshRequest);
    expectDragEnded();
    expectListAgreesWithDisk();
    expectTwinTrees();

    // The cancel was that drop's: the next one goes whole.
    dragRows({QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    dropOn(Place::Tree1, QString(), other);
    // With a cancel left standing the second drop would stop early. Its target files do not exist
    // yet, so no question comes either.
    EXPECT_EQ(drives.read("C:\\other\\b.txt"), "b");
    EXPECT_EQ(drives.read("C:\\other\\c.txt"), "c");
}

INSTANTIATE_TEST_SUITE_P(CopyAndMove, CancelledDrops, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Move" : "Copy"); });

// The listed drive stops answering while a drop from it is cancelled:
// after the trees' re-reads the list is drawn once, and the drive is told
// once, not once for each drawing.
TEST_F(Drops, ACancelledDropFromADriveThatStoppedAnsweringTellsItOnce)
{
    drives.build({QStringLiteral("D:\\a.txt=a"), QStringLiteral("D:\\b.txt=b")});
    startIn();
    // D: becomes the listed drive and the source, while C: takes the files. The drive that goes
    // silent is thus the one the list has to be drawn from.
    list(driveNode(u'D'));
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    // Has to be a named object: it holds until the end of the test, whereas a temporary would be
    // gone at the end of this statement.
    const testkit::NotReadyAfter shortWait(std::chrono::milliseconds(100));
    // Every look at D:'s free space from the cancel on gets no answer.
    std::optional<testkit::StuckCall> firstLook, secondLook;
    bool pressed = false;
    for (int k = 1; k <= 60; ++k)
        dialogs.atYield(dialogs.yieldCount() + k, [&] {
            if (!pressed && drives.exists("C:\\other\\a.txt")) {
                pressed = true;
                firstLook.emplace(core::FsOp::DiskSpace, QStringLiteral("D:"), 1);
                secondLook.emplace(core::FsOp::DiskSpace, QStringLiteral("D:"), 2);
                form.Form4.DedEnd.setValue(true);
            }
        });
    dialogs.expectMsgBox(CancelQuestion, ui::vbYes);
    // Queued once. Drawing the list after each re-read would bring up a second box that no
    // expectation answers.
    dialogs.expectMsgBox(QStringLiteral("指定されたドライブ [d:\\] の準備が出来ていません．"), ui::vbOK);
    dropOn(Place::Tree1, QString(), other);

    // If the cancel was not pressed in time, the checks below would say nothing about a cancelled
    // drop, so the test stops here.
    ASSERT_TRUE(pressed);
    EXPECT_EQ(drives.read("C:\\other\\a.txt"), "a");
    EXPECT_FALSE(drives.exists("C:\\other\\b.txt"));
    EXPECT_FALSE(form.RefreshRequest);
    expectDragEnded();
    expectTwinTrees();
    // The stuck calls are let go first; waiting for the drive's lane while they still held it
    // could not succeed. The wait keeps their late end out of the next test.
    firstLook.reset();
    secondLook.reset();
    testkit::waitUntilLaneIdle(u'D');
}

// ---- folders ----

struct FolderDropCase {
    const char* name;
    Place place;
    // True presses Shift, so the folder leaves its old parent in both trees as well as on the
    // disk.
    bool shift;
};
void PrintTo(const FolderDropCase& c, std::ostream* os) { *os << c.name; }

class FolderDrops : public Drops, public ::testing::WithParamInterface<FolderDropCase> {
protected:
    // The drop's target: the list's row "box", or the node "other" of a tree.
    ui::Node target() const { return GetParam().place == Place::ListRow ? child(work, QStringLiteral("box")) : other; }
    // Must name the same folder as target(), as both choose by the place. The closing backslash
    // lets a file's name be appended directly.
    QString targetPath() const
    {
        return GetParam().place == Place::ListRow ? QStringLiteral("C:\\work\\box\\") : QStringLiteral("C:\\other\\");
    }
    // Walks the nodes that are already there and yields an empty node when no text matches. In
    // this fixture it hides the inherited function of the same name.
    ui::Node child(const ui::Node& node, const QString& text) const
    {
        for (ui::Node c = node.Child(); c; c = c.Next())
            if (c.Text() == text)
                return c;
        return {};
    }
};

// A folder row and a file row in one drag take different ways, since the folder also has nodes in
// both trees that must move or be added with it.
TEST_P(FolderDrops, FolderAndFileRowsOfTheListGoTogether)
{
    const FolderDropCase& c = GetParam();
    startIn();
    // Reads the children of other before the drop, so that the new node is added among real ones
    // and children() afterwards shows names and not the placeholder.
    form.TreeView1_Expand(other);
    dragRows({QStringLiteral("sub"), QStringLiteral("a.txt")});
    if (c.shift)
        drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(c.place, QStringLiteral("box"), target());

    EXPECT_EQ(drives.read(targetPath() + QStringLiteral("sub\\s.txt")), "s");
    EXPECT_EQ(drives.read(targetPath() + QStringLiteral("a.txt")), "a");
    EXPECT_EQ(drives.exists("C:\\work\\sub\\s.txt"), !c.shift);
    EXPECT_EQ(drives.exists("C:\\work\\a.txt"), !c.shift);
    EXPECT_TRUE(children(target()).contains(QStringLiteral("sub")));
    // A copy leaves the folder's node under work and a move takes it away; the disk checks above
    // follow the same rule.
    EXPECT_EQ(children(work).contains(QStringLiteral("sub")), !c.shift);
    EXPECT_EQ(form.ListedNode, work);
    expectListAgreesWithDisk();
    expectTwinTrees();
    expectDragEnded();
    EXPECT_TRUE(noMessagesSinceStart());
}

TEST_P(FolderDrops, ATreesFolderGoesWhereItIsDropped)
{
    const FolderDropCase& c = GetParam();
    startIn();
    form.TreeView1_Expand(other);
    // A drop on the list also drags from TreeView1. Taking the other tree for the two tree targets
    // makes each test cross from one tree to the other.
    const int tree = c.place == Place::Tree1 ? 2 : 1;  // dragged from the other tree
    // The record is put into the state before the drag begins, in the order a tree's own drag
    // start has it.
    state.Drag.start(treeDrag(tree, sub));
    form.beginOwnDrag(tree == 2 ? static_cast<ui::Control&>(form.TreeView2) : form.TreeView1);
    if (c.shift)
        drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(c.place, QStringLiteral("box"), target());

    EXPECT_EQ(drives.read(targetPath() + QStringLiteral("sub\\s.txt")), "s");
    EXPECT_EQ(drives.exists("C:\\work\\sub\\s.txt"), !c.shift);
    EXPECT_TRUE(children(target()).contains(QStringLiteral("sub")));
    EXPECT_EQ(children(work).contains(QStringLiteral("sub")), !c.shift);
    expectListAgreesWithDisk();
    expectTwinTrees();
    expectDragEnded();
    EXPECT_TRUE(noMessagesSinceStart());
}

INSTANTIATE_TEST_SUITE_P(Places, FolderDrops,
                         ::testing::Values(FolderDropCase{"CopyOntoAFolderRow", Place::ListRow, false},
                                           FolderDropCase{"MoveOntoAFolderRow", Place::ListRow, true},
                                           FolderDropCase{"CopyOntoTreeView1", Place::Tree1, false},
                                           FolderDropCase{"MoveOntoTreeView1", Place::Tree1, true},
                                           FolderDropCase{"CopyOntoTreeView2", Place::Tree2, false},
                                           FolderDropCase{"MoveOntoTreeView2", Place::Tree2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A node that was only clicked leaves the source flag set but no record. The drop then has to fall
// back on the tree's current folder, here c:\work\sub.
TEST_F(Drops, WithoutARecordTheDropTakesWhatTheFlagsName)
{
    startIn();
    form.TreeView1_Expand(other);
    state.Drag.take(DragSource::TreeView2);  // a node clicked: nothing recorded
    // Called for what it leaves in the state; the record it returns is dropped on purpose.
    treeDrag(2, sub);                        // the tree's current folder, as its drag start leaves it
    dropForeign(Place::Tree1, other);
    EXPECT_EQ(drives.read("C:\\other\\sub\\s.txt"), "s");
    EXPECT_TRUE(drives.exists("C:\\work\\sub\\s.txt"));
    EXPECT_TRUE(children(other).contains(QStringLiteral("sub")));
    expectTwinTrees();
    expectDragEnded();
}

TEST_F(Drops, ASameNamedFolderIsMergedWithBothTreesNodes)
{
    // The folder deep exists on both sides, so the merge goes down a second level. No file name
    // occurs on both sides, so no overwrite window is due.
    drives.build({QStringLiteral("C:\\other\\sub\\mine.txt=m"), QStringLiteral("C:\\work\\sub\\deep\\d.txt=d"),
                  QStringLiteral("C:\\other\\sub\\deep\\")});
    startIn();
    form.TreeView1_Expand(other);
    // The questions are queued in the order in which they come: merge the folder, overwrite
    // everything, delete the source.
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("sub")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbCancel);
    // The target exists, so the folder is copied into it and then deleted.
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\work\\sub")),
                         ui::vbOK);
    dragRows({QStringLiteral("sub")});
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(Place::Tree2, QString(), other);

    EXPECT_EQ(drives.read("C:\\other\\sub\\s.txt"), "s");
    EXPECT_EQ(drives.read("C:\\other\\sub\\mine.txt"), "m");
    EXPECT_EQ(drives.read("C:\\other\\sub\\deep\\d.txt"), "d");
    EXPECT_FALSE(drives.exists("C:\\work\\sub"));
    // The two folders become one node, not two of the same name. It reads "sub(...)" because it
    // has deep below it, which the tree has not read yet.
    EXPECT_EQ(children(other), (QStringList{QStringLiteral("deeper"), QStringLiteral("sub(...)")}));
    EXPECT_FALSE(children(work).contains(QStringLiteral("sub")));
    // Nothing stays parked under the root.
    EXPECT_EQ(form.TreeView1.Nodes(1).Children(), 0);
    expectTwinTrees();
    expectListAgreesWithDisk();
    expectDragEnded();
}

// A parked drag has to carry its own source. If the drop used the current folder instead, it would
// work on c:\other, which the test makes current in the meantime.
TEST_F(Drops, AParkedTreeDragIsDroppedElsewhereOntoAFolderOfTheSameName)
{
    drives.build({QStringLiteral("C:\\other\\sub\\mine.txt=m")});
    startIn();
    // Drags sub out of the lower tree and drops it on DragStock, which parks the drag without
    // copying anything.
    state.Drag.start(treeDrag(1, sub));
    form.beginOwnDrag(form.TreeView1);
    drag.moveTo(form.DragStock, 30, 30);
    drag.drop();
    ASSERT_TRUE(state.Drag.DragStocked());
    // Elsewhere meanwhile: the current folder is no longer the dragged one.
    form.TreeView1_Expand(other);
    list(other);
    state.CurrentFolderPath = QStringLiteral("c:\\other");
    state.CurrentFolderName = QStringLiteral("other");

    // Moving over DragStock with the left button down takes the parked drag up again.
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    ASSERT_TRUE(drag.isActive());
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("sub")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbOK);
    dropOn(Place::Tree2, QString(), other);

    EXPECT_EQ(drives.read("C:\\other\\sub\\s.txt"), "s");
    EXPECT_EQ(drives.read("C:\\other\\sub\\mine.txt"), "m");
    // Without Shift the merge is a copy, so the source stays and no question about deleting it is
    // queued.
    EXPECT_TRUE(drives.exists("C:\\work\\sub\\s.txt"));
    EXPECT_FALSE(state.Drag.DragStocked());
    // No "(...)" this time: neither of the merged folders has a sub-folder, so the node gets no
    // placeholder.
    EXPECT_EQ(children(other), (QStringList{QStringLiteral("deeper"), QStringLiteral("sub")}));
    expectTwinTrees();
    expectDragEnded();
}

// A move that took the listed folder along: the list shows its counterpart
// under the target, and the focus stays where it was.
TEST_F(Drops, AMoveThatTookTheListedFolderAlongMovesNoFocus)
{
    drives.build({QStringLiteral("C:\\other\\sub\\mine.txt=m")});
    startIn();
    QWidget* window = form.ListView1.widget()->window();
    window->activateWindow();
    // Focus set in an inactive window may not arrive as a focus event, and the test depends on
    // TreeView2 reacting to it. It therefore waits for the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    form.TreeView1_Expand(other);
    dragRows({QStringLiteral("sub")});
    drag.moveTo(form.DragStock, 30, 30);
    drag.drop();
    ASSERT_TRUE(state.Drag.DragStocked());
    // The upper tree, with the parked folder selected, takes the focus from
    // the keyboard: that folder is the listed one now, though the list keeps
    // the parked rows.
    form.TreeView2.setSelectedItem(form.TreeView2.Nodes(sub.Index()));
    form.TreeView2.view()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Confirms the awkward starting point: ListedNode is the folder about to be moved, although
    // the rows still belong to its parent.
    ASSERT_EQ(form.ListedNode.Index(), sub.Index());

    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    ASSERT_TRUE(drag.isActive());
    // The pick-up gives the list the focus.
    QWidget* const focus = window->focusWidget();
    ASSERT_EQ(focus, static_cast<QWidget*>(form.ListView1.currentView()));
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("sub")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbOK);
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\work\\sub")),
                         ui::vbOK);
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(Place::Tree1, QString(), other);

    EXPECT_EQ(drives.read("C:\\other\\sub\\s.txt"), "s");
    EXPECT_FALSE(drives.exists("C:\\work\\sub"));
    // The old node went with the source, so the list has to point at the folder of that name under
    // the target.
    EXPECT_EQ(form.ListedNode.Index(), child(other, QStringLiteral("sub")).Index());
    // The rows of the merged folder: mine.txt was there before, s.txt came with the move.
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("mine.txt"), QStringLiteral("s.txt")}));
    // The window's focus: the progress window took the activation meanwhile.
    EXPECT_EQ(window->focusWidget(), focus);
    expectTwinTrees();
    expectDragEnded();
}

TEST_F(Drops, AfterAMergedMoveFromATreeTheListsFolderRowsStillNameTheirNodes)
{
    drives.build(
        {QStringLiteral("C:\\dest\\sub\\"), QStringLiteral("C:\\other\\x\\"), QStringLiteral("C:\\other\\y\\")});
    startIn();
    // The listed folder's nodes are read after the dragged one's, so
    // removing the dragged node renumbers them.
    const ui::Node dest = child(driveNode(u'C'), QStringLiteral("dest"));
    // The order matters: startIn read sub already, dest comes next and other last, so x and y get
    // higher indexes than sub. The ASSERT on the row's key below checks that.
    form.TreeView1_Expand(dest);
    form.TreeView1_Expand(other);
    list(other);
    // A folder row's key is one leading character followed by its node's index, so mid(1) yields
    // the number.
    ASSERT_GT(row(QStringLiteral("x")).Key().mid(1).toInt(), sub.Index());
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("sub")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbCancel);
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\work\\sub")),
                         ui::vbOK);
    state.Drag.start(treeDrag(1, sub));
    form.beginOwnDrag(form.TreeView1);
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(Place::Tree2, QString(), dest);

    EXPECT_EQ(drives.read("C:\\dest\\sub\\s.txt"), "s");
    EXPECT_FALSE(drives.exists("C:\\work\\sub"));
    EXPECT_EQ(form.TreeView1.Nodes(1).Children(), 0);
    // When sub is removed the nodes behind it move up, and a key left as it was would name a
    // neighbour. Looking up the node by the key and comparing the texts shows that the keys were
    // renewed.
    for (const QString& name : {QStringLiteral("x"), QStringLiteral("y")}) {
        const ui::ListItem r = row(name);
        ASSERT_TRUE(r);
        EXPECT_EQ(form.TreeView1.Nodes(r.Key().mid(1).toInt()).Text(), name);
    }
    expectListAgreesWithDisk();
    expectTwinTrees();
    expectDragEnded();
}

TEST_F(Drops, ACancelledMoveOfATreesFolderRereadsItsParent)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    // Six sub-folders with a file each give the copy enough steps for the cancel to come while it
    // is still under way.
    QStringList files{QStringLiteral("D:\\to\\")};
    for (int i = 0; i < 6; ++i)
        files << QStringLiteral("C:\\work\\sub\\s%1\\f.txt=x").arg(i);
    drives.build(files);
    startIn();
    const ui::Node to = child(driveNode(u'D'), QStringLiteral("to"));
    ASSERT_TRUE(to);
    state.Drag.start(treeDrag(1, sub));
    form.beginOwnDrag(form.TreeView1);
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    // A folder made behind the trees' back shows once the source's parent is re-read.
    drives.build({QStringLiteral("C:\\work\\late\\")});
    bool pressed = false;
    for (int k = 1; k <= 80; ++k)
        dialogs.atYield(dialogs.yieldCount() + k, [&] {
            // The target folder appears when the copy begins, so the cancel falls before the
            // source could be deleted.
            if (!pressed && drives.exists("D:\\to\\sub")) {
                pressed = true;
                form.Form4.DedEnd.setValue(true);
            }
        });
    dialogs.expectMsgBox(CancelQuestion, ui::vbYes);
    dropOn(Place::Tree1, QString(), to);

    ASSERT_TRUE(pressed);
    // s.txt and the six folders s0 to s5 make seven: a cancelled move takes nothing away from the
    // source.
    EXPECT_EQ(drives.names("C:\\work\\sub").size(), 7u);
    // "late" proves that work was read again, and sub is back among its children, with a
    // placeholder for its sub-folders.
    EXPECT_EQ(children(work), (QStringList{QStringLiteral("box"), QStringLiteral("late"), QStringLiteral("sub(...)")}));
    EXPECT_FALSE(form.RefreshRequest);
    expectTwinTrees();
    expectDragEnded();
}

// ---- a move whose source cannot be deleted ----

struct FailedSourceCase {
    const char* name;
    bool fromList;  // the list's folder row, else TreeView1's folder
    Place place;    // where it is dropped: the node or the list's row "to"
    // The drive the list shows during the drop and thus the one that has to be read again: C
    // leaves the list at C:\work, D switches it to D:'s top folder.
    QChar listedDrive;
};
void PrintTo(const FailedSourceCase& c, std::ostream* os) { *os << c.name; }

class FailedSourceDeletion : public Drops, public ::testing::WithParamInterface<FailedSourceCase> {
protected:
    // The injected faults are reached through a global function and outlive the fixture. Clearing
    // them in the destructor also covers a test that an ASSERT ended early.
    ~FailedSourceDeletion() override { core::faults().clear(); }
};

// The folder's copy on another drive is whole, but its source cannot be
// deleted: the deletion says so, and that it brings the information up to
// date, which it does by reading the listed folder's drive again.
TEST_P(FailedSourceDeletion, ReadsTheListedFoldersDriveAgain)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const FailedSourceCase& c = GetParam();
    drives.build({QStringLiteral("D:\\to\\")});
    startIn();
    const ui::Node to = child(driveNode(u'D'), QStringLiteral("to"));
    ASSERT_TRUE(to);
    if (c.listedDrive == u'D')
        list(driveNode(u'D'));
    if (c.fromList) {
        dragRows({QStringLiteral("sub")});
    } else {
        state.Drag.start(treeDrag(1, sub));
        form.beginOwnDrag(form.TreeView1);
    }
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    // Made behind the trees' back: shown once the drive is read again.
    drives.build({QString(c.listedDrive) + QStringLiteral(":\\late\\")});
    // Only the deletion of s.txt fails. Reading it still works, so the copy is complete and the
    // failure comes after the delete question was answered.
    core::faults().failOn(core::FsOp::DeleteFile, QStringLiteral("C:\\work\\sub\\s.txt"), core::FsError::InUse);
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\work\\sub")),
                         ui::vbOK);
    dialogs.expectMsgBox(fileops::deleteFailedText(QStringLiteral("c:\\work\\sub")), ui::vbOK);
    dropOn(c.place, QStringLiteral("to"), to);

    EXPECT_EQ(drives.read("D:\\to\\sub\\s.txt"), "s");
    EXPECT_EQ(drives.read("C:\\work\\sub\\s.txt"), "s");
    // Fetched after the drop, because reading the drive again may have replaced nodes that were
    // taken earlier.
    const ui::Node drive = driveNode(c.listedDrive);
    EXPECT_TRUE(children(drive).contains(QStringLiteral("late")));
    EXPECT_TRUE(drive.Selected());
    EXPECT_EQ(form.ListedNode, drive);
    expectListAgreesWithDisk();
    expectTwinTrees();
    expectDragEnded();
    EXPECT_EQ(dialogs.pending(), 0);
}

// The third case needs D: listed, since the row "to" it drops on exists only in that drive's list.
INSTANTIATE_TEST_SUITE_P(Sources, FailedSourceDeletion,
                         ::testing::Values(FailedSourceCase{"ATreesFolderOntoATree", false, Place::Tree1, u'C'},
                                           FailedSourceCase{"AListsFolderRowOntoATree", true, Place::Tree2, u'C'},
                                           FailedSourceCase{"ATreesFolderOntoAFolderRow", false, Place::ListRow, u'D'}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- refusals ----

TEST_F(Drops, ADriveNodeDraggedFromATreeIsRefusedOnTheListAndTheTrees)
{
    startIn();
    for (Place place : {Place::ListRow, Place::Tree1, Place::Tree2}) {
        // Each round starts without a parked drag, so nothing from the round before can have a
        // part in the next refusal.
        form.DragStockClear();
        // The record names a whole drive as the source. The target is an ordinary folder in each
        // round, so the refusal can only come from what is dragged.
        state.Drag.start(treeDrag(1, driveNode(u'C')));
        form.beginOwnDrag(form.TreeView1);
        dialogs.expectMsgBox(DriveRefused, ui::vbOK).withStyle(ui::vbOKOnly);
        dropOn(place, QStringLiteral("sub"), sub);
        EXPECT_FALSE(state.Drag.TreeView1Active());
        EXPECT_FALSE(state.Drag.FileListActive());
    }
    EXPECT_EQ(drives.names("C:\\work\\sub"), std::vector<std::string>{"s.txt"});
    EXPECT_EQ(dialogs.pending(), 0);
    expectTwinTrees();
}

TEST_F(Drops, FilesDroppedOnTheirOwnFolderAreRefusedOnceAndKeptAsTheyAre)
{
    startIn();
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    // One box for two dragged files: the refusal of a.txt ends the drop, and b.txt brings up no
    // message of its own.
    dialogs.expectMsgBox(QStringLiteral("c:\\work\\a.txt\r送りと受け側が同じファイルです．移動できません．"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    dropOn(Place::Tree1, QString(), work);
    EXPECT_EQ(drives.read("C:\\work\\a.txt"), "a");
    EXPECT_EQ(drives.read("C:\\work\\b.txt"), "b");
    EXPECT_EQ(dialogs.pending(), 0);
    expectDragEnded();
    expectListAgreesWithDisk();
}

TEST_F(Drops, ADropOnTheListsEmptyAreaDropsNothingAndEndsTheDrag)
{
    startIn();
    dragRows({QStringLiteral("a.txt")});
    drag.moveTo(form.ListView1, 285, form.ListView1.Height() - 30);
    // Cleared by hand, so the drop finds no target row whatever the point happens to hit. List
    // rows dropped here do nothing, while search rows dropped on the empty area go into the listed
    // folder.
    form.ListView1.setDropHighlight({});
    drag.drop();
    EXPECT_EQ(drives.names("C:\\work\\sub"), std::vector<std::string>{"s.txt"});
    EXPECT_TRUE(noMessagesSinceStart());
    expectDragEnded();
}

TEST_F(Drops, ATreeFolderDroppedOnItsOwnParentDoesNothing)
{
    startIn();
    state.Drag.start(treeDrag(2, sub));
    form.beginOwnDrag(form.TreeView2);
    // The folder is already where it would go. This is passed over without a message, unlike files
    // dropped on their own folder.
    dropOn(Place::Tree1, QString(), work);
    EXPECT_TRUE(noMessagesSinceStart());
    EXPECT_FALSE(state.Drag.TreeView2Active());
    EXPECT_EQ(children(work), (QStringList{QStringLiteral("box"), QStringLiteral("sub")}));
}

TEST_F(Drops, AFolderRowWhoseNodeWentIsAMismatchAndTheDropStillEndsCleanly)
{
    startIn();
    dragRows({QStringLiteral("sub"), QStringLiteral("a.txt")});
    // The folder goes from the trees (a refresh after it was deleted) while
    // the drag runs.
    std::remove(drives.native("C:\\work\\sub\\s.txt").c_str());
    // rmdir removes empty folders only, so s.txt has to go first.
    rmdir(drives.native("C:\\work\\sub").c_str());
    // The refresh is asked for by naming the node and setting the request, and the menu command
    // then carries it out.
    form.RefreshNode = work;
    form.RefreshRequest = true;
    form.mnuNewInfo_Click();
    // Confirms that the refresh really removed the node while the drag still holds the row that
    // points to it.
    ASSERT_FALSE(sub);
    state.Drag.take(DragSource::FileList);
    drag.moveTo(form.TreeView1, 30, 30);
    form.TreeView1.setDropHighlight(other);
    dialogs.expectMsgBox(FolderMismatch, ui::vbOK).withStyle(ui::vbOKOnly);
    drag.drop();
    // Nothing after the mismatch is dropped.
    EXPECT_FALSE(drives.exists("C:\\other\\a.txt"));
    expectDragEnded();
    expectListAgreesWithDisk();
    expectTwinTrees();
}

// A folder row whose node was renamed meanwhile: the user is told to bring
// the information up to date, and the drop ends as it stands: nothing is
// sorted, and the list shows what it showed.
class OutOfStepRows : public Drops, public ::testing::WithParamInterface<Place> {};

TEST_P(OutOfStepRows, EndTheDropAsItStands)
{
    const bool ontoTree = GetParam() == Place::Tree1;
    startIn();
    form.TreeView1_Expand(other);
    const ui::Node target = ontoTree ? other : child(work, QStringLiteral("box"));
    const QString targetPath = ontoTree ? QStringLiteral("C:\\other\\") : QStringLiteral("C:\\work\\box\\");
    // A node the target took last, out of its children's order.
    TwinTrees(form.TreeView1.Nodes, form.TreeView2.Nodes).addChild(target.Index(), QStringLiteral("Aa"), 1);
    // Taken before the drop, with "Aa" at the end. Under other a sort would put it ahead of
    // "deeper", so an unchanged order shows that none was made.
    const QStringList targetChildren = children(target);
    dragRows({QStringLiteral("sub"), QStringLiteral("a.txt")});
    // Renamed in both trees, so they still agree with each other and the list's row is the only
    // thing out of step.
    sub.setText(QStringLiteral("renamed"));
    form.TreeView2.Nodes(sub.Index()).setText(QStringLiteral("renamed"));
    dialogs.expectMsgBox(FolderMismatch, ui::vbOK).withStyle(ui::vbOKOnly);
    dropOn(GetParam(), QStringLiteral("box"), target);

    EXPECT_FALSE(drives.exists(targetPath + QStringLiteral("sub")));
    EXPECT_FALSE(drives.exists(targetPath + QStringLiteral("a.txt")));
    EXPECT_EQ(children(target), targetChildren);
    // The row keeps its old text: the list is not drawn again until the user asks for fresh
    // information.
    EXPECT_TRUE(row(QStringLiteral("sub")));
    EXPECT_FALSE(row(QStringLiteral("renamed")));
    expectDragEnded();
    EXPECT_EQ(dialogs.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, OutOfStepRows, ::testing::Values(Place::Tree1, Place::ListRow), [](const auto& info) {
    return std::string(info.param == Place::Tree1 ? "OntoATree" : "OntoAFolderRow");
});

TEST_F(Drops, ATreeFolderWhoseNodeWentIsAMismatch)
{
    startIn();
    state.Drag.start(treeDrag(1, sub));
    // Removed from both trees after the drag was recorded, so the record refers to a node that is
    // no longer there when the drop comes.
    TwinTrees(form.TreeView1.Nodes, form.TreeView2.Nodes).remove(sub.Index());
    dialogs.expectMsgBox(FolderMismatch, ui::vbOK).withStyle(ui::vbOKOnly);
    dropForeign(Place::Tree1, other);
    expectDragEnded();
    EXPECT_TRUE(drives.exists("C:\\work\\sub\\s.txt"));
    EXPECT_FALSE(drives.exists("C:\\other\\sub"));
}

TEST_F(Drops, AListRowThatNoLongerMatchesItsNodeRefusesTheDrop)
{
    startIn();
    dragRows({QStringLiteral("a.txt")});
    const QPoint p = pointOf(QStringLiteral("sub"));
    // The row is highlighted while it still matches its node, and the rename follows. The mismatch
    // is therefore met at the drop itself, and in the target row, not in the dragged one.
    drag.moveTo(form.ListView1, p.x(), p.y());
    sub.setText(QStringLiteral("renamed"));
    dialogs.expectMsgBox(ListInfoError, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    drag.drop();
    EXPECT_FALSE(drives.exists("C:\\work\\sub\\a.txt"));
    expectDragEnded();
}

// Tried with a search record and with the list's own rows, because the two reach the refusal by
// different ways.
TEST_F(Drops, TheRootNodeTakesNoDropFromAnySource)
{
    startIn();
    const ui::Node root = form.TreeView1.Nodes(1);
    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("f.txt")}, QStringLiteral("C:\\found")));
    dialogs.expectMsgBox(NoDropHere, ui::vbOK).withStyle(ui::vbOKOnly);
    dropForeign(Place::Tree1, root);
    EXPECT_FALSE(state.Drag.DragFromSearch());

    dragRows({QStringLiteral("a.txt")});
    dialogs.expectMsgBox(NoDropHere, ui::vbOK).withStyle(ui::vbOKOnly);
    dropOn(Place::Tree2, QString(), root);
    expectDragEnded();
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(Drops, NoDropRunsWhileAnotherOperationRuns)
{
    startIn();
    dragRows({QStringLiteral("a.txt")});
    // Has to be a named variable: the guard counts as a running operation for as long as it lives,
    // here to the end of the test, past the drop.
    const OperationGuard running(state);
    dropOn(Place::ListRow, QStringLiteral("sub"), sub);
    EXPECT_FALSE(drives.exists("C:\\work\\sub\\a.txt"));
}

TEST_F(Drops, CapacityShortageCopiesNothingAndKeepsShiftAndTheArmedList)
{
    startIn();
    // Replaces the question about the real disk with fixed figures, so the shortage does not
    // depend on the machine that runs the test.
    form.diskGeometry = [](QChar) { return fileops::DiskGeometry{1, 512, 0}; };
    dragRows({QStringLiteral("a.txt")});
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    // Alt switches the capacity check on, which the next line confirms. Without it the shortage
    // would not be looked for.
    drag.pressKey(ui::vbKeyMenu, ui::vbAltMask);
    ASSERT_TRUE(state.Drag.CapacityCheckMode());
    fileops::ShortageFigures f;
    // a.txt holds the single byte "a", so the expected text is built for 1 byte, which takes up 1
    // sector.
    f.totalBytes = 1;
    f.neededSectors = 1;
    dialogs.expectMsgBox(fileops::shortageText(f), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    dropOn(Place::Tree1, QString(), other);
    EXPECT_FALSE(drives.exists("C:\\other\\a.txt"));
    EXPECT_TRUE(drives.exists("C:\\work\\a.txt"));
    // Unlike after other drops, Shift's move mode and the armed rows remain, while the drag
    // itself, the highlight and the progress window are gone.
    EXPECT_TRUE(state.Drag.MoveMode());
    EXPECT_TRUE(state.Drag.FileListItemArmed());
    EXPECT_FALSE(state.Drag.FileListActive());
    EXPECT_FALSE(form.TreeView1.DropHighlight());
    EXPECT_FALSE(form.Form4.IsLoaded());
    // The capacity window's closing ended the capacity-check mode.
    EXPECT_FALSE(state.Drag.CapacityCheckMode());
}

// ---- search rows ----

TEST_F(Drops, SearchRowsAreAlwaysCopiedWhereverTheyLand)
{
    startIn();
    // An empty rowName stands for the list's empty area, where search rows go into the listed
    // folder, C:\work.
    const struct {
        const char* name;
        Place place;
        const char* rowName;
        const char* target;
    } cases[] = {{"folder row", Place::ListRow, "sub", "C:\\work\\sub\\"},
                 {"empty list area", Place::ListRow, "", "C:\\work\\"},
                 {"TreeView1", Place::Tree1, "", "C:\\other\\"},
                 {"TreeView2", Place::Tree2, "", "C:\\other\\deeper\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = QString::fromUtf8(c.target);
        state.Drag.armRows(DragSource::Search);
        state.Drag.holdShift();  // Shift or not: a found file is copied
        state.Drag.start(foundRows({QStringLiteral("f.txt"), QStringLiteral("g.txt")}, QStringLiteral("C:\\found")));
        // TreeView2 gets "deeper" and not other, so that each of the four cases has a fresh target
        // and no overwrite question comes up. For the list cases the node is ignored.
        const ui::Node node = c.place == Place::Tree2 ? child(other, QStringLiteral("deeper")) : other;
        dropForeign(c.place, node, QString::fromUtf8(c.rowName));
        EXPECT_EQ(drives.read(target + QStringLiteral("f.txt")), "found");
        EXPECT_EQ(drives.read(target + QStringLiteral("g.txt")), "g");
        EXPECT_TRUE(drives.exists("C:\\found\\f.txt"));
        EXPECT_FALSE(state.Drag.DragFromSearch());
        EXPECT_FALSE(OperationGuard::busy(state));
        // The listed folder shows a file copied into it at once.
        expectListAgreesWithDisk();
    }
    EXPECT_TRUE(noMessagesSinceStart());
    expectTwinTrees();
}

TEST_F(Drops, ARowDraggedOutOfTheSearchWindowWithShiftIsCopiedOntoATreeNode)
{
    startIn();
    form.Prece_MouseUp(0, 0, 0, 0);
    SarchForm& search = form.searchWindow();
    // The row is put in by hand instead of running a search. Its text is the file's name and its
    // first sub-item the folder it was found in, which is all the drag needs.
    ui::ListItem found = search.ListView1.ListItems.Add(0, QString(), QStringLiteral("f.txt"));
    found.setSubItem(1, QStringLiteral("C:\\found"));
    found.setSelected(true);
    search.ListView1_MouseDown(ui::vbLeftButton, 0, 100, 100);
    search.ListView1_ItemClick(found);
    search.ListView1_MouseMove(ui::vbLeftButton, 0, 100, 400);
    ASSERT_TRUE(drag.isActive());
    state.Drag.holdShift();  // Shift held
    dropOn(Place::Tree2, QString(), other);

    EXPECT_EQ(drives.read("C:\\other\\f.txt"), "found");
    // The source survives although Shift was held: a found file is copied and not moved.
    EXPECT_EQ(drives.read("C:\\found\\f.txt"), "found");
    EXPECT_FALSE(state.Drag.DragFromSearch());
    EXPECT_FALSE(form.TreeView2.DropHighlight());
    search.Command2_Click();
}

TEST_F(Drops, AnExistingTargetOfASearchRowIsAskedAbout)
{
    drives.build({QStringLiteral("C:\\other\\f.txt=mine")});
    startIn();
    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("f.txt")}, QStringLiteral("C:\\found")));
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { form.CpMvMsgForm.objCancel.setValue(true); });
    dropForeign(Place::Tree2, other);
    EXPECT_EQ(drives.read("C:\\other\\f.txt"), "mine");
    EXPECT_FALSE(state.Drag.DragFromSearch());
    // The overwrite window has to be unloaded, or the cancel chosen in it could still be set when
    // it opens for the next drop.
    EXPECT_FALSE(form.CpMvMsgForm.IsLoaded());

    // "Cancel all" was that drop's answer: the next drop asks again.
    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("f.txt")}, QStringLiteral("C:\\found")));
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { form.CpMvMsgForm.objOverWrite.setValue(true); });
    dropForeign(Place::Tree2, other);
    EXPECT_EQ(drives.read("C:\\other\\f.txt"), "found");
}

TEST_F(Drops, TheProgressWindowsCancelEndsADropOfSearchRows)
{
    startIn();
    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("f.txt"), QStringLiteral("g.txt")}, QStringLiteral("C:\\found")));
    bool pressed = false;
    for (int k = 1; k <= 20; ++k)
        dialogs.atYield(dialogs.yieldCount() + k, [&] {
            // Pressed when f.txt has arrived, which leaves g.txt as the row that must not be
            // copied any more.
            if (!pressed && drives.exists("C:\\other\\f.txt")) {
                pressed = true;
                EXPECT_TRUE(form.Form4.isShown());
                form.Form4.DedEnd.setValue(true);
            }
        });
    dialogs.expectMsgBox(CancelQuestion, ui::vbYes);
    dropForeign(Place::Tree1, other);
    EXPECT_TRUE(drives.exists("C:\\other\\f.txt"));
    EXPECT_FALSE(drives.exists("C:\\other\\g.txt"));
    expectDragEnded();

    // The cancel was that drop's: the next one copies its rows.
    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("g.txt")}, QStringLiteral("C:\\found")));
    dropForeign(Place::Tree1, other);
    EXPECT_EQ(drives.read("C:\\other\\g.txt"), "g");
}

// ---- trash rows ----

TEST_F(Drops, ATrashRowIsMovedBackAndTheTrashWindowIsTold)
{
    drives.build({QStringLiteral("C:\\TRASHQVL\\old\\inner\\i.txt=i"), QStringLiteral("C:\\TRASHQVL\\t.txt=t")});
    startIn();
    QStringList told;
    // Notes each report as "drive|name", so that the order, the number and both arguments can be
    // checked with one comparison.
    state.TrashRowRestored = [&](const QString& driveText, const QString& name) { told << driveText + u'|' + name; };
    const ui::Node trashNode = child(driveNode(u'C'), QStringLiteral("TRASHQVL"));
    // Makes sure that the trash folder's node has "old" beforehand; otherwise its absence after
    // the drop would prove nothing.
    ASSERT_TRUE(child(trashNode, QStringLiteral("old")));

    // The folder goes to a tree and the file to a list row, which covers both kinds of row and
    // both kinds of target. No Shift is pressed: a trash row is moved anyway.
    state.Drag.armRows(DragSource::Trash);
    state.Drag.start(trashRows({QStringLiteral("old")}, true));
    dropForeign(Place::Tree2, other);
    state.Drag.armRows(DragSource::Trash);
    state.Drag.start(trashRows({QStringLiteral("t.txt")}));
    dropForeign(Place::ListRow, other, QStringLiteral("sub"));

    EXPECT_EQ(drives.read("C:\\other\\old\\inner\\i.txt"), "i");
    EXPECT_EQ(drives.read("C:\\work\\sub\\t.txt"), "t");
    EXPECT_FALSE(drives.exists("C:\\TRASHQVL\\old"));
    EXPECT_FALSE(drives.exists("C:\\TRASHQVL\\t.txt"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("c: [HOME]|old"), QStringLiteral("c: [HOME]|t.txt")}));
    // The folder shows once under its new place, with its sub-folder to
    // come, and no longer in the trash folder's node.
    EXPECT_EQ(children(other), (QStringList{QStringLiteral("deeper"), QStringLiteral("old(...)")}));
    EXPECT_FALSE(child(trashNode, QStringLiteral("old")));
    EXPECT_FALSE(state.Drag.DragFromTrash());
    EXPECT_TRUE(noMessagesSinceStart());
    expectTwinTrees();
    expectListAgreesWithDisk();
}

TEST_F(Drops, ATrashFolderRestoredOntoANodeWithItsPlaceholderShowsOnce)
{
    drives.build({QStringLiteral("C:\\TRASHQVL\\old\\"), QStringLiteral("C:\\shut\\inside\\")});
    startIn();
    // The node is found by walking the drive's children, so that it is still unread when the drop
    // comes; the ASSERT below checks this.
    const ui::Node shut = [&] {
        for (ui::Node c = driveNode(u'C').Child(); c; c = c.Next())
            if (c.Text() == QStringLiteral("shut"))
                return c;
        return ui::Node();
    }();
    ASSERT_EQ(children(shut), QStringList{QStringLiteral("...")});
    state.Drag.armRows(DragSource::Trash);
    state.Drag.start(trashRows({QStringLiteral("old")}, true));
    dropForeign(Place::Tree1, shut);
    // Reading the node for the first time after the move already finds "old" on the disk. Adding a
    // node for it on top of that would show the folder twice.
    EXPECT_EQ(children(shut), (QStringList{QStringLiteral("inside"), QStringLiteral("old")}));
    expectTwinTrees();
}

TEST_F(Drops, ATrashRowWhoseNameIsTakenStaysInTheTrash)
{
    drives.build({QStringLiteral("C:\\TRASHQVL\\a.txt=trashed"), QStringLiteral("D:\\to\\")});
    startIn();
    int told = 0;
    // Counts the reports to the trash window. A row that stays in the trash must not be reported,
    // or the window would drop it from its list.
    state.TrashRowRestored = [&](const QString&, const QString&) { ++told; };
    const struct {
        const char* name;
        Place place;
        bool otherDrive;
    } cases[] = {{"name taken", Place::Tree1, false}, {"other drive", Place::Tree2, true}};
    // First C:\work, where a.txt already exists, then D:\to, where the name is free but the drive
    // differs. Both end with the same message and the file still in the trash.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.Drag.armRows(DragSource::Trash);
        state.Drag.start(trashRows({QStringLiteral("a.txt")}));
        dialogs.expectMsgBox(RestoreFailed, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        dropForeign(c.place, c.otherDrive ? child(driveNode(u'D'), QStringLiteral("to")) : work);
        EXPECT_EQ(drives.read("C:\\TRASHQVL\\a.txt"), "trashed");
        EXPECT_EQ(drives.read("C:\\work\\a.txt"), "a");
        EXPECT_FALSE(drives.exists("D:\\to\\a.txt"));
        EXPECT_FALSE(state.Drag.DragFromTrash());
    }
    EXPECT_EQ(told, 0);
    EXPECT_EQ(dialogs.pending(), 0);
}

// ---- parked drags ----

TEST_F(Drops, APickedUpParkedDragIsDroppedAndTheListShowsTheDisk)
{
    startIn();
    dragRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    drag.moveTo(form.DragStock, 30, 30);
    drag.drop();
    ASSERT_TRUE(state.Drag.DragStocked());
    // Elsewhere meanwhile; the list keeps the parked rows.
    form.TreeView1_Expand(other);
    // The listed folder is now other, so the closing comparison with the disk is made there and
    // not in the folder the parked rows came from.
    list(other);
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    ASSERT_TRUE(drag.isActive());
    drag.pressKey(ui::vbKeyShift, ui::vbShiftMask);
    dropOn(Place::Tree2, QString(), child(other, QStringLiteral("deeper")));

    EXPECT_TRUE(drives.exists("C:\\other\\deeper\\a.txt"));
    EXPECT_FALSE(drives.exists("C:\\work\\a.txt"));
    EXPECT_FALSE(state.Drag.DragStocked());
    // With nothing parked any more, DragStock shows the same picture as Image1 again.
    EXPECT_EQ(form.DragStock.Picture(), form.Image1.Picture());
    expectDragEnded();
    expectListAgreesWithDisk();
}

// Two drags exist side by side: one parked, one dropped meanwhile. The second drop must neither
// use up the parked record nor leave the list undrawn on its account.
TEST_F(Drops, ADropWhileAnotherDragIsParkedRedrawsTheListAndKeepsTheParkedOne)
{
    startIn();
    dragRows({QStringLiteral("a.txt")});
    drag.moveTo(form.DragStock, 30, 30);
    drag.drop();
    ASSERT_TRUE(state.Drag.DragStocked());

    state.Drag.armRows(DragSource::Search);
    state.Drag.start(foundRows({QStringLiteral("f.txt")}, QStringLiteral("C:\\found")));
    // work is the listed folder, so the copied f.txt has to turn up in the list at once although
    // other rows are parked.
    dropForeign(Place::Tree1, work);
    EXPECT_TRUE(drives.exists("C:\\work\\f.txt"));
    expectListAgreesWithDisk();
    EXPECT_TRUE(state.Drag.DragStocked());

    // The parked drag still carries its own row.
    form.DragStock_MouseMove(ui::vbLeftButton, 0, 30, 30);
    ASSERT_TRUE(drag.isActive());
    // Checked before the first row is read. One row named a.txt means that the record of the
    // search drop has not taken the parked one's place.
    ASSERT_EQ(state.Drag.record().rows.size(), 1);
    EXPECT_EQ(state.Drag.record().rows[0].name, QStringLiteral("a.txt"));
    dropOn(Place::Tree1, QString(), other);
    EXPECT_TRUE(drives.exists("C:\\other\\a.txt"));
}

}  // namespace
