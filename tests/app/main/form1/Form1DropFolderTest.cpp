// The folder drop engine through the main window: folders on real drives
// moved and copied onto tree nodes, with both trees (and the file list for
// drags from a tree) checked against the disk afterwards.
#include "TreeFormFixture.h"

#include "app/main/logic/FolderDrop.h"
#include "app/shared/logic/NodeFolderPath.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/OperationAsker.h"

#include "platform/core/FaultInjector.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Refusal of a move into a folder below the dragged one. The copy has its own text, so the tests
// can tell which operation was refused.
const QString IntoSubFolder = QStringLiteral("配下ホルダーへの移動は出来ません");
const QString CopyIntoSubFolder = QStringLiteral("配下ホルダーへのコピーは出来ません");
// Asked when a folder is dropped on itself: source and target are the same, go on anyway?
// Answering OK does not carry the drop through, as the drop onto itself shows below.
const QString SameFolder = QStringLiteral("送りと受け側のフォルダーが同じです。このまま作業を続けますか？");
// Second question after a merge was accepted: may everything be overwritten? OK holds for the
// later folders of the same drop as well.
const QString MergeAll = QStringLiteral("全て上書きしてもいいですか？");
const QString CancelQuestion = QStringLiteral("処理を中断してもよろしいのですね！？");

QString mergeQuestion(const QString& name)
{
    return QStringLiteral("[ﾌｫﾙﾀﾞｰ名  ") + name + QStringLiteral(" ]\r 同じ名前のﾌｫﾙﾀﾞｰがあります。上書きしますか？");
}

// Each test builds folders on the fixture's drives, runs DropFolder through drop(), then compares
// the disk and both trees. A test answers the expected questions in advance, so these must be
// queued before the drop that asks them.
class DropFolderTest : public TreeFormFixture {
protected:
    DropFolderTest() : TreeFormFixture(QStringLiteral("CDW")) {}

    // The drive node of TreeView1 for a letter.
    ui::Node drive(QChar letter) const
    {
        const QString head = QString(letter.toLower()) + u':';
        // Starts at 2 because node 1 is the root under which merged folders are parked. Drive
        // nodes are the other nodes without a parent, and their text begins with the letter in
        // lower case, as in "c:".
        for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i)
            if (!form->TreeView1.Nodes(i).Parent() && form->TreeView1.Nodes(i).Text().startsWith(head))
                return form->TreeView1.Nodes(i);
        return {};
    }
    // The TreeView1 node of a folder ("c:\a\b"), opening the nodes on the way.
    ui::Node folder(const QString& path)
    {
        // "c:\src\a" gives the parts "c:", "src" and "a". The first selects the drive node and
        // each later one a child, compared with letter case. A name that is not found ends the
        // loop and gives a null node.
        const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
        ui::Node n = drive(parts.first().at(0));
        for (qsizetype i = 1; n && i < parts.size(); ++i) {
            open(n);
            ui::Node found;
            for (ui::Node c = n.Child(); c; c = c.Next())
                if (c.Text() == parts[i])
                    found = c;
            n = found;
        }
        return n;
    }
    static QString pathOf(const ui::Node& n) { return NodeFolderPath(n.FullPath()); }

    // The drop handler's part: the request of one dragged folder; then DropFolder.
    enum From { Tree1, Tree2, List };
    // The list and TreeView1 both work with nodes of TreeView1. Only Tree2 needs the node of the
    // other tree.
    static DragSource sourceOf(From from)
    {
        return from == Tree2 ? DragSource::TreeView2 : from == List ? DragSource::FileList : DragSource::TreeView1;
    }
    DropRequest request(const ui::Node& dragged, const ui::Node& target, bool move, From from = Tree1,
                        DropPlace place = DropPlace::TreeView1) const
    {
        DropRequest r;
        r.sourceKind = sourceOf(from);
        // Tests hold nodes of TreeView1. The same index gives the twin in TreeView2, which is the
        // node a drag or a drop in that tree would deliver.
        r.sourceNode = from == Tree2 ? form->TreeView2.Nodes(dragged.Index()) : dragged;
        // pathOf ends with a backslash, which is cut off: "c:\src\" becomes "c:\src".
        r.sourcePath = pathOf(dragged).chopped(1);
        r.sourceName = dragged.Text();
        r.dropNode = place == DropPlace::TreeView2 ? form->TreeView2.Nodes(target.Index()) : target;
        r.receivingTree = place;
        r.moving = move;
        r.reselectNode = form->ListedNode;
        return r;
    }
    // The asker, the progress and the context are new for each drop, so a cancel does not reach
    // the next one. run is a member and lives on, which carries the answer to the "all" question
    // from folder to folder.
    DropResult drop(const DropRequest& r)
    {
        OperationAsker asker(form->CpMvMsgForm);
        Form4Progress progress(form->Form4);
        fileops::OperationContext ctx(asker, progress);
        const DropResult result = form->DropFolder(ctx, run, r);
        stopped = static_cast<bool>(ctx.CancelRequested);
        // The drop node is still the node it was.
        EXPECT_TRUE(r.dropNode);
        return result;
    }
    DropResult drop(const ui::Node& dragged, const ui::Node& target, bool move, From from = Tree1,
                    DropPlace place = DropPlace::TreeView1)
    {
        // The nodes are checked before a request is built from them, so a wrong path in a test
        // gives a failed expectation rather than a drop with null nodes.
        EXPECT_TRUE(dragged);
        EXPECT_TRUE(target);
        if (!dragged || !target)
            return {};
        return drop(request(dragged, target, move, from, place));
    }
    // Whether the last drop stopped its operation (the drop's loop ends).
    bool stopped = false;
    // The drop the folders belong to: the merge question's "all" answer
    // holds for its later folders.
    DropRun run;
    // The progress window's cancel, its question answered Yes, at the n-th yield from now.
    void cancelAtYield(int n)
    {
        // Yields are counted from the start of the test, so n is added to the count so far: after
        // 10 yields, n = 4 cancels at yield 14. A larger n lets more of the work finish before the
        // cancel.
        dialogs.atYield(dialogs.yieldCount() + n, [this] { form->Form4.DedEnd_Click(); });
        dialogs.expectMsgBox(CancelQuestion, ui::vbYes);
    }

    // Sub-folder names on the disk, sorted as the trees sort them.
    QStringList foldersOnDisk(const QString& prefix) const
    {
        // The error code keeps a missing or unreadable folder from throwing; it then counts as a
        // folder without sub-folders.
        QStringList out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(drives.native(prefix), ec))
            if (e.is_directory() && !e.is_symlink())
                out << QString::fromStdString(e.path().filename().string());
        // The file system gives entries in no fixed order, so both sides of a comparison are
        // sorted first.
        std::sort(out.begin(), out.end());
        return out;
    }
    static QStringList sorted(QStringList l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
    // A folder that has not been read yields the single text "...", its placeholder, so open a
    // node before comparing its children.
    static QStringList childTexts(const ui::Node& n)
    {
        QStringList out;
        for (ui::Node c = n.Child(); c; c = c.Next())
            out << c.Text();
        return out;
    }
    // Both trees hold the same nodes, nothing stays parked, and every node
    // of the drives tells the truth: read children are the folder's
    // sub-folders, a placeholder stands for some, no children for none.
    void expectTreesMatchDisk()
    {
        expectTwinsAlike();
        // Node 1 is where merged sources are parked. A child left here after a drop means that the
        // purge did not run.
        EXPECT_EQ(form->TreeView1.Nodes(1).Children(), 0) << "parked nodes left";
        for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i) {
            const ui::Node n = form->TreeView1.Nodes(i);
            // Only C and D are compared with the disk. Nodes of other drives, placeholders and the
            // drive nodes themselves are skipped.
            const bool onFixtureDrive = n.Root().Text().startsWith(u'c') || n.Root().Text().startsWith(u'd');
            // A drive's placeholder stands for any entry, files too.
            if (n.Text() == QStringLiteral("...") || !onFixtureDrive || !n.Parent())
                continue;
            const QString prefix = pathOf(n);
            const QStringList onDisk = foldersOnDisk(prefix);
            SCOPED_TRACE(prefix.toStdString());
            // Three states are told apart. No children must mean no sub-folders on the disk, a
            // placeholder must stand for at least one, and a list that was read must match the
            // disk name for name.
            if (n.Children() == 0)
                EXPECT_TRUE(onDisk.isEmpty());
            else if (n.Child().Text() == QStringLiteral("..."))
                EXPECT_FALSE(onDisk.isEmpty());
            else
                EXPECT_EQ(sorted(childTexts(n)), onDisk);
        }
    }
    // Expectations of nothing asked since this point.
    void expectNoQuestions(size_t since) { EXPECT_EQ(dialogs.log().size(), since); }
};

}  // namespace

TEST_F(DropFolderTest, MoveWithinADriveRenamesAndCarriesTheWholeSubTreeInBothTrees)
{
    drives.build({"C:\\src\\a\\deep\\f.txt=1", "C:\\src\\b\\", "C:\\dst\\", "C:\\other\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node deep = folder(QStringLiteral("c:\\src\\a\\deep"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    const ui::Node other = folder(QStringLiteral("c:\\other"));
    // The indexes are noted before the drop, since the two trees are matched by index. A move that
    // removed and added nodes would change them and break the pairing.
    const int srcIndex = src.Index(), deepIndex = deep.Index(), otherIndex = other.Index();
    const size_t asked = dialogs.log().size();

    drop(src, dst, true);

    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\src")));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\dst\\src\\a\\deep\\f.txt")), "1");
    // The node moved with its sub-tree; no index changed.
    EXPECT_EQ(src.Parent(), dst);
    // The same index in the second tree must have moved as well, under the twin of dst.
    EXPECT_EQ(form->TreeView2.Nodes(srcIndex).Parent().Index(), dst.Index());
    EXPECT_EQ(src.Index(), srcIndex);
    EXPECT_EQ(deep.Index(), deepIndex);
    EXPECT_EQ(other.Index(), otherIndex);
    // deep was not touched itself. Its path changes only because it is worked out from its
    // ancestors, which now run through dst.
    EXPECT_EQ(pathOf(deep), QStringLiteral("c:\\dst\\src\\a\\deep\\"));
    expectNoQuestions(asked);
    expectTreesMatchDisk();
}

// C: and D: over folders of one file system: the move is one rename, as
// within a drive, and both trees show it.
TEST_F(DropFolderTest, MoveToAnotherDriveOnOneFileSystemRenamesAndCarriesTheSubTreeInBothTrees)
{
    drives.build({"C:\\src\\a\\deep\\f.txt=1", "C:\\src\\b\\", "D:\\dst\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node deep = folder(QStringLiteral("c:\\src\\a\\deep"));
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    const int srcIndex = src.Index();
    struct stat before = {};
    struct stat after = {};
    // The inode number is noted before the move. A rename keeps it, while a copy followed by a
    // deletion would give the folder a new one.
    ASSERT_EQ(::lstat(drives.native(QStringLiteral("C:\\src")).c_str(), &before), 0);
    const size_t asked = dialogs.log().size();

    drop(src, dst, true);

    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\src")));
    ASSERT_EQ(::lstat(drives.native(QStringLiteral("D:\\dst\\src")).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
    EXPECT_EQ(src.Parent(), dst);
    EXPECT_EQ(form->TreeView2.Nodes(srcIndex).Parent().Index(), dst.Index());
    EXPECT_EQ(pathOf(deep), QStringLiteral("d:\\dst\\src\\a\\deep\\"));
    expectNoQuestions(asked);
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MoveToAnotherDriveCopiesThenDeletesTheSourceAfterItsQuestion)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\a\\f.txt=data", "C:\\src\\b\\g.txt=more", "D:\\dst\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    // A move that has to copy asks before it deletes the source. OK lets the deletion go on; the
    // next test gives the other answer.
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")), ui::vbOK);

    drop(src, dst, true);

    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\src")));
    EXPECT_EQ(drives.read(QStringLiteral("D:\\dst\\src\\a\\f.txt")), "data");
    EXPECT_EQ(drives.read(QStringLiteral("D:\\dst\\src\\b\\g.txt")), "more");
    // The dragged node itself ends up under dst, so the handle src stays valid and now gives the
    // path on D.
    EXPECT_EQ(src.Parent(), dst);
    EXPECT_EQ(pathOf(src), QStringLiteral("d:\\dst\\src\\"));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MoveToAnotherDriveKeepsSourceAndShowsTheCopyWhenTheDeletionIsDeclined)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\a\\f.txt=data", "D:\\dst\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    const ui::Node c = drive(u'C');
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")),
                         ui::vbCancel);

    drop(src, dst, true);

    EXPECT_EQ(drives.read(QStringLiteral("C:\\src\\a\\f.txt")), "data");
    EXPECT_EQ(drives.read(QStringLiteral("D:\\dst\\src\\a\\f.txt")), "data");
    // With the deletion declined, the source node stays under C: and a second node named src
    // appears under dst, because both folders now exist on the disk.
    EXPECT_EQ(src.Parent(), c);
    EXPECT_EQ(childTexts(dst), QStringList{QStringLiteral("src")});
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, CopyAddsANodeWithAPlaceholderOnlyWhenTheCopyHasSubFolders)
{
    drives.build({"C:\\flat\\f.txt=1", "C:\\nested\\sub\\g.txt=2", "C:\\dst\\keep\\"});
    load();
    const ui::Node flat = folder(QStringLiteral("c:\\flat"));
    const ui::Node nested = folder(QStringLiteral("c:\\nested"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));

    drop(flat, dst, false);
    // This copy is dragged from and dropped on the second tree, while the first used TreeView1.
    // The new nodes must still appear in both trees.
    drop(nested, dst, false, Tree2, DropPlace::TreeView2);

    EXPECT_EQ(drives.read(QStringLiteral("C:\\flat\\f.txt")), "1");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\dst\\flat\\f.txt")), "1");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\dst\\nested\\sub\\g.txt")), "2");
    // nested has the sub-folder sub, so its new node gets a placeholder that is read when it is
    // opened. flat holds only a file and gets none, since a placeholder there would promise a
    // sub-folder.
    EXPECT_EQ(shape(dst), (QStringList{QStringLiteral("flat"), QStringLiteral("keep"), QStringLiteral("nested(...)")}));
    EXPECT_EQ(form->Nodd2.Parent().Index(), form->Nodd.Parent().Index());
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MergeIntoASameNamedFolderMergesTheNodesOfBothTrees)
{
    // Covers each kind of child in a merge: a on both sides with different contents, b only in the
    // source, c only in the target, and Case beside case, which must not be taken for one folder.
    drives.build({"C:\\src\\a\\x\\", "C:\\src\\a\\deep\\f.txt=1", "C:\\src\\b\\", "C:\\src\\Case\\",
                  "C:\\dst\\src\\a\\other\\", "C:\\dst\\src\\c\\", "C:\\dst\\src\\case\\", "C:\\two\\",
                  "C:\\dst\\two\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    open(folder(QStringLiteral("c:\\src\\a")));   // open in the source
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    const ui::Node target = folder(QStringLiteral("c:\\dst\\src"));
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("src")), ui::vbOK).withStyle(ui::vbOKCancel);
    // Cancel here declines only the overwriting of everything. The merge itself, accepted by the
    // question before, still goes on.
    dialogs.expectMsgBox(MergeAll, ui::vbCancel).withStyle(ui::vbOKCancel | ui::vbQuestion);

    drop(src, dst, false);

    EXPECT_EQ(drives.read(QStringLiteral("C:\\dst\\src\\a\\deep\\f.txt")), "1");
    // One node per folder; names that differ in letter case are two folders.
    EXPECT_EQ(sorted(childTexts(target)), (QStringList{"Case", "a", "b", "c", "case"}));
    const ui::Node a = childNamed(target, QStringLiteral("a"));
    // Here a was open in the source and its target side had only other. The merged node must show
    // the children of both: deep and x from the source, other from the target.
    EXPECT_EQ(sorted(childTexts(a)), (QStringList{"deep", "other", "x"}));
    // The copy leaves the source's nodes.
    EXPECT_EQ(src.Parent(), drive(u'C'));
    // "All" was declined: the next same-named folder of the drop is asked about.
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("two")), ui::vbCancel);
    drop(folder(QStringLiteral("c:\\two")), dst, false);
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MoveWithMergeFromATreeParksThenPurgesTheSourceAndShowsTheListedFolderUnderTheTarget)
{
    drives.build({"C:\\src\\a\\f.txt=1", "C:\\src\\b\\", "C:\\dst\\src\\a\\g.txt=2", "C:\\dst\\src\\c\\",
                  "C:\\two\\h.txt=3", "C:\\dst\\two\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node listedA = folder(QStringLiteral("c:\\src\\a"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    const ui::Node target = folder(QStringLiteral("c:\\dst\\src"));
    // The list shows a folder inside the moved one. Its node is about to disappear with the merged
    // source, so the list has to find a new place.
    state.CurrentNode = listedA;
    form->DrawListView1();
    ASSERT_EQ(rows(), QStringList{QStringLiteral("f.txt")});
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("src")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbOK);
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")), ui::vbOK);

    const DropResult result = drop(src, dst, true);

    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\src")));
    // The handle turns false once its node is removed. The contents were merged into the existing
    // src under dst, so the old node is not needed under the target.
    EXPECT_FALSE(src);   // parked, then purged with its sub-tree
    EXPECT_TRUE(result.viewAffected);
    EXPECT_TRUE(result.mergedMove);
    // The list showed c:\src\a; it shows its counterpart now.
    const ui::Node movedA = childNamed(target, QStringLiteral("a"));
    // The list changes over to the existing node a under the target, found by its place in the
    // merged folder, rather than falling back to a parent.
    EXPECT_EQ(form->ListedNode.Index(), movedA.Index());
    EXPECT_EQ(state.CurrentFolderPrefix, QStringLiteral("c:\\dst\\src\\a\\"));
    // Both files show: f.txt came with the move and g.txt was in the target already.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("f.txt"), QStringLiteral("g.txt")}));
    // "All" was answered: the next same-named folder of the drop merges unasked.
    drop(folder(QStringLiteral("c:\\two")), dst, false);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\dst\\two\\h.txt")), "3");
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, AfterAnOverwriteAllAnswerLaterSameNamedFoldersMergeWithoutAsking)
{
    drives.build({"C:\\one\\p\\", "C:\\two\\", "C:\\dst\\one\\", "C:\\dst\\two\\"});
    load();
    const ui::Node one = folder(QStringLiteral("c:\\one"));
    const ui::Node two = folder(QStringLiteral("c:\\two"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("one")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbOK);

    // Both drops share run, so the OK to the second question of the first drop also covers the
    // folder two. Only the questions for one are queued.
    drop(one, dst, false, List, DropPlace::FileList);
    drop(two, dst, false, List, DropPlace::FileList);

    EXPECT_EQ(shape(dst), (QStringList{QStringLiteral("one(1)"), QStringLiteral("two")}));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MergeQuestionCancelledChangesNothing)
{
    drives.build({"C:\\src\\f.txt=1", "C:\\dst\\src\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    // Cancel refuses the whole folder, so the question about overwriting all does not follow and
    // no deletion is asked about.
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("src")), ui::vbCancel);

    drop(src, dst, true);

    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\src\\f.txt")));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\dst\\src\\f.txt")));
    EXPECT_EQ(shape(dst), QStringList{QStringLiteral("src")});   // read to look for the name, nothing added
    EXPECT_FALSE(stopped);                                       // the drop goes on with its next item
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MoveIntoItsOwnSubFolderIsRefusedAtAnyDepthButASiblingOfSimilarNameIsNot)
{
    // ab is there because "c:\ab" begins with the text "c:\a". A test for lying inside a folder
    // has to compare whole path parts, or the last drop would be refused as well.
    drives.build({"C:\\a\\b\\c\\", "C:\\ab\\"});
    load();
    const ui::Node a = folder(QStringLiteral("c:\\a"));
    const ui::Node c = folder(QStringLiteral("c:\\a\\b\\c"));
    const ui::Node ab = folder(QStringLiteral("c:\\ab"));
    // The answers stand in the order of the drops below: first the move, then the copy.
    dialogs.expectMsgBox(IntoSubFolder, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    dialogs.expectMsgBox(CopyIntoSubFolder, ui::vbOK);

    drop(a, c, true);
    drop(a, c, false);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\a\\b\\c")));
    EXPECT_EQ(drives.names(QStringLiteral("C:\\a\\b\\c")), std::vector<std::string>{});

    drop(a, ab, true);   // "c:\ab" does not lie in "c:\a"
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\ab\\a\\b\\c")));
    EXPECT_EQ(a.Parent(), ab);
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, DropOntoItselfAsksAndIsRefusedWhateverTheAnswer)
{
    // The folder has a child with its own name, so a drop onto itself would have a same-named
    // folder to merge into if the refusal did not come first.
    drives.build({"C:\\src\\src\\", "C:\\src\\f.txt=1"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    dialogs.expectMsgBox(SameFolder, ui::vbCancel).withStyle(ui::vbOKCancel);
    // Belongs to the second drop, the move. After OK the refusal for sub-folders still follows,
    // while the first drop ends with its Cancel and shows nothing more.
    dialogs.expectMsgBox(SameFolder, ui::vbOK);
    dialogs.expectMsgBox(IntoSubFolder, ui::vbOK);

    drop(src, src, false);
    drop(src, src, true);

    EXPECT_EQ(drives.names(QStringLiteral("C:\\src")), (std::vector<std::string>{"f.txt", "src"}));
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src\\src")), std::vector<std::string>{});
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, CopyCancelledMidwayShowsWhatWasCopiedAndKeepsTheSource)
{
    QStringList files;
    // Six sub-folders are enough to leave some uncopied when the cancel comes at the fourth yield.
    // With fewer folders or a later yield, the copy might finish first.
    for (int i = 0; i < 6; ++i)
        files << QStringLiteral("C:\\src\\s%1\\f.txt=x").arg(i);
    files << QStringLiteral("C:\\dst\\");
    drives.build(files);
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    cancelAtYield(4);

    drop(src, dst, false);

    EXPECT_TRUE(stopped);
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src")).size(), 6u);
    ASSERT_TRUE(drives.exists(QStringLiteral("C:\\dst\\src")));
    // Fewer than six shows that the cancel took effect midway. The exact number is left open, and
    // expectTreesMatchDisk checks that the trees show just what arrived.
    EXPECT_LT(drives.names(QStringLiteral("C:\\dst\\src")).size(), 6u);
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MoveCancelledDuringItsCopyKeepsTheSourceWholeAndItsNodeInPlace)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << QStringLiteral("C:\\src\\s%1\\f.txt=x").arg(i);
    files << QStringLiteral("D:\\dst\\");
    drives.build(files);
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    // No deletion question is queued: the cancel comes during the copy, so the move must stop
    // before it gets to deleting the source.
    cancelAtYield(4);

    drop(src, dst, true);

    EXPECT_TRUE(stopped);
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src")).size(), 6u);
    // The node stays under C: because its folder is still complete there. The part that was copied
    // to D: is checked by the comparison with the disk.
    EXPECT_EQ(src.Parent(), drive(u'C'));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, PurgeRemovesEveryParkedNodeFromBothTreesAndKeepsOthers)
{
    drives.build({"C:\\a\\", "C:\\b\\", "C:\\c\\x\\", "C:\\d\\"});
    load();
    const ui::Node root = form->TreeView1.Nodes(1);
    const ui::Node d = folder(QStringLiteral("c:\\d"));
    form->PurgeParkedNodes();   // none: nothing happens
    const int count = form->TreeView1.Nodes.Count();
    for (const char* name : {"c:\\a", "c:\\b", "c:\\c"}) {
        const int i = folder(QString::fromUtf8(name)).Index();
        // Parks the folder by hand as a merged move does, under node 1 of both trees. Moving a
        // node to another parent removes nothing, so the count stays the same until the purge.
        form->TreeView1.Nodes(i).setParent(root);
        form->TreeView2.Nodes(i).setParent(form->TreeView2.Nodes(1));
    }
    EXPECT_EQ(form->TreeView1.Nodes.Count(), count);

    form->PurgeParkedNodes();

    EXPECT_EQ(root.Children(), 0);
    EXPECT_EQ(form->TreeView2.Nodes(1).Children(), 0);
    EXPECT_EQ(form->TreeView1.Nodes.Count(), count - 4);   // three folders and c's placeholder
    // The handle of d must still be good although nodes before it were removed. Removal shifts
    // indexes, so a stored number could now mean another node.
    EXPECT_TRUE(d);
    expectTwinsAlike();
}

TEST_F(DropFolderTest, ListDropOfAMergedMoveLeavesTheParkedNodeForTheHandlerAndKeepsIndexes)
{
    drives.build({"C:\\src\\a\\", "C:\\dst\\src\\", "C:\\z\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    const ui::Node z = folder(QStringLiteral("c:\\z"));
    const int zIndex = z.Index();
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("src")), ui::vbOK);
    dialogs.expectMsgBox(MergeAll, ui::vbCancel);
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")), ui::vbOK);
    // The listed node and the rows are noted before the drop, to show that a list drop leaves the
    // redrawing undone.
    const ui::Node listed = form->ListedNode;
    const QStringList listedRows = rows();

    drop(src, dst, true, List, DropPlace::FileList);

    EXPECT_EQ(src.Parent(), form->TreeView1.Nodes(1));   // parked
    // An unchanged index shows that no node before z was removed. A drop of several folders goes
    // on using its nodes, so the purge has to wait until the last one.
    EXPECT_EQ(z.Index(), zIndex);
    // The list is the handler's to redraw.
    EXPECT_EQ(form->ListedNode.Index(), listed.Index());
    EXPECT_EQ(rows(), listedRows);
    // Does the handler's closing step by hand. Without it the parked node would fail the check
    // that node 1 has no children.
    form->PurgeParkedNodes();
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, MergesFromEitherTreeOrTheListIntoEitherTreeKeepTheTwinsAlike)
{
    // Covers both trees as source and as target, plus the list. The number of entries must agree
    // with the count of 5 used in both loops, as the second loop indexes this array.
    const struct {
        From from;
        const char* place;
        DropPlace receiving;
    } cases[] = {{Tree1, "tv1", DropPlace::TreeView1},
                 {Tree2, "tv2", DropPlace::TreeView2},
                 {Tree1, "tv2", DropPlace::TreeView2},
                 {Tree2, "tv1", DropPlace::TreeView1},
                 {List, "lv", DropPlace::FileList}};
    QStringList layout;
    // Each case gets folders of its own. For i = 2 these are s2 with x\deep and y, to be copied
    // onto d2, which already holds s2 with x\other.
    for (int i = 0; i < 5; ++i)
        layout << QStringLiteral("C:\\s%1\\x\\deep\\").arg(i) << QStringLiteral("C:\\s%1\\y\\").arg(i)
               << QStringLiteral("C:\\d%1\\s%1\\x\\other\\").arg(i);
    drives.build(layout);
    load();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].place);
        const QString s = QStringLiteral("c:\\s%1").arg(i);
        const ui::Node src = folder(s);
        // Open in the tree the drag comes from: that tree's shape is merged.
        const ui::Node x = folder(s + QStringLiteral("\\x"));
        open(cases[i].from == Tree2 ? form->TreeView2.Nodes(x.Index()) : x);
        const ui::Node dst = folder(QStringLiteral("c:\\d%1").arg(i));
        const ui::Node target = folder(QStringLiteral("c:\\d%1\\s%1").arg(i));
        open(target);
        dialogs.expectMsgBox(mergeQuestion(src.Text()), ui::vbOK);
        // The declined "all" keeps the answer from carrying over through run, so that each of the
        // five rounds asks its merge question again.
        dialogs.expectMsgBox(MergeAll, ui::vbCancel);

        drop(src, dst, false, cases[i].from, cases[i].receiving);

        EXPECT_EQ(sorted(childTexts(target)), (QStringList{"x", "y"}));
        // deep comes from the source and other from the target, so finding both shows that x was
        // merged one level down rather than replaced.
        EXPECT_EQ(sorted(childTexts(childNamed(target, QStringLiteral("x")))), (QStringList{"deep", "other"}));
        expectTreesMatchDisk();
    }
}

TEST_F(DropFolderTest, ATreeDropIntoTheListedFolderShowsTheNewFolderInTheList)
{
    drives.build({"C:\\src\\f.txt=1", "C:\\dst\\g.txt=2"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    // The list shows the target folder before the drop, so it has to be redrawn for the new
    // sub-folder to appear.
    state.CurrentNode = dst;
    form->DrawListView1();
    ASSERT_EQ(rows(), QStringList{QStringLiteral("g.txt")});

    drop(src, dst, false, Tree2, DropPlace::TreeView1);

    // src stands before g.txt because folders are listed above files.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("src"), QStringLiteral("g.txt")}));
    EXPECT_EQ(form->ListedNode.Index(), dst.Index());
    EXPECT_TRUE(form->ListedNode.Selected());
}

TEST_F(DropFolderTest, MovingTheFolderTheListShowsKeepsTheListOnItsNewPath)
{
    drives.build({"C:\\src\\a\\f.txt=1", "C:\\dst\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node a = folder(QStringLiteral("c:\\src\\a"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    state.CurrentNode = a;
    form->DrawListView1();

    drop(src, dst, true);

    // The list stays on the same node, and only its path has changed with the parent. The prefix
    // has to be renewed too, or later file operations would use the old place.
    EXPECT_EQ(form->ListedNode.Index(), a.Index());
    EXPECT_EQ(state.CurrentFolderPrefix, QStringLiteral("c:\\dst\\src\\a\\"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("f.txt")});
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, AMoveFromATreeTakesTheFolderOutOfItsListedParent)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\f.txt=1", "C:\\keep\\", "D:\\dst\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    // The list shows the parent of the dragged folder, here the whole drive, so the row src must
    // go when the folder does.
    state.CurrentNode = drive(u'C');
    form->DrawListView1();
    ASSERT_TRUE(rows().contains(QStringLiteral("src")));
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")), ui::vbOK);

    drop(src, dst, true, Tree1, DropPlace::TreeView2);

    EXPECT_FALSE(rows().contains(QStringLiteral("src")));
    EXPECT_TRUE(rows().contains(QStringLiteral("keep")));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, AMergingMoveThatSkipsAFileKeepsItsFolderAtTheSourceAndShowsBothSidesAsTheyAre)
{
    // f.txt exists on both sides with different contents, which leads to a conflict, while b
    // exists only in the source and can move without one.
    drives.build({"C:\\src\\a\\f.txt=new", "C:\\src\\b\\g.txt=2", "D:\\dst\\src\\a\\f.txt=old"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    open(src);
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    const ui::Node target = folder(QStringLiteral("d:\\dst\\src"));
    open(target);
    dialogs.expectMsgBox(mergeQuestion(QStringLiteral("src")), ui::vbOK);
    // Declining "all" makes the later conflict over f.txt ask for itself, through the modal window
    // answered below.
    dialogs.expectMsgBox(MergeAll, ui::vbCancel);
    // Chooses not to overwrite in the window for this one file, so the old f.txt stays at the
    // target and the new one at the source.
    dialogs.expectModal(QStringLiteral("CpMvMsgForm"),
                        [&](ui::ModalWindow&) { form->CpMvMsgForm.objNotOverWirte.setValue(true); });
    dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")), ui::vbOK);

    drop(src, dst, true);

    EXPECT_EQ(drives.read(QStringLiteral("D:\\dst\\src\\a\\f.txt")), "old");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\src\\a\\f.txt")), "new");   // skipped: kept
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\src\\b")));
    // b was moved in full and leaves the source's node. a stays, since the skipped file still lies
    // in it, and so it shows on both sides.
    EXPECT_EQ(childTexts(src), QStringList{QStringLiteral("a")});
    EXPECT_EQ(sorted(childTexts(target)), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, AFolderWhoseNameDiffersOnlyInLetterCaseIsNoSameNamedFolder)
{
    // The drives tell letter case apart, so Data and DATA can lie side by side. Treating them as
    // one would put the files of one folder into the other.
    drives.build({"C:\\Data\\f.txt=1", "C:\\dst\\DATA\\"});
    load();
    const ui::Node data = folder(QStringLiteral("c:\\Data"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    const size_t asked = dialogs.log().size();

    drop(data, dst, false);

    expectNoQuestions(asked);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\dst\\Data\\f.txt")), "1");
    EXPECT_EQ(sorted(childTexts(dst)), (QStringList{QStringLiteral("DATA"), QStringLiteral("Data")}));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, AFolderWhoseNodeWentOrWasParkedIsLeftAloneQuietly)
{
    drives.build({"C:\\src\\f.txt=1", "C:\\gone\\", "C:\\dst\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    const ui::Node gone = folder(QStringLiteral("c:\\gone"));
    const ui::Node dst = folder(QStringLiteral("c:\\dst"));
    const size_t asked = dialogs.log().size();

    // The index is read first, so that the twin in the second tree can be parked along with the
    // node.
    const int i = src.Index();
    // src is const, so the parent is set through a temporary copy of the handle, which refers to
    // the same node.
    ui::Node(src).setParent(form->TreeView1.Nodes(1));
    form->TreeView2.Nodes(i).setParent(form->TreeView2.Nodes(1));
    drop(src, dst, true);   // parked: its path is no path
    form->PurgeParkedNodes();
    // The request is built while the node still exists, because the path, the name and the index
    // are read from it. After the removal it holds the text of a folder whose node has gone.
    const DropRequest goneFolder = request(gone, dst, true);
    // The second tree goes first because the index comes from the node in TreeView1. Once that
    // node is removed, it can no longer be asked for its index.
    form->TreeView2.Nodes.Remove(gone.Index());
    form->TreeView1.Nodes.Remove(gone.Index());
    // Takes the ready-made request, since the other form of drop expects both nodes to exist and
    // would fail here.
    drop(goneFolder);

    expectNoQuestions(asked);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\src\\f.txt")));
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\gone")));
    EXPECT_EQ(drives.names(QStringLiteral("C:\\dst")), std::vector<std::string>{});
}

TEST_F(DropFolderTest, AFolderDroppedOnItsOwnParentIsRefusedWithoutAMergeQuestion)
{
    drives.build({"C:\\src\\f.txt=1", "C:\\src\\sub\\"});
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    // The target, drive C:, already has a folder named src, which is the dragged folder itself.
    // The refusal must come before the search for a same-named folder, or the drop would offer to
    // merge src with itself.
    dialogs.expectMsgBox(CopyIntoSubFolder, ui::vbOK);
    dialogs.expectMsgBox(IntoSubFolder, ui::vbOK);

    drop(src, drive(u'C'), false);
    drop(src, drive(u'C'), true);

    EXPECT_EQ(drives.names(QStringLiteral("C:\\src")), (std::vector<std::string>{"f.txt", "sub"}));
    EXPECT_EQ(src.Parent(), drive(u'C'));
    expectTreesMatchDisk();
}

TEST_F(DropFolderTest, AMoveCancelledWhileDeletingItsSourceShowsWhatIsLeftOnBothSides)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << QStringLiteral("C:\\src\\s%1\\f.txt=x").arg(i);
    files << QStringLiteral("D:\\dst\\");
    drives.build(files);
    load();
    const ui::Node src = folder(QStringLiteral("c:\\src"));
    open(src);
    const ui::Node dst = folder(QStringLiteral("d:\\dst"));
    // Each source is held as its removal begins until the cancel question
    // is answered, and the cancel comes once one is held: it finds sources
    // in hand and others not begun, whatever the threads' pace.
    std::promise<void> answered;
    // A shared_future can be copied into each of the eight callbacks and waited on from several
    // threads. A plain future allows only one holder.
    const std::shared_future<void> released = answered.get_future().share();
    // Counts the deletions that have begun. It is atomic because the callbacks may run on worker
    // threads while the yield handler reads it.
    std::atomic<int> inHand{0};
    for (int i = 0; i < 8; ++i)
        core::faults().onCall(core::FsOp::DeleteFile, QStringLiteral("C:\\src\\s%1\\f.txt").arg(i),
                              [&inHand, released] {
                                  ++inHand;
                                  released.wait();
                              });
    bool cancelled = false;
    dialogs
        .expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::MoveSource, QStringLiteral("c:\\src")), ui::vbOK)
        .then([&] {
            // The handler is set only after the deletion question has been answered, so a yield
            // during the copy cannot start the cancel.
            dialogs.atEveryYield([&](int) {
                // exchange lets the click happen once, although yields go on coming, also while
                // the cancel question is open. The count is tested first, so the flag is not set
                // before a deletion is held.
                if (inHand.load() > 0 && !std::exchange(cancelled, true))
                    form->Form4.DedEnd_Click();
            });
        });
    // Answering the question lets all held deletions go on at once. If the cancel did not come,
    // they would wait for good, and a second set_value on the same promise would throw.
    dialogs.expectMsgBox(CancelQuestion, ui::vbYes).then([&] { answered.set_value(); });

    drop(src, dst, true);
    // Takes the handler away before the locals it refers to go out of scope.
    dialogs.atEveryYield({});

    EXPECT_EQ(drives.names(QStringLiteral("D:\\dst\\src")).size(), 8u);
    const size_t left = drives.names(QStringLiteral("C:\\src")).size();
    // At least one file was in hand when the cancel came, so some folders are gone, and others had
    // not begun, so some remain. The exact number depends on the threads, hence the two limits.
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, 8u);
    EXPECT_EQ(src.Parent(), drive(u'C'));
    // The source node stays under its drive, and its children must be just the folders that are
    // left there, whatever their number.
    EXPECT_EQ(size_t(src.Children()), left);
    EXPECT_EQ(childTexts(dst), QStringList{QStringLiteral("src")});
    expectTreesMatchDisk();
}
