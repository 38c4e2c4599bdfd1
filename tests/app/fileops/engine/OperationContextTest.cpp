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
        earlier.OverwriteAnswer = AnswerSkipAll;
        earlier.SubDirFull = QStringList{QStringLiteral("C:\\a")};
    }
    {
        OperationContext ctx(questions, progress);
        EXPECT_FALSE(ctx.CancelRequested);
        EXPECT_FALSE(ctx.RefreshAfterCancel);
        EXPECT_EQ(ctx.OverwriteAnswer, AnswerNone);
        EXPECT_TRUE(ctx.ConfirmOverwrite);
        EXPECT_TRUE(ctx.SubDirFull.isEmpty());
        EXPECT_TRUE(ctx.SubDirRel.isEmpty());
    }
}

struct AnswerCase {
    const char* name;
    OverwriteAnswerCode answer;
    OverwriteAnswerCode kept;  // what OverwriteAnswer holds afterwards
    bool stops;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class TakenAnswers : public ::testing::TestWithParam<AnswerCase> {};

// What the overwrite window's buttons mean for the operation: an answer
// that decides a copy is kept in place of an older "all" answer; "cancel
// all", or none, stops the operation and leaves no answer in force.
TEST_P(TakenAnswers, KeepTheAnswerAndWhatItMeans)
{
    const AnswerCase& c = GetParam();
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    OperationContext ctx(questions, progress);
    ctx.OverwriteAnswer = AnswerOverwriteAll;
    ctx.takeOverwriteAnswer(c.answer);
    EXPECT_EQ(ctx.OverwriteAnswer, c.kept);
    EXPECT_EQ(bool(ctx.CancelRequested), c.stops);
    EXPECT_EQ(bool(*ctx.sharedCancel()), c.stops);
    EXPECT_FALSE(ctx.RefreshAfterCancel);
}

INSTANTIATE_TEST_SUITE_P(Answers, TakenAnswers,
                         ::testing::Values(AnswerCase{"Overwrite", AnswerOverwrite, AnswerOverwrite, false},
                                           AnswerCase{"Skip", AnswerSkip, AnswerSkip, false},
                                           AnswerCase{"OverwriteAll", AnswerOverwriteAll, AnswerOverwriteAll, false},
                                           AnswerCase{"SkipAll", AnswerSkipAll, AnswerSkipAll, false},
                                           AnswerCase{"CancelAll", AnswerCancelAll, AnswerNone, true},
                                           AnswerCase{"NoAnswer", AnswerNone, AnswerNone, true}),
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
