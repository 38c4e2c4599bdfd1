// The overwrite decision on its own: each of its rules against the answer
// in force and the answer given, with the target present or missing.
#include "EngineTestBase.h"

#include "app/fileops/engine/OverwriteDecision.h"

#include <optional>

using namespace fileops;

namespace {

// The copy engines' rules and the backup run's.
const OverwriteRules CopyRules{};
const OverwriteRules BackUpRules{
    .allEndsAtMissingTarget = true, .skipAllFlagHolds = false, .notAsked = OverwriteDecision::Ended};
const OverwriteRules Unconfirmed{.confirm = false};

struct DecisionCase {
    const char* name;
    OverwriteRules rules;
    bool targetExists;
    int answerInForce;                         // OverwriteAnswer before the call
    bool skipAllAnswered;                      // SkipAllAnswered before the call
    std::optional<OverwriteAnswerCode> given;  // the question's answer; none: not asked
    bool goAhead;                              // what beforeAsking returns
    OverwriteDecision decision;
    int answerAfter;  // OverwriteAnswer after the call
};
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

using D = OverwriteDecision;
const DecisionCase Cases[] = {
    // Unconfirmed, an existing target is replaced and any "all" answer ends.
    {"UnconfirmedReplaces", Unconfirmed, true, AnswerSkipAll, true, {}, true, D::Copy, AnswerOverwrite},
    // A missing target is copied unasked; an "all" answer holds, or ends there.
    {"MissingCopies", CopyRules, false, AnswerNone, false, {}, true, D::Copy, AnswerOverwrite},
    {"MissingKeepsAllAnswer", CopyRules, false, AnswerOverwriteAll, false, {}, true, D::Copy, AnswerOverwriteAll},
    {"MissingKeepsSkipAllFlag", CopyRules, false, AnswerSkip, true, {}, true, D::Copy, AnswerSkip},
    {"MissingEndsAllAnswer", BackUpRules, false, AnswerOverwriteAll, false, {}, true, D::Copy, AnswerOverwrite},
    {"MissingEndsSkipAll", BackUpRules, false, AnswerSkipAll, true, {}, true, D::Copy, AnswerOverwrite},
    // An existing target under an "all" answer is decided unasked.
    {"OverwriteAllCopies", CopyRules, true, AnswerOverwriteAll, false, {}, true, D::Copy, AnswerOverwriteAll},
    {"SkipAllSkips", CopyRules, true, AnswerSkipAll, true, {}, true, D::Skip, AnswerSkipAll},
    {"BackUpOverwriteAllCopies", BackUpRules, true, AnswerOverwriteAll, false, {}, true, D::Copy, AnswerOverwriteAll},
    {"BackUpSkipAllSkips", BackUpRules, true, AnswerSkipAll, true, {}, true, D::Skip, AnswerSkipAll},
    // The skip-all flag holds on its own where the rules say so; else the question is put.
    {"SkipAllFlagSkips", CopyRules, true, AnswerOverwrite, true, {}, true, D::Skip, AnswerOverwrite},
    {"SkipAllFlagIgnored", BackUpRules, true, AnswerOverwrite, true, AnswerOverwrite, true, D::Copy, AnswerOverwrite},
    // The question's answers.
    {"AnswerOverwrite", CopyRules, true, AnswerNone, false, AnswerOverwrite, true, D::Copy, AnswerOverwrite},
    {"AnswerSkip", CopyRules, true, AnswerOverwrite, false, AnswerSkip, true, D::Skip, AnswerSkip},
    {"AnswerOverwriteAll", CopyRules, true, AnswerNone, false, AnswerOverwriteAll, true, D::Copy, AnswerOverwriteAll},
    {"AnswerSkipAll", BackUpRules, true, AnswerNone, false, AnswerSkipAll, true, D::Skip, AnswerSkipAll},
    {"AnswerCancelAll", CopyRules, true, AnswerNone, false, AnswerCancelAll, true, D::Stop, AnswerCancelAll},
    {"ClosedUnanswered", BackUpRules, true, AnswerOverwrite, false, AnswerNone, true, D::Stop, AnswerCancelAll},
    // A caller that declines before the question: told as its rules say.
    {"DeclinedStops", CopyRules, true, AnswerNone, false, {}, false, D::Stop, AnswerNone},
    {"DeclinedEnds", BackUpRules, true, AnswerNone, false, {}, false, D::Ended, AnswerNone},
};

class OverwriteDecisionTable : public EngineTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(OverwriteDecisionTable, DecidesAsItsRulesSay)
{
    const DecisionCase& c = GetParam();
    const QString source = QStringLiteral("C:\\a.txt");
    const QString target = QStringLiteral("D:\\a.txt");
    drives.write(source, "new");
    if (c.targetExists)
        drives.write(target, "old data");
    ctx->OverwriteAnswer = c.answerInForce;
    ctx->SkipAllAnswered = c.skipAllAnswered;
    if (c.given)
        questions.overwriteAnswers = {*c.given};
    int beforeAskingCalls = 0;

    TargetSeen seen;
    const OverwriteDecision decision = decideOverwrite(*ctx, c.rules, source, target, seen, [&] {
        ++beforeAskingCalls;
        return c.goAhead;
    });

    EXPECT_EQ(decision, c.decision);
    EXPECT_EQ(ctx->OverwriteAnswer, c.answerAfter);
    // What stands at the target is noted whatever the rules, for the copy to hold it to.
    EXPECT_EQ(seen.exists, c.targetExists);
    EXPECT_EQ(seen.identity, c.targetExists ? core::fileIdentity(target) : std::nullopt);
    EXPECT_EQ(questions.asked.size(), c.given ? 1u : 0u);
    EXPECT_TRUE(questions.overwriteAnswers.empty());
    // beforeAsking runs exactly when the question would be put.
    EXPECT_EQ(beforeAskingCalls, c.given || !c.goAhead ? 1 : 0);
    // The decision touches no file.
    EXPECT_EQ(drives.read(target), c.targetExists ? std::optional<std::string>("old data") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverwriteDecisionTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class OverwriteDecisionTest : public EngineTest {};

// The question names both sides with their sizes; "skip all" also sets the flag.
TEST_F(OverwriteDecisionTest, QuestionNamesBothSides)
{
    drives.write(QStringLiteral("C:\\a.txt"), "new");
    drives.write(QStringLiteral("D:\\a.txt"), "old data");
    questions.overwriteAnswers = {AnswerSkipAll};
    TargetSeen seen;

    EXPECT_EQ(decideOverwrite(*ctx, OverwriteRules{}, QStringLiteral("C:\\a.txt"), QStringLiteral("D:\\a.txt"),
                              seen),
              OverwriteDecision::Skip);

    ASSERT_EQ(questions.asked.size(), 1u);
    const OverwriteQuestion& q = questions.asked.front();
    EXPECT_EQ(q.source.path, QStringLiteral("C:\\a.txt"));
    EXPECT_EQ(q.source.size, 3);
    EXPECT_TRUE(q.source.lastWriteTime.has_value());
    EXPECT_EQ(q.target.path, QStringLiteral("D:\\a.txt"));
    EXPECT_EQ(q.target.size, 8);
    EXPECT_TRUE(q.target.lastWriteTime.has_value());
    EXPECT_TRUE(seen.exists);
    EXPECT_TRUE(ctx->SkipAllAnswered);
}

}  // namespace
