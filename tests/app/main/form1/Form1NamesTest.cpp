// Renames in place in the file list and the trees, new folders named where
// their placeholder stands, and the copy under a new name, driven through
// the commands and the in-place editors as a user drives them.
#include "TreeFormFixture.h"

#include "app/shared/logic/NodeFolderPath.h"

#include "platform/ui/KeyCodes.h"
#include "app/state/OperationGuard.h"
#include "tests/testkit/StuckCall.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>

namespace {

// A new folder's node and row carry this text until the user commits a name. The form treats it as
// no name at all: a folder renamed to it stays as it was, and a new folder left with it is not
// made, both without a message.
const QString Placeholder = QStringLiteral("新規フォルダ－");

// The fixture works on two levels. Its helpers find a node or row and call the form's event
// handlers directly, and the tests then run a menu command, fill the in-place editor and end the
// edit. Results are read back from three places that must agree: the disk through drives, the
// nodes of both trees, and the rows of the list. Any message box has to be announced to dialogs
// before the step that opens it.
class NamesTest : public TreeFormFixture {
protected:
    // Drive C: with the folder p: two sub-folders and two files.
    void SetUp() override
    {
        // The four entries of p are counted by many tests, so adding one here means changing every
        // expected 4. The folder taken and the file taken.txt let the one table word "taken"
        // collide for a folder and, once ".txt" is added, for a file. Drive W: serves the test of
        // the Windows directory guard.
        drives.build({QStringLiteral("C:\\p\\old\\in.txt=inner"), QStringLiteral("C:\\p\\taken\\"),
                      QStringLiteral("C:\\p\\a.txt=mine"), QStringLiteral("C:\\p\\taken.txt=theirs"),
                      QStringLiteral("W:\\WINDOWS\\Temp\\")});
        // The trees have to be filled before folder() can search them. If p is not found, the
        // fatal assertion in SetUp keeps the test body from running with an empty node.
        loadShown();
        p = folder(QStringLiteral("p"));
        ASSERT_TRUE(p);
        // Opens p through the form's own handler before any test takes a node count.
        form->TreeView1_Expand(p);
    }

    // Finds the root node whose text begins with "c:" in lower case. Without such a node the
    // result is an empty Node, which tests as false.
    ui::Node driveC() const
    {
        // Nodes counts from 1, and the search leaves out the first node.
        for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i) {
            const ui::Node n = form->TreeView1.Nodes(i);
            if (!n.Parent() && n.Text().startsWith(QStringLiteral("c:")))
                return n;
        }
        return {};
    }

    // The TreeView1 node of a folder of C: ("p", "p\old"), read as needed.
    ui::Node folder(const QString& relative)
    {
        // Each part of the path goes one level down: for "p\old" the first turn looks for p under
        // the drive, the second for old under p. Names are compared exactly, letter case included.
        ui::Node node = driveC();
        for (const QString& name : relative.split(u'\\')) {
            // The handler runs before the children are walked, so nodes that it adds are among
            // those compared. A node without children is not expanded, and the search then ends
            // with an empty result.
            if (node.Children() > 0)
                form->TreeView1_Expand(node);
            // Starts empty for each part, so a part that matches nothing ends the search instead
            // of leaving it at the parent.
            ui::Node found;
            for (ui::Node c = node.Child(); c; c = c.Next())
                if (c.Text() == name)
                    found = c;
            node = found;
            if (!node)
                return {};
        }
        return node;
    }

    // Cuts off the closing backslash, which gives the form kept in state.CurrentFolderPath; with
    // the backslash put back it equals state.CurrentFolderPrefix. QString::chopped needs a text of
    // at least one character, so the node must have a path.
    QString pathOf(const ui::Node& node) const { return NodeFolderPath(node.FullPath()).chopped(1); }

    // Lists the folder and clicks the row, as the user does before the pop-up.
    ui::ListItem clickRow(const ui::Node& listed, const QString& text)
    {
        // DrawListView1 takes no argument and finds the folder to list in the state, so the
        // current node has to be set first.
        state.CurrentNode = listed;
        form->DrawListView1();
        for (int i = 1; i <= form->ListView1.ListItems.Count(); ++i) {
            ui::ListItem r = form->ListView1.ListItems(i);
            if (r.Text() == text) {
                // Press, selection and click come in the order of a real click. The handlers are
                // called directly, and the rename, copy and new folder commands then find the row
                // as the selected item.
                form->ListView1_MouseDown(ui::vbLeftButton, 0, 0, 0);
                form->ListView1.setSelectedItem(r);
                form->ListView1_ItemClick(r);
                return r;
            }
        }
        // This failure does not stop the test, because a fatal assertion cannot be used in a
        // function that returns a value. Failures reported after it may simply follow from the
        // empty item.
        ADD_FAILURE() << "no row " << text.toStdString();
        return {};
    }

    // A left click on a node of TreeView1 or TreeView2, which lists it, then
    // the press of the right button that opens the pop-up.
    void clickNode(int tree, const ui::Node& node1)
    {
        ui::TreeView& view = tree == 2 ? form->TreeView2 : form->TreeView1;
        // A folder has the same index in both trees. A node taken from TreeView1 is therefore
        // carried over to TreeView2 by its number, and callers can pass nodes found by folder()
        // for either tree.
        const ui::Node node = view.Nodes(node1.Index());
        view.setSelectedItem(node);
        auto click = [&] {
            if (tree == 2)
                form->TreeView2_NodeClick(node);
            else
                form->TreeView1_NodeClick(node);
        };
        // The first click and the release of the left button make up the click that lists the
        // folder.
        click();
        if (tree == 2)
            form->TreeView2_MouseUp(ui::vbLeftButton, 0, 0, 0);
        else
            form->TreeView1_MouseUp(ui::vbLeftButton, 0, 0, 0);
        // The second click stands for the press of the right button. The right button's release is
        // not sent, so no pop-up opens here and the caller runs the menu command itself.
        click();
    }

    // What the views draw for a node, in each tree.
    static QString shownText(const ui::TreeView& tree, int index)
    {
        // The text is taken from the model under the display role, which is what a view paints.
        // Node.Text() could be right while the model still gave the old name, so the tests compare
        // both.
        const ui::Node node = tree.Nodes(index);
        return tree.model()->data(tree.model()->indexOf(node.data()), Qt::DisplayRole).toString();
    }

    // Builds the box text for a refused folder rename. Both paths are given in full without a
    // closing backslash, and the lines are parted by a bare carriage return, with none after the
    // last.
    QString sixLineMessage(const QString& oldPath, const QString& newPath) const
    {
        return QStringLiteral("旧フォルダ名：") + oldPath + u'\r' + QStringLiteral("新フォルダ名：") + newPath + u'\r'
               + QStringLiteral("フォルダ名の変更に失敗しました．") + u'\r'
               + QStringLiteral("新フォルダ名がすでに存在していないか？　") + u'\r'
               + QStringLiteral("他のファイルユーティリティーで旧フォルダを削除していないか?") + u'\r'
               + QStringLiteral("を確かめてからもう一度行って下さい．");
    }

    // Asks the drives and not the form, so the answer can contradict the list and the trees.
    std::vector<std::string> namesInP() const { return drives.names(QStringLiteral("C:\\p")); }

    // A node of TreeView1, set in SetUp. Its twin in TreeView2 is reached through p.Index().
    ui::Node p;
};

// ---- the rename table: a file row, a folder row, a tree node ----

enum class Place { FileRow, FolderRow, Tree1Node, Tree2Node };
// GoogleTest finds PrintTo by the argument's type and uses it when it prints the parameter of a
// failed test.
void PrintTo(Place place, std::ostream* os)
{
    // The enumerator's value is the index, so the texts must stand in the order of Place. The
    // array in renameCaseName depends on the same order.
    static const char* places[] = {"a file row", "a folder row", "a node of TreeView1", "a node of TreeView2"};
    *os << places[int(place)];
}

// One name to type, used for all four places. Names are written without an extension, and the test
// adds ".txt" for the file row.
struct RenameCase {
    const char* label;
    const char* newName;  // "@" stands for the entry's own name
    // True when the rename must reach the disk. The expected message, the surviving name and the
    // folder listed at the end are all derived from it.
    bool accepted;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.label; }

// Ten names in four places give forty tests. "@" and "taken" meet an entry that already exists,
// while the separators and dot names would lead to another folder if they were taken as a path.
const RenameCase RenameCases[] = {
    {"Valid", "new", true},
    {"Empty", "", false},
    {"SameName", "@", false},
    {"ExistingName", "taken", false},
    {"Backslash", "x\\y", false},
    {"Slash", "x/y", false},
    {"Dot", ".", false},
    {"DotDot", "..", false},
    {"WithBlanks", "new name", true},
    {"Japanese", "日本語の名前", true},
};

class RenameTable : public NamesTest, public ::testing::WithParamInterface<std::tuple<Place, RenameCase>> {};

// The expected message is set up first, then the name is typed in the place under test, and the
// same checks follow for every place. A refused rename must leave the old name in each of them,
// just as an accepted one must show the new name in each.
TEST_P(RenameTable, TheDiskBothTreesAndTheListAgree)
{
    const auto [place, c] = GetParam();
    const bool file = place == Place::FileRow;
    const QString oldName = file ? QStringLiteral("a.txt") : QStringLiteral("old");
    QString newName = QString::fromUtf8(c.newName);
    // "@" is replaced first, so it becomes "a.txt" or "old" in full. Of the other names a file's
    // gets the extension: "taken" becomes "taken.txt" and "x\y" becomes "x\y.txt". The empty name,
    // "." and ".." stay bare, as an added extension would turn them into ordinary names.
    if (newName == u"@")
        newName = oldName;
    else if (file && !newName.isEmpty() && newName != u"." && newName != u"..")
        newName += QStringLiteral(".txt");
    const QString pPath = pathOf(p);
    const ui::Node old = folder(QStringLiteral("p\\old"));
    // The index outlives the change of name and is valid in both trees, so the same node can be
    // looked up again after the edit.
    const int oldIndex = old.Index();
    const int nodeCount = form->TreeView1.Nodes.Count();

    // The box opens while the edit is being ended, so it has to be expected before that. A file
    // row shows one and the same message for each refused name, the empty one included. A folder's
    // empty name is dropped without a message, and its other refused names give the six lines with
    // both paths; for "@" these two paths are equal.
    if (!c.accepted) {
        if (file)
            dialogs
                .expectMsgBox(QStringLiteral("既に同じ名前のファイルがあります．\r***  名前の変更は出来ません．***"),
                              ui::vbOK)
                .withStyle(ui::vbOKOnly | ui::vbCritical)
                .withTitle(QStringLiteral("名前の変更エラー"));
        else if (!newName.isEmpty())
            dialogs.expectMsgBox(sixLineMessage(pPath + QStringLiteral("\\old"), pPath + u'\\' + newName), ui::vbOK)
                .withIcon(ui::vbCritical);
    }

    if (place == Place::FileRow || place == Place::FolderRow) {
        clickRow(p, oldName);
        // Files and folders have separate rename commands in the list, whereas both trees share
        // the folder command.
        if (file)
            form->mnuRename_Click();
        else
            form->mnuRenameDir_Click();
        // The following calls work on an open editor, so the test stops here if the command opened
        // none.
        ASSERT_TRUE(form->ListView1.isLabelEditing());
        form->ListView1.setLabelEditText(newName);
        // True commits the typed text as Enter does; false would drop it as Esc does.
        form->ListView1.endLabelEdit(true);
    } else {
        const int tree = place == Place::Tree2Node ? 2 : 1;
        clickNode(tree, old);
        form->mnuRenameDir_Click();
        ui::TreeView& view = tree == 2 ? form->TreeView2 : form->TreeView1;
        // The editor must have opened in the tree that was clicked, not in its twin.
        ASSERT_TRUE(view.isLabelEditing());
        view.setLabelEditText(newName);
        view.endLabelEdit(true);
    }

    // After a refusal the old name is looked for, so the checks below run unchanged for both
    // outcomes.
    const QString expectedName = c.accepted ? newName : oldName;
    // The disk.
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\") + expectedName));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\taken.txt")), "theirs");
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\taken")));
    // Still four entries: a rename that copied and left the old entry behind would give five.
    EXPECT_EQ(namesInP().size(), 4u);
    // The content shows that the entry under the expected name is the one that was renamed and not
    // a new, empty one.
    if (file)
        EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\") + expectedName), "mine");
    else
        EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\") + expectedName + QStringLiteral("\\in.txt")), "inner");
    // Both trees: the folder's node carries its name, nothing else changed.
    EXPECT_EQ(form->TreeView1.Nodes.Count(), nodeCount);
    // Renaming a file must not touch the trees, so the node of old is then expected to keep its
    // text.
    const QString folderName = file ? QStringLiteral("old") : expectedName;
    EXPECT_EQ(form->TreeView1.Nodes(oldIndex).Text(), folderName);
    EXPECT_EQ(shownText(form->TreeView1, oldIndex), folderName);
    EXPECT_EQ(shownText(form->TreeView2, oldIndex), folderName);
    expectTwinsAlike();
    const bool tree = place == Place::Tree1Node || place == Place::Tree2Node;
    if (tree && !c.accepted) {
        // A refused tree rename leaves the renamed folder current and listed.
        EXPECT_EQ(state.CurrentFolderPrefix, pPath + QStringLiteral("\\old\\"));
        EXPECT_EQ(rows(), QStringList{QStringLiteral("in.txt")});
    } else {
        // The list shows the folder p, drawn from the disk.
        EXPECT_EQ(state.CurrentFolderPrefix, pPath + u'\\');
        EXPECT_TRUE(rows().contains(expectedName)) << rows().join(u'|').toStdString();
        EXPECT_EQ(rows().size(), 4);
    }
    // Both flags must be down after every outcome, because they outlive the edit. A creation still
    // marked as pending would make the next rename look like the naming of a new folder.
    EXPECT_FALSE(form->NewFolderPending);
    EXPECT_FALSE(form->RenameFailed);
}

// GoogleTest wants unique names without blanks or punctuation, hence the one-word labels. A folder
// row with ".." becomes FolderRowDotDot.
std::string renameCaseName(const ::testing::TestParamInfo<std::tuple<Place, RenameCase>>& info)
{
    static const char* places[] = {"FileRow", "FolderRow", "TreeView1Node", "TreeView2Node"};
    return std::string(places[int(std::get<0>(info.param))]) + std::get<1>(info.param).label;
}

INSTANTIATE_TEST_SUITE_P(Names, RenameTable,
                         ::testing::Combine(::testing::Values(Place::FileRow, Place::FolderRow, Place::Tree1Node,
                                                              Place::Tree2Node),
                                            ::testing::ValuesIn(RenameCases)),
                         renameCaseName);

// The typed text is already in the editor when the edit is abandoned, so this shows that it is
// dropped and not committed.
TEST_F(NamesTest, EscLeavesAFileNameAsItWas)
{
    clickRow(p, QStringLiteral("a.txt"));
    form->mnuRename_Click();
    form->ListView1.setLabelEditText(QStringLiteral("b.txt"));
    form->ListView1.endLabelEdit(false);
    EXPECT_TRUE(noMessagesSinceLoad());
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\a.txt")), "mine");
    EXPECT_TRUE(rows().contains(QStringLiteral("a.txt")));
}

// The edit begins on the row old and the path texts are changed before it ends. A rename that
// trusted them would look for C:\p\taken\old, so the handler has to work out the path from the
// node behind the row.
TEST_F(NamesTest, AFolderRowRenameTakesTheFolderFromItsNodeNotFromStalePathTexts)
{
    clickRow(p, QStringLiteral("old"));
    form->mnuRenameDir_Click();
    // Another operation moved the path texts to another folder meanwhile.
    state.CurrentFolderPrefix = QStringLiteral("C:\\p\\taken\\");
    // The two texts name the same folder, one with and one without the closing backslash, so they
    // are changed together.
    state.CurrentFolderPath = QStringLiteral("C:\\p\\taken");
    form->ListView1.setLabelEditText(QStringLiteral("renamed"));
    form->ListView1.endLabelEdit(true);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\renamed\\in.txt")));
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\taken")));
}

// When the edit ends, the row's text is compared with its node. Here the node says "elsewhere" and
// the row "old", so the rename stops with a request to refresh, and the folder on the disk keeps
// its name.
TEST_F(NamesTest, ARowThatNoLongerMatchesItsNodeIsReportedAndKeepsItsName)
{
    const ui::Node old = folder(QStringLiteral("p\\old"));
    clickRow(p, QStringLiteral("old"));
    form->mnuRenameDir_Click();
    // The node was renamed elsewhere while the row still shows the old text.
    form->TreeView1.Nodes(old.Index()).setText(QStringLiteral("elsewhere"));
    dialogs.expectMsgBox(QStringLiteral("情報エラーです！　最新の情報を取って下さい"), ui::vbOK)
        .withIcon(ui::vbCritical);
    form->ListView1.setLabelEditText(QStringLiteral("renamed"));
    form->ListView1.endLabelEdit(true);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\old")));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\p\\renamed")));
}

// The reserved name is refused when the edit is committed, not when the command starts. By then
// the editor of TreeView1 holds the new text, so the old one must be back in both trees.
TEST_F(NamesTest, TheTrashFoldersNameIsReserved)
{
    const ui::Node old = folder(QStringLiteral("p\\old"));
    clickNode(1, old);
    form->mnuRenameDir_Click();
    dialogs.expectMsgBox(QStringLiteral("TRASGQVL:このファルダ名はシステムで予約されています。"), ui::vbOK)
        .withIcon(ui::vbCritical);
    form->TreeView1.setLabelEditText(QStringLiteral("TRASHQVL"));
    form->TreeView1.endLabelEdit(true);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\old")));
    EXPECT_EQ(form->TreeView1.Nodes(old.Index()).Text(), QStringLiteral("old"));
    EXPECT_EQ(form->TreeView2.Nodes(old.Index()).Text(), QStringLiteral("old"));
}

// Clicking old made it the current folder, and an accepted rename moves on to its parent. The edit
// is made in TreeView2 and the full path is read in TreeView1, which shows that the twin node
// follows.
TEST_F(NamesTest, ATreeRenameListsTheParentAfterwards)
{
    const ui::Node old = folder(QStringLiteral("p\\old"));
    clickNode(2, old);
    form->mnuRenameDir_Click();
    form->TreeView2.setLabelEditText(QStringLiteral("renamed"));
    form->TreeView2.endLabelEdit(true);
    // Compared by index, since the current node may belong to TreeView2 while p is a node of
    // TreeView1.
    EXPECT_EQ(state.CurrentNode.Index(), p.Index());
    EXPECT_EQ(state.CurrentFolderPath, pathOf(p));
    EXPECT_TRUE(rows().contains(QStringLiteral("renamed")));
    EXPECT_EQ(form->TreeView1.Nodes(old.Index()).FullPath(), p.FullPath() + QStringLiteral("\\renamed"));
}

TEST_F(NamesTest, AFolderRenamedInPlaceInTheListShowsItsNewNameInBothTreesOnScreen)
{
    const ui::Node old = folder(QStringLiteral("p\\old"));
    // Under a closed parent the node would have no place on the screen, and the check of its
    // rectangle would fail.
    form->TreeView1.Nodes(p.Index()).setExpanded(true);
    form->TreeView2.Nodes(p.Index()).setExpanded(true);
    QWidget* window = form->TreeView1.view()->window();
    window->activateWindow();
    // QApplication::focusWidget() gives null while no window of the program is active, and the
    // editor is looked up through it below.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    clickRow(p, QStringLiteral("old"));
    form->mnuRenameDir_Click();
    ASSERT_TRUE(form->ListView1.isLabelEditing());
    // Typed into the editor as an input method commits Japanese text, then Enter.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The committed text replaces the selection. Without this it would be inserted into the old
    // name.
    editor->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("改名 後"));
    QCoreApplication::sendEvent(editor, &typed);
    // Enter goes through the real editor here, unlike the other tests, which end the edit by a
    // call.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\改名 後\\in.txt")));
    for (ui::TreeView* tree : {&form->TreeView1, &form->TreeView2}) {
        // Scrolling and layout have to be finished before the rectangle is measured, so the
        // waiting events are handled in between.
        tree->Nodes(old.Index()).EnsureVisible();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownText(*tree, old.Index()), QStringLiteral("改名 後"));
        // visualRect is in viewport coordinates, which is why it is compared with the viewport's
        // rectangle and not with that of the whole view.
        const QRect r = tree->view()->visualRect(tree->model()->indexOf(tree->Nodes(old.Index()).data()));
        EXPECT_TRUE(r.isValid() && tree->view()->viewport()->rect().intersects(r)) << "the node is in view";
        // Pictures are saved only when the variable is set. The number 1 or 2 in the file name
        // keeps the two trees from overwriting each other.
        if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR"))
            tree->view()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/renamed-in-list-")
                                      + tree->view()->objectName() + QString::number(tree == &form->TreeView2 ? 2 : 1)
                                      + QStringLiteral(".png"));
    }
    EXPECT_TRUE(rows().contains(QStringLiteral("改名 後")));
    // Under a real display, a picture of the window for the eye.
    if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR")) {
        QCoreApplication::processEvents();
        form->TreeView1.view()->window()->grab().save(QString::fromLocal8Bit(folder)
                                                      + QStringLiteral("/renamed-in-list.png"));
    }
}

// The placeholder text counts as no name for an existing folder too. No box is expected, and the
// node count shows that the edit was not mistaken for a new folder.
TEST_F(NamesTest, RenamingAFolderToThePlaceholderNameIsRefusedSilently)
{
    const ui::Node old = folder(QStringLiteral("p\\old"));
    const int nodeCount = form->TreeView1.Nodes.Count();
    clickRow(p, QStringLiteral("old"));
    form->mnuRenameDir_Click();
    form->ListView1.setLabelEditText(Placeholder);
    form->ListView1.endLabelEdit(true);
    EXPECT_TRUE(noMessagesSinceLoad());
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\old")));
    EXPECT_EQ(form->TreeView1.Nodes.Count(), nodeCount);
    EXPECT_EQ(form->TreeView2.Nodes(old.Index()).Text(), QStringLiteral("old"));
    EXPECT_TRUE(rows().contains(QStringLiteral("old")));
}

// Covers a creation that loses its node before it is named. The pending mark must go with the
// placeholder, or the next edit would end as a creation.
TEST_F(NamesTest, ANewFolderWhosePlaceholderWentDuringTheEditLeavesNoPendingCreation)
{
    clickNode(1, p);
    form->mnuNewFolder_Click();
    ASSERT_TRUE(form->TreeView1.isLabelEditing());
    // The placeholder goes while the name is typed (a re-read of the
    // folder's children), and with it the open editor.
    const int placeholder = form->TreeView1.Nodes.Count();
    // The placeholder is added at the end, so the node count is its index. This is checked before
    // the removal, which would otherwise take away a real folder's node.
    ASSERT_EQ(form->TreeView1.Nodes(placeholder).Text(), Placeholder);
    form->TreeView1.Nodes.Remove(placeholder);
    // Removed from both trees, because the twins are matched by index and must stay in step.
    form->TreeView2.Nodes.Remove(placeholder);
    QCoreApplication::processEvents();

    // The next edit is a rename, and renames.
    const ui::Node old = folder(QStringLiteral("p\\old"));
    clickNode(1, old);
    form->mnuRenameDir_Click();
    form->TreeView1.setLabelEditText(QStringLiteral("renamed"));
    form->TreeView1.endLabelEdit(true);
    EXPECT_TRUE(noMessagesSinceLoad());
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\renamed\\in.txt")));
    // Had the edit been taken for a creation, old would still be there and p would hold five
    // entries.
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\p\\old")));
    EXPECT_EQ(namesInP().size(), 4u);
    EXPECT_FALSE(form->NewFolderPending);
}

// ---- the rename command's guards ----

TEST_F(NamesTest, ADriveNodeIsNoFolderToRename)
{
    const ui::Node c = driveC();
    clickNode(1, c);
    // The message begins with the drive node's own text, so it is built from the node and not
    // written out.
    dialogs.expectMsgBox(c.Text() + QStringLiteral(" はドライブです。"), ui::vbOK).withIcon(ui::vbCritical);
    form->mnuRenameDir_Click();
    EXPECT_FALSE(form->TreeView1.isLabelEditing());
}

// Three cases in turn: the Windows directory itself is refused outright, a folder inside it asks
// and is cancelled, and the same folder picked from the list asks and is confirmed.
TEST_F(NamesTest, TheWindowsDirectoryIsRefusedAndAFolderInsideItAsksFirst)
{
    // Kept to compare at the end, because the guard works with upper-case paths and must not
    // change the shared text.
    const QString windowsDir = state.WindowsDir;
    ASSERT_FALSE(windowsDir.isEmpty());
    ui::Node w;
    for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i)
        if (form->TreeView1.Nodes(i).Text().startsWith(QStringLiteral("w:")))
            w = form->TreeView1.Nodes(i);
    form->TreeView1_Expand(w);
    ui::Node windows;
    for (ui::Node c = w.Child(); c; c = c.Next())
        if (c.Text() == QStringLiteral("WINDOWS"))
            windows = c;
    // On failure the nodes under W: are printed, which tells a missing folder from a drive that
    // was not read.
    ASSERT_TRUE(windows) << shape(w).join(u'|').toStdString() << " " << w.Text().toStdString();
    clickNode(1, windows);
    dialogs
        .expectMsgBox(QStringLiteral("ウインドウズディレクトリ　及び\rシステムディレクトリ名の変更は出来ません"),
                      ui::vbOK)
        .withIcon(ui::vbCritical);
    form->mnuRenameDir_Click();
    EXPECT_FALSE(form->TreeView1.isLabelEditing());

    // Temp has a node to search for only after its parent has been read.
    form->TreeView1_Expand(windows);
    ui::Node temp;
    for (ui::Node c = windows.Child(); c; c = c.Next())
        if (c.Text() == QStringLiteral("Temp"))
            temp = c;
    ASSERT_TRUE(temp);
    clickNode(1, temp);
    // The question names the folder in upper case. The scripted answer is Cancel, so no editor may
    // open.
    dialogs
        .expectMsgBox(pathOf(temp).toUpper()
                          + QStringLiteral(" :　選択されたフォルダは,ウインドウズは以下のフォルダです．\r")
                          + QStringLiteral("名前が変更される事によりウインドウズが正常に機能しなくなる\r")
                          + QStringLiteral("可能性があります．　変更を続行してもよろしいのですね？"),
                      ui::vbCancel)
        .withStyle(ui::vbOKCancel | ui::vbCritical);
    form->mnuRenameDir_Click();
    EXPECT_FALSE(form->TreeView1.isLabelEditing());

    // From the list the guard looks at the row, not at the listed folder:
    // the row Temp of the listed Windows directory asks; OK starts the edit.
    clickRow(windows, QStringLiteral("Temp"));
    dialogs.expectMsgBox(pathOf(temp).toUpper()
                             + QStringLiteral(" :　選択されたフォルダは,ウインドウズは以下のフォルダです．\r")
                             + QStringLiteral("名前が変更される事によりウインドウズが正常に機能しなくなる\r")
                             + QStringLiteral("可能性があります．　変更を続行してもよろしいのですね？"),
                         ui::vbOK);
    form->mnuRenameDir_Click();
    EXPECT_TRUE(form->ListView1.isLabelEditing());
    // The edit is abandoned, since only its opening after OK matters here.
    form->ListView1.endLabelEdit(false);
    // Compared through copies: the shared text keeps its letter case.
    EXPECT_EQ(state.WindowsDir, windowsDir);
}

// ---- new folder ----

struct NewFolderCase {
    const char* label;
    const char* name;  // null: Esc
    // True when the folder must exist afterwards; otherwise no trace may remain on the disk, in
    // the trees or in the list.
    bool created;
    // The box expected when the edit ends, or null when it must end without one.
    const char* message;
};
void PrintTo(const NewFolderCase& c, std::ostream* os) { *os << c.label; }

// Of the seven endings only the first makes a folder. Esc, the untouched placeholder and the empty
// name give up silently, while a name in use, a separator and the reserved name give up with a
// message.
const NewFolderCase NewFolderCases[] = {
    {"Committed", "新しい 箱", true, nullptr},
    {"AbandonedWithEsc", nullptr, false, nullptr},
    {"LeftAsThePlaceholder", "新規フォルダ－", false, nullptr},
    {"Emptied", "", false, nullptr},
    {"AnExistingName", "taken", false, "フォルダが作れませんでした．同名のﾌｫﾙﾀﾞｰがある可能性があります。"},
    {"ASeparator", "a\\b", false, "フォルダが作れませんでした．同名のﾌｫﾙﾀﾞｰがある可能性があります。"},
    {"TheTrashName", "TRASHQVL", false, "TRASGQVL:このファルダ名はシステムで予約されています。"},
};

enum class From { TreeView1, TreeView2, FileList };
void PrintTo(From from, std::ostream* os)
{
    // Indexed by the enumerator's value, so the order must be that of From; newFolderCaseName
    // relies on it as well.
    static const char* froms[] = {"TreeView1", "TreeView2", "the list"};
    *os << froms[int(from)];
}

class NewFolder : public NamesTest, public ::testing::WithParamInterface<std::tuple<From, NewFolderCase>> {};

// Checks two moments: while the placeholder is being edited, and after the edit has ended. The
// first matters because the node already exists in both trees before anything is on the disk, so
// each way of giving up has to take it out again.
TEST_P(NewFolder, EndsWithTheFolderOnDiskAndInBothTreesOrWithNoTraceOfThePlaceholder)
{
    const auto [from, c] = GetParam();
    // Nodes are numbered from 1 and added at the end, so the new node will be number nodeCount + 1
    // in both trees.
    const int nodeCount = form->TreeView1.Nodes.Count();
    const std::vector<std::string> before = namesInP();
    if (c.message)
        dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbOK).withIcon(ui::vbCritical);

    const bool fromList = from == From::FileList;
    ui::TreeView& view = from == From::TreeView2 ? form->TreeView2 : form->TreeView1;
    QStringList rowsBefore;
    if (fromList) {
        clickRow(p, QStringLiteral("old"));
        // Taken after clickRow, which draws the list; before it the rows of p might not be shown
        // yet.
        rowsBefore = rows();
    } else {
        clickNode(from == From::TreeView2 ? 2 : 1, p);
    }
    form->mnuNewFolder_Click();

    // The placeholder: the last node of both trees, under p, being edited.
    ASSERT_EQ(form->TreeView1.Nodes.Count(), nodeCount + 1);
    const ui::Node placeholder = form->TreeView1.Nodes(nodeCount + 1);
    EXPECT_EQ(placeholder.Text(), Placeholder);
    EXPECT_EQ(placeholder.Parent().Index(), p.Index());
    EXPECT_EQ(form->TreeView2.Nodes(nodeCount + 1).Text(), Placeholder);
    EXPECT_TRUE(form->NewFolderPending);
    if (fromList) {
        // The selected row became the placeholder; a copy keeps the folder listed.
        EXPECT_TRUE(rows().contains(Placeholder));
        EXPECT_TRUE(rows().contains(QStringLiteral("old")));
        EXPECT_EQ(rows().size(), rowsBefore.size() + 1);
        ASSERT_TRUE(form->ListView1.isLabelEditing());
    } else {
        EXPECT_EQ(view.SelectedItem().Index(), nodeCount + 1);
        ASSERT_TRUE(view.isLabelEditing());
    }

    const bool esc = c.name == nullptr;
    if (fromList) {
        // With Esc the editor keeps the text it opened with, and the name pointer is null and must
        // not be converted as if it were a typed name.
        if (!esc)
            form->ListView1.setLabelEditText(QString::fromUtf8(c.name));
        form->ListView1.endLabelEdit(!esc);
    } else {
        if (!esc)
            view.setLabelEditText(QString::fromUtf8(c.name));
        view.endLabelEdit(!esc);
    }

    EXPECT_FALSE(form->NewFolderPending);
    EXPECT_FALSE(form->RenameFailed);
    expectTwinsAlike();
    if (c.created) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_TRUE(core::isFolder(QStringLiteral("C:\\p\\") + name));
        EXPECT_EQ(namesInP().size(), before.size() + 1);
        // Fatal, because the lines below look up the node by this number.
        ASSERT_EQ(form->TreeView1.Nodes.Count(), nodeCount + 1);
        EXPECT_EQ(form->TreeView1.Nodes(nodeCount + 1).Text(), name);
        EXPECT_EQ(form->TreeView2.Nodes(nodeCount + 1).Text(), name);
        EXPECT_EQ(shownText(form->TreeView2, nodeCount + 1), name);
        EXPECT_TRUE(rows().contains(name));
        EXPECT_FALSE(rows().contains(Placeholder));
    } else {
        // Compares the names themselves, so a folder made under another name in exchange for an
        // old one would be noticed too.
        EXPECT_EQ(namesInP(), before);
        EXPECT_EQ(form->TreeView1.Nodes.Count(), nodeCount);
        EXPECT_EQ(form->TreeView2.Nodes.Count(), nodeCount);
        for (int i = 1; i <= nodeCount; ++i)
            ASSERT_NE(form->TreeView1.Nodes(i).Text(), Placeholder);
        EXPECT_FALSE(rows().contains(Placeholder));
        if (fromList) {
            // The placeholder had taken over the selected row and a copy had been added, so both
            // changes must be undone, down to the order of the rows.
            EXPECT_EQ(rows(), rowsBefore);
        }
    }
    // The trees' pop-up handling reads the node last added: never a removed one.
    EXPECT_TRUE(!form->Nodd.isValid() || form->Nodd.Text() != Placeholder);
}

std::string newFolderCaseName(const ::testing::TestParamInfo<std::tuple<From, NewFolderCase>>& info)
{
    static const char* froms[] = {"FromTreeView1", "FromTreeView2", "FromTheList"};
    return std::string(froms[int(std::get<0>(info.param))]) + std::get<1>(info.param).label;
}

// Three openers and seven endings give twenty-one tests, each with its own name.
INSTANTIATE_TEST_SUITE_P(Names, NewFolder,
                         ::testing::Combine(::testing::Values(From::TreeView1, From::TreeView2, From::FileList),
                                            ::testing::ValuesIn(NewFolderCases)),
                         newFolderCaseName);

// A folder row's key is the letter "a" followed by the index of its node. Pointing the row old at
// drive C:, which does not lie under p, makes row and listed folder disagree, and the command must
// stop before it adds a placeholder.
TEST_F(NamesTest, ANewFolderFromARowOfAnotherFolderIsRefused)
{
    clickRow(p, QStringLiteral("old"));
    // The row's node no longer lies in the listed folder.
    form->ListView1.SelectedItem().setKey(QStringLiteral("a") + QString::number(driveC().Index()));
    const int nodeCount = form->TreeView1.Nodes.Count();
    dialogs.expectMsgBox(QStringLiteral("ﾌｫﾙﾀﾞｰ情報が正確でありません。情報の更新を行ってください。"), ui::vbOK)
        .withStyle(ui::vbOKOnly);
    form->mnuNewFolder_Click();
    EXPECT_FALSE(form->NewFolderPending);
    EXPECT_EQ(form->TreeView1.Nodes.Count(), nodeCount);
}

// ---- copy under a new name ----

const QString CopyPrompt =
    QStringLiteral("ファイル名を入力して下さい\r既に同じ名前のファイルが存在する場合, 名前の変更複写\r")
    + QStringLiteral("は出来ませんので注意して下さい！！");

TEST_F(NamesTest, ACopyUnderAFreeNameIsListed)
{
    clickRow(p, QStringLiteral("a.txt"));
    dialogs.expectInputBox(CopyPrompt, QStringLiteral("copy of a.txt")).withTitle(QStringLiteral("ファイルの複写"));
    // The prompt opens inside the command, so its answer was set up beforehand. The original is
    // read again afterwards, since this must be a copy and not a rename.
    form->mnuNowNameCopy_Click();
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\copy of a.txt")), "mine");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\a.txt")), "mine");
    EXPECT_TRUE(rows().contains(QStringLiteral("copy of a.txt")));
}

TEST_F(NamesTest, ACopyOntoAnExistingNameOrItsOwnFailsAndReplacesNothing)
{
    for (const QString& answer : {QStringLiteral("taken.txt"), QStringLiteral("a.txt"), QStringLiteral("..\\up.txt")}) {
        SCOPED_TRACE(answer.toStdString());
        clickRow(p, QStringLiteral("a.txt"));
        dialogs.expectInputBox(CopyPrompt, answer);
        dialogs
            .expectMsgBox(QStringLiteral("a.txt -> ") + answer
                              + QStringLiteral("\r複写に失敗しました．\r既に同じ名前のファイルが存在します"),
                          ui::vbOK)
            .withStyle(ui::vbOKOnly);
        form->mnuNowNameCopy_Click();
        EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\taken.txt")), "theirs");
        EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\a.txt")), "mine");
        EXPECT_EQ(namesInP().size(), 4u);
    }
}

// A drive that holds the copy holds a thread of its own: the window turns,
// other commands are refused meanwhile, and the copy is listed once it ends.
TEST_F(NamesTest, ACopyThatItsDriveHoldsLetsTheWindowTurn)
{
    clickRow(p, QStringLiteral("a.txt"));
    dialogs.expectInputBox(CopyPrompt, QStringLiteral("copy of a.txt"));
    // Holds the copy of this one source file until it is released, which stands for a drive that
    // does not answer.
    testkit::StuckCall stuck(core::FsOp::CopyFile, QStringLiteral("C:\\p\\a.txt"));
    // Has to exist before the command starts, because it lets the copy go from the window's own
    // event handling. If the command blocked the window, that turn would not come in time.
    // Declared after stuck, it is also destroyed before it.
    const testkit::ReleaseOnTheWindowsTurn letGo(
        stuck, [&] { EXPECT_TRUE(OperationGuard::busy(state)) << "other commands are refused meanwhile"; });
    form->mnuNowNameCopy_Click();
    EXPECT_TRUE(letGo.turned()) << "the window waited for the drive";
    // The command has returned, so the guard must be free again; a guard left behind would refuse
    // every later command.
    EXPECT_FALSE(OperationGuard::busy(state));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\copy of a.txt")), "mine");
    EXPECT_TRUE(rows().contains(QStringLiteral("copy of a.txt")));
}

// A null string and an empty one are different answers to Qt, and both must end the command
// without a file and without a message box.
TEST_F(NamesTest, AnEmptyOrCancelledCopyAnswerMakesNothing)
{
    clickRow(p, QStringLiteral("a.txt"));
    dialogs.expectInputBox(CopyPrompt, QString());
    form->mnuNowNameCopy_Click();
    dialogs.expectInputBox(CopyPrompt, QStringLiteral(""));
    form->mnuNowNameCopy_Click();
    EXPECT_EQ(namesInP().size(), 4u);
}

// ---- the menus offer the commands ----

TEST_F(NamesTest, TheRenameAndNewFolderCommandsAreOffered)
{
    for (const ui::Menu* item : {&form->mnuRename, &form->mnuRenameDir, &form->mnuNewFolder, &form->mnuNowNameCopy})
        EXPECT_TRUE(item->Enabled()) << item->Caption().toStdString();
    // Picked from the folder pop-up of a tree node, the command starts the edit.
    const ui::Node old = folder(QStringLiteral("p\\old"));
    clickNode(1, old);
    // The choice is set up before the button is released, because the menu opens and is answered
    // inside that call. It is made by the item's caption.
    popups.expectPopup(QStringLiteral("mnupopup2"), QStringLiteral("フォルダ名の変更"));
    form->TreeView1_MouseUp(ui::vbRightButton, 0, 0, 0);
    ASSERT_TRUE(form->TreeView1.isLabelEditing());
    form->TreeView1.setLabelEditText(QStringLiteral("picked"));
    form->TreeView1.endLabelEdit(true);
    // The edit started from the pop-up must do the same as one started by calling the command:
    // rename on the disk and in the twin tree.
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\p\\picked\\in.txt")));
    EXPECT_EQ(form->TreeView2.Nodes(old.Index()).Text(), QStringLiteral("picked"));
}

}  // namespace
