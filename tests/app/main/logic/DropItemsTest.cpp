// The rules of a drop that need no window: the items a drag record hands
// over, their paths, and the refusals, over plain node stores.
#include "app/main/logic/DropItems.h"

#include "app/main/logic/DriveNode.h"

#include "platform/ui/NodeStore.h"

#include <gtest/gtest.h>

namespace {

// SetUp builds the tree afresh for each test, so a test may rename or remove nodes without
// touching the next one.
class DropItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two top nodes stand side by side: the root, and a drive whose text carries a label after
        // its letter. The folder sub lies two levels below the drive, so its path needs the texts
        // of all three nodes.
        root = tree.Add({}, ui::tvwLast, RootNodeKey, RootNodeText);
        drive = tree.Add({}, ui::tvwLast, QStringLiteral("dd2"), QStringLiteral("c: [HOME]"));
        work = tree.Add(drive.Index(), ui::tvwChild, {}, QStringLiteral("work"));
        sub = tree.Add(work.Index(), ui::tvwChild, {}, QStringLiteral("sub"));
        parked = tree.Add(root.Index(), ui::tvwChild, {}, QStringLiteral("old"));
    }

    // Copies the node's text at the moment of the call. A later rename leaves the record with the
    // old name, which is how the tests below make a record go stale.
    static DragRecord treeRecord(const ui::Node& node)
    {
        DragRecord r;
        r.source = DragSource::TreeView1;
        r.node = node;
        r.folderName = node.Text();
        return r;
    }

    ui::NodeStore tree;
    ui::Node root, drive, work, sub, parked;
};

TEST_F(DropItemsTest, OnlyFolderNodesOfADriveHaveAPath)
{
    // The label is cut off: "c: [HOME]" gives "c:\". For sub the texts are joined from the drive
    // down, each followed by a backslash.
    EXPECT_EQ(DropFolderPrefix(drive), QStringLiteral("c:\\"));
    EXPECT_EQ(DropFolderPrefix(sub), QStringLiteral("c:\\work\\sub\\"));
    // The root and the nodes parked under it would resolve to "--\...".
    EXPECT_FALSE(DropFolderPrefix(root));
    EXPECT_FALSE(DropFolderPrefix(parked));
    // The copy is taken before the removal, so a handle to a node no longer in the store is what
    // gets asked.
    const ui::Node gone = sub;
    tree.Remove(sub.Index());
    EXPECT_FALSE(DropFolderPrefix(gone));
}

TEST_F(DropItemsTest, PathsOfFoundFilesAndTrashEntries)
{
    // A separator is put in where the folder does not end in one: "C:" gains it, "C:\" must not
    // get a second.
    EXPECT_EQ(FoundFilePath(QStringLiteral("C:"), QStringLiteral("a.txt")), QStringLiteral("C:\\a.txt"));
    EXPECT_EQ(FoundFilePath(QStringLiteral("C:\\dir"), QStringLiteral("a.txt")), QStringLiteral("C:\\dir\\a.txt"));
    EXPECT_EQ(FoundFilePath(QStringLiteral("C:\\"), QStringLiteral("a.txt")), QStringLiteral("C:\\a.txt"));
    EXPECT_EQ(TrashEntryPath(QStringLiteral("c: [HOME]"), QStringLiteral("old")), QStringLiteral("c:\\TRASHQVL\\old"));
    EXPECT_EQ(TrashEntryPath(QStringLiteral("D:"), QStringLiteral("a b")), QStringLiteral("D:\\TRASHQVL\\a b"));
    // Without a drive letter and colon at the very start there is no path; "[c:]" begins with a
    // bracket and is refused like the empty text.
    EXPECT_FALSE(TrashEntryPath(QString(), QStringLiteral("old")));
    EXPECT_FALSE(TrashEntryPath(QStringLiteral("[c:]"), QStringLiteral("old")));
}

TEST_F(DropItemsTest, NamesThatWouldLeaveTheTargetFolderAreNotPlain)
{
    // Separators, a control character, the empty name and exactly "." or ".." are refused. Three
    // dots are an ordinary name, so a check for a leading ".." would be too strict. Names go
    // through fromUtf8 because one of them is not ASCII.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"a.txt", true}, {"a b.c", true}, {"日本語", true}, {"", false},  {".", false},
                 {"..", false},   {"..\\x", false}, {"a/b", false},   {"a\tb", false}, {"...", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainEntryName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST_F(DropItemsTest, FileListRowsKeepTheListsOrderWithTheirPaths)
{
    DragRecord r;
    r.source = DragSource::FileList;
    r.node = work;
    r.folderPath = QStringLiteral("c:\\work\\");
    // Four rows give three items: "..\escape" would resolve outside d:\to, so it is skipped and
    // b.txt moves up to index 2. The folder row is identified by its node, the file rows by
    // folderPath plus name.
    r.rows = {{QStringLiteral("sub"), true, sub, {}},
              {QStringLiteral("a.txt"), false, {}, {}},
              {QStringLiteral("..\\escape"), false, {}, {}},
              {QStringLiteral("b.txt"), false, {}, {}}};
    const QList<DropItem> items = DropItems(r, QStringLiteral("d:\\to\\"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].kind, DropItemKind::Folder);
    EXPECT_EQ(items[0].node, sub);
    EXPECT_EQ(items[0].targetPath, QStringLiteral("d:\\to\\sub"));
    EXPECT_EQ(items[1].kind, DropItemKind::File);
    EXPECT_EQ(items[1].sourcePath, QStringLiteral("c:\\work\\a.txt"));
    EXPECT_EQ(items[1].targetPath, QStringLiteral("d:\\to\\a.txt"));
    EXPECT_EQ(items[2].sourcePath, QStringLiteral("c:\\work\\b.txt"));
}

TEST_F(DropItemsTest, SearchRowsAreFoundFilesAndTrashRowsEntriesOfTheirDrivesTrash)
{
    DragRecord found;
    found.source = DragSource::Search;
    // The last field of a search row is the folder the file was found in, so rows of one record
    // may come from different drives.
    found.rows = {{QStringLiteral("a.txt"), false, {}, QStringLiteral("C:\\docs")},
                  {QStringLiteral("b.txt"), false, {}, QStringLiteral("D:")}};
    const QList<DropItem> f = DropItems(found, QStringLiteral("c:\\to\\"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].kind, DropItemKind::FoundFile);
    EXPECT_EQ(f[0].sourcePath, QStringLiteral("C:\\docs\\a.txt"));
    EXPECT_EQ(f[1].sourcePath, QStringLiteral("D:\\b.txt"));
    EXPECT_EQ(f[1].targetPath, QStringLiteral("c:\\to\\b.txt"));

    DragRecord trashed;
    trashed.source = DragSource::Trash;
    // Here the same field holds a drive's text instead. "no drive" yields no trash path, so the
    // second row is left out, while the first item keeps its drive text whole, label included.
    trashed.rows = {{QStringLiteral("old"), true, {}, QStringLiteral("c: [HOME]")},
                    {QStringLiteral("x.txt"), false, {}, QStringLiteral("no drive")}};
    const QList<DropItem> t = DropItems(trashed, QStringLiteral("c:\\to\\"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].kind, DropItemKind::TrashEntry);
    EXPECT_EQ(t[0].sourcePath, QStringLiteral("c:\\TRASHQVL\\old"));
    EXPECT_EQ(t[0].driveText, QStringLiteral("c: [HOME]"));
}

TEST_F(DropItemsTest, ATreesFolderIsOneFolderItem)
{
    const QList<DropItem> items = DropItems(treeRecord(sub), QStringLiteral("c:\\"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].kind, DropItemKind::Folder);
    EXPECT_EQ(items[0].node, sub);
    EXPECT_EQ(items[0].targetPath, QStringLiteral("c:\\sub"));
}

TEST_F(DropItemsTest, ATreeSourceIsRefusedForADriveItsOwnParentOrAGoneNode)
{
    EXPECT_EQ(CheckTreeSource(treeRecord(drive), work), TreeSourceCheck::DriveNode);
    EXPECT_EQ(CheckTreeSource(treeRecord(root), work), TreeSourceCheck::DriveNode);
    EXPECT_EQ(CheckTreeSource(treeRecord(sub), work), TreeSourceCheck::AlreadyThere);
    // The direct parent of sub is work, so only a drop on work is AlreadyThere; the drive two
    // levels up is a real move.
    EXPECT_EQ(CheckTreeSource(treeRecord(sub), drive), TreeSourceCheck::Go);
    // Dropped on itself: the folder engine asks about it.
    EXPECT_EQ(CheckTreeSource(treeRecord(sub), sub), TreeSourceCheck::Go);

    // The record still says "sub" while its node now reads "other", and that mismatch alone makes
    // the source Gone.
    DragRecord renamed = treeRecord(sub);
    sub.setText(QStringLiteral("other"));
    EXPECT_EQ(CheckTreeSource(renamed, drive), TreeSourceCheck::Gone);
    // Taken after the rename, so name and node agree again and the removal is the sole cause of
    // the refusal.
    DragRecord removed = treeRecord(sub);
    tree.Remove(sub.Index());
    EXPECT_EQ(CheckTreeSource(removed, drive), TreeSourceCheck::Gone);
    // This node still exists under its recorded name, but it hangs below the root and so has no
    // drive path.
    EXPECT_EQ(CheckTreeSource(treeRecord(parked), drive), TreeSourceCheck::Gone);
}

TEST_F(DropItemsTest, TheProgressCaptionNamesMoveOrCopyAndTheTarget)
{
    // The target is shown as passed, with or without a closing backslash.
    EXPECT_EQ(DropProgressCaption(true, QStringLiteral("c:\\to\\")), QStringLiteral("移動中 ( ->c:\\to\\)"));
    EXPECT_EQ(DropProgressCaption(false, QStringLiteral("c:\\to\\a")), QStringLiteral("コピー中 ( ->c:\\to\\a)"));
}

}  // namespace
