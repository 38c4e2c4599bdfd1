// Long operations on a share that stops answering: E: is a lagging drive
// (FUSE, mounted by the test in its own mount namespace) that holds every
// request from some moment to the end of the test. The cancel pressed
// while it holds one ends the operation at once, every file stays, and once
// the share answers again the requests left behind remove only what they
// made themselves.
#include "EngineTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/engine/OperationThread.h"

#include "platform/ui/Application.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ShareHeldCancel.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace fileops;

namespace {

namespace fs = std::filesystem;
// Files of a few chunks' worth, so that a copy is under way when held.
constexpr size_t BigFile = 3u << 20;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class HeldFrom {
    Start,       // the share holds every request from before the operation
    FirstWrite,  // from the copy's first chunk onto it
};

struct ShareCase {
    const char* name;
    HeldFrom held;
    // Runs the operation; whether it ended as cancelled.
    std::function<bool(OperationContext&, testkit::ScriptedDialogs&)> run;
    // The copy's final name on the share, which never comes to be (none: a deletion).
    const char* target;
    // What the share (its backing folder, from its top) holds once the
    // requests left behind have ended.
    std::vector<std::string> shareHoldsAtTheEnd;
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

// The deletion's tree on the share.
const std::vector<std::string> tree = {"top", "top/a.txt", "top/sub", "top/sub/b.txt"};

const ShareCase shareCases[] = {
    {"FolderDeletionOnTheShare", HeldFrom::Start,
     [](OperationContext& ctx, testkit::ScriptedDialogs& dialogs) {
         dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "E:\\top"), ui::vbOK);
         return DeleteFolderTree(ctx, DeleteForm::Delete, "E:\\top").cancelled;
     },
     nullptr, tree},
    {"FileCopyOntoTheShare",
     HeldFrom::FirstWrite,
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return CopyMoveFile(ctx, "C:\\heavy\\big.bin", "E:\\big.bin", false).outcome == ItemOutcome::Cancelled;
     },
     "big.bin",
     {}},
    {"FileMoveOntoTheShare",
     HeldFrom::FirstWrite,
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return CopyMoveFile(ctx, "C:\\heavy\\big.bin", "E:\\big.bin", true).outcome == ItemOutcome::Cancelled;
     },
     "big.bin",
     {}},
    {"FolderCopyOntoTheShare",
     HeldFrom::FirstWrite,
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return CopyFolderTree(ctx, "C:\\heavy", "heavy", "E:\\").cancelled;
     },
     "heavy/big.bin",
     {"heavy"}},
    {"FolderMoveOntoTheShare",
     HeldFrom::FirstWrite,
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return MoveFolder(ctx, "C:\\heavy", "heavy", "E:\\").copy.cancelled;
     },
     "heavy/big.bin",
     {"heavy"}},
};

class LaggingShare : public EngineTest, public ::testing::WithParamInterface<ShareCase> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ui::testApp();  // the window's events, which run while it waits
        share = std::make_unique<testkit::LaggingDrive>(u'E');
        scene = std::make_unique<testkit::ShareHeldCancel>(*share, progress);
        drives.build({"C:\\heavy\\"});
        drives.write("C:\\heavy\\big.bin", bigBytes);
    }
    void TearDown() override
    {
        scene.reset();
        share.reset();
    }

    const std::string bigBytes = bytes(BigFile, 'g');
    std::unique_ptr<testkit::LaggingDrive> share;
    std::unique_ptr<testkit::ShareHeldCancel> scene;
};

TEST_P(LaggingShare, CancelEndsTheOperationAtOnceAndNothingIsLost)
{
    TAVO_REQUIRE_LAGGING(*share);
    const ShareCase& c = GetParam();
    const fs::path backing = share->backing();
    if (!c.target) {
        fs::create_directories(backing / "top/sub");
        std::ofstream(backing / "top/a.txt") << "a";
        std::ofstream(backing / "top/sub/b.txt") << "b";
    }
    if (c.held == HeldFrom::Start)
        scene->holdNow();
    else
        scene->holdAtFirstWrite();

    const bool cancelled = c.run(*ctx, dialogs);
    scene->operationEnded();

    ASSERT_TRUE(scene->pressed()) << "the share never held a request";
    ASSERT_TRUE(scene->taken()) << "the window never took the cancel";
    EXPECT_LT(scene->sincePressed(), std::chrono::seconds(1)) << "the operation waited for the share";
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(progress.isOpen());
    EXPECT_EQ(drives.read("C:\\heavy\\big.bin"), bigBytes);
    if (c.target) {
        EXPECT_FALSE(fs::exists(backing / c.target));
    } else {
        EXPECT_EQ(testkit::namesBelow(backing), tree);
    }

    // The share answers again: what was left behind ends on its own,
    // removing only what it made itself.
    share->release();
    waitForOperationThreadsToEnd();
    EXPECT_EQ(drives.read("C:\\heavy\\big.bin"), bigBytes);
    EXPECT_EQ(testkit::namesBelow(backing), c.shareHoldsAtTheEnd);
    if (!c.target) {
        EXPECT_EQ(readFile(backing / "top/a.txt"), "a");
        EXPECT_EQ(readFile(backing / "top/sub/b.txt"), "b");
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, LaggingShare, ::testing::ValuesIn(shareCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
