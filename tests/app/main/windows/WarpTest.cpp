// Warp paths: the walk that opens a path in a tree, the list kept in the
// path box and both "ワープ" menus, and the delete dialog.
#include "app/main/logic/PathWalk.h"
#include "app/main/windows/WarpDelPath.h"
#include "app/main/windows/WarpPathList.h"

#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"
#include "tests/testkit/ControlTexts.h"
#include "tests/testkit/WarpFormStandIn.h"

#include <QMap>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// ---- SplitPath ----

TEST(SplitPath, ComponentsOfRootsFoldersAndLongPaths)
{
    EXPECT_EQ(PathWalk::splitPath(QStringLiteral("C:")), QStringList{QStringLiteral("C:")});
    EXPECT_EQ(PathWalk::splitPath(QStringLiteral("C:\\a b\\c")),
              (QStringList{QStringLiteral("C:"), QStringLiteral("a b"), QStringLiteral("c")}));
    QString deep = QStringLiteral("D:");
    for (int i = 1; i <= 25; ++i)
        deep += QStringLiteral("\\f%1").arg(i);
    const QStringList parts = PathWalk::splitPath(deep);
    ASSERT_EQ(parts.size(), 26);
    EXPECT_EQ(parts.last(), QStringLiteral("f25"));
    // The empty entry of a menu, less its last character, is one component.
    EXPECT_EQ(PathWalk::splitPath(QStringLiteral("（なし")).size(), 1);
}

// ---- the walk ----

// A tree as the window builds it: root, drive nodes with placeholders, and
// folders read on expansion from a table (folder path -> sub-folders).
class FolderTree {
public:
    FolderTree()
    {
        nodes.Add({}, ui::tvwLast, QStringLiteral("dd1"), QStringLiteral("--ＴＡＶＯファイル管理--"));
        nodes.Add({}, ui::tvwLast, QStringLiteral("dd2"), QStringLiteral("C:［HardDisk]  "));
        nodes.Add({}, ui::tvwLast, QStringLiteral("dd3"), QStringLiteral("E:［RemovalDisk］"));
        nodes.Add(2, ui::tvwChild, {}, QStringLiteral("..."));
        disk[QStringLiteral("C:")] = {QStringLiteral("Program Files"), QStringLiteral("docs"), QStringLiteral("leaf")};
        disk[QStringLiteral("C:\\docs")] = {QStringLiteral("2024"), QStringLiteral("old")};
        disk[QStringLiteral("C:\\docs\\2024")] = {QStringLiteral("may")};
        disk[QStringLiteral("C:\\Program Files")] = {QStringLiteral("app")};
    }

    // Replaces a placeholder by the folders of the table, each with a
    // placeholder of its own when it has sub-folders.
    void expand(ui::Node node)
    {
        expanded << node.Text();
        ui::Node first = node.Child();
        if (!first || first.Text() != u"...")
            return;
        nodes.Remove(first);
        const QString path = folderOf(node);
        for (const QString& name : disk.value(path)) {
            ui::Node child = nodes.Add(node, ui::tvwChild, {}, name);
            if (disk.contains(path + u'\\' + name))
                nodes.Add(child, ui::tvwChild, {}, QStringLiteral("..."));
        }
    }

    QString folderOf(ui::Node node) const
    {
        const QString full = node.FullPath();
        const qsizetype slash = full.indexOf(u'\\');
        return full.left(2) + (slash < 0 ? QString() : full.mid(slash));
    }

    ui::Node walk(const QString& folderPath)
    {
        return PathWalk::walk(nodes, PathWalk::splitPath(folderPath), [this](ui::Node n) { expand(n); });
    }

    ui::NodeStore nodes;
    QMap<QString, QStringList> disk;
    QStringList expanded;
};

TEST(Walk, FindsTheFolderAndReadsEachLevelButTheLast)
{
    const struct {
        const char* path;
        const char* found;       // folder of the node found, nullptr for none
        const char* expansions;  // texts of the nodes expanded, joined by "|"
    } cases[] = {
        {"C:", "C:", ""},                                        // drive root: nothing read
        {"C:\\docs", "C:\\docs", "C:［HardDisk]  "},
        {"C:\\docs\\2024", "C:\\docs\\2024", "C:［HardDisk]  |docs"},
        {"C:\\docs\\2024\\may", "C:\\docs\\2024\\may", "C:［HardDisk]  |docs|2024"},
        {"C:\\Program Files\\app", "C:\\Program Files\\app", "C:［HardDisk]  |Program Files"},
        {"C:\\docs\\gone", nullptr, "C:［HardDisk]  |docs"},     // missing level
        {"C:\\DOCS", nullptr, "C:［HardDisk]  "},                // letter case counts
        {"C:\\leaf\\deeper", nullptr, "C:［HardDisk]  "},        // a level without children
        {"Q:\\docs", nullptr, ""},                               // no such drive
        {"c:\\docs", nullptr, ""},                               // drive letter compared exactly
        {"E:\\x", nullptr, ""},                                  // drive without children: nothing to read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FolderTree fresh;
        const ui::Node node = fresh.walk(QString::fromUtf8(c.path));
        if (c.found) {
            ASSERT_TRUE(node);
            EXPECT_EQ(fresh.folderOf(node), QString::fromUtf8(c.found));
        } else {
            EXPECT_FALSE(node);
        }
        EXPECT_EQ(fresh.expanded.join(u'|'), QString::fromUtf8(c.expansions));
    }
}

TEST(Walk, FoldersReadOnAFailedWalkStayRead)
{
    FolderTree tree;
    EXPECT_FALSE(tree.walk(QStringLiteral("C:\\docs\\2024\\june")));
    const ui::Node docs = tree.walk(QStringLiteral("C:\\docs"));
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs.Children(), 2);
    EXPECT_EQ(docs.Child().Text(), QStringLiteral("2024"));
    EXPECT_EQ(docs.Child().Child().Text(), QStringLiteral("may"));
}

TEST(Walk, ANodeRemovedByItsExpansionEndsTheWalk)
{
    // An expansion that re-reads the parent replaces the node in hand.
    FolderTree tree;
    const ui::Node node = PathWalk::walk(tree.nodes, PathWalk::splitPath(QStringLiteral("C:\\docs\\2024")),
                                         [&tree](ui::Node n) {
                                             tree.expand(n);
                                             if (n.Text() == u"docs")
                                                 tree.nodes.Remove(n);
                                         });
    EXPECT_FALSE(node);
}

TEST(Walk, TheFirstDriveNodeByIndexWins)
{
    FolderTree tree;
    // Shown first, added last: the index decides, not the display order.
    tree.nodes.Add({}, ui::tvwFirst, QStringLiteral("dd9"), QStringLiteral("C:［Remote］"));
    EXPECT_EQ(PathWalk::driveNode(tree.nodes, QStringLiteral("C:")).Key(), QStringLiteral("dd2"));
    tree.nodes.Add({}, ui::tvwLast, QString(), QStringLiteral("F:no key"));
    EXPECT_FALSE(PathWalk::driveNode(tree.nodes, QStringLiteral("F:")));
}

// ---- the list in the path box and both menus ----

using testkit::WarpForm;

class Warps : public ::testing::Test {
protected:

    QStringList comboItems() const { return testkit::listItems(form.Combo1); }
    // The three places agree: item k + 1 is element k of both arrays.
    void expectInStep(const QStringList& paths, const QString& empty1, const QString& empty2)
    {
        EXPECT_EQ(comboItems(), QStringList{WarpPathList::Heading} + paths);
        EXPECT_EQ(form.warps.paths(), paths);
        if (paths.isEmpty()) {
            EXPECT_EQ(testkit::captions(form.mnuOkiniIris), QStringList{empty1});
            EXPECT_EQ(testkit::captions(form.mnuOkiniIris2), QStringList{empty2});
        } else {
            EXPECT_EQ(testkit::captions(form.mnuOkiniIris), paths);
            EXPECT_EQ(testkit::captions(form.mnuOkiniIris2), paths);
        }
    }

    // The application object before any form.
    const bool appReady = (ui::testApp(), true);
    WarpForm form;
    const QString A = QStringLiteral("C:\\a b\\");
    const QString B = QStringLiteral("D:\\");
    const QString C = QStringLiteral("C:\\a b\\c\\");
};

TEST_F(Warps, TheWindowStartsWithTheHeadingAndTwoSpellingsOfTheEmptyEntry)
{
    form.Load();
    expectInStep({}, QStringLiteral("（なし）"), QStringLiteral("(なし)"));
}

TEST_F(Warps, AppendingFillsElementZeroFirstAndKeepsDuplicates)
{
    form.warps.append(A);
    expectInStep({A}, {}, {});
    form.warps.append(B);
    form.warps.append(A);
    expectInStep({A, B, A}, {}, {});
}

TEST_F(Warps, SettingPathsSkipsEmptiesAndStartsAfresh)
{
    form.warps.append(C);
    form.warps.setPaths({A, QString(), B});
    expectInStep({A, B}, {}, {});
    form.warps.setPaths({});
    expectInStep({}, QStringLiteral("（なし）"), QStringLiteral("(なし)"));
}

// The delete dialog over a matrix of lists and selections.
TEST_F(Warps, DeletingKeepsAllThreePlacesInStep)
{
    const struct {
        const char* title;
        QStringList before;
        std::vector<int> selected;   // list indexes, 0 the heading
        QStringList after;
    } cases[] = {
        {"first of three", {A, B, C}, {1}, {B, C}},
        {"last of three", {A, B, C}, {3}, {A, B}},
        {"a range", {A, B, C}, {1, 2}, {C}},
        {"one of two equal", {A, A}, {2}, {A}},
        {"every path", {A, B}, {1, 2}, {}},
        {"every path and the heading", {A, B}, {0, 1, 2}, {}},
        {"only the heading", {A, B}, {0}, {A, B}},
        {"nothing", {A, B}, {}, {A, B}},
        {"nothing, no path", {}, {}, {}},
        {"only the heading, no path", {}, {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        WarpForm window;
        window.warps.setPaths(c.before);
        WarpDelPath dialog(window.warps);
        dialog.Load();
        ASSERT_EQ(dialog.List1.ListCount(), c.before.size() + 1);
        for (int i : c.selected)
            dialog.List1.setSelected(i, true);
        dialog.Command1.setValue(true);

        const QStringList items = testkit::listItems(window.Combo1);
        EXPECT_EQ(items, QStringList{WarpPathList::Heading} + c.after);
        EXPECT_EQ(testkit::listItems(dialog.List1), items);   // the dialog shows the shortened list
        if (c.after.isEmpty()) {
            // After a deletion both empty entries read full-width.
            EXPECT_EQ(testkit::captions(window.mnuOkiniIris), QStringList{QStringLiteral("（なし）")});
            EXPECT_EQ(testkit::captions(window.mnuOkiniIris2), QStringList{QStringLiteral("（なし）")});
        } else {
            EXPECT_EQ(testkit::captions(window.mnuOkiniIris), c.after);
            EXPECT_EQ(testkit::captions(window.mnuOkiniIris2), c.after);
        }
        EXPECT_TRUE(dialog.IsLoaded());   // stays open until "終　　　了"
    }
}

TEST_F(Warps, AfterDeletingEverythingTheNextSaveGoesIntoElementZero)
{
    form.warps.setPaths({A, B});
    WarpDelPath dialog(form.warps);
    dialog.Load();
    dialog.List1.setSelected(1, true);
    dialog.List1.setSelected(2, true);
    dialog.Command1.setValue(true);
    form.warps.append(C);
    expectInStep({C}, {}, {});
}

TEST_F(Warps, TheDeleteDialogHasItsDesignAndClosesWithItsSecondButton)
{
    form.warps.setPaths({A});
    WarpDelPath dialog(form.warps);
    dialog.Load();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("ワープパス削除一覧"));
    EXPECT_EQ(dialog.BorderStyle(), ui::vbFixedSingle);
    EXPECT_FALSE(dialog.ControlBox());
    EXPECT_FALSE(dialog.MaxButton());
    EXPECT_FALSE(dialog.MinButton());
    EXPECT_EQ(dialog.ScaleWidth(), 5640);
    EXPECT_EQ(dialog.ScaleHeight(), 3150);
    EXPECT_EQ(dialog.List1.MultiSelect(), ui::vbMultiSelectExtended);
    EXPECT_EQ(dialog.Command1.Caption(), QStringLiteral("削　　　　除"));
    EXPECT_EQ(dialog.Command2.Caption(), QStringLiteral("終　　　了"));
    EXPECT_LT(dialog.Command1.Left(), dialog.Command2.Left());
    dialog.Command2.setValue(true);
    EXPECT_FALSE(dialog.IsLoaded());
    // Unloaded, it starts afresh from the path box at its next load.
    form.warps.append(B);
    dialog.Load();
    EXPECT_EQ(dialog.List1.ListCount(), 3);
    EXPECT_EQ(dialog.List1.List(2), B);
}

}  // namespace
