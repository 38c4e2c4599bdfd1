// The twin trees without widgets: two node stores kept in step.
#include "app/shared/logic/TwinTrees.h"

#include "platform/ui/UiError.h"

#include <gtest/gtest.h>

namespace {

class TwinTreesTest : public ::testing::Test {
protected:
    ui::NodeStore tree1, tree2;
    // recordAddsIn ties these two to the twins, and after an add they hold the newest node of
    // tree1 and of tree2.
    ui::Node nodd, nodd2;

    // Wraps the fixture's own stores, so nodes from an earlier round stay in them until a test
    // clears both.
    TwinTrees twins(int active = 1)
    {
        TwinTrees t(tree1, tree2, active);
        t.recordAddsIn(nodd, nodd2);
        return t;
    }

    // Texts of a node's children in display order.
    static QStringList childTexts(const ui::Node& node)
    {
        QStringList texts;
        // Follows the sibling chain, not the index, because a sorted or moved node keeps its index
        // while its place among its siblings changes.
        for (ui::Node c = node.Child(); c; c = c.Next())
            texts << c.Text();
        return texts;
    }

    void expectSameShape()
    {
        // Stops the helper here when the counts differ, since the loop uses tree1's indexes on
        // tree2 as well.
        ASSERT_EQ(tree1.Count(), tree2.Count());
        for (int i = 1; i <= tree1.Count(); ++i) {
            EXPECT_EQ(tree1(i).Text(), tree2(i).Text()) << i;
            EXPECT_EQ(tree1(i).Image(), tree2(i).Image()) << i;
            EXPECT_EQ(tree1(i).Parent().Index(), tree2(i).Parent().Index()) << i;
            EXPECT_EQ(childTexts(tree1(i)), childTexts(tree2(i))) << i;
        }
    }
};

}  // namespace

TEST_F(TwinTreesTest, AddsGoToBothTreesAtTheSameIndexAndAreRecorded)
{
    for (int active : {1, 2}) {
        SCOPED_TRACE(active);
        tree1.Clear();
        tree2.Clear();
        TwinTrees t = twins(active);
        t.addTop("dd1", "root", 21);
        const TwinTrees::Pair drive = t.addTop("dd2", "c:", 17);
        EXPECT_EQ(nodd, drive.node1);
        EXPECT_EQ(nodd2, drive.node2);
        const TwinTrees::Pair folder = t.addChild(2, "WINDOWS", 1);
        EXPECT_EQ(folder.node1.Index(), 3);
        EXPECT_EQ(folder.node2.Index(), 3);
        EXPECT_EQ(folder.node1.Parent(), drive.node1);
        EXPECT_EQ(folder.node2.Parent(), drive.node2);
        EXPECT_EQ(tree2("dd2"), drive.node2);
        const TwinTrees::Pair ph = t.addPlaceholder(3);
        EXPECT_EQ(ph.node1.Text(), "...");
        EXPECT_EQ(ph.node1.Image(), 1);
        EXPECT_EQ(nodd, ph.node1);
        expectSameShape();
    }
}

TEST_F(TwinTreesTest, AnAddUnderAMissingNodeThrowsAndChangesNeither)
{
    TwinTrees t = twins();
    t.addTop("dd1", "root", 21);
    // Only node 1 exists, so index 5 has no parent to offer. The counts below show that no
    // half-done add stays in one tree.
    EXPECT_THROW(t.addChild(5, "x", 1), ui::UiError);
    EXPECT_EQ(tree1.Count(), 1);
    EXPECT_EQ(tree2.Count(), 1);
}

TEST_F(TwinTreesTest, RemovingByIndexTakesTheSubTreeFromBoth)
{
    TwinTrees t = twins();
    t.addTop("dd1", "root", 21);
    t.addTop("dd2", "c:", 17);
    t.addChild(2, "a", 1);
    t.addChild(3, "a1", 1);
    t.addChild(2, "b", 1);
    // Node 3 is a with a1 below it at 4, so both go and b moves down from 5 to 3.
    t.remove(3);
    EXPECT_EQ(tree1.Count(), 3);
    EXPECT_EQ(childTexts(tree1(2)), QStringList({"b"}));
    EXPECT_EQ(tree1(3).Text(), "b");   // the gap closes
    expectSameShape();
}

TEST_F(TwinTreesTest, RemovingTheChildrenOfANodeOfEitherTreeEmptiesItInBoth)
{
    for (int which : {1, 2}) {
        SCOPED_TRACE(which);
        tree1.Clear();
        tree2.Clear();
        TwinTrees t = twins();
        t.addTop("dd1", "root", 21);
        t.addTop("dd2", "c:", 17);
        t.addTop("dd3", "d:", 17);
        t.addChild(2, "x", 1);
        // Children of d: added after a sibling's, and one moved under d:
        // while keeping its smaller index.
        t.addChild(3, "p", 1);
        t.addChild(5, "p1", 1);
        t.addChild(3, "q", 1);
        // Before the move x is 4 under c:, p is 5 with p1 at 6, and q is 7. Afterwards d: holds 4,
        // 5 and 7, and since indexes close up on removal, numbers noted beforehand would soon
        // point at the wrong nodes.
        tree1(4).setParent(tree1(3));
        tree2(4).setParent(tree2(3));
        const ui::Node d = which == 1 ? tree1(3) : tree2(3);
        t.removeChildren(d);
        EXPECT_EQ(d.Children(), 0);
        EXPECT_EQ(tree1.Count(), 3);
        EXPECT_EQ(tree1(3).Text(), "d:");
        expectSameShape();
    }
}

TEST_F(TwinTreesTest, TextImageAndSortingChangeInBoth)
{
    TwinTrees t = twins();
    t.addTop("dd2", "c:", 17);
    t.addChild(1, "...", 1);
    t.addChild(1, "b", 1);
    t.addChild(1, "A", 1);
    t.setText(2, "TRASHQVL");
    t.setImage(2, 22);
    // The order ignores case: with capitals first, TRASHQVL would stand before b.
    t.sort(1);
    EXPECT_EQ(childTexts(tree1(1)), QStringList({"A", "b", "TRASHQVL"}));
    EXPECT_EQ(tree2(2).Image(), 22);
    expectSameShape();
    // Sorting moves no index.
    EXPECT_EQ(tree1(2).Text(), "TRASHQVL");
}

TEST_F(TwinTreesTest, KnowsWhichTreeANodeBelongsTo)
{
    TwinTrees t = twins(2);
    const TwinTrees::Pair p = t.addTop("dd1", "root", 21);
    EXPECT_TRUE(t.inTree1(p.node1));
    EXPECT_FALSE(t.inTree1(p.node2));
    // A default-made node is in neither tree, and the answer is a plain false rather than an
    // error.
    EXPECT_FALSE(t.inTree1(ui::Node()));
    // active takes an index and answers with the node of the tree chosen at construction, here the
    // second.
    EXPECT_EQ(t.active(1), p.node2);
}
