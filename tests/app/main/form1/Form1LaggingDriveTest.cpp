// The main window over a drive E: that answers late or not at all (a slow
// link, a share that stopped answering): the start-up, a click on E:'s node,
// a listing of E: and the free space never hold the window. Each test holds
// E: (or slows it) for its whole length, so nothing passes by E: answering.
#include "ListDragFixture.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/windows/Form4.h"
#include "app/state/OperationGuard.h"

#include "platform/core/DriveLanes.h"
#include "platform/core/FaultInjector.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/TreeModel.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/HandPointer.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"

#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class LaggingE : public MainWindowTest {
protected:
    // The start-up waits for no drive but as a program does.
    LaggingE() : MainWindowTest(QStringLiteral("C")) { form.startUpProbeWait = Form1::DefaultStartUpProbeWait; }
    void SetUp() override
    {
        TAVO_REQUIRE_LAGGING(share);
        core::setNotReadyAfter(60s);
    }
    void TearDown() override { core::setNotReadyAfter(2000ms); }

    // Files and folders straight into E:'s backing folder, without delay.
    void buildOnE(const std::string& folder, int files, const std::vector<std::string>& subFolders = {})
    {
        const fs::path at = fs::path(share.backing()) / folder;
        fs::create_directories(at);
        for (const std::string& sub : subFolders)
            fs::create_directories(at / sub);
        for (int i = 0; i < files; ++i)
            std::ofstream(at / ("file" + std::to_string(i) + ".txt")) << "x";
    }

    // E: holds every request from the nth check of op on path on; held says
    // whether it came to that.
    void holdEFrom(core::FsOp op, const QString& path, std::atomic<bool>& held, int nth = 1)
    {
        core::faults().onCall(
            op, path,
            [this, &held] {
                if (!held.exchange(true))
                    share.hold();
            },
            nth);
    }

    // A row of E:'s trash dragged from the trash window and dropped on node.
    void dropTrashRowOn(const QString& name, bool folder, const ui::Node& node)
    {
        DragRecord trashRow;
        trashRow.source = DragSource::Trash;
        trashRow.rows.append({name, folder, {}, QStringLiteral("e: [SHARE]")});
        state.Drag.armRows(DragSource::Trash);
        state.Drag.start(trashRow);
        form.TreeView1.setDropHighlight(node);
        form.TreeView1_DragDrop(nullptr, 0, 0);
    }

    // Started over a healthy E:, shown, with E:'s root read.
    void startShown()
    {
        start();
        form.Show();
        form.TreeView2.setHeight(form.TreeView1.Height());
        QCoreApplication::processEvents();
        form.TreeView1_Expand(driveNode(u'E'));
        QCoreApplication::processEvents();
    }

    QPoint centerOf(const ui::Node& node) const
    {
        return form.TreeView1.view()->visualRect(form.TreeView1.model()->indexOf(node.data())).center();
    }
    QWidget* treeRows() const { return form.TreeView1.view()->viewport(); }

    // Runs the events until done says so, for as long as a hang would take to show.
    template <class Done>
    void runEventsUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    testkit::LaggingDrive share{u'E'};
    testkit::HandPointer hand;
};

TEST_F(LaggingE, TheStartUpShowsTheWindowAndEGetsItsMarkWhenItsProbeAnswers)
{
    buildOnE("dir", 1);
    placeWindowsDirectory(u'C');
    expectSettingsMessageIfMissing(dialogs);
    share.hold();
    testkit::ReleaseIfStuck watch(share);

    form.Load();

    EXPECT_FALSE(watch.fired()) << "the start-up waited for E:";
    const ui::Node e = driveNode(u'E');
    ASSERT_TRUE(e);
    EXPECT_EQ(e.Children(), 0);
    EXPECT_TRUE(form.startUpProbesPending());
    EXPECT_GT(driveNode(u'C').Children(), 0);  // the healthy drive is read
    watch.stop();

    share.release();
    runEventsUntil([&] { return !form.startUpProbesPending(); });
    EXPECT_EQ(e.Children(), 1);
    EXPECT_EQ(form.TreeView2.Nodes(e.Index()).Children(), 1);
}

// A removable drive (a USB disk) that stops answering: the window is made
// and started all the same, the drive shown as one without a disk.
TEST_F(LaggingE, AHeldRemovableDriveLetsTheWindowBeMadeAndStarted)
{
    testkit::LaggingDrive usb(u'F', core::DriveRemovable, QStringLiteral("USB"));
    TAVO_REQUIRE_LAGGING(usb);
    core::setNotReadyAfter(200ms);
    placeWindowsDirectory(u'C');
    expectSettingsMessageIfMissing(dialogs);
    usb.hold();
    testkit::ReleaseIfStuck watch(usb);

    AppState otherState;
    Form1 window(otherState);
    window.startUpProbeWait = Form1::DefaultStartUpProbeWait;
    window.Load();

    EXPECT_FALSE(watch.fired()) << "the window waited for F:";
    QStringList entries;
    for (int i = 0; i < window.Drive1.ListCount(); ++i)
        entries.append(window.Drive1.List(i));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("c:"), QStringLiteral("e: [SHARE]"), QStringLiteral("f:")}));
    EXPECT_EQ(window.TreeView1.Nodes(4).Text(), QStringLiteral("f:［RemovalDisk］"));
    EXPECT_EQ(window.TreeView1.Nodes(4).Children(), 0);
    watch.stop();
    usb.release();
}

TEST_F(LaggingE, AClickOnCWhileEHoldsTheClickOnEListsC)
{
    buildOnE("dir", 0, {"sub"});
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node e = driveNode(u'E');
    const ui::Node c = driveNode(u'C');
    share.hold();
    testkit::ReleaseIfStuck watch(share);

    // The click on c: comes while the click on e: waits for E:.
    bool clickedC = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!clickedC && ui::drivesWaitedFor() > 0) {
            clickedC = true;
            hand.click(treeRows(), centerOf(c));
        }
    });
    look.start(1);
    hand.click(treeRows(), centerOf(e));
    runEventsUntil([&] { return form.ListedNode == c || watch.fired(); });
    look.stop();

    EXPECT_FALSE(watch.fired()) << "the click on e: waited for E:";
    EXPECT_EQ(form.ListedNode, c);
    EXPECT_TRUE(row(QStringLiteral("c.txt")));
    // The click on e: was given up: its node stands as it was.
    EXPECT_EQ(e.Children(), 1);
    EXPECT_TRUE(noMessagesSinceStart());
}

TEST_F(LaggingE, ASlowListingShowsRowsBeforeItsEnd)
{
    buildOnE("slow", 300);
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node slow = child(driveNode(u'E'), QStringLiteral("slow"));
    ASSERT_TRUE(slow);
    share.setDelay(20ms);

    // Once rows show while the listing goes on, E: stops answering and a
    // click elsewhere ends the listing.
    bool listing = true;
    int rowsWhileListing = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!listing || rowsWhileListing > 0 || form.ListView1.ListItems.Count() == 0)
            return;
        rowsWhileListing = form.ListView1.ListItems.Count();
        share.hold();
        state.CurrentNode = driveNode(u'C');
        form.listOnUserClick();
    });
    look.start(1);
    testkit::ReleaseIfStuck watch(share, 60s);
    state.CurrentNode = slow;
    form.listOnUserClick();
    listing = false;
    look.stop();

    EXPECT_GT(rowsWhileListing, 0);
    EXPECT_LT(rowsWhileListing, 300);
    EXPECT_FALSE(watch.fired());
    EXPECT_EQ(form.ListedNode, driveNode(u'C'));
    EXPECT_TRUE(row(QStringLiteral("c.txt")));
    watch.stop();
    share.release();
}

TEST_F(LaggingE, LeavingAListingThatEHoldsReturnsAtOnce)
{
    buildOnE("dir", 300, {"sub"});
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node dir = child(driveNode(u'E'), QStringLiteral("dir"));
    ASSERT_TRUE(dir);
    share.setDelay(5ms);

    // The folder row is there: the file rows are being read. E: stops
    // answering, and a click elsewhere leaves the listing.
    std::optional<testkit::ReleaseIfStuck> watch;
    bool left = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (left || !row(QStringLiteral("sub")))
            return;
        left = true;
        share.hold();
        share.waitUntilHeld(1);
        watch.emplace(share);
        state.CurrentNode = driveNode(u'C');
        form.listOnUserClick();
    });
    look.start(1);
    state.CurrentNode = dir;
    form.listOnUserClick();
    look.stop();

    ASSERT_TRUE(left);
    EXPECT_FALSE(watch->fired()) << "leaving the listing waited for E:";
    EXPECT_EQ(form.ListedNode, driveNode(u'C'));
    EXPECT_TRUE(row(QStringLiteral("c.txt")));
    watch->stop();
    share.release();
}

// E: answers for its free space, then stops answering as the listing
// opens the folder: the listing never gets a first answer.
TEST_F(LaggingE, AListingWithoutAFirstAnswerShowsTheFolderNotReady)
{
    buildOnE("dir", 2);
    startShown();
    const ui::Node dir = child(driveNode(u'E'), QStringLiteral("dir"));
    ASSERT_TRUE(dir);
    core::setNotReadyAfter(200ms);
    // On the listing's thread, just before it opens the folder.
    std::atomic<bool> held{false};
    core::faults().onCall(core::FsOp::Enumerate, QStringLiteral("E:\\dir"), [&] {
        share.hold();
        held = true;
    });
    testkit::ReleaseIfStuck watch(share);
    dialogs
        .expectMsgBox(QStringLiteral("指定されたフォルダ dir を開くのに失敗しました．\r念のために，e: "
                                     "ドライブで情報の更新を行って下さい"),
                      ui::vbOK)
        .withStyle(ui::vbCritical);

    list(dir);

    EXPECT_FALSE(watch.fired()) << "the listing waited for E:";
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    EXPECT_EQ(form.DriveVolume.Caption(), QStringLiteral("0MB"));
    watch.stop();
    // One command at a time: the hold is in force before it is let go.
    while (!held)
        std::this_thread::sleep_for(1ms);
    share.release();
}

// Where the user goes into E: while it stops answering, and what the window
// shows once E: counts as not ready.
struct NotReadyCase {
    const char* name;
    const char* folder;   // the E: folder gone into, "" for the drive root
    const char* message;  // "" for none
    int style;
};

class NotReadyE : public LaggingE, public ::testing::WithParamInterface<NotReadyCase> {
protected:
    void goInto(const NotReadyCase& c)
    {
        const QString folder = QString::fromUtf8(c.folder);
        if (std::string_view(c.name) == "warpPath") {
            form.JumpToPath(QStringLiteral("e:\\") + folder + u'\\');
        } else if (std::string_view(c.name) == "nodeClick") {
            hand.click(treeRows(), centerOf(driveNode(u'E')));
        } else {
            state.CurrentNode = folder.isEmpty() ? driveNode(u'E') : child(driveNode(u'E'), folder);
            form.DrawListView1();
        }
    }
};

TEST_P(NotReadyE, TheWindowShowsADriveWithoutADisk)
{
    const NotReadyCase& c = GetParam();
    buildOnE("dir", 2, {"sub"});
    startShown();
    child(driveNode(u'E'), QStringLiteral("dir"));
    core::setNotReadyAfter(200ms);
    if (*c.message)
        dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbOK).withStyle(c.style);
    share.hold();
    testkit::ReleaseIfStuck watch(share);

    goInto(c);
    QCoreApplication::processEvents();

    EXPECT_FALSE(watch.fired()) << "the window waited for E:";
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    EXPECT_EQ(form.DriveVolume.Caption(), QStringLiteral("0MB"));
    if (!*c.message) {
        EXPECT_TRUE(noMessagesSinceStart());
    }
    if (std::string_view(c.name) == "nodeClick") {
        EXPECT_EQ(driveNode(u'E').Children(), 0);  // no expand mark
    }
    watch.stop();
    share.release();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NotReadyE,
    ::testing::Values(
        NotReadyCase{
            "folderNode", "dir",
            "指定されたフォルダ dir を開くのに失敗しました．\r念のために，e: ドライブで情報の更新を行って下さい",
            ui::vbCritical},
        NotReadyCase{"driveRoot", "", "指定されたドライブ [e:\\] の準備が出来ていません．", ui::vbOKOnly},
        NotReadyCase{
            "warpPath", "dir",
            "指定されたフォルダ dir を開くのに失敗しました．\r念のために，e: ドライブで情報の更新を行って下さい",
            ui::vbCritical},
        NotReadyCase{"nodeClick", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder restored from E:'s trash onto E:\dst, E: stopping as the restored
// folder is probed for sub-folders: the drop ends without waiting for E:,
// and the folder's node comes without an expand mark.
TEST_F(LaggingE, AFolderRestoredFromTheTrashShowsWithoutAMarkWhenItsProbeGetsNoAnswer)
{
    buildOnE("TRASHQVL/old", 0, {"inner"});
    buildOnE("dst", 0);
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node dst = child(driveNode(u'E'), QStringLiteral("dst"));
    ASSERT_TRUE(dst);
    list(driveNode(u'C'));
    core::setNotReadyAfter(200ms);
    std::atomic<bool> held{false};
    holdEFrom(core::FsOp::Enumerate, QStringLiteral("E:\\dst\\old"), held);
    testkit::ReleaseIfStuck watch(share, 5s);

    dropTrashRowOn(QStringLiteral("old"), true, dst);

    EXPECT_TRUE(held) << "E: was never held";
    EXPECT_FALSE(watch.fired()) << "the restore waited for E:";
    EXPECT_TRUE(fs::is_directory(fs::path(share.backing()) / "dst" / "old" / "inner"));
    const ui::Node old = dst.Child();
    ASSERT_TRUE(old);
    EXPECT_EQ(old.Text(), QStringLiteral("old"));
    EXPECT_EQ(old.Children(), 0);
    EXPECT_EQ(form.TreeView2.Nodes(old.Index()).Children(), 0);
    EXPECT_FALSE(state.Drag.DragFromTrash());
    EXPECT_TRUE(row(QStringLiteral("c.txt")));
    watch.stop();
    share.release();
    testkit::waitUntilLaneIdle(u'E');
}

// A file restored from E:'s trash onto E:\dst, E: stopping at the move: the
// progress window's cancel ends the drop without waiting for E:, and
// without the restore's failure message.
TEST_F(LaggingE, ARestoreHeldAtItsMoveEndsOnCancel)
{
    buildOnE("TRASHQVL", 1);
    buildOnE("dst", 0);
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node dst = child(driveNode(u'E'), QStringLiteral("dst"));
    ASSERT_TRUE(dst);
    list(driveNode(u'C'));
    core::setNotReadyAfter(200ms);
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    std::atomic<bool> held{false};
    holdEFrom(core::FsOp::Move, QStringLiteral("E:\\TRASHQVL\\file0.txt"), held);
    QTimer cancelOnceHeld;
    QObject::connect(&cancelOnceHeld, &QTimer::timeout, [&] {
        if (!held)
            return;
        cancelOnceHeld.stop();
        form.Form4.DedEnd_Click();
    });
    cancelOnceHeld.start(1);
    testkit::ReleaseIfStuck watch(share, 5s);

    dropTrashRowOn(QStringLiteral("file0.txt"), false, dst);

    EXPECT_TRUE(held) << "E: was never held";
    EXPECT_FALSE(watch.fired()) << "the restore waited for E:";
    EXPECT_FALSE(OperationGuard::busy(state));
    EXPECT_FALSE(state.Drag.DragFromTrash());
    // The cancel's question alone.
    ASSERT_EQ(dialogs.log().size(), messagesAtStart + 1);
    EXPECT_EQ(dialogs.log().back().text, QStringLiteral("処理を中断してもよろしいのですね！？"));
    EXPECT_TRUE(row(QStringLiteral("c.txt")));
    watch.stop();
    share.release();
    fileops::waitForOperationThreadsToEnd();
    testkit::waitUntilLaneIdle(u'E');
}

// A re-read of an E: node in place (as the trash window asks after an
// emptying that failed) while E: stops answering: the window goes on, and
// the node shows as a click on it shows it, without an expand mark.
struct RereadCase {
    const char* name;
    const char* listed;  // the folder listed: an E: folder below the node, or "" for C:
};

class RereadInPlace : public LaggingE, public ::testing::WithParamInterface<RereadCase> {};

TEST_P(RereadInPlace, TheNodeShowsNotReadyAndTheWindowGoesOn)
{
    const RereadCase& c = GetParam();
    buildOnE("dir", 1, {"sub"});
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node dir = child(driveNode(u'E'), QStringLiteral("dir"));
    ASSERT_TRUE(dir);
    const bool listedOnE = *c.listed;
    list(listedOnE ? child(dir, QString::fromUtf8(c.listed)) : driveNode(u'C'));
    core::setNotReadyAfter(200ms);
    share.hold();
    testkit::ReleaseIfStuck watch(share, 5s);

    form.rereadNodeInPlace(dir);

    EXPECT_FALSE(watch.fired()) << "the re-read waited for E:";
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir.Children(), 0);
    EXPECT_EQ(form.TreeView2.Nodes(dir.Index()).Children(), 0);
    EXPECT_TRUE(noMessagesSinceStart());
    if (listedOnE) {
        // The listed folder's node went with the children.
        EXPECT_EQ(form.ListedNode, dir);
        EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
        EXPECT_EQ(form.DriveVolume.Caption(), QStringLiteral("0MB"));
    } else {
        EXPECT_EQ(form.ListedNode, driveNode(u'C'));
        EXPECT_TRUE(row(QStringLiteral("c.txt")));
    }
    watch.stop();
    share.release();
    testkit::waitUntilLaneIdle(u'E');
}

INSTANTIATE_TEST_SUITE_P(Listing, RereadInPlace,
                         ::testing::Values(RereadCase{"listedElsewhere", ""}, RereadCase{"listedBelow", "sub"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The listed folder lies two levels below the node: on the way down to it,
// E: stops answering as the folder between is read. The window goes on and
// lists that folder as one that did not answer.
TEST_F(LaggingE, ARereadInPlaceThatStopsOnTheWayToTheListedFolderListsItNotReady)
{
    buildOnE("dir/sub/deep", 0);
    drives.build({QStringLiteral("C:\\c.txt=x")});
    startShown();
    const ui::Node dir = child(driveNode(u'E'), QStringLiteral("dir"));
    ASSERT_TRUE(dir);
    const ui::Node deep = child(child(dir, QStringLiteral("sub")), QStringLiteral("deep"));
    ASSERT_TRUE(deep);
    list(deep);
    core::setNotReadyAfter(200ms);
    // The first look into sub is the re-read's probe of it; the second, the
    // reading of its sub-folders on the way down.
    std::atomic<bool> held{false};
    holdEFrom(core::FsOp::Enumerate, QStringLiteral("E:\\dir\\sub"), held, 2);
    testkit::ReleaseIfStuck watch(share, 5s);

    form.rereadNodeInPlace(dir);

    EXPECT_TRUE(held) << "E: was never held";
    EXPECT_FALSE(watch.fired()) << "the re-read waited for E:";
    ASSERT_TRUE(dir);
    const ui::Node sub = dir.Child();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub.Text(), QStringLiteral("sub"));
    EXPECT_EQ(sub.Children(), 0);
    EXPECT_EQ(form.ListedNode, sub);
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    EXPECT_EQ(form.DriveVolume.Caption(), QStringLiteral("0MB"));
    EXPECT_TRUE(noMessagesSinceStart());
    watch.stop();
    share.release();
    testkit::waitUntilLaneIdle(u'E');
}

// A folder of C: dropped onto E:\dst, its copy cancelled: E: stops
// answering once the copy has stopped, at the drop's first look at what it
// left there (the copied folder's look, or its re-read). The drop ends
// without waiting for E:, and E:\dst shows as a folder that did not answer.
struct StoppedCopyCase {
    const char* name;
    core::FsOp op;  // the first call on E:\dst\src after the cancel, which holds E:
};

class StoppedCopyOntoE : public ListDragTest, public ::testing::WithParamInterface<StoppedCopyCase> {
protected:
    void TearDown() override { core::setNotReadyAfter(2000ms); }

    testkit::LaggingDrive share{u'E'};
};

TEST_P(StoppedCopyOntoE, TheDropEndsAndTheTargetShowsNotReady)
{
    TAVO_REQUIRE_LAGGING(share);
    fs::create_directories(fs::path(share.backing()) / "dst" / "old");
    QStringList files;
    for (int i = 0; i < 100; ++i)
        files << QStringLiteral("C:\\work\\src\\f%1.txt=x").arg(i);
    drives.build(files);
    start();
    form.Show();
    form.ListView1.setView(ui::lvwReport);
    const ui::Node dst = child(driveNode(u'E'), QStringLiteral("dst"));
    ASSERT_TRUE(dst);
    list(child(driveNode(u'C'), QStringLiteral("work")));
    QCoreApplication::processEvents();
    dragRows({QStringLiteral("src")});
    core::setNotReadyAfter(200ms);

    // The progress window's cancel, once the copy has begun: E: answers
    // slowly, so that the copy is far from its end.
    share.setDelay(2ms);
    std::atomic<bool> cancelled{false};
    std::atomic<bool> held{false};
    const fs::path copied = fs::path(share.backing()) / "dst" / "src";
    for (int k = 1; k <= 200; ++k)
        dialogs.atYield(dialogs.yieldCount() + k, [&] {
            if (!cancelled && fs::exists(copied) && !fs::is_empty(copied)) {
                cancelled = true;
                form.Form4.DedEnd.setValue(true);
            }
        });
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    core::faults().onCall(GetParam().op, QStringLiteral("E:\\dst\\src"), [&] {
        if (cancelled && !held.exchange(true))
            share.hold();
    });
    testkit::ReleaseIfStuck watch(share, 5s);

    drag.moveTo(form.TreeView1, 30, 30);
    form.TreeView1.setDropHighlight(dst);
    drag.drop();

    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(held) << "E: was never held";
    EXPECT_FALSE(watch.fired()) << "the drop waited for E:";
    ASSERT_TRUE(dst);
    EXPECT_EQ(dst.Children(), 0);
    EXPECT_EQ(form.TreeView2.Nodes(dst.Index()).Children(), 0);
    EXPECT_FALSE(OperationGuard::busy(state));
    EXPECT_TRUE(row(QStringLiteral("src")));
    watch.stop();
    share.release();
    testkit::waitUntilLaneIdle(u'E');
}

INSTANTIATE_TEST_SUITE_P(HeldAt, StoppedCopyOntoE,
                         ::testing::Values(StoppedCopyCase{"copiedFolderLook", core::FsOp::Stat},
                                           StoppedCopyCase{"copiedFolderReread", core::FsOp::Enumerate}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
