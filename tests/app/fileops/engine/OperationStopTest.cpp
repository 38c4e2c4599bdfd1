// Every way an operation stops reads the same: the caller's loop sees
// CancelRequested and copies nothing more, and a copy thread that holds the
// flag sees the stop even after the operation has ended.
#include "EngineTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

#include <memory>
#include <string>

using namespace fileops;

namespace {

enum class Way {
    CancelAllAnswered,
    QuestionClosedUnanswered,
    FailedCopyStopped,
    FailedCopyGoesOn,
    FailedTreeCopy,
    CancelAllInATree,
    CancelButton,
};

struct StopCase {
    const char* name;
    Way way;
    bool stops;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const QString File = QStringLiteral("C:\\src\\a.txt");
const QString FileTarget = QStringLiteral("D:\\dst\\a.txt");
const QString Next = QStringLiteral("C:\\src\\z.txt");
const QString NextTarget = QStringLiteral("D:\\dst\\z.txt");

class OperationStop : public EngineTest, public ::testing::WithParamInterface<StopCase> {
protected:
    bool inATree() const { return GetParam().way == Way::FailedTreeCopy || GetParam().way == Way::CancelAllInATree; }

    void stage()
    {
        drives.build({"C:\\src\\a.txt=a", "C:\\src\\z.txt=z", "C:\\top\\a.txt=a", "D:\\dst\\"});
        switch (GetParam().way) {
        case Way::CancelAllAnswered:
            drives.write(FileTarget, "old");
            questions.overwriteAnswers = {AnswerCancelAll};
            break;
        case Way::QuestionClosedUnanswered:
            drives.write(FileTarget, "old");
            questions.overwriteAnswers = {AnswerNone};
            break;
        case Way::FailedCopyStopped:
        case Way::FailedCopyGoesOn:
            core::faults().failOn(core::FsOp::CopyFile, FileTarget, core::FsError::AccessDenied);
            dialogs.expectMsgBox(stopAfterFailureText(File, FileTarget, false),
                                 GetParam().way == Way::FailedCopyStopped ? ui::vbOK : ui::vbCancel);
            break;
        case Way::FailedTreeCopy:
            core::faults().failOn(core::FsOp::CopyFile, "D:\\dst\\top\\a.txt", core::FsError::NoSpace);
            dialogs.expectMsgBox(treeCopyFailedText("C:\\top\\a.txt", "D:\\dst\\top\\a.txt"), ui::vbOK);
            break;
        case Way::CancelAllInATree:
            drives.write("D:\\dst\\top\\a.txt", "old");
            questions.overwriteAnswers = {AnswerCancelAll};
            break;
        case Way::CancelButton:
            // Several chunks: the copy yields after each, and the cancel comes at the first.
            drives.write(File, bytes(20u << 20, 'a'));
            dialogs.atYield(dialogs.yieldCount() + 1, [this] { progress.cancel(true); });
            break;
        }
    }

    // A drop's loop over two items: the first as the case has it, then a
    // plain file, unless the operation has stopped.
    void runTwoItems()
    {
        if (inATree())
            CopyFolderTree(*ctx, "C:\\top", "top", "D:\\dst\\");
        else
            CopyMoveFile(*ctx, File, FileTarget, false);
        if (ctx->CancelRequested)
            return;
        CopyMoveFile(*ctx, Next, NextTarget, false);
    }
};

TEST_P(OperationStop, TheLoopAndTheCopyThreadsSeeTheSameStop)
{
    const StopCase& c = GetParam();
    stage();
    const std::shared_ptr<CancelFlag> heldByAThread = ctx->sharedCancel();

    runTwoItems();

    EXPECT_EQ(bool(ctx->CancelRequested), c.stops);
    EXPECT_EQ(drives.exists(NextTarget), !c.stops);
    // Only the progress window's cancel asks the drop to re-read its nodes.
    EXPECT_EQ(ctx->RefreshAfterCancel, c.way == Way::CancelButton);
    // A thread left behind still sees the stop once its operation is gone;
    // the next operation starts without it.
    start();
    EXPECT_EQ(bool(*heldByAThread), c.stops);
    EXPECT_FALSE(ctx->CancelRequested);
}

INSTANTIATE_TEST_SUITE_P(Ways, OperationStop,
                         ::testing::Values(StopCase{"CancelAllAnswered", Way::CancelAllAnswered, true},
                                           StopCase{"QuestionClosedUnanswered", Way::QuestionClosedUnanswered, true},
                                           StopCase{"FailedCopyStopped", Way::FailedCopyStopped, true},
                                           StopCase{"FailedCopyGoesOn", Way::FailedCopyGoesOn, false},
                                           StopCase{"FailedTreeCopy", Way::FailedTreeCopy, true},
                                           StopCase{"CancelAllInATree", Way::CancelAllInATree, true},
                                           StopCase{"CancelButton", Way::CancelButton, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
