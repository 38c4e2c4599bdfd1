// The rules beneath the folder drop and the trees' auto-scroll, on plain
// node stores.
#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/TreeAutoScroll.h"

#include "platform/ui/NodeStore.h"

#include <gtest/gtest.h>

TEST(FolderPaths, ComparedByWholeComponentsWithTheDriveLetterInAnyCase)
{
    const struct {
        const char* folder;
        const char* path;
        bool same, below;
    } cases[] = {
        {"c:\\a", "C:\\a\\", true, false},
        {"c:\\a", "c:\\a\\b\\", false, true},
        {"c:\\a", "c:\\a\\b\\c", false, true},
        {"c:\\a", "c:\\ab\\", false, false},        // a name beginning like it is no sub-folder
        {"c:\\a\\b", "c:\\a\\", false, false},      // the parent is not below
        {"c:\\a", "d:\\a\\b\\", false, false},      // another drive
        {"c:\\Data", "c:\\DATA\\x\\", false, false}, // names keep their letter case
        {"c:", "c:\\a\\", false, true},             // below a drive root
        {"c:\\a", "c:\\\\a\\\\b", false, true},     // doubled separators do not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " / " + c.path);
        const QString folder = QString::fromUtf8(c.folder);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(isSameFolder(folder, path), c.same);
        EXPECT_EQ(liesBelow(folder, path), c.below);
        EXPECT_EQ(isSameOrBelow(folder, path), c.same || c.below);
    }
    EXPECT_FALSE(isSameOrBelow(QString(), QStringLiteral("c:\\a")));
}

namespace {

// node 1 the root, 2 and 3 drives, folders below them.
struct SmallTree {
    ui::NodeStore nodes;
    ui::Node root, c, d, a, a1, a2, b, parked;
    SmallTree()
    {
        root = nodes.Add({}, ui::tvwLast, QStringLiteral("dd1"), QStringLiteral("--root--"));
        c = nodes.Add({}, ui::tvwLast, QStringLiteral("dd2"), QStringLiteral("c:"));
        d = nodes.Add({}, ui::tvwLast, QStringLiteral("dd3"), QStringLiteral("d:"));
        a = nodes.Add(c, ui::tvwChild, {}, QStringLiteral("a"));
        a1 = nodes.Add(a, ui::tvwChild, {}, QStringLiteral("a1"));
        a2 = nodes.Add(a, ui::tvwChild, {}, QStringLiteral("a2"));
        b = nodes.Add(c, ui::tvwChild, {}, QStringLiteral("b"));
        parked = nodes.Add(root, ui::tvwChild, {}, QStringLiteral("gone"));
    }
};

}  // namespace

TEST(FolderNodes, ParkedNodesAndSubTreesAreToldApart)
{
    SmallTree t;
    EXPECT_TRUE(isParkedNode(t.parked));
    for (const ui::Node& n : {t.root, t.c, t.a, t.a1, t.b})
        EXPECT_FALSE(isParkedNode(n)) << n.Text().toStdString();
    EXPECT_FALSE(isParkedNode(ui::Node()));

    EXPECT_TRUE(isWithinNode(t.a2, t.a));
    EXPECT_TRUE(isWithinNode(t.a, t.a));
    EXPECT_FALSE(isWithinNode(t.b, t.a));
    EXPECT_FALSE(isWithinNode(t.a, t.a1));
    EXPECT_FALSE(isWithinNode(t.a, ui::Node()));

    EXPECT_EQ(childNamed(t.a, QStringLiteral("a2")), t.a2);
    EXPECT_FALSE(childNamed(t.a, QStringLiteral("A2")));   // exact names only
    EXPECT_FALSE(holdsPlaceholder(t.a));
    t.nodes.Add(t.b, ui::tvwChild, {}, QStringLiteral("..."));
    EXPECT_TRUE(holdsPlaceholder(t.b));
}

TEST(AutoScroll, ZonesFollowThePointerAndTheHitRow)
{
    EXPECT_TRUE(inTopScrollZone(200, 200));
    EXPECT_FALSE(inTopScrollZone(230, 230));   // a hit row must be within 220
    EXPECT_TRUE(inTopScrollZone(230, 0));      // without a hit, 250 alone counts
    EXPECT_FALSE(inTopScrollZone(260, 0));

    EXPECT_TRUE(inBottomScrollZone(2500, 2500, 3000));
    EXPECT_FALSE(inBottomScrollZone(2400, 2400, 3000));
    EXPECT_FALSE(inBottomScrollZone(2900, 0, 3000));   // no hit: only in a very low tree
    EXPECT_TRUE(inBottomScrollZone(300, 0, 500));
}

TEST(AutoScroll, PauseShortensWithTheSpeedOptionAndEndsAtEleven)
{
    EXPECT_EQ(autoScrollPauseMs(4), 100);
    EXPECT_GT(autoScrollPauseMs(1), autoScrollPauseMs(4));
    EXPECT_GT(autoScrollPauseMs(11), 0);
    EXPECT_LT(autoScrollPauseMs(11), autoScrollPauseMs(10));
    EXPECT_EQ(autoScrollPauseMs(12), 0);
    EXPECT_EQ(autoScrollPauseMs(40), 0);
    EXPECT_LE(autoScrollPauseMs(-1000000), 1000);   // a broken option never stalls the drag
}

TEST(AutoScroll, RowAboveIsTheDeepestOpenRowOfThePreviousSibling)
{
    SmallTree t;
    EXPECT_EQ(rowAbove(t.b), t.a);                // a is closed
    t.a.setExpanded(true);
    EXPECT_EQ(rowAbove(t.b), t.a2);
    const ui::Node deep = t.nodes.Add(t.a2, ui::tvwChild, {}, QStringLiteral("deep"));
    EXPECT_EQ(rowAbove(t.b), t.a2);               // a2 is closed
    t.a2.setExpanded(true);
    EXPECT_EQ(rowAbove(t.b), deep);
    EXPECT_EQ(rowAbove(t.a1), t.a);               // no previous sibling: the parent
    EXPECT_EQ(rowAbove(t.root), ui::Node());
}

TEST(AutoScroll, RowBelowWalksUpToTheNextSiblingAndMarksTheLastDrive)
{
    SmallTree t;
    const int lastDrive = t.d.Index();
    EXPECT_EQ(rowBelow(t.a, lastDrive).show, t.b);      // closed: its next sibling
    t.a.setExpanded(true);
    EXPECT_EQ(rowBelow(t.a, lastDrive).show, t.a1);     // open: its first child
    EXPECT_EQ(rowBelow(t.a2, lastDrive).show, t.b);     // last child: the parent's next sibling
    EXPECT_EQ(rowBelow(t.b, lastDrive).show, t.d);      // up to the next drive
    EXPECT_FALSE(rowBelow(t.b, lastDrive).bottomMark);

    const ui::Node onLast = t.nodes.Add(t.d, ui::tvwChild, {}, QStringLiteral("x"));
    const RowBelow end = rowBelow(onLast, lastDrive);
    EXPECT_FALSE(end.show);
    EXPECT_EQ(end.bottomMark, t.d);
    const RowBelow lastDriveItself = rowBelow(t.d, lastDrive);
    EXPECT_FALSE(lastDriveItself.show);
    EXPECT_EQ(lastDriveItself.bottomMark, t.d);
}
