// The trash window while E: is a share that stops answering: a lagging drive
// held for the whole test, so that nothing passes by E: answering.
#include "app/fileops/trashwindow/TrashForm.h"

#include "app/fileops/windows/Form4.h"

#include "platform/ui/Application.h"
#include "platform/ui/DriveWait.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/ReleaseIfStuck.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

class TrashWindowOnAHeldDrive : public ::testing::Test {
protected:
    TrashWindowOnAHeldDrive() : app(ui::testApp()), drives(QStringLiteral("CD")), share(u'E')
    {
        drives.build({"C:\\TRASHQVL\\old\\in.txt=o", "C:\\TRASHQVL\\a.txt=a", "D:\\TRASHQVL\\d.txt=d"});
        std::filesystem::create_directories(share.backing() + "/TRASHQVL");
        std::ofstream(share.backing() + "/TRASHQVL/lost.txt") << "lost";
        main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]"), QStringLiteral("e: [SHARE]")};
    }
    ~TrashWindowOnAHeldDrive() override { window.Unload(); }

    // "name|drive letter" of every row, top to bottom.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 1; i <= window.ListView1.ListItems.Count(); ++i) {
            const ui::ListItem row = window.ListView1.ListItems(i);
            out.append(row.Text() + u'|' + row.SubItems(1).left(2));
        }
        return out;
    }

    QApplication& app;
    testkit::DriveFixture drives;
    testkit::LaggingDrive share;
    testkit::ScriptedDialogs dialogs;
    AppState state;
    testkit::MainWindowStandIn main;
    Form4 progress;
    TrashForm window{state, main, progress};
};

TEST_F(TrashWindowOnAHeldDrive, OpensAndListsTheOtherDrivesTrashPassingTheHeldDriveOver)
{
    TAVO_REQUIRE_LAGGING(share);
    const testkit::NotReadyAfter shortly(300ms);
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        window.Show();
        EXPECT_FALSE(watch.fired()) << "the window waited for E:";
    }
    EXPECT_EQ(listed(), (QStringList{"old|c:", "a.txt|c:", "d.txt|d:"}));
}

// A click elsewhere (the main window's tree) while the window waits for E:
// ends the wait, and reaches its tree once the window has opened.
TEST_F(TrashWindowOnAHeldDrive, AClickElsewhereEndsTheWaitAndIsHandledAfterTheWindowOpened)
{
    TAVO_REQUIRE_LAGGING(share);
    const testkit::NotReadyAfter never(1h);
    main.Show();
    QStringList order;
    main.TreeView1.MouseDown.connect([&](int, int, int, int) { order.append(QStringLiteral("click on the tree")); });
    QTimer clickWhileWaiting;
    QObject::connect(&clickWhileWaiting, &QTimer::timeout, [&] {
        if (ui::drivesWaitedFor() == 0)
            return;
        clickWhileWaiting.stop();
        QTest::mouseClick(main.TreeView1.view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    });
    clickWhileWaiting.start(1);
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        window.Show();
        order.append(QStringLiteral("window open"));
        EXPECT_FALSE(watch.fired()) << "the window waited for E:";
    }
    EXPECT_TRUE(listed().filter(QStringLiteral("|e:")).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{"window open", "click on the tree"}));
}

// A slow drive that keeps answering is slow, not unready: its trash is
// listed, though the whole listing takes longer than the not-ready time.
TEST_F(TrashWindowOnAHeldDrive, ASlowDriveIsListed)
{
    TAVO_REQUIRE_LAGGING(share);
    QStringList expected = {"old|c:", "a.txt|c:", "d.txt|d:", "lost.txt|e:"};
    for (int i = 0; i < 10; ++i) {
        const std::string name = "slow" + std::to_string(10 + i) + ".txt";
        std::ofstream(share.backing() + "/TRASHQVL/" + name) << "s";
        expected.append(QString::fromStdString(name) + QStringLiteral("|e:"));
    }
    const testkit::NotReadyAfter shortly(1s);
    share.setDelay(50ms);
    const auto before = std::chrono::steady_clock::now();
    window.Show();
    EXPECT_GT(std::chrono::steady_clock::now() - before, core::notReadyAfter()) << "the drive was not slow";
    EXPECT_EQ(listed(), expected);
}

// Emptying every drive's trash while E:, whose trash holds a file and a
// folder tree, stops answering: E: is passed over as a drive without a disk,
// its rows stay, and the trash of the other drives, before and after it in
// the order, is emptied.
TEST_F(TrashWindowOnAHeldDrive, EmptyingEveryDrivePassesTheHeldDriveOverAndKeepsItsRows)
{
    TAVO_REQUIRE_LAGGING(share);
    std::filesystem::create_directories(share.backing() + "/TRASHQVL/tree/sub");
    std::ofstream(share.backing() + "/TRASHQVL/tree/sub/t.txt") << "t";
    const testkit::NotReadyAfter shortly(300ms);
    window.Show();
    ASSERT_EQ(listed(), (QStringList{"old|c:", "tree|e:", "a.txt|c:", "d.txt|d:", "lost.txt|e:"}));
    for (int i = 0; i < window.Combo1.ListCount(); ++i)
        if (window.Combo1.List(i) == trash::AllDrivesItem)
            window.Combo1.setListIndex(i);
    ASSERT_EQ(window.Combo1.Text(), trash::AllDrivesItem);
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        window.Command2_Click();
        EXPECT_FALSE(watch.fired()) << "the emptying waited for E:";
    }
    EXPECT_EQ(listed(), (QStringList{"tree|e:", "lost.txt|e:"}));
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
    EXPECT_TRUE(drives.names("D:\\TRASHQVL").empty());
    EXPECT_TRUE(dialogs.log().empty());
    share.release();
    testkit::waitUntilLaneIdle(u'E');
    EXPECT_TRUE(std::filesystem::exists(share.backing() + "/TRASHQVL/tree/sub/t.txt"));
    EXPECT_TRUE(std::filesystem::exists(share.backing() + "/TRASHQVL/lost.txt"));
}

// After an emptying the trees' trash nodes are looked at on disk: E: is
// never waited for, and its trash node keeps what it shows.
class TrashWindowEmptyingBesideAHeldDrive : public TrashWindowOnAHeldDrive {
protected:
    TrashWindowEmptyingBesideAHeldDrive()
    {
        for (ui::TreeView* tree : {&main.TreeView1, &main.TreeView2}) {
            ui::NodeStore& nodes = tree->Nodes;
            nodes.Add(ui::NodeRef(), ui::tvwLast, "dd1", QStringLiteral("--ＴＡＶＯファイル管理--"));
            for (int i = 0; i < 3; ++i) {
                const QString key = QStringLiteral("dd%1").arg(i + 2);
                nodes.Add(ui::NodeRef(), ui::tvwLast, key, main.drives[i]);
                const ui::Node trash = nodes.Add(key, ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
                nodes.Add(trash, ui::tvwChild, QString(), QStringLiteral("shown"));
            }
        }
        // E:'s trash lists nothing when the window opens: only the nodes
        // lead the emptying to E:.
        std::filesystem::remove(share.backing() + "/TRASHQVL/lost.txt");
    }
    int trashChildren(int tree, const QString& drive)
    {
        const ui::NodeStore& nodes = main.folderTree(tree).Nodes;
        for (int i = 1; i <= nodes.Count(); ++i)
            if (nodes(i).FullPath().startsWith(drive) && nodes(i).Text() == u"TRASHQVL")
                return nodes(i).Children();
        return -1;
    }
    // Empties the trash chosen while E: is held; E:'s node keeps its child.
    void emptyBesideTheHeldDrive(const QString& choice)
    {
        const testkit::NotReadyAfter shortly(300ms);
        window.Show();
        ASSERT_TRUE(listed().filter(QStringLiteral("|e:")).isEmpty());
        for (int i = 0; i < window.Combo1.ListCount(); ++i)
            if (window.Combo1.List(i) == choice)
                window.Combo1.setListIndex(i);
        share.hold();
        {
            testkit::ReleaseIfStuck watch(share, 5s);
            window.Command2_Click();
            EXPECT_FALSE(watch.fired()) << "the emptying waited for E:";
        }
        for (int tree : {1, 2}) {
            EXPECT_EQ(trashChildren(tree, "c:"), 0);
            EXPECT_EQ(trashChildren(tree, "e:"), 1);
        }
    }
};

TEST_F(TrashWindowEmptyingBesideAHeldDrive, EmptyingOneDrive)
{
    TAVO_REQUIRE_LAGGING(share);
    emptyBesideTheHeldDrive(QStringLiteral("C:ドライブの"));
    EXPECT_EQ(trashChildren(1, "d:"), 1);
}

TEST_F(TrashWindowEmptyingBesideAHeldDrive, EmptyingEveryDrive)
{
    TAVO_REQUIRE_LAGGING(share);
    emptyBesideTheHeldDrive(trash::AllDrivesItem);
    EXPECT_EQ(trashChildren(1, "d:"), 0);
}

}  // namespace
