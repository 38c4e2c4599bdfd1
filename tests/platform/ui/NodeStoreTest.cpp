// The node store alone: numbering, relationships, removal, handles, keys.
#include "platform/ui/NodeStore.h"
#include "platform/ui/UiError.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Texts of a node's children in display order.
QStringList childTexts(const Node& parent)
{
    QStringList out;
    // A handle that refers to no node converts to false, which ends the walk after the last
    // sibling.
    for (Node c = parent.Child(); c; c = c.Next())
        out << c.Text();
    return out;
}

QStringList rootTexts(NodeStore& store)
{
    QStringList out;
    // An empty store has no node 1 to start from.
    if (store.Count() == 0)
        return out;
    // Node 1 may lie below the top level or not be the first there, so the walk climbs to its root
    // and then goes back to the first sibling.
    for (Node n = store(1).Root().FirstSibling(); n; n = n.Next())
        out << n.Text();
    return out;
}

// Texts in collection order (index 1..Count).
QStringList byIndex(NodeStore& store)
{
    QStringList out;
    for (int i = 1; i <= store.Count(); ++i)
        out << store(i).Text();
    return out;
}

}  // namespace

// One row of the placement table; the name also becomes the end of the test's name.
struct RelationCase {
    const char* name;
    int relationship;
    QStringList expectedChildren;  // children of "p" afterwards
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RelationCase.
void PrintTo(const RelationCase& c, std::ostream* os) { *os << c.name; }

class NodeRelationTest : public ::testing::TestWithParam<RelationCase> {};

TEST_P(NodeRelationTest, PlacesNewNodeRelativeToB)
{
    NodeStore store;
    Node p = store.Add({}, tvwLast, "p", "p");
    store.Add(p, tvwChild, "a", "a");
    // The relative is the middle one of three children, so the four relationships give four
    // different orders. Were it the last child, "next" and "last" would look the same.
    Node b = store.Add(p, tvwChild, "b", "b");
    store.Add(p, tvwChild, "c", "c");
    const Node n = store.Add(b, GetParam().relationship, "n", "n");
    EXPECT_EQ(childTexts(p), GetParam().expectedChildren);
    // The new node is numbered last whatever its place.
    EXPECT_EQ(n.Index(), 5);
    // For these relationships the new node becomes a sibling of b, not its child.
    EXPECT_EQ(n.Parent(), p);
}

// The last argument builds the test names, which must be unique and hold only letters, digits and
// underscores. The first row runs as
// Relationships/NodeRelationTest.PlacesNewNodeRelativeToB/first.
INSTANTIATE_TEST_SUITE_P(Relationships, NodeRelationTest,
                         ::testing::Values(RelationCase{"first", tvwFirst, {"n", "a", "b", "c"}},
                                           RelationCase{"last", tvwLast, {"a", "b", "c", "n"}},
                                           RelationCase{"next", tvwNext, {"a", "b", "n", "c"}},
                                           RelationCase{"previous", tvwPrevious, {"a", "n", "b", "c"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeStoreTest, ChildGoesUnderTheRelativeAndWithoutRelativeAtTopLevel)
{
    NodeStore store;
    Node root = store.Add({}, tvwLast, "dd1", "root");
    Node c = store.Add(root, tvwChild, "", "child");
    Node top = store.Add({}, tvwLast, "", "second top");
    EXPECT_EQ(c.Parent(), root);
    EXPECT_FALSE(top.Parent());
    EXPECT_EQ(rootTexts(store), QStringList({"root", "second top"}));
    EXPECT_EQ(root.Children(), 1);
}

TEST(NodeStoreTest, RelativeByIndexAndKey)
{
    NodeStore store;
    store.Add({}, tvwLast, "dd1", "root");
    store.Add({}, tvwLast, "dd2", "C:");
    // An integer relative is taken as an index, here 2 for "C:", and a string relative as a key.
    store.Add(2, tvwChild, "", "by index");
    store.Add("DD2", tvwChild, "", "by key in other case");
    EXPECT_EQ(childTexts(store("dd2")), QStringList({"by index", "by key in other case"}));
}

TEST(NodeStoreTest, RemovingANodeRemovesItsSubtreeAndClosesTheNumbering)
{
    NodeStore store;
    Node a = store.Add({}, tvwLast, "", "a");  // 1
    Node b = store.Add(a, tvwChild, "", "b");  // 2
    store.Add(b, tvwChild, "", "b1");          // 3
    Node c = store.Add({}, tvwLast, "", "c");  // 4
    store.Add(b, tvwChild, "kb2", "b2");       // 5
    Node d = store.Add(c, tvwChild, "", "d");  // 6

    // Takes out 2 with its children 3 and 5, which do not lie together in the numbering. Node a
    // keeps 1, c moves from 4 to 2 and d from 6 to 3.
    store.Remove(b);
    EXPECT_EQ(byIndex(store), QStringList({"a", "c", "d"}));
    EXPECT_EQ(c.Index(), 2);
    EXPECT_EQ(d.Index(), 3);
    EXPECT_EQ(a.Children(), 0);
    // Looking up an unknown key or index gives an empty handle; it does not throw, unlike Remove
    // and Add.
    EXPECT_FALSE(store("kb2"));
    EXPECT_FALSE(store(4));
}

TEST(NodeStoreTest, HandlesOfRemovedNodesResolveToNoNode)
{
    NodeStore store;
    Node a = store.Add({}, tvwLast, "", "a");
    Node b = store.Add(a, tvwChild, "kb", "b");
    Node b1 = store.Add(b, tvwChild, "", "b1");
    // Removing the top node also kills the handles to its child and grandchild, which the loop
    // checks alike.
    store.Remove(a);
    for (const Node& gone : {a, b, b1}) {
        EXPECT_FALSE(gone.isValid());
        EXPECT_EQ(gone.Text(), QString());
        EXPECT_EQ(gone.Index(), 0);
        EXPECT_FALSE(gone.Parent());
        EXPECT_EQ(gone.FullPath(), QString());
    }
    // Changes through a dead handle do nothing; removing it again is quiet.
    Node(b).setText("x");
    // A dead handle is accepted quietly, whereas removing by an unknown index or key throws.
    EXPECT_NO_THROW(store.Remove(b));
    EXPECT_EQ(store.Count(), 0);
}

TEST(NodeStoreTest, RemovingByIndexInALoopEmptiesAParent)
{
    // The refresh pattern: while the node has a child, remove its first child by index.
    NodeStore store;
    Node t = store.Add({}, tvwLast, "", "t");
    // Makes 50 children with one grandchild each, so the store holds 102 nodes once "after" is
    // added, and "after" has index 102.
    for (int i = 0; i < 50; ++i) {
        Node c = store.Add(t, tvwChild, "", QString::number(i));
        store.Add(c, tvwChild, "", "...");
    }
    Node after = store.Add({}, tvwLast, "", "after");
    // The index must be read afresh in each pass, because every removal renumbers the nodes behind
    // it. The first child is at 2 each time and takes its own child along, so 50 passes bring
    // "after" from 102 down to 2.
    while (t.Children() > 0)
        store.Remove(t.Child().Index());
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(after.Index(), 2);
}

TEST(NodeStoreTest, UnknownIndexOrKeyThrowsOnRemoveAndAdd)
{
    NodeStore store;
    store.Add({}, tvwLast, "k", "a");
    EXPECT_THROW(store.Remove(5), UiError);
    EXPECT_THROW(store.Remove("nope"), UiError);
    EXPECT_THROW(store.Add(7, tvwChild, "", "x"), UiError);
    try {
        // Differs from the existing key only in case, which still counts as a duplicate.
        store.Add({}, tvwLast, "K", "dup");
        FAIL() << "a duplicate key must be refused";
    } catch (const UiError& e) {
        EXPECT_EQ(e.number(), 35602);
    }
    // The refused Add calls must leave no half-added node behind.
    EXPECT_EQ(store.Count(), 1);
}

TEST(NodeStoreTest, FullPathJoinsTextsWithBackslash)
{
    NodeStore store;
    Node drive = store.Add({}, tvwLast, "dd2", "C:［HardDisk]  ");
    Node win = store.Add(drive, tvwChild, "", "WINDOWS");
    Node sys = store.Add(win, tvwChild, "", "SYSTEM");
    // Texts are joined as they are, including the trailing spaces of the drive's text.
    EXPECT_EQ(sys.FullPath(), QStringLiteral("C:［HardDisk]  \\WINDOWS\\SYSTEM"));
    EXPECT_EQ(drive.FullPath(), QStringLiteral("C:［HardDisk]  "));
    EXPECT_EQ(sys.Root(), drive);
}

TEST(NodeStoreTest, SiblingNavigation)
{
    NodeStore store;
    Node p = store.Add({}, tvwLast, "", "p");
    Node a = store.Add(p, tvwChild, "", "a");
    Node b = store.Add(p, tvwChild, "", "b");
    Node c = store.Add(p, tvwChild, "", "c");
    EXPECT_EQ(b.Previous(), a);
    EXPECT_EQ(b.Next(), c);
    // Navigation stops at both ends with an empty handle; it neither wraps around nor climbs to
    // the parent.
    EXPECT_FALSE(a.Previous());
    EXPECT_FALSE(c.Next());
    EXPECT_EQ(c.FirstSibling(), a);
    EXPECT_EQ(a.LastSibling(), c);
    EXPECT_EQ(p.Child(), a);
}

TEST(NodeStoreTest, SortedSortsChildrenOnceByTextWithoutTouchingIndexes)
{
    NodeStore store;
    Node p = store.Add({}, tvwLast, "", "p");
    store.Add(p, tvwChild, "", "b");
    store.Add(p, tvwChild, "", "A");
    Node c = store.Add(p, tvwChild, "", "c");
    p.setSorted(true);
    EXPECT_EQ(childTexts(p), QStringList({"A", "b", "c"}));
    // Sorting changes display order only: c was added fourth and keeps 4.
    EXPECT_EQ(c.Index(), 4);
    // One-shot: a later child stays where it is added until sorted again.
    store.Add(p, tvwChild, "", "a0");
    EXPECT_EQ(childTexts(p), QStringList({"A", "b", "c", "a0"}));
    // The property is already true here, so the setter must sort on each call and not return early
    // when the value is unchanged.
    p.setSorted(true);
    EXPECT_EQ(childTexts(p), QStringList({"A", "a0", "b", "c"}));
}

TEST(NodeStoreTest, ReparentMovesSubtreeAndKeepsIndexes)
{
    NodeStore store;
    Node root = store.Add({}, tvwLast, "dd1", "root");
    Node c = store.Add({}, tvwLast, "", "C:");
    Node a = store.Add(c, tvwChild, "", "a");
    Node a1 = store.Add(a, tvwChild, "", "a1");
    Node b = store.Add(c, tvwChild, "", "b");
    a.setParent(root);
    EXPECT_EQ(a.Parent(), root);
    EXPECT_EQ(childTexts(c), QStringList({"b"}));
    // The path follows the new ancestors, though a1 itself was not touched.
    EXPECT_EQ(a1.FullPath(), QStringLiteral("root\\a\\a1"));
    EXPECT_EQ(a.Index(), 3);
    EXPECT_EQ(b.Index(), 5);
    // By now a1 lies below root, so this move would make a cycle and is refused.
    EXPECT_THROW(root.setParent(a1), UiError);
}

TEST(NodeStoreTest, KeysAreOptionalUniqueAndCaseBlind)
{
    NodeStore store;
    Node a = store.Add({}, tvwLast, "dd2", "C:");
    store.Add({}, tvwLast, "", "no key 1");
    store.Add({}, tvwLast, "", "no key 2");
    EXPECT_EQ(store("DD2"), a);
    // Lookup ignores case, but Key() gives back the spelling used in Add.
    EXPECT_EQ(store("dd2").Key(), QStringLiteral("dd2"));
    Node b = store(2);
    // The key belongs to node a in another case. After the refusal b can still be given a free
    // key.
    EXPECT_THROW(b.setKey("Dd2"), UiError);
    b.setKey("x");
    EXPECT_EQ(store("X"), b);
}

TEST(NodeStoreTest, ClearEmptiesAndKillsHandles)
{
    NodeStore store;
    Node a = store.Add({}, tvwLast, "k", "a");
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(store("k"));
    // Clear also frees the keys and restarts the numbering at 1.
    EXPECT_EQ(store.Add({}, tvwLast, "k", "again").Index(), 1);
}
