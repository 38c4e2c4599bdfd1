// The system-information window while E: is a share that stops answering:
// a lagging drive held for the whole test, so that nothing passes by E:
// answering.
#include "app/tools/sysinfo/SysInfom.h"

#include "platform/ui/Application.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/ReleaseIfStuck.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(SystemInformationOnAHeldDrive, ShowsTheHeldDriveAsADriveWithoutADiskAndTheOthersFigures)
{
    QApplication& app = ui::testApp();
    (void)app;
    testkit::DriveFixture drives(QStringLiteral("CD"));
    testkit::LaggingDrive share(u'E');
    TAVO_REQUIRE_LAGGING(share);
    testkit::ScriptedDialogs dialogs;
    testkit::MainWindowStandIn main;
    main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]"), QStringLiteral("e: [SHARE]")};
    SysInfom window(main);
    // Far shorter than the 5 s of the watch below, so a window that gives up on E: in time is
    // clearly told from one that waits for it.
    const testkit::NotReadyAfter shortly(300ms);
    // Held before Load, so that E: is already silent when the window asks for its space.
    share.hold();
    {
        // Lets the drive go after 5 s, so a window that waits for E: fails the check below instead
        // of hanging the test.
        testkit::ReleaseIfStuck watch(share, 5s);
        window.Load();
        EXPECT_FALSE(watch.fired()) << "the window waited for E:";
    }
    ASSERT_EQ(window.ListView1.ListItems.Count(), 3);
    // List rows count from 1 and main.drives from 0, hence the i - 1.
    for (int i : {1, 2}) {
        const ui::ListItem row = window.ListView1.ListItems(i);
        EXPECT_EQ(row.Text(), main.drives[i - 1]);
        // Real figures vary with the machine, so it is enough that they are not the placeholder.
        EXPECT_NE(row.SubItems(1), QStringLiteral("***"));
    }
    const ui::ListItem e = window.ListView1.ListItems(3);
    EXPECT_EQ((QStringList{e.Text(), e.SubItems(1), e.SubItems(2), e.SubItems(3)}),
              (QStringList{"ﾃﾞｨｽｸ無し", "***", "***", "***"}));
    window.Unload();
}

}  // namespace
