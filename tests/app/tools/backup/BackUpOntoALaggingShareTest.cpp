// A backup onto a share that stops answering mid-copy (a lagging drive,
// mounted through FUSE by the test in its own mount namespace, that holds
// every request from the copy's first chunk to the end of the test): the
// cancel ends the run at once, and once the share answers again the copy
// left behind removes only its own temporary file.
#include "app/tools/backup/BackUpRun.h"
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/engine/OperationThread.h"

#include "platform/ui/Application.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/ShareHeldCancel.h"
#include "tests/testkit/StuckCall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct RowCase {
    const char* name;
    bool folderRow;
    // What the share's backup folder holds once the copy left behind has ended.
    std::vector<std::string> backupHoldsAtTheEnd;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class BackUpOntoALaggingShare : public ::testing::TestWithParam<RowCase> {
protected:
    BackUpOntoALaggingShare() { ui::testApp(); }

    std::vector<std::string> backupHolds() const { return testkit::namesBelow(share.backing() + "/bak"); }

    testkit::DriveFixture drives{QStringLiteral("C")};
    testkit::LaggingDrive share{u'E'};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    MessageBoxBackUpQuestions backUpQuestions;
    testkit::RecordingProgress progress;
    testkit::ShareHeldCancel scene{share, progress};
};

TEST_P(BackUpOntoALaggingShare, CancelEndsTheRunAtOnceAndTheLateAnswerLeavesNothing)
{
    TAVO_REQUIRE_LAGGING(share);
    const std::string big(3u << 20, 'g');
    drives.build({QStringLiteral("C:\\heavy\\")});
    drives.write(QStringLiteral("C:\\heavy\\big.bin"), big);
    fs::create_directory(fs::path(share.backing()) / "bak");
    const bool folder = GetParam().folderRow;
    scene.holdAtFirstWrite();
    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbNo);
    dialogs.expectMsgBox(backuptext::Interrupted, ui::vbOK);

    const BackUpRunResult r =
        runBackUp(questions, backUpQuestions, progress, BackUpDirection::Backup,
                  {folder ? BackUpSourceRow{QStringLiteral("C:\\heavy"), BackUpFolderKind}
                          : BackUpSourceRow{QStringLiteral("C:\\heavy\\big.bin"), QStringLiteral("bin")}},
                  QStringLiteral("E:\\bak"));
    scene.operationEnded();

    ASSERT_TRUE(scene.pressed()) << "the share never held a request";
    ASSERT_TRUE(scene.taken()) << "the window never took the cancel";
    EXPECT_LT(scene.sincePressed(), std::chrono::seconds(1)) << "the run waited for the share";
    EXPECT_EQ(r.kind, BackUpRunResult::Stopped);
    EXPECT_FALSE(progress.isOpen());
    EXPECT_EQ(drives.read(QStringLiteral("C:\\heavy\\big.bin")), big);

    share.release();
    fileops::waitForOperationThreadsToEnd();
    EXPECT_EQ(drives.read(QStringLiteral("C:\\heavy\\big.bin")), big);
    EXPECT_EQ(backupHolds(), GetParam().backupHoldsAtTheEnd);
}

// The rows' checks before the run look at both drives: a share that holds
// every request from the start holds a thread of the run's own, never the
// window, whose events run meanwhile; once the share answers the run goes on.
TEST_P(BackUpOntoALaggingShare, TheRowsChecksWaitForTheShareWithTheWindowsEventsRunning)
{
    TAVO_REQUIRE_LAGGING(share);
    drives.build({QStringLiteral("C:\\heavy\\big.bin=g")});
    fs::create_directory(fs::path(share.backing()) / "bak");
    const bool folder = GetParam().folderRow;
    share.hold();
    // Lets the share go once the window has run an event while a request is
    // held, or at a loose deadline, so that a run that holds the window
    // fails instead of hanging.
    std::mutex mutex;
    std::condition_variable changed;
    bool eventRan = false, eventRanWhileHeld = false;
    std::thread releaser([&] {
        share.waitUntilHeld(1);
        testkit::postToWindowThread([&] {
            const std::lock_guard lock(mutex);
            eventRan = true;
            changed.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            eventRanWhileHeld = changed.wait_for(lock, std::chrono::seconds(3), [&] { return eventRan; });
        }
        share.release();
    });
    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbNo);

    const BackUpRunResult r =
        runBackUp(questions, backUpQuestions, progress, BackUpDirection::Backup,
                  {folder ? BackUpSourceRow{QStringLiteral("C:\\heavy"), BackUpFolderKind}
                          : BackUpSourceRow{QStringLiteral("C:\\heavy\\big.bin"), QStringLiteral("bin")}},
                  QStringLiteral("E:\\bak"));
    releaser.join();

    EXPECT_TRUE(eventRanWhileHeld) << "the window waited for the share";
    EXPECT_EQ(r.kind, BackUpRunResult::Finished);
    const std::vector<std::string> copied =
        folder ? std::vector<std::string>{"heavy", "heavy/big.bin"} : std::vector<std::string>{"big.bin"};
    EXPECT_EQ(backupHolds(), copied);
}

INSTANTIATE_TEST_SUITE_P(Rows, BackUpOntoALaggingShare,
                         ::testing::Values(RowCase{"FileRow", false, {}}, RowCase{"FolderRow", true, {"heavy"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
