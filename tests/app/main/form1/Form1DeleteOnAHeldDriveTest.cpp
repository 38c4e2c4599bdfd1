// Deleting a folder of E: from a tree into E:'s trash while E: is a share
// that stops answering: a lagging drive held for the whole test, so that
// nothing passes by E: answering.
#include "MainWindowFixture.h"

#include "platform/ui/DriveWait.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TreeModel.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"

#include <QTest>
#include <QTimer>
#include <QTreeView>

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

    testkit::LaggingDrive share{u'E'};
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

}  // namespace
