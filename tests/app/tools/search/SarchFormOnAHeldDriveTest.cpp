// The search window's drive box while E: is a share that stops answering: a
// lagging drive held for the whole test, so that nothing passes by E:
// answering.
#include "app/tools/search/SarchForm.h"

#include "app/fileops/windows/Form4.h"

#include "platform/ui/Application.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/ReleaseIfStuck.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

namespace {

TEST(SearchWindowOnAHeldDrive, TheDriveBoxsChangeToTheHeldDriveReturnsAndTheFolderListStays)
{
    QApplication& app = ui::testApp();
    (void)app;
    testkit::DriveFixture drives(QStringLiteral("CD"));
    testkit::LaggingDrive share(u'E');
    TAVO_REQUIRE_LAGGING(share);
    drives.build({QStringLiteral("C:\\docs\\")});
    std::filesystem::create_directories(share.backing() + "/share");
    testkit::ScriptedDialogs dialogs;
    AppState state;
    testkit::MainWindowStandIn main;
    main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]"), QStringLiteral("e: [SHARE]")};
    Form4 progress;
    SarchForm window(state, main, progress);
    window.Show();
    window.Dir1.setPath(QStringLiteral("C:\\docs"));
    const testkit::NotReadyAfter shortly(300ms);
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        window.Drive1.setDrive(QStringLiteral("e:"));
        EXPECT_FALSE(watch.fired()) << "the drive box waited for E:";
    }
    EXPECT_EQ(window.Dir1.Path(), QStringLiteral("C:\\docs"));
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("C:\\docs"));
    // The window goes on: another drive is listed.
    window.Drive1.setDrive(QStringLiteral("d:"));
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("D:\\"));
    window.Unload();
}

}  // namespace
