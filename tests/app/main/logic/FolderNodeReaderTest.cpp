// Reading folder nodes of the twin trees, without widgets.
#include "app/main/logic/FolderNodeReader.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace {

// Two node stores kept in step by twins, over a real drive C. The tests rely on fixed indices: the
// root is 1, the drive is 2, and the first node added below it is 3.
class FolderNodeReaderTest : public ::testing::Test {
protected:
    FolderNodeReaderTest() : drives(QStringLiteral("C"))
    {
        // Set before any node is added; from then on nodd and nodd2 hold the node added last to
        // each tree.
        twins.recordAddsIn(nodd, nodd2);
        twins.addTop("dd1", "--root--", 21);
        twins.addTop("dd2", "c: [HOME]", 17);
    }

    // "name" or "name(...)" for a child holding a placeholder; image 22 as "name*".
    static QStringList shape(const ui::Node& node)
    {
        QStringList out;
        for (ui::Node c = node.Child(); c; c = c.Next()) {
            QString s = c.Text();
            if (c.Image() == 22)
                s += u'*';
            if (c.Children() == 1 && c.Child().Text() == "...")
                s += "(...)";
            else if (c.Children() > 0)
                s += "(?)";
            // "(?)" stands for children other than a lone "...", so an unexpected sub-tree shows
            // up in the comparison.
            out << s;
        }
        return out;
    }

    // Nodes of different stores are matched by index, counted from 1, and parents by their indices
    // too. The counts are asserted first so that no index runs past the shorter tree.
    void expectTwinsAlike()
    {
        ASSERT_EQ(tree1.Count(), tree2.Count());
        for (int i = 1; i <= tree1.Count(); ++i) {
            EXPECT_EQ(tree1(i).Text(), tree2(i).Text()) << i;
            EXPECT_EQ(tree1(i).Image(), tree2(i).Image()) << i;
            EXPECT_EQ(tree1(i).Parent().Index(), tree2(i).Parent().Index()) << i;
        }
    }

    // Members are built in this order: twins needs both trees, and reader needs twins.
    testkit::DriveFixture drives;
    ui::NodeStore tree1, tree2;
    ui::Node nodd, nodd2;
    TwinTrees twins{tree1, tree2, 1};
    FolderNodeReader reader{twins};
};

}  // namespace

TEST_F(FolderNodeReaderTest, ThePlaceholderTakesTheFirstNameAndEachChildIsProbed)
{
    // RECYCLED is skipped as a child of the drive, yet inside c it still counts as a sub-folder,
    // so c gets a placeholder. B holds a file and no folder, so it gets none.
    drives.build({"C:\\A\\deep\\", "C:\\B\\f.txt=x", "C:\\RECYCLED\\x\\", "C:\\TRASHQVL\\old\\", "C:\\c\\RECYCLED\\"});
    twins.addPlaceholder(2);
    ASSERT_EQ(reader.replacePlaceholder(2), FolderNodeReader::Outcome::Read);
    EXPECT_EQ(tree1(3).Text(), "A");   // the placeholder's node
    EXPECT_EQ(shape(tree1(2)), QStringList({"A(...)", "B", "TRASHQVL*(...)", "c(...)"}));
    EXPECT_EQ(nodd, tree1(tree1.Count()));
    EXPECT_EQ(nodd2, tree2(tree2.Count()));
    expectTwinsAlike();
}

TEST_F(FolderNodeReaderTest, ATrashFolderReturnedFirstGetsItsImageInBothTrees)
{
    // "T" sorts before "z", so the trash folder takes over the placeholder's node instead of being
    // added. The image must therefore be changed on an existing node.
    drives.build({"C:\\TRASHQVL\\", "C:\\z\\"});
    twins.addPlaceholder(2);
    ASSERT_EQ(reader.replacePlaceholder(2), FolderNodeReader::Outcome::Read);
    EXPECT_EQ(tree1(3).Text(), "TRASHQVL");
    EXPECT_EQ(tree1(3).Image(), 22);
    EXPECT_EQ(tree2(3).Image(), 22);
}

TEST_F(FolderNodeReaderTest, OnlySkippedNamesLeaveThePlaceholder)
{
    drives.build({"C:\\RECYCLED\\"});
    twins.addPlaceholder(2);
    // The reading itself succeeded, so the outcome is Read even though no name was there to take
    // the placeholder's node. Three nodes remain: root, drive and placeholder.
    ASSERT_EQ(reader.replacePlaceholder(2), FolderNodeReader::Outcome::Read);
    EXPECT_EQ(shape(tree1(2)), QStringList({"..."}));
    EXPECT_EQ(tree1.Count(), 3);
}

TEST_F(FolderNodeReaderTest, AnUnreadableFolderChangesNothing)
{
    drives.build({"C:\\A\\"});
    twins.addPlaceholder(2);
    core::faults().failOn(core::FsOp::Enumerate, "C:\\", core::FsError::NotReady);
    EXPECT_EQ(reader.replacePlaceholder(2), FolderNodeReader::Outcome::CannotStart);
    EXPECT_EQ(shape(tree1(2)), QStringList({"..."}));
    // Clears the drive so that readChildren starts without children; the fault still holds for
    // this second reading.
    twins.removeChildren(tree1(2));
    EXPECT_EQ(reader.readChildren(2), FolderNodeReader::Outcome::CannotStart);
    EXPECT_EQ(tree1(2).Children(), 0);
}

TEST_F(FolderNodeReaderTest, AChildThatCannotBeEnumeratedStopsTheProbesThere)
{
    drives.build({"C:\\a\\x\\", "C:\\b\\x\\", "C:\\c\\x\\"});
    // Gone between the parent's listing and its probe.
    core::faults().failOn(core::FsOp::Enumerate, "C:\\b", core::FsError::NotFound);
    EXPECT_EQ(reader.readChildren(2), FolderNodeReader::Outcome::ProbeFailed);
    // The path begins with the letter as the drive's node writes it, "c:", not as the files were
    // created.
    EXPECT_EQ(reader.failedFolder(), "c:\\b\\");
    // Every child is added; those probed before the failure have their placeholder.
    EXPECT_EQ(shape(tree1(2)), QStringList({"a(...)", "b", "c"}));
    expectTwinsAlike();
}

TEST_F(FolderNodeReaderTest, AChildTheUserMayNotReadIsNoFailure)
{
    drives.build({"C:\\a\\x\\", "C:\\b\\x\\", "C:\\c\\x\\"});
    // Same folders as in the test above with another error: b merely goes without a placeholder,
    // and c is still probed.
    core::faults().failOn(core::FsOp::Enumerate, "C:\\b", core::FsError::AccessDenied);
    // Read afresh, and in place of a placeholder.
    EXPECT_EQ(reader.readChildren(2), FolderNodeReader::Outcome::Read);
    EXPECT_EQ(shape(tree1(2)), QStringList({"a(...)", "b", "c(...)"}));
    twins.removeChildren(tree1(2));
    twins.addPlaceholder(2);
    EXPECT_EQ(reader.replacePlaceholder(2), FolderNodeReader::Outcome::Read);
    EXPECT_EQ(shape(tree1(2)), QStringList({"a(...)", "b", "c(...)"}));
    EXPECT_TRUE(reader.failedFolder().isEmpty());
    expectTwinsAlike();
}

TEST_F(FolderNodeReaderTest, ReadingChildrenAddsThemInLibraryOrder)
{
    // Created out of order on purpose: the names come back sorted, capitals before small letters.
    // All three are empty, so none has a placeholder.
    drives.build({"C:\\b\\", "C:\\a\\", "C:\\TRASHQVL\\"});
    ASSERT_EQ(reader.readChildren(2), FolderNodeReader::Outcome::Read);
    EXPECT_EQ(shape(tree1(2)), QStringList({"TRASHQVL*", "a", "b"}));
    EXPECT_EQ(reader.folderPrefixOf(3), "c:\\TRASHQVL\\");
}
