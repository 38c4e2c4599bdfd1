// The main window's folder trees: drive nodes, expansion, refresh and the
// current folder.
#include "TreeFormFixture.h"
#include "tests/testkit/DragSteps.h"

#include "platform/core/FaultInjector.h"

#include <filesystem>

namespace {

using core::DriveCdRom;
using core::DriveFixed;
using core::DriveRemote;
using core::DriveRemovable;

// Text before the carriage return in the folder error box. A test appends "\r" and the failing
// folder's path, so the whole message has to match, drive letter in lower case included.
const QString FolderInfoError = QStringLiteral("フォルダ情報システムエラーです．");

class StartUpNodes : public TreeFormFixture {
protected:
    // W is on the list because the Windows directory's drive needs a node of its own: it comes out
    // as node 8 and as the current folder, apart from the drives A to F that the test sets up.
    StartUpNodes() : TreeFormFixture(QStringLiteral("ABCDEFW")) {}
};

// With the fixture's default letters, C: is node 2 in both trees, right after the title node. Its
// text ends in two spaces, so a full path such as "c:［HardDisk]  \a" must keep them to be found.
class Expansion : public TreeFormFixture {};

}  // namespace

TEST_F(StartUpNodes, DriveNodesByTypeThenPlaceholdersFromTheLastDriveBack)
{
    drives.setDrive(u'A', DriveRemovable, QStringLiteral("FLOPPY"));
    drives.setDrive(u'B', DriveRemovable);
    drives.ejectDisk(u'B');
    drives.setDrive(u'C', DriveFixed, QStringLiteral("HOME"));
    drives.setDrive(u'D', DriveCdRom);
    drives.setDrive(u'E', DriveRemote, QStringLiteral("//server/share"));
    drives.setDrive(u'F', DriveFixed);
    drives.build({"A:\\a.txt=x", "C:\\docs\\", "E:\\.hidden=x", "F:\\f\\"});
    Form1& f = load();

    // Index is the 1-based place in Nodes, and the key is "dd" followed by that index. Of the
    // three drives given a name, C: alone shows it in its text; the removable and the remote drive
    // show their type instead.
    const struct {
        int index;
        const char* key;
        QString text;
        int image;
        bool placeholder;
    } expected[] = {
        {1, "dd1", QStringLiteral("--ＴＡＶＯファイル管理--"), 21, false},
        {2, "dd2", QStringLiteral("a:［RemovalDisk］"), 3, true},
        {3, "dd3", QStringLiteral("b:［RemovalDisk］"), 3, false},   // no disk: node, no placeholder
        {4, "dd4", QStringLiteral("c: [HOME]"), 17, true},
        {5, "dd5", QStringLiteral("d:［CD-ROM]"), 11, false},          // empty
        {6, "dd6", QStringLiteral("e:［Remote］"), 18, true},          // hidden entries count
        {7, "dd7", QStringLiteral("f:［HardDisk]  "), 17, true},
        {8, "dd8", QStringLiteral("w:［HardDisk]  "), 17, false},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        const ui::Node n = f.TreeView1.Nodes(e.index);
        EXPECT_EQ(n.Key(), e.key);
        EXPECT_EQ(n.Text(), e.text);
        EXPECT_EQ(n.Image(), e.image);
        EXPECT_FALSE(n.Parent());
        // Children() is tested first, so Child() is read on a node that has one. Comparing the
        // result with the flag checks a missing placeholder as strictly as a present one.
        EXPECT_EQ(n.Children() == 1 && n.Child().Text() == "...", e.placeholder);
    }
    EXPECT_EQ(f.LastDriveIndex, 8);
    // The placeholders come after every drive node, the last drive's first.
    EXPECT_EQ(f.TreeView1.Nodes(9).Parent().Key(), "dd7");
    // Drives without an entry are skipped on the way back: after dd7 come dd6, dd4 and dd2, since
    // dd5 and dd3 have nothing to expand. Eight nodes at the top and four placeholders make the
    // count of 12 below.
    EXPECT_EQ(f.TreeView1.Nodes(10).Parent().Key(), "dd6");
    EXPECT_EQ(f.TreeView1.Nodes(11).Parent().Key(), "dd4");
    EXPECT_EQ(f.TreeView1.Nodes(12).Parent().Key(), "dd2");
    EXPECT_EQ(f.TreeView1.Nodes.Count(), 12);
    // Nodd and Nodd2 are left on the node added last to their tree, here the placeholder under
    // dd2.
    EXPECT_EQ(f.Nodd, f.TreeView1.Nodes(12));
    EXPECT_EQ(f.Nodd2, f.TreeView2.Nodes(12));
    expectTwinsAlike();
    EXPECT_EQ(f.Tree1BottomMark, f.TreeView1.Nodes(1));
    EXPECT_EQ(f.Tree2BottomMark, f.TreeView2.Nodes(1));
    // The Windows directory's drive is the current folder.
    EXPECT_EQ(state.CurrentFolderPath, "w:");
    EXPECT_EQ(state.CurrentFolderPrefix, "w:\\");
    EXPECT_EQ(f.ListedNode, f.TreeView1.Nodes(8));
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Expansion, ReplacesThePlaceholderInBothTreesProbesAndSorts)
{
    // The names try the filter. "RECYCLED" and "RECYCLEDS" are both left out, while "Recycled"
    // stays, so the match is on the upper-case beginning of the name. The file and the dot folder
    // must not appear either. "A" before "b" and "Recycled" before "TRASHQVL" shows the sorting.
    drives.build({"C:\\b\\", "C:\\A\\x\\", "C:\\TRASHQVL\\old\\", "C:\\RECYCLED\\x\\", "C:\\RECYCLEDS\\",
                  "C:\\Recycled\\", "C:\\file.txt=x", "C:\\.dot\\"});
    Form1& f = load();
    const ui::Node c = f.TreeView1.Nodes(2);
    ASSERT_EQ(shape(c), QStringList({"..."}));

    f.TreeView1_Expand(c);
    EXPECT_EQ(shape(c), QStringList({"A(...)", "b", "Recycled", "TRASHQVL*(...)"}));
    expectTwinsAlike();
    EXPECT_EQ(f.RefreshNode, c);
    EXPECT_TRUE(f.RefreshRequest);
    EXPECT_EQ(f.LastNodeHead, "c:");
    EXPECT_TRUE(noMessagesSinceLoad());

    // A second expansion finds no placeholder and changes no child.
    const int count = f.TreeView1.Nodes.Count();
    // Held to catch a rebuild: reading the folder again would replace its child nodes, and this
    // handle would turn invalid even if the names came out the same.
    const ui::Node a = node1("c:［HardDisk]  \\A");
    // Cleared so that the check at the end proves the second expansion sets it again, although it
    // changes no child.
    f.RefreshRequest = false;
    f.TreeView2_Expand(f.TreeView2.Nodes(2));
    EXPECT_EQ(f.TreeView1.Nodes.Count(), count);
    EXPECT_TRUE(a.isValid());
    EXPECT_EQ(shape(c), QStringList({"A(...)", "b", "Recycled", "TRASHQVL*(...)"}));
    EXPECT_EQ(f.RefreshNode, f.TreeView2.Nodes(2));
    EXPECT_TRUE(f.RefreshRequest);
}

TEST_F(Expansion, TheOtherTreesExpandEventWorksAlike)
{
    drives.build({"C:\\z\\", "C:\\y\\deep\\"});
    Form1& f = load();
    // Goes through the tree's own event instead of calling the handler, so the connection between
    // the two is tested as well.
    f.TreeView2.Nodes(2).setExpanded(true);
    EXPECT_EQ(shape(f.TreeView2.Nodes(2)), QStringList({"y(...)", "z"}));
    EXPECT_EQ(f.Nodd2, f.TreeView2.Nodes(f.TreeView2.Nodes.Count()));
    expectTwinsAlike();
}

TEST_F(Expansion, AFolderWhoseOnlySubFolderIsRecycledIsReReadThroughItsParent)
{
    // "only" does have a subfolder, so the probe gives it a placeholder, but the listing leaves
    // RECYCLED out. The placeholder therefore promises a child that expanding cannot deliver.
    drives.build({"C:\\p\\only\\RECYCLED\\", "C:\\p\\other\\"});
    Form1& f = load();
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    const ui::Node p = node1("c:［HardDisk]  \\p");
    f.TreeView1_Expand(p);
    ASSERT_EQ(shape(p), QStringList({"only(...)", "other"}));

    // Expanding it finds nothing to show; its parent is re-read, which
    // replaces the node being expanded.
    ui::Node only = node1("c:［HardDisk]  \\p\\only");
    f.TreeView1_Expand(only);
    EXPECT_FALSE(only.isValid());
    EXPECT_TRUE(p.isValid());
    // The new "only" is probed like the old one and gets its placeholder back, so the shape is
    // unchanged; the invalid handle is what tells that the parent was read again.
    EXPECT_EQ(shape(p), QStringList({"only(...)", "other"}));
    // Unlike an ordinary expansion, this path leaves no refresh request behind.
    EXPECT_FALSE(f.RefreshRequest);
    expectTwinsAlike();

    // Through the tree's own event, from either tree.
    only = node2("c:［HardDisk]  \\p\\only");
    only.setExpanded(true);
    EXPECT_FALSE(only.isValid());
    EXPECT_EQ(shape(p), QStringList({"only(...)", "other"}));
    expectTwinsAlike();
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Expansion, ADriveWhoseOnlySubFolderIsRecycledEndsWithoutChildren)
{
    drives.build({"C:\\RECYCLED\\"});
    Form1& f = load();
    ui::Node c = f.TreeView1.Nodes(2);
    ASSERT_EQ(c.Children(), 1);
    // A drive node has no parent to re-read, so here the node itself survives and just loses its
    // placeholder, in both trees.
    c.setExpanded(true);
    EXPECT_TRUE(c.isValid());
    EXPECT_EQ(c.Children(), 0);
    EXPECT_EQ(f.TreeView2.Nodes(2).Children(), 0);
}

TEST_F(Expansion, AChildThatCannotBeEnumeratedStopsItWithAMessageNamingIt)
{
    // The library returns "B" before "a"; the probe of "a", gone meanwhile, fails.
    drives.build({"C:\\B\\x\\", "C:\\a\\x\\", "C:\\c\\x\\"});
    Form1& f = load();
    // Set after load(), so that the start-up cannot run into the fault. The drive itself still
    // enumerates; it is the probe of one child that fails.
    core::faults().failOn(core::FsOp::Enumerate, "C:\\a", core::FsError::NotFound);
    dialogs.expectMsgBox(FolderInfoError + QStringLiteral("\rc:\\a"), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    // Children kept in the library's order (no sorting), "c" not probed.
    EXPECT_EQ(shape(f.TreeView1.Nodes(2)), QStringList({"B(...)", "a", "c"}));
    expectTwinsAlike();
}

// Another user's home, "lost+found": everyday folders that the user may
// not read. Beside their siblings they show without children, and nothing
// is said, whichever way the parent is read.
TEST_F(Expansion, AChildTheUserMayNotReadShowsWithoutChildrenAndRaisesNothing)
{
    drives.build({"C:\\B\\x\\", "C:\\a\\x\\", "C:\\c\\x\\"});
    Form1& f = load();
    // The same layout as in the test before, but with AccessDenied instead of NotFound: the
    // probing goes on to "c", the children are sorted and no box appears.
    core::faults().failOn(core::FsOp::Enumerate, "C:\\a", core::FsError::AccessDenied);
    const ui::Node c = f.TreeView1.Nodes(2);
    const QStringList expected({"a", "B(...)", "c(...)"});

    f.TreeView1_Expand(c);
    EXPECT_EQ(shape(c), expected);
    expectTwinsAlike();

    // The second way of reading the parent: with RefreshRequest set, mnuNewInfo_Click re-reads
    // RefreshNode.
    f.RefreshNode = c;
    f.RefreshRequest = true;
    f.mnuNewInfo_Click();
    EXPECT_EQ(shape(c), expected);
    expectTwinsAlike();

    // The list of the drive shows it as a folder.
    state.CurrentNode = c;
    f.DrawListView1();
    EXPECT_EQ(rows(), QStringList({"a", "B", "c"}));
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Expansion, AFolderThatCannotBeReadKeepsItsPlaceholderAndEmptiesTheList)
{
    drives.build({"C:\\a\\"});
    Form1& f = load();
    // A row left over from before, so that an empty list afterwards proves it was cleared.
    f.ListView1.ListItems.Add(0, QString(), QStringLiteral("stale"));
    parkDragOf(state, DragSource::TreeView1);
    // Here the expanded folder itself fails, not a child's probe. The placeholder stays, so the
    // node can still be expanded later.
    core::faults().failOn(core::FsOp::Enumerate, "C:\\", core::FsError::NotReady);
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    EXPECT_EQ(shape(f.TreeView1.Nodes(2)), QStringList({"..."}));
    EXPECT_EQ(f.ListView1.ListItems.Count(), 0);
    EXPECT_FALSE(state.Drag.TreeView1Active());
    EXPECT_TRUE(state.Drag.DragStocked());  // the lighter reset keeps a parked drag
    EXPECT_FALSE(f.RefreshRequest);
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Expansion, RefreshReReadsANodeGivenFromEitherTree)
{
    drives.build({"C:\\a\\", "C:\\b\\"});
    Form1& f = load();
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    const ui::Node oldA = node1("c:［HardDisk]  \\a");
    ASSERT_TRUE(oldA.isValid());

    // build() adds to what is on the drive: "b" remains from the first call, which is why it is
    // expected below. "a" has to be removed by hand, which works because the folder is empty.
    drives.build({"C:\\c\\d\\", "C:\\TRASHQVL\\"});
    std::filesystem::remove(drives.native("C:\\a"));
    // The node comes from TreeView2, yet the children checked are those of TreeView1: a refresh
    // has to reach the twin too.
    f.RefreshNode = f.TreeView2.Nodes(2);
    f.RefreshRequest = true;
    f.mnuNewInfo_Click();

    EXPECT_FALSE(f.RefreshRequest);
    EXPECT_FALSE(oldA.isValid());
    EXPECT_EQ(shape(f.TreeView1.Nodes(2)), QStringList({"b", "c(...)", "TRASHQVL*"}));
    expectTwinsAlike();
    // The list shows the current node again (the Windows drive).
    EXPECT_EQ(f.ListedNode, state.CurrentNode);
}

TEST_F(Expansion, RefreshOfTheCurrentNodeRedrawsItsList)
{
    drives.build({"C:\\a\\", "C:\\f.txt=x"});
    Form1& f = load();
    state.CurrentNode = f.TreeView1.Nodes(2);
    // Without a request the refresh takes state.CurrentNode instead of RefreshNode. "b" is created
    // after the start-up, so it can show up only through a new read.
    f.RefreshRequest = false;
    drives.build({"C:\\b\\"});
    f.mnuNewInfo_Click();
    EXPECT_EQ(shape(f.TreeView1.Nodes(2)), QStringList({"a", "b"}));
    EXPECT_EQ(rows(), QStringList({"a", "b", "f.txt"}));
    EXPECT_TRUE(f.TreeView1.Nodes(2).Selected());
}

TEST_F(Expansion, RefreshOfAnUnreadableFolderLeavesItWithoutChildren)
{
    drives.build({"C:\\a\\"});
    Form1& f = load();
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    f.ListView1.ListItems.Add(0, QString(), QStringLiteral("stale"));
    core::faults().failOn(core::FsOp::Enumerate, "C:\\", core::FsError::NotReady);
    state.CurrentNode = f.TreeView1.Nodes(2);
    f.RefreshRequest = false;
    f.mnuNewInfo_Click();
    // A refresh that fails removes the children, while an expansion that fails keeps the
    // placeholder.
    EXPECT_EQ(f.TreeView1.Nodes(2).Children(), 0);
    EXPECT_EQ(f.TreeView2.Nodes(2).Children(), 0);
    EXPECT_EQ(f.ListView1.ListItems.Count(), 0);
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Expansion, ARefreshWhoseNodeHasGoneEndsQuietly)
{
    drives.build({"C:\\a\\x\\"});
    Form1& f = load();
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    f.RefreshNode = node1("c:［HardDisk]  \\a");
    // Read before the removal, while the node is still valid. One index serves both trees because
    // twins stand at the same position.
    const int gone = f.RefreshNode.Index();
    f.TreeView1.Nodes.Remove(gone);
    f.TreeView2.Nodes.Remove(gone);
    f.RefreshRequest = true;
    // Counted after the removal, so the comparison shows that the refresh itself neither adds nor
    // removes a node.
    const int count = f.TreeView1.Nodes.Count();
    f.mnuNewInfo_Click();
    EXPECT_FALSE(f.RefreshRequest);
    EXPECT_EQ(f.TreeView1.Nodes.Count(), count);
}

TEST_F(Expansion, TheCurrentFolderOfADriveNodeAndOfAFolderNode)
{
    drives.build({"C:\\a\\b\\"});
    Form1& f = load();
    f.TreeView1_Expand(f.TreeView1.Nodes(2));
    // The drive's label must drop out of the path: "c:［HardDisk]  \a" gives the path "c:\a" and
    // the prefix "c:\a\", and the bare drive node gives "c:" and "c:\".
    const struct {
        QString fullPath;
        QString path;
    } cases[] = {
        {QStringLiteral("c:［HardDisk]  "), QStringLiteral("c:")},
        {QStringLiteral("c:［HardDisk]  \\a"), QStringLiteral("c:\\a")},
    };
    for (const auto& c : cases) {
        // Taken from TreeView2, and CurrentNode must be this very node, not its twin in TreeView1.
        f.ListedNode = node2(c.fullPath);
        f.SyncCurrentFolder();
        EXPECT_EQ(state.CurrentFolderPath, c.path);
        EXPECT_EQ(state.CurrentFolderPrefix, c.path + u'\\');
        EXPECT_EQ(state.CurrentNode, f.ListedNode);
        EXPECT_TRUE(f.ListedNode.Selected());
    }
}

TEST_F(Expansion, FocusListsTheTreesSelectedNodeWhenItIsNotListed)
{
    drives.build({"C:\\a\\", "C:\\f.txt=x"});
    Form1& f = load();
    f.TreeView2.setSelectedItem(f.TreeView2.Nodes(2));
    f.TreeView2_GotFocus();
    EXPECT_EQ(f.ListedNode, f.TreeView2.Nodes(2));
    EXPECT_EQ(state.CurrentFolderPath, "c:");
    EXPECT_EQ(rows(), QStringList({"a", "f.txt"}));
    // Focus again: the selected node is listed already.
    f.ListView1.ListItems.Clear();
    // The list was emptied by hand, so a count of zero means that this focus drew nothing.
    f.TreeView2_GotFocus();
    EXPECT_EQ(f.ListView1.ListItems.Count(), 0);
}

TEST_F(Expansion, CollapsingTheSelectedNodeListsItAndAsksForItsReRead)
{
    drives.build({"C:\\a\\", "C:\\f.txt=x"});
    Form1& f = load();
    ui::Node c = f.TreeView1.Nodes(2);
    c.setExpanded(true);
    f.TreeView1_Collapse(c);   // not selected: only recorded
    EXPECT_EQ(f.RefreshNode, c);
    EXPECT_TRUE(f.RefreshRequest);
    // Collapsing a node that is not selected must leave the current folder alone.
    EXPECT_NE(state.CurrentNode, c);

    f.TreeView1.setSelectedItem(c);
    // Leaves a drag in stock, so the check after the collapse shows that listing the selected node
    // drops it; the reset after a failed expansion keeps one.
    parkDragAndLetGo(state);
    f.TreeView1_Collapse(c);
    EXPECT_FALSE(state.Drag.DragStocked());
    EXPECT_EQ(state.CurrentNode, c);
    EXPECT_EQ(f.ListedNode, c);
    EXPECT_EQ(rows(), QStringList({"a", "f.txt"}));
    EXPECT_TRUE(f.RefreshRequest);
}
