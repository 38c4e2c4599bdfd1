// Deleting from E: while E: is a share that stops answering: a lagging
// drive held for the whole test (or from the call under test on), so that
// nothing passes by E: answering.
#include "MainWindowFixture.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/windows/Form4.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TreeModel.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"

#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

class DeleteOnAHeldDrive : public MainWindowTest {
protected:
    DeleteOnAHeldDrive()
    {
        drives.build({"C:\\c.txt=c", "D:\\d.txt=d"});
        std::filesystem::create_directories(share.backing() + "/docs");
        std::ofstream(share.backing() + "/docs/in.txt") << "in";
    }

    // E:\docs made current in TreeView1, D: listed; the tree has the focus.
    ui::Node pickDocs()
    {
        list(driveNode(u'D'));
        const ui::Node docs = child(driveNode(u'E'), "docs");
        state.CurrentNode = docs;
        return docs;
    }

    void expectDocsStay()
    {
        EXPECT_TRUE(child(driveNode(u'E'), "docs"));
        share.release();
        testkit::waitUntilLaneIdle(u'E');
        EXPECT_TRUE(std::filesystem::exists(share.backing() + "/docs/in.txt"));
        EXPECT_FALSE(std::filesystem::exists(share.backing() + "/TRASHQVL/docs"));
    }

    // Files straight into E:'s backing folder, below folder.
    void buildOnE(const std::string& folder, const std::vector<std::string>& files)
    {
        std::filesystem::create_directories(share.backing() + "/" + folder);
        for (const std::string& file : files)
            std::ofstream(share.backing() + "/" + folder + "/" + file) << file;
    }

    // From the first call of op on path on: E: holds every request, and the
    // user then presses the progress window's cancel and answers Yes.
    void holdAndCancelAt(core::FsOp op, const QString& path)
    {
        dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
        core::faults().onCall(op, path, [this] {
            if (!held.exchange(true))
                share.hold();
        });
        QObject::connect(&cancelOnceHeld, &QTimer::timeout, [this] {
            if (!held)
                return;
            cancelOnceHeld.stop();
            form.Form4.DedEnd_Click();
        });
        cancelOnceHeld.start(1);
    }

    // Lets E: answer once the hold is in force, and waits for what was left behind.
    void releaseHeld()
    {
        ASSERT_TRUE(held) << "E: was never held";
        share.release();
        fileops::waitForOperationThreadsToEnd();
        testkit::waitUntilLaneIdle(u'E');
    }

    testkit::LaggingDrive share{u'E'};
    std::atomic<bool> held{false};
    QTimer cancelOnceHeld;
};

TEST_F(DeleteOnAHeldDrive, TheMoveIntoTheTrashIsRefusedWithItsMessageAndTheFolderStays)
{
    TAVO_REQUIRE_LAGGING(share);
    start();
    const ui::Node docs = pickDocs();
    ASSERT_TRUE(docs);
    const testkit::NotReadyAfter shortly(300ms);
    dialogs
        .expectMsgBox(QStringLiteral("e:\\TRASHQVL　ゴミ箱フォルダが作れません．\r"
                                     "ドライブの準備が出来ていません．\r"
                                     "ファイル，フォルダは元の場所に残っています．"),
                      ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
        EXPECT_FALSE(watch.fired()) << "the delete waited for E:";
    }
    expectDocsStay();
}

// A click on c: while the delete waits for E: ends the wait without a word,
// and c: is listed once the delete has returned.
TEST_F(DeleteOnAHeldDrive, AClickOnCWhileTheDeleteWaitsIsHandledAfterIt)
{
    TAVO_REQUIRE_LAGGING(share);
    start();
    form.Show();
    ASSERT_TRUE(pickDocs());
    ui::Node c = driveNode(u'C');
    const testkit::NotReadyAfter never(1h);
    QStringList order;
    QTimer clickWhileWaiting;
    QObject::connect(&clickWhileWaiting, &QTimer::timeout, [&] {
        if (ui::drivesWaitedFor() == 0)
            return;
        clickWhileWaiting.stop();
        QTreeView* view = form.TreeView1.view();
        c.EnsureVisible();
        const QPoint at = view->visualRect(form.TreeView1.model()->indexOf(c.data())).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    clickWhileWaiting.start(1);
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
        EXPECT_FALSE(watch.fired()) << "the delete waited for E:";
        EXPECT_TRUE(noMessagesSinceStart());
        EXPECT_FALSE(rowTexts().contains(QStringLiteral("c.txt"))) << "the click ran inside the delete";
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("c.txt")));
    expectDocsStay();
}

// A complete delete of E:'s files, E: stopping at the second file's
// deletion: the progress window's cancel ends it. The first file is gone;
// of the rest only the held one may still go once E: answers again.
TEST_F(DeleteOnAHeldDrive, ACompleteDeleteHeldAtItsSecondFileEndsOnCancel)
{
    TAVO_REQUIRE_LAGGING(share);
    buildOnE("many", {"1.txt", "2.txt", "3.txt", "4.txt"});
    start();
    list(child(driveNode(u'E'), "many"));
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        ASSERT_TRUE(row(QString::fromUtf8(name))) << name;
    for (int i = 1; i <= form.ListView1.ListItems.Count(); ++i)
        form.ListView1.ListItems(i).setSelected(true);
    state.Drag.take(DragSource::FileList);
    const testkit::NotReadyAfter shortly(300ms);
    dialogs.expectMsgBox(QStringLiteral("完全削除です．\rごみ箱には移動しません．"), ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"), ui::vbOK);
    holdAndCancelAt(core::FsOp::DeleteFile, QStringLiteral("E:\\many\\2.txt"));
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        form.mnuDeleteComplete_Click();
        EXPECT_FALSE(watch.fired()) << "the delete waited for E:";
    }
    EXPECT_FALSE(OperationGuard::busy(state));
    EXPECT_TRUE(state.TrashEnabled);
    EXPECT_FALSE(row(QStringLiteral("1.txt")));
    releaseHeld();
    EXPECT_EQ(testkit::namesBelow(share.backing() + "/many"), (std::vector<std::string>{"3.txt", "4.txt"}));
}

// A folder of E: goes into E:'s trash, and E: stops answering as the trash
// folder's node is read again: the delete ends without waiting for E:, the
// trash node shown as a folder node that did not answer.
TEST_F(DeleteOnAHeldDrive, TheTrashNodeShowsNotReadyWhenItsReadGetsNoAnswer)
{
    TAVO_REQUIRE_LAGGING(share);
    std::filesystem::create_directories(share.backing() + "/TRASHQVL/older/inner");
    start();
    const ui::Node docs = pickDocs();
    ASSERT_TRUE(docs);
    const ui::Node trashNode = child(driveNode(u'E'), "TRASHQVL");
    ASSERT_TRUE(trashNode);
    ASSERT_TRUE(child(trashNode, "older"));
    const testkit::NotReadyAfter shortly(300ms);
    core::faults().onCall(core::FsOp::Enumerate, QStringLiteral("E:\\TRASHQVL"), [this] {
        if (!held.exchange(true))
            share.hold();
    });
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
        EXPECT_FALSE(watch.fired()) << "the delete waited for E:";
    }
    EXPECT_TRUE(noMessagesSinceStart());
    EXPECT_FALSE(child(driveNode(u'E'), "docs"));
    ASSERT_TRUE(trashNode);
    EXPECT_EQ(trashNode.Children(), 0);
    EXPECT_EQ(form.TreeView2.Nodes(trashNode.Index()).Children(), 0);
    releaseHeld();
    EXPECT_TRUE(std::filesystem::exists(share.backing() + "/TRASHQVL/docs/in.txt"));
}

}  // namespace
