// The system-information window with the system's answers given by the
// test, over a small stand-in for the main window's drive list.
#include "app/tools/sysinfo/SysInfom.h"

#include "platform/ui/Application.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/StuckCall.h"
#include "tests/testkit/WindowFit.h"

#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// Runs what the event queue holds, and what that posts, a bounded number of
// rounds: a window that keeps scheduling paints is still at it afterwards.
void drainEvents()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class SystemInformation : public ::testing::Test {
protected:
    SystemInformation() : app(ui::testApp())
    {
        window.queries.osVersionText = [] { return QStringLiteral("6.1"); };
        window.queries.osPlatformName = [] { return QStringLiteral("WIN32_NT"); };
        window.queries.processorType = [] { return 586; };
        window.queries.windowsDir = [] { return QStringLiteral("C:\\tavo\\WINDOWS"); };
        window.queries.totalPhysMemory = [] { return uint64_t(3221225472); };
        window.queries.memoryLoad = [this] { ++loadQueries; return load; };
        // Asked on the drives' lanes, all at once.
        window.queries.diskSpace = [this](QChar letter) -> std::optional<core::DiskSpace> {
            {
                const std::lock_guard lock(askedMutex);
                asked += letter;
            }
            if (letter == u'a')
                return std::nullopt;
            if (letter == u'c')
                return core::DiskSpace{1457664, 2146959360, 4096};
            return core::DiskSpace{0, 1024000000, 4096};
        };
    }
    ~SystemInformation() override { window.Unload(); }

    QStringList row(int i) const
    {
        const ui::ListItem r = window.ListView1.ListItems(i);
        return {r.Text(), r.SubItems(1), r.SubItems(2), r.SubItems(3)};
    }

    QApplication& app;
    testkit::ScriptedDialogs dialogs;
    testkit::MainWindowStandIn main;
    SysInfom window{main};
    int32_t load = 42;
    int loadQueries = 0;
    std::mutex askedMutex;
    QString asked;  // the drives whose space was asked, in any order
};

TEST_F(SystemInformation, LabelsAndOneRowPerDrive)
{
    main.drives = {QStringLiteral("a: <FD>"), QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]")};
    window.Load();
    EXPECT_EQ(window.Caption(), QStringLiteral(" システム情報"));
    EXPECT_EQ(window.Label1.Caption(), QStringLiteral("<OSのﾊﾞｰｼﾞｮﾝ>  6.1"));
    EXPECT_EQ(window.Label2.Caption(), QStringLiteral("<OSの種類 >    WIN32_NT"));
    EXPECT_EQ(window.Label3.Caption(), QStringLiteral("[CPUの種類]  :586"));
    EXPECT_EQ(window.Label4.Caption(), QStringLiteral("<ﾎｰﾑﾃﾞｨﾚｸﾄﾘ>   C:\\tavo\\WINDOWS"));
    EXPECT_EQ(window.Label5.Caption(), QStringLiteral("[RAM容量]    :3,145,728KB"));
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, QStringLiteral("acd"));
    ASSERT_EQ(window.ListView1.ListItems.Count(), 3);
    EXPECT_EQ(row(1), (QStringList{"ﾃﾞｨｽｸ無し", "***", "***", "***"}));
    EXPECT_EQ(row(2), (QStringList{"c: [HOME]", "2146.95", "2145.50", "1.45"}));
    EXPECT_EQ(row(3), (QStringList{"d: [ROOT]", "1024", "1024", "0"}));
    EXPECT_EQ(window.ListView1.ColumnHeaders(2).Text(), QStringLiteral("全容量(MB)"));
}

// E: stops answering (a share that went away): the window shows all the
// same, E:'s row as a drive without a disk shows, the others' figures.
TEST_F(SystemInformation, ADriveThatDoesNotAnswerShowsAsADriveWithoutADisk)
{
    testkit::DriveFixture drives(QStringLiteral("CDE"));
    window.queries.diskSpace = SystemQuerySource::system().diskSpace;
    main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]"), QStringLiteral("e: [SHARE]")};
    const testkit::NotReadyAfter shortly(500ms);
    testkit::StuckCall stuck(core::FsOp::DiskSpace, QStringLiteral("E:"));
    window.Load();
    EXPECT_TRUE(stuck.waitUntilHeld());
    ASSERT_EQ(window.ListView1.ListItems.Count(), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(row(i)[0], main.drives[i - 1]);
        EXPECT_NE(row(i)[1], QStringLiteral("***"));
    }
    EXPECT_EQ(row(3), (QStringList{"ﾃﾞｨｽｸ無し", "***", "***", "***"}));
    stuck.release();
    testkit::waitUntilLaneIdle(u'E');
}

TEST_F(SystemInformation, NoDrivesGiveAnEmptyTable)
{
    window.Load();
    EXPECT_EQ(window.ListView1.ListItems.Count(), 0);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SystemInformation, MemoryLoadFollowsRepaintsWithoutAPaintLoop)
{
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
    QTRY_COMPARE(window.Label6.Caption(), QStringLiteral("[使用ﾒﾓﾘ容量]:42%"));
    load = 77;
    window.window()->repaint();
    QTRY_COMPARE(window.Label6.Caption(), QStringLiteral("[使用ﾒﾓﾘ容量]:77%"));
    // A settled window stops asking: a paint that changes nothing asks once
    // and schedules no paint after it, however often the queue is run.
    drainEvents();
    const int settled = loadQueries;
    window.window()->repaint();
    const int afterOnePaint = loadQueries;
    EXPECT_GE(afterOnePaint - settled, 1);
    drainEvents();
    EXPECT_EQ(loadQueries, afterOnePaint);
}

TEST_F(SystemInformation, EndButtonClosesAndTheNextShowStartsAfresh)
{
    main.drives = {QStringLiteral("c: [HOME]")};
    window.Show();
    window.Command1_Click();
    EXPECT_FALSE(window.IsLoaded());
    main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]")};
    window.Load();
    EXPECT_EQ(window.ListView1.ListItems.Count(), 2);
}

// With the program's fonts every control and text lies whole inside the
// window at its design size. Four drives show whole; with more the table
// scrolls down to the last, and never sideways.
TEST_F(SystemInformation, EveryControlAndTextLiesWholeAndTheTableReachesItsLastDrive)
{
    // A Windows directory of the length the program's own folder has; a
    // longer one shows its middle as an ellipsis.
    const QString windowsDir = QStringLiteral("C:\\.local\\share\\tavo5\\WINDOWS");
    window.queries.windowsDir = [&] { return windowsDir; };
    for (int drives : {4, 8}) {
        SCOPED_TRACE(drives);
        main.drives.clear();
        for (int i = 0; i < drives; ++i)
            main.drives << QStringLiteral("%1: [VOLUME%2]").arg(QChar(u'c' + i)).arg(i);
        window.Show();
        EXPECT_EQ(testkit::clippedParts(window).join(u'\n').toStdString(), "");
        EXPECT_TRUE(window.Label4.Caption().endsWith(windowsDir));

        auto* table = window.ListView1.widget()->findChild<QTreeView*>();
        QScrollBar* bar = table->verticalScrollBar();
        EXPECT_EQ(bar->isVisible(), drives > 4);
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        bar->setValue(bar->maximum());   // the user drags the bar to its end
        for (int column = 0; column < 4; ++column) {
            const QRect cell = table->visualRect(table->model()->index(drives - 1, column));
            EXPECT_TRUE(table->viewport()->rect().contains(cell)) << "column " << column;
        }
        window.Unload();
    }
}

}  // namespace
