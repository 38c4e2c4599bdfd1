// An operation starts clean and holds the busy guard while it runs.
#include "EngineTestBase.h"

using namespace fileops;

namespace {

TEST(OperationContext, StartsWithoutTheFlagsAndAnswersOfAnEarlierOperation)
{
    AppState state;
    state.CancelRequested = true;
    state.RefreshAfterCancel = true;
    state.SkipAllAnswered = true;
    state.OverwriteAnswer = AnswerOverwriteAll;
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    {
        OperationContext ctx(state, questions, progress);
        EXPECT_FALSE(state.CancelRequested);
        EXPECT_FALSE(state.RefreshAfterCancel);
        EXPECT_FALSE(state.SkipAllAnswered);
        EXPECT_EQ(state.OverwriteAnswer, AnswerNone);
        EXPECT_FALSE(ctx.allAnswerInForce());
        EXPECT_TRUE(OperationGuard::busy(state));
    }
    EXPECT_FALSE(OperationGuard::busy(state));
}

}  // namespace
