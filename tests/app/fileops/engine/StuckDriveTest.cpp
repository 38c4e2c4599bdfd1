// Long operations on a drive that stops answering: a request of theirs is
// held for the whole test, the progress window's cancel is pressed while it
// is held, and the operation ends at once, keeping every file, with no
// thread of it left waiting for the request but the one it holds; the
// request let go afterwards removes only what it made itself.
#include "EngineTestBase.h"

#include "app/fileops/engine/CapacityCheck.h"
#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/engine/OperationThread.h"

#include "platform/core/ProgramPath.h"
#include "platform/ui/Application.h"
#include "tests/testkit/StuckCall.h"

#include <chrono>
#include <functional>
#include <optional>

using namespace fileops;

namespace {

using Clock = std::chrono::steady_clock;

// Files of a few chunks' worth, so that a copy is under way when held.
constexpr size_t BigFile = 3u << 20;

struct StuckCase {
    const char* name;
    // The request held: the nth check of op on path.
    core::FsOp op;
    const char* path;
    // Runs the operation; whether it ended as cancelled.
    std::function<bool(OperationContext&, testkit::ScriptedDialogs&)> run;
    // The copy's target, which never comes to be (none: a deletion).
    const char* target;
    // The file the held request itself removes once the drive answers.
    const char* goneWithTheRequest = nullptr;
    // A move's target folder: a source removed before the cancel (or by the
    // held request) is whole there.
    const char* movedTo = nullptr;
    // Which of op's checks on path is held: the first unless earlier ones
    // are another step's.
    int nth = 1;
    // A folder already at the target: the copy merges into it and looks at
    // each target there (in a folder it has just made it looks at none).
    const char* alreadyThere = nullptr;
};
void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

bool fileCopy(OperationContext& ctx, bool moving)
{
    return CopyMoveFile(ctx, "C:\\top\\big.bin", "D:\\to\\big.bin", moving).outcome == ItemOutcome::Cancelled;
}

bool folderCopy(OperationContext& ctx, testkit::ScriptedDialogs&)
{
    return CopyFolderTree(ctx, "C:\\top", "top", "D:\\to\\").cancelled;
}

const StuckCase stuckCases[] = {
    {"FolderDeletionListingItsTop", core::FsOp::OpenFolder, "C:\\top",
     [](OperationContext& ctx, testkit::ScriptedDialogs& dialogs) {
         dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "C:\\top"), ui::vbOK);
         return DeleteFolderTree(ctx, DeleteForm::Delete, "C:\\top").cancelled;
     },
     nullptr},
    {"FolderDeletionRemovingAFile", core::FsOp::DeleteFile, "C:\\top\\sub\\b.txt",
     [](OperationContext& ctx, testkit::ScriptedDialogs& dialogs) {
         dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "C:\\top"), ui::vbOK);
         return DeleteFolderTree(ctx, DeleteForm::Delete, "C:\\top").cancelled;
     },
     nullptr, "C:\\top\\sub\\b.txt"},
    {"FileCopyMidCopy", core::FsOp::Write, "D:\\to\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) { return fileCopy(ctx, false); }, "D:\\to\\big.bin"},
    {"FileMoveMidCopy", core::FsOp::Write, "D:\\to\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) { return fileCopy(ctx, true); }, "D:\\to\\big.bin"},
    {"FolderCopyMidCopy", core::FsOp::Write, "D:\\to\\top\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return CopyFolderTree(ctx, "C:\\top", "top", "D:\\to\\").cancelled;
     },
     "D:\\to\\top\\big.bin"},
    {"FolderCopyWalkingItsSource", core::FsOp::OpenFolder, "C:\\top\\sub",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return CopyFolderTree(ctx, "C:\\top", "top", "D:\\to\\").cancelled;
     },
     "D:\\to\\top"},
    {"FolderMoveWalkingItsSource", core::FsOp::OpenFolder, "C:\\top\\sub",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return MoveFolder(ctx, "C:\\top", "top", "D:\\to\\").copy.cancelled;
     },
     "D:\\to\\top"},
    {"CapacityCheckWalkingItsTree", core::FsOp::OpenFolder, "C:\\top\\sub",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return measureItems(ctx, {{"C:\\top", true}, {"C:\\top\\big.bin", false}}, 4096).cancelled;
     },
     nullptr},
    {"FolderMoveMidCopy", core::FsOp::Write, "D:\\to\\top\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return MoveFolder(ctx, "C:\\top", "top", "D:\\to\\").copy.cancelled;
     },
     "D:\\to\\top\\big.bin"},
    // The walk opens the sub-folder first, the copy's listing then.
    {"FolderCopyListingASubFolder", core::FsOp::OpenFolder, "C:\\top\\sub", folderCopy, "D:\\to\\top\\sub", nullptr,
     nullptr, 2},
    {"FolderCopyMakingATargetFolder", core::FsOp::CreateFolder, "D:\\to\\top\\sub", folderCopy,
     "D:\\to\\top\\sub\\b.txt"},
    {"FolderCopyLookingAtATarget", core::FsOp::Stat, "D:\\to\\top\\sub\\b.txt", folderCopy, "D:\\to\\top\\sub\\b.txt",
     nullptr, nullptr, 1, "D:\\to\\top\\sub\\"},
    {"FileCopyLookingAtItsTarget", core::FsOp::Stat, "D:\\to\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) { return fileCopy(ctx, false); }, "D:\\to\\big.bin"},
    // On one file system: the move is a rename, which the drive holds.
    {"FileMoveRenaming", core::FsOp::Move, "C:\\top\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return CopyMoveFile(ctx, "C:\\top\\big.bin", "C:\\moved\\big.bin", true).outcome == ItemOutcome::Cancelled;
     },
     nullptr, "C:\\top\\big.bin", "C:\\moved"},
    {"FileMoveDeletingItsSource", core::FsOp::DeleteFile, "C:\\top\\big.bin",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) { return fileCopy(ctx, true); }, nullptr, "C:\\top\\big.bin",
     "D:\\to"},
    {"FolderMoveRenaming", core::FsOp::Move, "C:\\top",
     [](OperationContext& ctx, testkit::ScriptedDialogs&) {
         return MoveFolder(ctx, "C:\\top", "top", "C:\\moved\\").copy.cancelled;
     },
     nullptr, nullptr, "C:\\moved\\top"},
    {"FolderMoveRemovingASource", core::FsOp::DeleteFile, "C:\\top\\sub\\b.txt",
     [](OperationContext& ctx, testkit::ScriptedDialogs& dialogs) {
         dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
         const FolderMoveResult moved = MoveFolder(ctx, "C:\\top", "top", "D:\\to\\");
         // Copied whole; the source's deletion stopped, but not on a failure.
         return moved.how == FolderMoveResult::Copied && !moved.sourceRemoved && !moved.sourceDeletionFailed;
     },
     nullptr, "C:\\top\\sub\\b.txt", "D:\\to\\top"},
};

class StuckDrive : public EngineTest, public ::testing::WithParamInterface<StuckCase> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ui::testApp();  // the window's events, which run while it waits
        drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "C:\\moved\\", "D:\\to\\"});
        drives.write("C:\\top\\big.bin", bigBytes);
        drives.separateFileSystem(u'D');  // a disk of its own: a move copies
    }
    void TearDown() override
    {
        stuck.reset();
        waitForOperationThreadsToEnd();
        EngineTest::TearDown();
    }

    // Every file of the source tree kept: at the source as it was, or, for
    // a move, whole at its copy. The file that the held request removes is
    // at the source while it is held, and gone once it is let go.
    void expectEveryFileKept(const StuckCase& c, bool letGo)
    {
        const std::pair<QString, std::string> files[] = {
            {"C:\\top\\a.txt", "a"}, {"C:\\top\\sub\\b.txt", "b"}, {"C:\\top\\big.bin", bigBytes}};
        for (const auto& [source, content] : files) {
            const bool removedByTheRequest = c.goneWithTheRequest && source == QString::fromUtf8(c.goneWithTheRequest);
            if (removedByTheRequest && letGo) {
                EXPECT_FALSE(drives.exists(source)) << source.toStdString();
            } else if (removedByTheRequest || !c.movedTo || drives.exists(source)) {
                EXPECT_EQ(drives.read(source), content) << source.toStdString();
            }
            if (c.movedTo && !drives.exists(source)) {
                EXPECT_EQ(drives.read(QString::fromUtf8(c.movedTo) + source.mid(QStringLiteral("C:\\top").size())),
                          content)
                    << source.toStdString();
            }
        }
    }

    const std::string bigBytes = bytes(BigFile, 'g');
    std::optional<testkit::StuckCall> stuck;
};

TEST_P(StuckDrive, CancelEndsTheOperationAtOnceAndTheLateAnswerKeepsEveryFile)
{
    const StuckCase& c = GetParam();
    if (c.alreadyThere)
        drives.build({QString::fromUtf8(c.alreadyThere)});
    stuck.emplace(c.op, QString::fromUtf8(c.path), c.nth);
    // The user presses cancel (and Yes) once the drive holds the request;
    // the window takes the press when it next lets its events run.
    std::optional<Clock::time_point> pressed;
    bool taken = false;
    stuck->whenHeld([&] {
        pressed = Clock::now();
        testkit::postToWindowThread([&] {
            taken = true;
            progress.cancel(true);
        });
    });

    const bool cancelled = c.run(*ctx, dialogs);
    const auto ended = Clock::now();

    ASSERT_TRUE(pressed) << "the operation never reached the held request";
    ASSERT_TRUE(taken) << "the window never took the cancel";
    EXPECT_LT(ended - *pressed, std::chrono::seconds(1)) << "the operation waited for the held request";
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(progress.isOpen());
    // No other thread of the operation waits for the held request: the
    // rest end while it is still held (else the deadline lets it go).
    waitForOperationThreadsAtMost(1);
    EXPECT_FALSE(stuck->answered()) << "a thread of the operation waited for the held request";
    expectEveryFileKept(c, false);

    // The drive answers: the request left behind ends, removing only what
    // it made itself.
    stuck->release();
    waitForOperationThreadsToEnd();
    expectEveryFileKept(c, true);
    if (c.target) {
        const QString target = QString::fromUtf8(c.target);
        EXPECT_FALSE(drives.exists(target));
        for (const std::string& name : names(core::parentOf(target)))
            EXPECT_EQ(name.rfind(".tavo-", 0), std::string::npos) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, StuckDrive, ::testing::ValuesIn(stuckCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
