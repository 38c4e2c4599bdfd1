// An operation starts clean and owns its answers and its cancel; the
// progress window's cancel reaches it while it lives, and a nested
// operation follows its parent's cancel.
#include "EngineTestBase.h"

using namespace fileops;

namespace {

using AttachingProgress = testkit::RecordingProgress;

TEST(OperationContext, StartsWithoutTheFlagsAndAnswersOfAnEarlierOperation)
{
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    {
        OperationContext earlier(questions, progress);
        earlier.CancelRequested = true;
        earlier.RefreshAfterCancel = true;
        earlier.SkipAllAnswered = true;
        earlier.OverwriteAnswer = AnswerOverwriteAll;
        earlier.SubDirFull = QStringList{QStringLiteral("C:\\a")};
    }
    {
        OperationContext ctx(questions, progress);
        EXPECT_FALSE(ctx.CancelRequested);
        EXPECT_FALSE(ctx.RefreshAfterCancel);
        EXPECT_FALSE(ctx.SkipAllAnswered);
        EXPECT_EQ(ctx.OverwriteAnswer, AnswerNone);
        EXPECT_FALSE(ctx.allAnswerInForce());
        EXPECT_TRUE(ctx.ConfirmOverwrite);
        EXPECT_TRUE(ctx.SubDirFull.isEmpty());
        EXPECT_TRUE(ctx.SubDirRel.isEmpty());
    }
}

struct AnswerCase {
    const char* name;
    OverwriteAnswerCode answer;
    bool skipAll, cancel;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class TakenAnswers : public ::testing::TestWithParam<AnswerCase> {};

// What the overwrite window's buttons mean for the operation.
TEST_P(TakenAnswers, KeepTheAnswerAndWhatItMeans)
{
    const AnswerCase& c = GetParam();
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    OperationContext ctx(questions, progress);
    ctx.takeOverwriteAnswer(c.answer);
    EXPECT_EQ(ctx.OverwriteAnswer, c.answer);
    EXPECT_EQ(ctx.SkipAllAnswered, c.skipAll);
    EXPECT_EQ(bool(ctx.CancelRequested), c.cancel);
    EXPECT_FALSE(ctx.RefreshAfterCancel);
}

INSTANTIATE_TEST_SUITE_P(Answers, TakenAnswers,
                         ::testing::Values(AnswerCase{"Overwrite", AnswerOverwrite, false, false},
                                           AnswerCase{"Skip", AnswerSkip, false, false},
                                           AnswerCase{"OverwriteAll", AnswerOverwriteAll, false, false},
                                           AnswerCase{"SkipAll", AnswerSkipAll, true, false},
                                           AnswerCase{"CancelAll", AnswerCancelAll, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperationContext, TheProgressWindowsCancelReachesTheOperationThatLivesAndNoOther)
{
    testkit::ScriptedQuestions questions;
    AttachingProgress progress;
    Cancellable* before = nullptr;
    {
        OperationContext ctx(questions, progress);
        EXPECT_EQ(progress.attached, &ctx);
        progress.attached->cancelAsked();
        progress.attached->cancelAnswered(false);
        EXPECT_FALSE(ctx.CancelRequested);
        EXPECT_FALSE(ctx.RefreshAfterCancel);
        progress.attached->cancelAsked();
        progress.attached->cancelAnswered(true);
        EXPECT_TRUE(ctx.CancelRequested);
        EXPECT_TRUE(ctx.RefreshAfterCancel);
    }
    EXPECT_EQ(progress.attached, before);
}

TEST(OperationContext, ANestedOperationHasAnswersOfItsOwnAndFollowsItsParentsCancel)
{
    testkit::ScriptedQuestions questions;
    AttachingProgress progress;
    OperationContext parent(questions, progress);
    parent.OverwriteAnswer = AnswerSkipAll;
    {
        testkit::RecordingProgress inner;
        OperationContext child(parent, questions, inner);
        EXPECT_EQ(child.OverwriteAnswer, AnswerNone);
        // The window's button stays with the parent, and stops both.
        EXPECT_EQ(progress.attached, &parent);
        progress.attached->cancelAsked();
        progress.attached->cancelAnswered(true);
        EXPECT_TRUE(child.CancelRequested);
        child.CancelRequested = false;
    }
    EXPECT_FALSE(parent.CancelRequested);
    EXPECT_EQ(progress.attached, &parent);
}

}  // namespace
