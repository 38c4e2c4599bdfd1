// Mouse handling of the main window's folder trees.
#include "TreeFormFixture.h"
#include "tests/testkit/DragSteps.h"

#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/SizeTexts.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "tests/testkit/HandPointer.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/RecordingExternalDrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using core::DriveCdRom;
using core::DriveFixed;
using core::DriveRemote;
using core::DriveRemovable;

const QString FormatItem = QStringLiteral("ﾌｫｰﾏｯﾄ(Format.com使用)");

class TreeMouse : public TreeFormFixture {
protected:
    TreeMouse() : TreeFormFixture(QStringLiteral("ACW")) {}
    ~TreeMouse() override
    {
        if (ui::DragManager::instance().isActive())
            ui::DragManager::instance().cancel();
    }

    // A click as the tree reports it: down, node click, up.
    void click(int tree, const ui::Node& node, int button)
    {
        ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
        const QPoint p = pointOf(view, node);
        if (tree == 1) {
            form->TreeView1_MouseDown(button, 0, p.x(), p.y());
            form->TreeView1_NodeClick(node);
            form->TreeView1_MouseUp(button, 0, p.x(), p.y());
        } else {
            form->TreeView2_MouseDown(button, 0, p.x(), p.y());
            form->TreeView2_NodeClick(node);
            form->TreeView2_MouseUp(button, 0, p.x(), p.y());
        }
    }

    ui::Node driveA() const { return form->TreeView1.Nodes(2); }
    ui::Node driveC() const { return form->TreeView1.Nodes(3); }
};

}  // namespace

TEST_F(TreeMouse, AProgramDragStartsPastFifteenTwipsAndCarriesThePressedNode)
{
    drives.build({"C:\\a\\", "C:\\b\\"});
    loadShown();
    open(driveC());
    const ui::Node a = node1("c:［HardDisk]  \\a");
    const QPoint p = pointOf(form->TreeView1, a);
    auto& drag = ui::DragManager::instance();

    form->TreeView1_MouseDown(ui::vbLeftButton, 0, p.x(), p.y());
    form->TreeView1_MouseMove(ui::vbLeftButton, 0, p.x() + 15, p.y() + 15);
    form->TreeView1_MouseMove(ui::vbLeftButton, 0, p.x() - 15, p.y() - 15);
    EXPECT_FALSE(drag.isActive());
    form->TreeView1_MouseMove(0, 0, p.x() + 16, p.y());  // no button held
    EXPECT_FALSE(drag.isActive());

    state.Drag.holdShift();
    state.Drag.armList();
    form->TreeView1_MouseMove(ui::vbLeftButton, 0, p.x() + 16, p.y());
    ASSERT_TRUE(drag.isActive());
    EXPECT_EQ(drag.source(), &form->TreeView1);
    EXPECT_EQ(state.CurrentNode, a);
    EXPECT_EQ(state.CurrentFolderPath, "c:\\a");
    EXPECT_EQ(state.CurrentFolderPrefix, "c:\\a\\");
    EXPECT_EQ(state.CurrentFolderName, "a");
    EXPECT_EQ(form->LastNodeHead, "a");
    EXPECT_TRUE(state.Drag.TreeView1Active());
    EXPECT_FALSE(state.Drag.MoveMode());
    EXPECT_FALSE(state.Drag.FileListItemArmed());
    EXPECT_TRUE(form->TreeView1.DragIcon() == form->PutDrag.DragIcon());
    // The listed folder stays highlighted.
    EXPECT_TRUE(form->ListedNode.Selected());
    drag.cancel();

    // The same from the upper tree, by Y alone.
    form->TreeView2_MouseDown(ui::vbLeftButton, 0, p.x(), p.y());
    form->TreeView2_MouseMove(ui::vbLeftButton, 0, p.x(), p.y() + 16);
    ASSERT_TRUE(drag.isActive());
    EXPECT_EQ(drag.source(), &form->TreeView2);
    EXPECT_TRUE(state.Drag.TreeView2Active());
}

TEST_F(TreeMouse, APressOnEmptySpaceStartsNoDragUntilTheNextPress)
{
    drives.build({"C:\\a\\"});
    loadShown();
    const int below = form->TreeView1.Height() - 30;
    ASSERT_FALSE(form->TreeView1.HitTest(300, below));
    state.Drag.take(DragSource::TreeView1);

    testkit::LogCapture log(QStringLiteral("tavo.*=true"));
    form->TreeView1_MouseDown(ui::vbLeftButton, 0, 300, below);
    form->TreeView1_MouseMove(ui::vbLeftButton, 0, 300, below - 100);
    EXPECT_FALSE(ui::DragManager::instance().isActive());
    // Passed over without a word to the user, but noted in the log.
    ASSERT_EQ(log.of("tavo.main").size(), 1);
    EXPECT_TRUE(log.of("tavo.main")[0].contains("no node under the press"));
    EXPECT_FALSE(state.CurrentNode);
    EXPECT_FALSE(state.Drag.TreeDragArmed());
    EXPECT_FALSE(state.Drag.TreeView1Active());

    // Over a node now, but no new press: still no drag.
    const QPoint c = pointOf(form->TreeView1, driveC());
    form->TreeView1_MouseMove(ui::vbLeftButton, 0, c.x(), c.y());
    EXPECT_FALSE(ui::DragManager::instance().isActive());
    form->TreeView1_MouseUp(ui::vbLeftButton, 0, c.x(), c.y());
    EXPECT_TRUE(state.Drag.TreeDragArmed());
}

TEST_F(TreeMouse, ARightDragHandsTheFolderToOtherProgramsForCopying)
{
    drives.build({"C:\\my folder\\"});
    loadShown();
    open(form->TreeView2.Nodes(3));
    testkit::RecordingExternalDrag out;
    const struct {
        ui::Node node;
        QString program;
    } cases[] = {
        {node2("c:［HardDisk]  \\my folder"), "C:\\my folder"},
        {form->TreeView2.Nodes(3), "C:"},
    };
    for (const auto& c : cases) {
        const QPoint p = pointOf(form->TreeView2, c.node);
        const QString head = form->LastNodeHead = "kept";
        form->TreeView2_MouseDown(ui::vbRightButton, 0, p.x(), p.y());
        form->TreeView2_MouseMove(ui::vbRightButton, 0, p.x(), p.y() - 20);
        EXPECT_EQ(form->LastNodeHead, head);  // a drag out leaves it
        EXPECT_FALSE(state.Drag.TreeView2Active());
        EXPECT_FALSE(ui::DragManager::instance().isActive());
    }
    ASSERT_EQ(out.drags().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(out.drags()[i].source, &form->TreeView2);
        ASSERT_EQ(out.drags()[i].files.size(), 1);
        EXPECT_EQ(out.drags()[i].files[0],
                  QUrl::fromLocalFile(QString::fromStdString(*core::toNative(cases[i].program))));
    }

    QStringList data{"stale"};
    int effects = 0;
    form->TreeView1_OLEStartDrag(data, effects);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(data, QStringList({"c:"}));
}

TEST_F(TreeMouse, ALeftClickListsTheNode)
{
    drives.build({"C:\\a\\", "C:\\f.txt=x"});
    loadShown();
    const ui::Node c2 = form->TreeView2.Nodes(3);
    parkDragAndLetGo(state);
    click(2, c2, ui::vbLeftButton);
    EXPECT_FALSE(state.Drag.DragStocked());
    EXPECT_EQ(state.CurrentNode, c2);
    EXPECT_EQ(form->ListedNode, c2);
    EXPECT_EQ(state.CurrentFolderPath, "c:");
    EXPECT_EQ(state.CurrentFolderName, c2.Text());
    EXPECT_EQ(rows(), QStringList({"a", "f.txt"}));
    EXPECT_EQ(form->LastUsedTree, 2);
    EXPECT_FALSE(state.Drag.TreeView2Active());
    EXPECT_TRUE(state.Drag.TreeDragArmed());
}

// A drive whose root holds a folder the user may not read ("/" with
// "/root" and "/lost+found"): clicks on the drive list it without a word;
// only a click on that folder itself says, naming it, why it stays empty.
TEST_F(TreeMouse, OnlyAClickOnAFolderTheUserMayNotReadNamesIt)
{
    drives.build({"C:\\locked\\inner\\", "C:\\open\\inner\\", "C:\\f.txt=x"});
    core::faults().failOn(core::FsOp::Enumerate, "C:\\locked", core::FsError::AccessDenied);
    loadShown();
    for (int i = 0; i < 2; ++i) {
        click(1, driveC(), ui::vbLeftButton);
        EXPECT_EQ(rows(), QStringList({"locked", "open", "f.txt"}));
    }
    EXPECT_TRUE(noMessagesSinceLoad());
    const ui::Node locked = node1(driveC().Text() + "\\locked");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked.Children(), 0);

    dialogs.expectMsgBox(QStringLiteral("フォルダ情報システムエラーです．\rc:\\locked"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    click(1, locked, ui::vbLeftButton);
    EXPECT_EQ(form->ListView1.ListItems.Count(), 0);
    EXPECT_EQ(state.CurrentFolderPath, "c:\\locked");
    EXPECT_EQ(form->CurrentPath.Caption(), "c:\\locked\\*.*");
    EXPECT_EQ(form->AllFileSize.Caption(), FolderTotalText(0, 0));
    EXPECT_EQ(dialogs.log().size(), messagesAtLoad + 1);
}

TEST_F(TreeMouse, AClickOnAChangeableDriveReReadsIt)
{
    const struct {
        int type;
        bool reread;
    } cases[] = {{DriveRemovable, true}, {DriveRemote, true}, {DriveCdRom, true}, {DriveFixed, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        form.reset();
        drives.setDrive(u'A', c.type);
        drives.build({"A:\\x\\"});
        loadShown();
        form->TreeView1_Expand(driveA());
        drives.build({"A:\\y\\"});
        click(1, driveA(), ui::vbLeftButton);
        EXPECT_EQ(shape(driveA()), c.reread ? QStringList({"x", "y"}) : QStringList({"x"}));
        EXPECT_EQ(rows(), shape(driveA()));
        expectTwinsAlike();
        std::filesystem::remove(drives.native("A:\\y"));
    }
}

TEST_F(TreeMouse, AClickOnAFloppyWithoutADiskEmptiesTheList)
{
    drives.setDrive(u'A', DriveRemovable);
    drives.build({"A:\\x\\", "C:\\d\\", "C:\\f.txt=x"});
    loadShown();
    form->TreeView1_Expand(driveA());
    click(1, driveC(), ui::vbLeftButton);
    ASSERT_EQ(rows(), QStringList({"d", "f.txt"}));
    drives.ejectDisk(u'A');
    click(1, driveA(), ui::vbLeftButton);
    EXPECT_EQ(driveA().Children(), 0);
    EXPECT_EQ(form->ListView1.ListItems.Count(), 0);
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(TreeMouse, ARightClickOpensTheFolderMenuWithFormatOnlyForRemovableDrives)
{
    drives.setDrive(u'A', DriveRemovable);
    drives.build({"A:\\x\\", "C:\\folder\\"});
    loadShown();
    form->TreeView1_Expand(driveC());
    const struct {
        int tree;
        ui::Node node;
        bool format;
    } cases[] = {
        {1, driveA(), true},
        {2, form->TreeView2.Nodes(2), true},
        {1, driveC(), false},
        {2, node2("c:［HardDisk]  \\folder"), false},
    };
    for (const auto& c : cases) {
        popups.expectPopup("mnupopup2", "");
        form->mnuNewInfo.setEnabled(false);  // as the file list leaves it
        click(c.tree, c.node, ui::vbRightButton);
        ASSERT_FALSE(popups.log().empty());
        const QStringList items = popups.log().back().items;
        EXPECT_EQ(items.contains(FormatItem + " >"), c.format) << items.join(" | ").toStdString();
        EXPECT_EQ(items.contains("-"), c.format);
        EXPECT_TRUE(items.contains(QStringLiteral("最新の情報に更新")));
        EXPECT_EQ(form->PopupOrigin, c.tree);
        EXPECT_FALSE(state.Drag.TreeView1Active() || state.Drag.TreeView2Active());
    }
}

TEST_F(TreeMouse, TheMenuStillOpensOnceTheNodeLastAddedIsGone)
{
    drives.build({"C:\\a\\"});
    loadShown();
    form->TreeView1_Expand(driveC());
    const int last = form->Nodd.Index();
    ASSERT_EQ(form->Nodd.Text(), "a");
    form->TreeView1.Nodes.Remove(last);
    form->TreeView2.Nodes.Remove(last);
    ASSERT_FALSE(form->Nodd.isValid());
    popups.expectPopup("mnupopup2", "");
    click(1, driveC(), ui::vbRightButton);
    EXPECT_EQ(popups.log().size(), 1u);
}

TEST_F(TreeMouse, TheMenusRefreshReReadsTheClickedNode)
{
    drives.build({"C:\\a\\"});
    loadShown();
    form->TreeView1_Expand(driveC());
    drives.build({"C:\\b\\c\\"});
    bool activeInHandler = false;
    form->mnuNewInfo.Click.connect([&] { activeInHandler = state.Drag.TreeView2Active(); });
    popups.expectPopup("mnupopup2", QStringLiteral("最新の情報に更新"));
    click(2, form->TreeView2.Nodes(3), ui::vbRightButton);
    EXPECT_TRUE(activeInHandler);
    EXPECT_EQ(shape(driveC()), QStringList({"a", "b(...)"}));
    expectTwinsAlike();
}

TEST_F(TreeMouse, NoMenuOnACdRomDriveOrTheRoot)
{
    drives.setDrive(u'A', DriveCdRom);
    drives.build({"A:\\x\\"});
    loadShown();
    dialogs.expectMsgBox(QStringLiteral("この場所での操作はできません。"), ui::vbOK).withStyle(ui::vbOKOnly);
    click(1, driveA(), ui::vbRightButton);

    // The root as the node in hand (a drag started over it).
    dialogs.expectMsgBox(QStringLiteral("この場所での操作はできません。"), ui::vbOK).withStyle(ui::vbOKOnly);
    state.CurrentNode = form->TreeView1.Nodes(1);
    state.Drag.take(DragSource::TreeView1);
    form->TreeView1_MouseUp(ui::vbRightButton, 0, 0, 0);
    EXPECT_FALSE(state.Drag.TreeView1Active());
    EXPECT_TRUE(popups.log().empty());
}

TEST_F(TreeMouse, AClickOnTheRootIsRefused)
{
    drives.build({"C:\\a\\"});
    loadShown();
    const ui::Node before = state.CurrentNode;
    const QString path = state.CurrentFolderPath;
    for (int tree : {1, 2}) {
        dialogs.expectMsgBox(QStringLiteral("この場所での操作は禁止です。"), ui::vbOK).withStyle(ui::vbOKOnly);
        click(tree, tree == 1 ? form->TreeView1.Nodes(1) : form->TreeView2.Nodes(1), ui::vbLeftButton);
        EXPECT_EQ(state.CurrentNode, before);
        EXPECT_EQ(state.CurrentFolderPath, path);
        EXPECT_FALSE(state.Drag.TreeView1Active() || state.Drag.TreeView2Active());
    }
}

TEST_F(TreeMouse, MovingOverEitherTreeKeepsTheListedNodeSelected)
{
    drives.build({"C:\\a\\"});
    loadShown();
    form->MytxtToolTip.setVisible(true);
    ASSERT_EQ(form->ListedNode, form->TreeView1.Nodes(4));
    form->TreeView1.setSelectedItem(form->TreeView1.Nodes(2));
    form->TreeView2_MouseMove(0, 0, 10, 10);
    EXPECT_TRUE(form->ListedNode.Selected());
    EXPECT_FALSE(form->MytxtToolTip.Visible());
}

TEST_F(TreeMouse, ARealClickOnTheViewListsTheNode)
{
    drives.build({"C:\\a\\", "C:\\f.txt=x"});
    loadShown();
    QTreeView* view = form->TreeView1.view();
    const QRect r = view->visualRect(form->TreeView1.model()->indexOf(driveC().data()));
    QWidget* vp = view->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, r.center(), vp->mapToGlobal(r.center()), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }
    EXPECT_EQ(form->ListedNode, driveC());
    EXPECT_EQ(rows(), QStringList({"a", "f.txt"}));
    EXPECT_EQ(form->LastUsedTree, 1);
}

namespace {

// Clicks through the window system as a person does: the press arrives
// spontaneously (so it moves the focus), and the release already waits in
// the event queue, where a handler that yields during the focus change
// would meet it before the press has been handled.
class TreeClicks : public TreeMouse {
public:
    // The reading of a folder's rows (the pattern "X:\folder\*.*") stands
    // still on its thread until the window has met the release of the click
    // under way: a listing of that folder started by the click yields while
    // the release waits, as a slow disk makes it.
    class ListingHeldUntilRelease : public QObject {
    public:
        explicit ListingHeldUntilRelease(const QString& pattern)
        {
            QCoreApplication::instance()->installEventFilter(this);
            arm(pattern, shared_);
        }
        ~ListingHeldUntilRelease() override
        {
            QCoreApplication::instance()->removeEventFilter(this);
            letGo();
        }
        bool held() const
        {
            std::lock_guard lock(shared_->mutex);
            return shared_->held;
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonRelease)
                letGo();
            return false;
        }

    private:
        struct Shared {
            std::mutex mutex;
            std::condition_variable released;
            bool held = false, letGo = false;
        };
        static void arm(const QString& pattern, const std::shared_ptr<Shared>& s)
        {
            core::faults().onCall(core::FsOp::Enumerate, pattern, [pattern, s] {
                // The trees read sub-folders on the window's thread: only
                // the list's reading thread may stand still.
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                    arm(pattern, s);
                    return;
                }
                std::unique_lock lock(s->mutex);
                s->held = true;
                // Only a safety net: a release that never comes fails the test.
                s->released.wait_for(lock, std::chrono::seconds(30), [&] { return s->letGo; });
            });
        }
        void letGo()
        {
            std::lock_guard lock(shared_->mutex);
            shared_->letGo = true;
            shared_->released.notify_all();
        }
        std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    };

protected:
protected:
    void activate()
    {
        QWidget* window = form->TreeView1.view()->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void userClick(int tree, const ui::Node& node, Qt::MouseButton button = Qt::LeftButton)
    {
        const ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
        userClickAt(tree, view.view()->visualRect(view.model()->indexOf(node.data())).center(), button);
    }
    // At a point of the tree's viewport, in pixels.
    void userClickAt(int tree, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
        testkit::HandPointer::clickWithReleaseQueued(view.view()->viewport(), at, button);
    }
    QWidget* viewport(int tree) const { return (tree == 1 ? form->TreeView1 : form->TreeView2).view()->viewport(); }
    // The middle of a node's row, in its tree's viewport.
    QPoint centerOf(int tree, const ui::Node& node) const
    {
        const ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
        return view.view()->visualRect(view.model()->indexOf(view.Nodes(node.Index()).data())).center();
    }
    testkit::HandPointer hand;
};

}  // namespace

TEST_F(TreeClicks, TheFirstClickIntoTheOtherTreeListsTheClickedNode)
{
    drives.build({"C:\\Case\\upper.txt=x", "C:\\case\\lower.txt=x", "C:\\other\\"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    const QString drive = driveC().Text();

    userClick(1, node1(drive + "\\Case"));
    ASSERT_EQ(state.CurrentFolderPath, "c:\\Case");
    userClick(2, node2(drive + "\\other"));
    ASSERT_EQ(state.CurrentFolderPath, "c:\\other");

    userClick(1, node1(drive + "\\case"));
    EXPECT_EQ(state.CurrentFolderPath, "c:\\case");
    EXPECT_EQ(form->ListedNode, node1(drive + "\\case"));
    EXPECT_EQ(rows(), QStringList({"lower.txt"}));
    EXPECT_EQ(form->CurrentPath.Caption(), "c:\\case\\*.*");
    EXPECT_EQ(form->LastUsedTree, 1);
    // The highlight stays on the clicked node when the pointer moves on.
    form->TreeView1_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(form->TreeView1.SelectedItem(), node1(drive + "\\case"));
}

// What the tree selects is what the list shows, wherever on the row the
// press falls; a drag from there carries the row's folder.
TEST_F(TreeClicks, APressBesideANodesTextListsAndDragsThatNode)
{
    drives.build({"C:\\a\\f.txt=x", "C:\\a\\deep\\g.txt=x", "C:\\b\\"});
    loadShown();
    activate();
    open(driveC());
    const QString drive = driveC().Text();
    open(node1(drive + "\\a"));
    const ui::Node deep = node1(drive + "\\a\\deep");
    userClick(1, node1(drive + "\\b"));
    ASSERT_EQ(state.CurrentFolderPath, "c:\\b");

    QTreeView* view = form->TreeView1.view();
    const QRect row = view->visualRect(form->TreeView1.model()->indexOf(deep.data()));
    const QPoint blank(2, row.center().y());
    ASSERT_LT(blank.x() + view->indentation(), row.left());
    userClickAt(1, blank);
    EXPECT_EQ(form->TreeView1.SelectedItem(), deep);
    EXPECT_EQ(form->ListedNode, deep);
    EXPECT_EQ(state.CurrentFolderPath, "c:\\a\\deep");
    EXPECT_EQ(rows(), QStringList({"g.txt"}));
    EXPECT_EQ(form->LastUsedTree, 1);

    const QPoint at = ui::toTwips(view->viewport()->mapTo(view, blank));
    form->TreeView1_MouseDown(ui::vbLeftButton, 0, at.x(), at.y());
    form->TreeView1_MouseMove(ui::vbLeftButton, 0, at.x() + 30, at.y());
    ASSERT_TRUE(ui::DragManager::instance().isActive());
    EXPECT_EQ(state.CurrentNode, deep);
    EXPECT_EQ(state.Drag.record().node, deep);
}

TEST_F(TreeClicks, TheFirstRightClickIntoTheOtherTreeOpensItsMenu)
{
    drives.build({"C:\\a\\", "C:\\b\\"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    const QString drive = driveC().Text();
    userClick(1, node1(drive + "\\a"));

    popups.expectPopup("mnupopup2", "");
    userClick(2, node2(drive + "\\b"), Qt::RightButton);
    ASSERT_EQ(popups.log().size(), 1u);
    EXPECT_EQ(form->PopupOrigin, 2);
    EXPECT_EQ(state.CurrentFolderPath, "c:\\b");
}

// With the bar between the trees moved down both trees show every folder.
// A click into one tree after a click in the other lists the node clicked,
// either way round, also when reading a folder takes a while and the
// click's release already waits.
TEST_F(TreeClicks, AClickAfterOneInTheOtherTreeListsItsNode)
{
    drives.build({"A:\\target\\", "A:\\x.txt=x", "C:\\dest\\d.txt=d", "C:\\pics\\p.jpg=p"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    const QString c = driveC().Text();
    userClick(1, driveC());
    ASSERT_EQ(rows(), QStringList({"dest", "pics"}));

    const struct {
        int tree;
        ui::Node node;
        QStringList rows;
    } clicks[] = {
        {2, driveA(), {"target", "x.txt"}},
        {1, node1(c + "\\pics"), {"p.jpg"}},
        {2, node1(c + "\\dest"), {"d.txt"}},
    };
    for (const auto& click : clicks) {
        const ui::TreeView& view = click.tree == 1 ? form->TreeView1 : form->TreeView2;
        const ui::Node node = view.Nodes(click.node.Index());
        SCOPED_TRACE(node.FullPath().toStdString());
        // What the tree showed selected before the click, if the list were
        // to follow the focus to it: it is read slowly.
        const ui::Node before = view.SelectedItem();
        ASSERT_TRUE(before);
        ASSERT_NE(before.Index(), node.Index());
        ASSERT_NE(before.Index(), form->ListedNode.Index());
        ListingHeldUntilRelease slow(NodeFolderPath(before.FullPath()) + "*.*");

        userClick(click.tree, node);
        EXPECT_FALSE(slow.held());  // the old selection was never listed on the way
        EXPECT_EQ(form->ListedNode, node);
        EXPECT_EQ(view.SelectedItem(), node);
        EXPECT_EQ(rows(), click.rows);
        EXPECT_EQ(form->LastUsedTree, click.tree);
    }
}

// A press on the other tree's expand button clicks no node: the tree takes
// the focus, and its selection is listed once the button is released.
TEST_F(TreeClicks, APressOnTheOtherTreesExpandButtonListsItsSelection)
{
    drives.build({"A:\\x.txt=x", "C:\\dest\\d.txt=d"});
    loadShown();
    activate();
    const ui::Node upperC = form->TreeView2.Nodes(driveC().Index());
    userClick(2, form->TreeView2.Nodes(driveA().Index()));
    userClick(1, driveC());
    ASSERT_EQ(rows(), QStringList({"dest"}));

    const QRect row = form->TreeView2.view()->visualRect(form->TreeView2.model()->indexOf(upperC.data()));
    userClickAt(2, QPoint(row.left() - form->TreeView2.view()->indentation() / 2, row.center().y()));
    EXPECT_TRUE(upperC.Expanded());
    EXPECT_EQ(form->ListedNode, form->TreeView2.Nodes(driveA().Index()));
    EXPECT_EQ(rows(), QStringList({"x.txt"}));
}

// A folder dragged from the lower tree onto a folder row of the folder
// listed from the upper tree: the press moves the focus, the list keeps
// what it showed, and the folder lands in the row's folder.
TEST_F(TreeClicks, AFolderFromOneTreeDropsOnARowListedFromTheOther)
{
    drives.build({"A:\\target\\", "A:\\x.txt=x", "C:\\dest\\d.txt=d", "C:\\pics\\"});
    loadShown();
    activate();
    open(driveC());
    const ui::Node dest = node1(driveC().Text() + "\\dest");
    userClick(1, driveC());
    userClick(2, form->TreeView2.Nodes(driveA().Index()));
    ASSERT_EQ(rows(), QStringList({"target", "x.txt"}));
    QAbstractItemView* list = form->ListView1.currentView();
    const QPoint targetRow = list->visualRect(list->model()->index(0, 0)).center();

    hand.press(viewport(1), centerOf(1, dest));
    EXPECT_EQ(rows(), QStringList({"target", "x.txt"}));
    hand.moveTo(list->viewport(), targetRow);
    ASSERT_TRUE(ui::DragManager::instance().isActive());
    EXPECT_EQ(state.Drag.record().node, dest);
    EXPECT_EQ(form->ListedNode, form->TreeView2.Nodes(driveA().Index()));
    ASSERT_EQ(form->ListView1.DropHighlight().Text(), "target");
    hand.release();

    EXPECT_EQ(drives.read("A:\\target\\dest\\d.txt"), "d");
    EXPECT_TRUE(drives.exists("C:\\dest\\d.txt"));
    EXPECT_TRUE(noMessagesSinceLoad());
}

// A quick flick: the first move the window reports comes two rows above
// the press, over another folder. The drag carries the pressed folder.
TEST_F(TreeClicks, AFlickCarriesThePressedFolder)
{
    drives.build({"C:\\alpha\\", "C:\\beta\\", "C:\\src\\s.txt=s", "C:\\target\\"});
    loadShown();
    activate();
    open(driveC());
    const QString c = driveC().Text();
    const ui::Node src = node1(c + "\\src");

    hand.press(viewport(1), centerOf(1, src));
    hand.jumpTo(viewport(1), centerOf(1, node1(c + "\\alpha")));
    ASSERT_TRUE(ui::DragManager::instance().isActive());
    EXPECT_EQ(state.Drag.record().node, src);
    EXPECT_EQ(state.CurrentFolderPath, "c:\\src");
    hand.moveTo(viewport(1), centerOf(1, node1(c + "\\target")));
    hand.release();

    EXPECT_EQ(drives.read("C:\\target\\src\\s.txt"), "s");
    EXPECT_FALSE(drives.exists("C:\\target\\alpha"));
    EXPECT_TRUE(drives.exists("C:\\src\\s.txt"));
}

// A new folder named in either tree. A refused name leaves the list on the
// folder it showed before the command; a taken one lists the folder that
// received it, with the new node last among its children in both trees.
// The placeholder is never listed on the way, although the focus goes back
// to the tree when its name editor closes.
TEST_F(TreeClicks, ANewFolderNeverListsItsPlaceholderAndStaysLast)
{
    drives.build({"C:\\a\\a.txt=x", "C:\\b\\zz\\", "C:\\b\\b.txt=x"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    const QString c = driveC().Text();
    const QString placeholder = QStringLiteral("新規フォルダ－");
    const struct {
        const char* label;
        QString name;
        const char* message;
    } cases[] = {
        {"a separator", QStringLiteral("x\\y"), "フォルダが作れませんでした．同名のﾌｫﾙﾀﾞｰがある可能性があります。"},
        {"emptied", QString(""), nullptr},
        {"taken", QStringLiteral("m"), nullptr},
    };
    for (const int tree : {1, 2}) {
        ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.label) + " in TreeView" + std::to_string(tree));
            const ui::Node a = view.Nodes(node1(c + "\\a").Index());
            const ui::Node b = view.Nodes(node1(c + "\\b").Index());
            userClick(tree, a);
            ASSERT_EQ(rows(), QStringList({"a.txt"}));
            const auto placeholderListed = std::make_shared<std::atomic<bool>>(false);
            core::faults().onCall(core::FsOp::Enumerate, NodeFolderPath(b.FullPath()) + placeholder,
                                  [placeholderListed] { *placeholderListed = true; });

            popups.expectPopup("mnupopup2", "新しいファルダの作成");
            userClick(tree, b, Qt::RightButton);
            ASSERT_TRUE(view.isLabelEditing());
            if (k.message)
                dialogs.expectMsgBox(QString::fromUtf8(k.message), ui::vbOK).withIcon(ui::vbCritical);
            const QString name = k.name.isEmpty() ? k.name : k.name + QString::number(tree);
            view.setLabelEditText(name);
            view.endLabelEdit(true);
            core::faults().clear();

            EXPECT_FALSE(*placeholderListed);
            EXPECT_FALSE(find(form->TreeView1, b.FullPath() + "\\" + placeholder));
            expectTwinsAlike();
            if (k.name == u"m") {
                EXPECT_TRUE(drives.exists("C:\\b\\" + name));
                EXPECT_EQ(form->ListedNode.Index(), b.Index());
                EXPECT_EQ(form->CurrentPath.Caption(), "c:\\b\\*.*");
                EXPECT_EQ(view.SelectedItem(), b);
                EXPECT_TRUE(rows().contains(name));
                for (const ui::TreeView* t : {&form->TreeView1, &form->TreeView2}) {
                    ui::Node last = t->Nodes(b.Index()).Child();
                    while (last.Next())
                        last = last.Next();
                    EXPECT_EQ(last.Text(), name);
                }
            } else {
                EXPECT_EQ(form->ListedNode.Index(), a.Index());
                EXPECT_EQ(form->CurrentPath.Caption(), "c:\\a\\*.*");
                EXPECT_EQ(rows(), QStringList({"a.txt"}));
                // Highlighted as before the command.
                EXPECT_EQ(view.SelectedItem(), b);
            }
        }
    }
}

// A right click into the other tree: the focus it gives that tree lists
// the tree's selection at the release, and the menu then acts on the node
// right-clicked.
TEST_F(TreeClicks, ARightClickIntoTheOtherTreeListsItsSelectionAndTheMenuActsOnTheNodeClicked)
{
    drives.build({"A:\\x.txt=x", "C:\\a\\a.txt=a", "C:\\b\\"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    const QString c = driveC().Text();
    const ui::Node upperA = form->TreeView2.Nodes(driveA().Index());
    userClick(2, upperA);
    userClick(1, node1(c + "\\a"));
    ASSERT_EQ(rows(), QStringList({"a.txt"}));

    popups.expectPopup("mnupopup2", "新しいファルダの作成");
    userClick(2, node2(c + "\\b"), Qt::RightButton);
    EXPECT_EQ(form->ListedNode, upperA);
    EXPECT_EQ(rows(), QStringList({"x.txt"}));
    ASSERT_TRUE(form->TreeView2.isLabelEditing());
    form->TreeView2.setLabelEditText("new");
    form->TreeView2.endLabelEdit(true);

    EXPECT_TRUE(drives.exists("C:\\b\\new"));
    EXPECT_FALSE(drives.exists("A:\\new"));
    EXPECT_FALSE(drives.exists("C:\\a\\new"));
    EXPECT_EQ(form->ListedNode.Index(), node1(c + "\\b").Index());
    EXPECT_EQ(rows(), QStringList({"new"}));
    EXPECT_TRUE(noMessagesSinceLoad());
}

// A node selected with the keys is clicked: the Delete key and the pop-up
// menu's commands act on the node highlighted, in either tree.
TEST_F(TreeClicks, TheKeysSelectTheNodeThatTheDeleteKeyAndTheMenuActOn)
{
    drives.build({"C:\\d1\\f.txt=1", "C:\\d2\\", "C:\\d3\\", "C:\\d4\\", "C:\\d5\\", "C:\\d6\\"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    const QString c = driveC().Text();
    for (const int tree : {1, 2}) {
        ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(std::string(byMenu ? "the menu" : "the Delete key") + " in TreeView" + std::to_string(tree));
            userClick(tree, view.Nodes(node1(c + "\\d1").Index()));
            ASSERT_EQ(rows(), QStringList({"f.txt"}));
            QTest::keyClick(view.view(), Qt::Key_Down);
            const ui::Node highlighted = view.SelectedItem();
            ASSERT_TRUE(highlighted);
            const QString name = highlighted.Text();
            ASSERT_TRUE(name.startsWith(u'd') && name != u"d1") << name.toStdString();
            EXPECT_EQ(state.CurrentNode, highlighted);
            EXPECT_TRUE(tree == 1 ? state.Drag.TreeView1Active() : state.Drag.TreeView2Active());
            // The list follows the next release, not the keys.
            EXPECT_EQ(rows(), QStringList({"f.txt"}));

            if (byMenu) {
                // The pop-up of the space below the nodes.
                const QPoint below(20, viewport(tree)->height() - 4);
                ASSERT_FALSE(view.view()->indexAt(below).isValid());
                popups.expectPopup("mnupopup2", "mnuRMDir");
                userClickAt(tree, below, Qt::RightButton);
            } else {
                QTest::keyClick(view.view(), Qt::Key_Delete);
            }

            EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\" + name));
            EXPECT_FALSE(drives.exists("C:\\" + name));
            EXPECT_EQ(drives.read("C:\\d1\\f.txt"), "1");
        }
    }
    EXPECT_TRUE(noMessagesSinceLoad());
}

// After the keys chose a node, the pointer's moves over either tree or over
// the list keep the highlight on that node: it is the one that the Delete
// key and the pop-up menu of the space below the nodes act on.
namespace {

enum class Over { ItsTree, OtherTree, FileList };
enum class Command { DeleteKey, Menu };
using KeysThenPointerCase = std::tuple<int, Over, Command>;

const char* nameOf(Over over)
{
    switch (over) {
    case Over::ItsTree: return "OverItsTree";
    case Over::OtherTree: return "OverTheOtherTree";
    case Over::FileList: return "OverTheList";
    }
    return "?";
}
const char* nameOf(Command command) { return command == Command::DeleteKey ? "TheDeleteKey" : "TheMenu"; }
void PrintTo(Over over, std::ostream* os) { *os << nameOf(over); }
void PrintTo(Command command, std::ostream* os) { *os << nameOf(command); }

class KeysThenPointer : public TreeClicks, public ::testing::WithParamInterface<KeysThenPointerCase> {
protected:
    QWidget* widgetUnder(int keysTree, Over over) const
    {
        if (over == Over::FileList)
            return form->ListView1.currentView()->viewport();
        return viewport(over == Over::ItsTree ? keysTree : 3 - keysTree);
    }
    // The upper tree shows little of itself until the bar between the trees
    // is dragged down: room for its rows and some space below them.
    void showAllRowsOf(int tree)
    {
        if (tree != 2)
            return;
        QWidget* bar = form->TreeViewSeparatorLine.widget();
        const int shown =
            viewport(1)->mapTo(bar->window(), QPoint()).y() - viewport(2)->mapTo(bar->window(), QPoint()).y();
        const int wanted = belowTheLastRow(2).y() + 20;
        hand.press(bar, QPoint(20, 1));
        hand.moveTo(bar, QPoint(20, 1 + wanted - shown));
        hand.release();
        ASSERT_FALSE(form->TreeSeparatorDragging);
    }
    // Just below the last row shown: a tree's lower part may lie under
    // another control.
    QPoint belowTheLastRow(int tree) const
    {
        const QTreeView* view = (tree == 1 ? form->TreeView1 : form->TreeView2).view();
        QModelIndex last = view->indexAt(QPoint(20, 1));
        for (QModelIndex next = last; next.isValid(); next = view->indexBelow(next))
            last = next;
        return QPoint(20, view->visualRect(last).bottom() + 4);
    }
};

}  // namespace

TEST_P(KeysThenPointer, TheHighlightStaysOnTheNodeTheKeysChoseAndTheCommandActsOnIt)
{
    const auto [tree, over, command] = GetParam();
    drives.build({"C:\\d1\\f.txt=1", "C:\\d2\\", "C:\\d3\\", "C:\\d4\\"});
    loadShown();
    activate();
    open(driveC());
    open(form->TreeView2.Nodes(driveC().Index()));
    showAllRowsOf(tree);
    const QString c = driveC().Text();
    ui::TreeView& view = tree == 1 ? form->TreeView1 : form->TreeView2;
    userClick(tree, view.Nodes(node1(c + "\\d1").Index()));
    ASSERT_EQ(rows(), QStringList({"f.txt"}));
    QTest::keyClick(view.view(), Qt::Key_Down);
    const ui::Node chosen = view.SelectedItem();
    ASSERT_EQ(chosen.Text(), "d2");
    ASSERT_EQ(state.CurrentNode, chosen);

    // The hand crosses the top of the widget, where no other control covers it.
    QWidget* under = widgetUnder(tree, over);
    const QPoint from(4, 4), to(under->width() / 2, 40);
    for (const QPoint p : {from, to})
        ASSERT_EQ(QApplication::widgetAt(under->mapToGlobal(p)), under);
    hand.jumpTo(under, from);
    hand.moveTo(under, to);
    EXPECT_EQ(view.SelectedItem(), chosen);
    EXPECT_EQ(form->ListedNode.Text(), "d1");  // the list follows the next release, not the keys

    if (command == Command::Menu) {
        // The pop-up of the space below the nodes.
        const QPoint below = belowTheLastRow(tree);
        ASSERT_FALSE(view.view()->indexAt(below).isValid());
        ASSERT_EQ(QApplication::widgetAt(viewport(tree)->mapToGlobal(below)), viewport(tree));
        popups.expectPopup("mnupopup2", "mnuRMDir");
        hand.press(viewport(tree), below, {}, Qt::RightButton);
        EXPECT_EQ(view.SelectedItem(), chosen);
        hand.release();
    } else {
        QTest::keyClick(view.view(), Qt::Key_Delete);
    }

    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\d2"));
    EXPECT_FALSE(drives.exists("C:\\d2"));
    EXPECT_EQ(drives.read("C:\\d1\\f.txt"), "1");
    EXPECT_TRUE(noMessagesSinceLoad());
}

std::string caseName(const ::testing::TestParamInfo<KeysThenPointerCase>& info)
{
    return "KeysInTree" + std::to_string(std::get<0>(info.param)) + nameOf(std::get<1>(info.param))
           + nameOf(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Trees, KeysThenPointer,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(Over::ItsTree, Over::OtherTree, Over::FileList),
                                            ::testing::Values(Command::DeleteKey, Command::Menu)),
                         caseName);

// After a click on a removable drive that lists nothing, the status frame
// describes that drive, not the folder listed before.
TEST_F(TreeMouse, TheStatusFrameDescribesAnEmptyOrMissingRemovableDrive)
{
    for (const bool ejected : {false, true}) {
        SCOPED_TRACE(ejected ? "no disk" : "empty disk");
        form.reset();
        drives.setDrive(u'A', DriveRemovable);
        drives.build({"C:\\d\\", "C:\\f.txt=xyz"});
        if (ejected)
            drives.build({"A:\\x\\"});
        loadShown();
        click(1, driveC(), ui::vbLeftButton);
        ASSERT_EQ(form->CurrentPath.Caption(), "c:\\*.*");
        ASSERT_EQ(form->AllFileSize.Caption(), FolderTotalText(3, 1));
        if (ejected) {
            form->TreeView1_Expand(driveA());
            drives.ejectDisk(u'A');
        }
        click(1, driveA(), ui::vbLeftButton);
        EXPECT_EQ(form->ListView1.ListItems.Count(), 0);
        EXPECT_EQ(form->CurrentPath.Caption(), "a:\\*.*");
        EXPECT_EQ(form->AllFileSize.Caption(), FolderTotalText(0, 0));
        if (ejected) {
            EXPECT_EQ(form->DriveVolume.Caption(), DriveVolumeText(0));
        }
        EXPECT_TRUE(noMessagesSinceLoad());
    }
}
