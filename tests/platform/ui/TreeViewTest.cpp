// Tree views on a form: events, expansion, hit testing, highlight, editing.
#include "UiTest.h"

#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeModel.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

using namespace ui;

namespace {

// A form with one tree and a count of its loads. It stays hidden until a test calls Show, and
// tests that need real row positions do that first.
class TreeForm : public Form {
public:
    TreeForm() : Form("TreeForm") {}
    TreeView TreeView1{this, "TreeView1"};
    int loads = 0;
    void Form_Load() override { ++loads; }

protected:
    // Sizes are in twips, while Qt's view works in pixels, so positions passed between the two go
    // through toTwips.
    void design() override
    {
        setWidth(6000);
        setHeight(6000);
        TreeView1.Move(0, 0, 4500, 4500);
    }
};

class TreeViewTest : public UiTest {
protected:
    TreeForm form;
    // Bound to the form's own member, so it must stay declared after form.
    TreeView& tree = form.TreeView1;

    // Turns a node handle into the model index that Qt's view calls need, such as visualRect and
    // isExpanded.
    QModelIndex indexOf(const Node& n) { return tree.model()->indexOf(n.data()); }

    // Control coordinates (twips) of the middle of a node's row.
    QPoint pointOf(const Node& n)
    {
        // visualRect answers in viewport coordinates. Mapping the centre to the view adds the
        // viewport's offset inside it, and only then is the point converted to twips.
        const QRect r = tree.view()->visualRect(indexOf(n));
        const QPoint inView = tree.view()->viewport()->mapTo(tree.view(), r.center());
        return toTwips(inView);
    }

    // Sends one mouse event straight to the viewport and returns once it is handled, so a test can
    // check the state between press and release.
    void mouse(QEvent::Type type, const Node& n, Qt::MouseButton button)
    {
        const QRect r = tree.view()->visualRect(indexOf(n));
        const QPoint local = r.center();
        QWidget* vp = tree.view()->viewport();
        // Qt's buttons argument is the state after the event: a release of the only button leaves
        // none held, while a press includes the button itself.
        QMouseEvent e(type, local, vp->mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }
};

}  // namespace

TEST_F(TreeViewTest, TouchingTheNodesLoadsTheForm)
{
    EXPECT_FALSE(form.IsLoaded());
    // The form was never loaded explicitly: reaching for Nodes does it, runs Form_Load once and
    // leaves the window hidden.
    tree.Nodes.Add({}, tvwLast, "dd1", "root");
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.loads, 1);
    EXPECT_FALSE(form.isShown());
}

TEST_F(TreeViewTest, SettingExpandedRaisesExpandWhichReplacesThePlaceholder)
{
    Node drive = tree.Nodes.Add({}, tvwLast, "dd2", "C:");
    // The placeholder child gives the drive something to expand before its real content is known.
    tree.Nodes.Add(drive, tvwChild, "", "...");
    int expands = 0;
    tree.Expand.connect([&](Node n) {
        ++expands;
        EXPECT_EQ(n, drive);
        EXPECT_TRUE(n.Expanded());
        Node first = n.Child();
        // Only a placeholder is replaced. It is renamed rather than removed, so the node keeps a
        // child throughout the event and the new one follows it.
        if (first.Text() == "...") {
            first.setText("WINDOWS");
            tree.Nodes.Add(n, tvwChild, "", "Program Files");
        }
    });
    drive.setExpanded(true);
    // The node is already open, so the second call changes nothing and raises no second event.
    drive.setExpanded(true);
    EXPECT_EQ(expands, 1);
    EXPECT_TRUE(tree.view()->isExpanded(indexOf(drive)));
    QStringList kids;
    for (Node c = drive.Child(); c; c = c.Next())
        kids << c.Text();
    EXPECT_EQ(kids, QStringList({"WINDOWS", "Program Files"}));
}

TEST_F(TreeViewTest, UserExpandAndCollapseRaiseEventsOnce)
{
    form.Show();
    Node drive = tree.Nodes.Add({}, tvwLast, "", "C:");
    tree.Nodes.Add(drive, tvwChild, "", "a");
    std::vector<QString> log;
    tree.Expand.connect([&](Node n) { log.push_back("expand " + n.Text()); });
    tree.Collapse.connect([&](Node n) { log.push_back("collapse " + n.Text()); });
    // Goes through Qt's view, as a user's click would, instead of setExpanded. The node's own
    // Expanded state must follow the view.
    tree.view()->expand(indexOf(drive));
    EXPECT_TRUE(drive.Expanded());
    tree.view()->collapse(indexOf(drive));
    EXPECT_FALSE(drive.Expanded());
    EXPECT_EQ(log, (std::vector<QString>{"expand C:", "collapse C:"}));
}

TEST_F(TreeViewTest, ExpandingANodeWithAThousandChildren)
{
    form.Show();
    tree.Nodes.Add({}, tvwLast, "dd1", "root");
    Node folder = tree.Nodes.Add({}, tvwLast, "", "big");
    tree.Nodes.Add(folder, tvwChild, "", "...");
    tree.Expand.connect([&](Node n) {
        n.Child().setText("f0000");
        // The renamed placeholder is f0000 and the loop adds f0001 to f0999, which makes 1000
        // children. The number is padded to four digits, so 7 gives f0007 and text order equals
        // number order.
        for (int i = 1; i < 1000; ++i)
            tree.Nodes.Add(n, tvwChild, "", QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0')));
        n.setSorted(true);
    });
    folder.setExpanded(true);
    processEvents();
    EXPECT_EQ(folder.Children(), 1000);
    EXPECT_EQ(tree.model()->rowCount(indexOf(folder)), 1000);
    // Nodes counts from one in the order of adding: root is 1, big is 2, the placeholder 3 and
    // f0001 is 4, so f0999 is 3 + 999 = 1002.
    EXPECT_EQ(tree.Nodes(1002).Text(), QStringLiteral("f0999"));
    EXPECT_EQ(tree.Nodes(1002).Parent(), folder);
}

TEST_F(TreeViewTest, NodeClickComesAfterMouseDownAndBeforeMouseUpWithTheNodeSelected)
{
    form.Show();
    tree.Nodes.Add({}, tvwLast, "", "one");
    Node two = tree.Nodes.Add({}, tvwLast, "", "two");
    // Lets pending layout work run before mouse() reads the row's position.
    processEvents();
    std::vector<QString> log;
    tree.MouseDown.connect([&](int button, int, int, int) { log.push_back(QStringLiteral("down %1").arg(button)); });
    tree.NodeClick.connect([&](Node n) {
        log.push_back("click " + n.Text());
        // The selection must already have moved when the handler runs, since handlers may read
        // SelectedItem instead of their argument.
        EXPECT_EQ(tree.SelectedItem(), n);
    });
    tree.MouseUp.connect([&](int button, int, int, int) { log.push_back(QStringLiteral("up %1").arg(button)); });
    mouse(QEvent::MouseButtonPress, two, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, two, Qt::RightButton);
    EXPECT_EQ(log, (std::vector<QString>{"down 2", "click two", "up 2"}));
}

// A node that a key selects is clicked too, and the click says it came from
// the keys (no release follows it); a press's click does not.
TEST_F(TreeViewTest, ANodeClickTellsWhetherTheKeysMadeIt)
{
    form.Show();
    Node one = tree.Nodes.Add({}, tvwLast, "", "one");
    tree.Nodes.Add({}, tvwLast, "", "two");
    processEvents();
    QStringList clicks;
    // The flag is read inside the handler because it describes the click being reported; after the
    // key's click is over it is false again.
    tree.NodeClick.connect(
        [&](Node n) { clicks << n.Text() + (tree.nodeClickedByKeys() ? " by keys" : " by a press"); });
    mouse(QEvent::MouseButtonPress, one, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, one, Qt::LeftButton);
    // The press left the first node selected, so Down moves to the second and selects it without
    // any mouse event.
    QTest::keyClick(tree.view(), Qt::Key_Down);
    EXPECT_EQ(clicks, QStringList({"one by a press", "two by keys"}));
    EXPECT_FALSE(tree.nodeClickedByKeys());
}

// A press beside a node's text, left in its indentation or right of it, is
// a press on the node; a press on the expand button only opens or closes.
TEST_F(TreeViewTest, APressAnywhereOnARowButTheExpandButtonClicksItsNode)
{
    form.Show();
    Node folder = tree.Nodes.Add({}, tvwLast, "", "folder");
    Node deep = tree.Nodes.Add(folder, tvwChild, "", "deep");
    Node deeper = tree.Nodes.Add(deep, tvwChild, "", "deeper");
    Node leaf = tree.Nodes.Add(folder, tvwChild, "", "leaf");
    // Opens folder and deep, so all four rows are on screen in the order folder, deep, deeper,
    // leaf.
    deeper.EnsureVisible();
    processEvents();
    QStringList clicks;
    tree.NodeClick.connect([&](Node n) {
        clicks << n.Text();
        EXPECT_EQ(tree.SelectedItem(), n);
    });
    QWidget* vp = tree.view()->viewport();
    const int indent = tree.view()->indentation();
    auto rowOf = [&](const Node& n) { return tree.view()->visualRect(indexOf(n)); };
    auto press = [&](QPoint at) {
        QTest::mousePress(vp, Qt::LeftButton, {}, at);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
        processEvents();
    };

    // Makes sure that x = 2 lies well inside the indentation, at least a whole step away from the
    // text, or the first press would prove nothing.
    ASSERT_GT(rowOf(deeper).left(), 2 * indent);
    press(QPoint(2, rowOf(deeper).center().y()));                              // far left
    // Half a step left of the text is where a node with children has its button. A leaf has none,
    // so the press there counts as one on the node.
    press(QPoint(rowOf(leaf).left() - indent / 2, rowOf(leaf).center().y()));  // where a button would be
    press(QPoint(vp->width() - 4, rowOf(deep).center().y()));                  // right of the text
    EXPECT_EQ(clicks, QStringList({"deeper", "leaf", "deep"}));
    EXPECT_EQ(tree.SelectedItem(), deep);

    clicks.clear();
    // The same offset as for the leaf, but deep has a child, so this press hits a real button: it
    // closes the node without a click and leaves the selection alone.
    press(QPoint(rowOf(deep).left() - indent / 2, rowOf(deep).center().y()));  // its expand button
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(deep.Expanded());
    EXPECT_EQ(tree.SelectedItem(), deep);
}

TEST_F(TreeViewTest, HitTestFindsTheNodeOfTheRowAndNothingBelowTheLast)
{
    form.Show();
    tree.Nodes.Add({}, tvwLast, "", "one");
    Node two = tree.Nodes.Add({}, tvwLast, "", "two");
    processEvents();
    const QPoint p = pointOf(two);
    EXPECT_EQ(tree.HitTest(p.x(), p.y()), two);
    // Near the right edge, far from the short text: the whole row counts, not just the label. The
    // pixel position is converted because HitTest takes twips.
    EXPECT_EQ(tree.HitTest(toTwips(tree.view()->width() - 8), p.y()), two);
    // Two rows fill only the top of the tree, so a point just above its lower edge is on no row
    // and gives an empty node.
    EXPECT_FALSE(tree.HitTest(p.x(), tree.Height() - 60));
}

TEST_F(TreeViewTest, DropHighlightShowsAndForgetsARemovedNode)
{
    Node a = tree.Nodes.Add({}, tvwLast, "", "a");
    Node b = tree.Nodes.Add({}, tvwLast, "", "b");
    tree.setDropHighlight(b);
    EXPECT_EQ(tree.DropHighlight(), b);
    // The highlight is visible as a background colour from the model; a node without it gives no
    // background at all.
    EXPECT_TRUE(tree.model()->data(indexOf(b), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(tree.model()->data(indexOf(a), Qt::BackgroundRole).isValid());
    tree.Nodes.Remove(b);
    EXPECT_FALSE(tree.DropHighlight());
    // An empty node clears the highlight, and doing so when none is set is allowed.
    tree.setDropHighlight(Node());
    EXPECT_FALSE(tree.DropHighlight());
}

TEST_F(TreeViewTest, EnsureVisibleExpandsAncestorsWithTheirEvents)
{
    form.Show();
    Node c = tree.Nodes.Add({}, tvwLast, "", "C:");
    Node w = tree.Nodes.Add(c, tvwChild, "", "WINDOWS");
    Node s = tree.Nodes.Add(w, tvwChild, "", "SYSTEM");
    int expands = 0;
    tree.Expand.connect([&](Node) { ++expands; });
    // True says the call had to change something. Only the two ancestors expand, not the node
    // itself, hence two events.
    EXPECT_TRUE(s.EnsureVisible());
    EXPECT_EQ(expands, 2);
    EXPECT_TRUE(c.Expanded() && w.Expanded());
    processEvents();
    // Everything is open and in view by now, so a repeated call reports that it did nothing.
    EXPECT_FALSE(s.EnsureVisible());
}

TEST_F(TreeViewTest, EnsureVisibleCountsARowWiderThanTheTreeAsShownOnceItsHeightIsInView)
{
    form.Show();
    tree.setWidth(900);
    Node top = tree.Nodes.Add({}, tvwLast, "", "C:");
    // 200 wide letters cannot fit into 900 twips. Were the full width required, EnsureVisible
    // would report a change on every call.
    Node wide = tree.Nodes.Add(top, tvwChild, "", QString(200, u'w'));
    EXPECT_TRUE(wide.EnsureVisible());  // opens its parent
    processEvents();
    // Its text never fits across; its row is in view, so nothing is left to do.
    EXPECT_FALSE(wide.EnsureVisible());
}

TEST_F(TreeViewTest, SelectedImageShowsWhileTheNodeIsSelected)
{
    ImageList images(&form, "ImageList1");
    images.Add(Picture::filled(16, 16, Qt::red));
    images.Add(Picture::filled(16, 16, Qt::blue));
    tree.setImageList(&images);
    // Images are numbered from one: 1 is the red picture, added first, and 2 the blue.
    Node n = tree.Nodes.Add({}, tvwLast, "", "folder", 1);
    n.setSelectedImage(2);
    auto shownColour = [&] {
        const QIcon icon = tree.model()->data(indexOf(n), Qt::DecorationRole).value<QIcon>();
        // Compares the middle pixel of the 16 by 16 icon, which is enough to tell the two plain
        // pictures apart.
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    tree.setSelectedItem(n);
    EXPECT_TRUE(n.Selected());
    EXPECT_EQ(shownColour(), QColor(Qt::blue));
}

// One way for a label edit to end, and what the handler and the node should show afterwards.
struct EditCase {
    const char* name;
    bool commit;          // Enter (true) or Esc
    bool handlerCancels;  // AfterLabelEdit sets cancel
    bool afterSeesNull;   // NewString is a null QString
    const char* finalText;
};
// Lets GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class TreeLabelEditTest : public TreeViewTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TreeLabelEditTest, AfterLabelEditDecidesTheText)
{
    const EditCase& c = GetParam();
    form.Show();
    Node n = tree.Nodes.Add({}, tvwLast, "", "新規フォルダ－");
    tree.setSelectedItem(n);
    int before = 0, after = 0;
    // Starts as a text that isn't null, so a handler that never ran can't pass for the null text
    // the Esc case expects.
    QString seen = QStringLiteral("unset");
    tree.BeforeLabelEdit.connect([&](bool& cancel) {
        ++before;
        cancel = false;
    });
    tree.AfterLabelEdit.connect([&](bool& cancel, QString& text) {
        ++after;
        seen = text;
        cancel = c.handlerCancels;
    });
    tree.StartLabelEdit();
    ASSERT_TRUE(tree.isLabelEditing());
    // Stands in for typing. The node's own text changes only if the edit is committed and the
    // handler doesn't cancel.
    tree.setLabelEditText(QStringLiteral("docs"));
    tree.endLabelEdit(c.commit);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // Esc hands the handler a null string, not an empty one, which is how it can tell an abandoned
    // edit from a cleared label.
    EXPECT_EQ(seen.isNull(), c.afterSeesNull);
    if (!c.afterSeesNull) {
        EXPECT_EQ(seen, QStringLiteral("docs"));
    }
    EXPECT_EQ(n.Text(), QString::fromUtf8(c.finalText));
    EXPECT_FALSE(tree.isLabelEditing());
}

// The last argument names each test after its case, so names may hold only letters, digits and
// underscores and must differ.
INSTANTIATE_TEST_SUITE_P(Ends, TreeLabelEditTest,
                         ::testing::Values(EditCase{"enterKeeps", true, false, false, "docs"},
                                           EditCase{"enterCancelled", true, true, false, "新規フォルダ－"},
                                           EditCase{"escape", false, false, true, "新規フォルダ－"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeViewTest, ANodeRemovedWhileEditedEndsTheEditWithoutAnAfterLabelEditInTheMiddleOfTheRemoval)
{
    form.Show();
    Node parent = tree.Nodes.Add({}, tvwLast, "", "parent");
    Node edited = tree.Nodes.Add(parent, tvwChild, "", "新規フォルダ－");
    Node other = tree.Nodes.Add(parent, tvwChild, "", "other");
    // The edited node's row must be showing for its label to be edited in place.
    parent.setExpanded(true);
    tree.setSelectedItem(edited);
    int after = 0;
    // A handler that removes nodes itself, as the main window's does.
    tree.AfterLabelEdit.connect([&](bool& cancel, QString&) {
        ++after;
        cancel = true;
        // If this ran during the removal below, it would remove a node that is already on its way
        // out.
        tree.Nodes.Remove(edited);
    });
    tree.StartLabelEdit();
    ASSERT_TRUE(tree.isLabelEditing());
    tree.Nodes.Remove(edited);
    // Gives an edit end that was put off a chance to run, so the zero count covers late calls as
    // well.
    QCoreApplication::processEvents();
    EXPECT_EQ(after, 0);
    // The handle turns empty with its node, while its sibling's stays valid. Of three nodes,
    // parent and other remain.
    EXPECT_FALSE(edited);
    EXPECT_TRUE(other);
    EXPECT_EQ(tree.Nodes.Count(), 2);
    EXPECT_FALSE(tree.isLabelEditing());
}

TEST_F(TreeViewTest, BeforeLabelEditCanRefuseTheEdit)
{
    form.Show();
    Node n = tree.Nodes.Add({}, tvwLast, "", "C:");
    tree.setSelectedItem(n);
    // Refusal comes before any editor opens, so there is no edit to end afterwards.
    tree.BeforeLabelEdit.connect([](bool& cancel) { cancel = true; });
    tree.StartLabelEdit();
    EXPECT_FALSE(tree.isLabelEditing());
}

TEST_F(TreeViewTest, UnloadEmptiesTheTreeAndTheNextLoadStartsAfresh)
{
    Node n = tree.Nodes.Add({}, tvwLast, "dd1", "root");
    ASSERT_TRUE(form.Unload());
    // Checked before Count, which loads the form again: the old handle is empty through the unload
    // itself.
    EXPECT_FALSE(n);
    EXPECT_EQ(tree.Nodes.Count(), 0);
    // The first load came from adding the node, the second from reading Count.
    EXPECT_EQ(form.loads, 2);  // the count above loaded it again
}

// A deep folder whose row runs past the right edge can be scrolled to and read.
TEST_F(TreeViewTest, ADeepNodeCanBeScrolledIntoViewSideways)
{
    form.Show();
    Node node = tree.Nodes.Add({}, tvwLast, "", "root");
    for (int level = 1; level <= 40; ++level) {
        node = tree.Nodes.Add(node, tvwChild, "", QStringLiteral("level %1 folder").arg(level));
        // Opens the parent just filled, so after the loop the whole chain of 41 nodes is expanded.
        node.EnsureVisible();
    }
    processEvents();
    QTreeView* view = tree.view();
    const QRect deepest = view->visualRect(indexOf(node));
    // The deepest row must really run past the right edge, otherwise the scrolling below would
    // show nothing.
    ASSERT_GT(deepest.right(), view->viewport()->width());
    QScrollBar* bar = view->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    processEvents();
    const QRect scrolled = view->visualRect(indexOf(node));
    // At the far end of the scroll bar both edges of the row lie inside the viewport, so the text
    // can be read from start to end.
    EXPECT_LE(scrolled.right(), view->viewport()->width());
    EXPECT_GE(scrolled.left(), 0);
}

// A click that gives the tree the focus reports focus, press, node click and
// release in that order, even when the focus handler lets window events run
// while the release already waits.
TEST_F(TreeViewTest, AClickThatMovesTheFocusKeepsTheWindowsOrder)
{
    form.Show();
    Node one = tree.Nodes.Add({}, tvwLast, "", "one");
    Node two = tree.Nodes.Add({}, tvwLast, "", "two");
    processEvents();
    QWidget* window = tree.view()->window();
    window->activateWindow();
    // Focus moves are reported only in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    tree.setSelectedItem(one);
    // Takes the focus off the tree, so that the press below has to move it there and raise
    // GotFocus.
    window->setFocus();  // the tree has no focus

    QStringList order;
    tree.GotFocus.connect([&] {
        order << "GotFocus";
        // Runs waiting events in the middle of the press. The release is already queued, so
        // without being held back it would arrive before MouseDown.
        processEvents();
    });
    tree.MouseDown.connect([&](int, int, int, int) { order << "MouseDown"; });
    tree.NodeClick.connect([&](Node n) { order << "NodeClick " + n.Text(); });
    tree.MouseUp.connect([&](int, int, int, int) { order << "MouseUp"; });

    QWidget* vp = tree.view()->viewport();
    const QPoint at = tree.view()->visualRect(indexOf(two)).center();
    // Queued before the press is sent, as when a user lets go quickly. The event must come from
    // new, because Qt's queue deletes it after delivery.
    QCoreApplication::postEvent(
        vp, new QMouseEvent(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {}));
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    // Delivers whatever is still queued, so the release has arrived before the order is compared.
    processEvents();
    EXPECT_EQ(order, QStringList({"GotFocus", "MouseDown", "NodeClick two", "MouseUp"}));
    EXPECT_EQ(tree.SelectedItem(), two);
}
